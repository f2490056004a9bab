// A trace of many samples reduced to the pixel columns it covers: for each column the
// first, last, lowest and highest y of the samples drawn in it. Drawing the columns (the
// step from one column's last y to the next column's first y, and each column's span)
// covers the same pixels as a polyline through every sample, in work proportional to the
// visible columns rather than to the samples.
//
// Units: x and y in pixels of the drawing surface; sample indices 0-based. Any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

struct tagColumnSpan {
    int x = 0;
    int yFirst = 0;
    int yLast = 0;
    int yMin = 0;
    int yMax = 0;
};

// Samples 0 ... count - 1 lie at x = ox + (int)(i * xs) and y = yOf(i). Only samples whose
// columns fall within [clipLeft, clipRight), and one sample either side, are read. xs > 0.
template <typename YOf>
void TraceColumns(int count, float xs, int ox, int clipLeft, int clipRight, YOf yOf,
                  std::vector<tagColumnSpan>& columns) {
    columns.clear();
    if (count <= 0 || !(xs > 0.0F)) {
        return;
    }
    const double firstVisible = std::floor(static_cast<double>(clipLeft - ox) / xs) - 1.0;
    const double lastVisible = std::ceil(static_cast<double>(clipRight - ox) / xs) + 1.0;
    const int first = static_cast<int>(std::clamp(firstVisible, 0.0, static_cast<double>(count)));
    const int last =
        static_cast<int>(std::clamp(lastVisible + 1.0, 0.0, static_cast<double>(count)));
    for (int i = first; i < last; ++i) {
        const int x = ox + static_cast<int>(static_cast<float>(i) * xs);
        const int y = yOf(i);
        if (columns.empty() || columns.back().x != x) {
            columns.push_back({x, y, y, y, y});
        } else {
            tagColumnSpan& column = columns.back();
            column.yLast = y;
            column.yMin = std::min(column.yMin, y);
            column.yMax = std::max(column.yMax, y);
        }
    }
}
