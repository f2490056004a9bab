// A trace of many samples reduced to the pixel columns it covers: for each column the
// first, last, lowest and highest y of the samples drawn in it. Drawing the columns (the
// step from one column's last y to the next column's first y as a line, and each column's
// span) sets the same pixels as a one-pixel line (QPainter::drawLine) from each sample to
// the next through every sample, the last included, in work proportional to the visible
// columns rather than to the samples. It is not one drawPolyline through the same points:
// the raster engine strokes a polyline by rules of its own (a pixel where segments meet
// set once, points within a pixel of the last one drawn passed over, half-pixel caps where
// a segment turns back), which set some pixels next to the line's and leave out others,
// at times the last sample's own; every pixel in which the two pictures differ touches a
// pixel both set, or the picture's edge where the line runs beyond it.
//
// Units: x and y in pixels of the drawing surface; sample indices 0-based. Any thread.
#pragma once

#include "analysis/ColumnRuns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct tagColumnSpan {
    int x = 0;
    int yFirst = 0;
    int yLast = 0;
    int yMin = 0;
    int yMax = 0;
};

// Samples 0 ... count - 1 lie at x = ox + (int)(i * xs); spanOf(first, end) gives the
// column of the samples [first, end), which share one x, with its x left to be filled.
// Only samples whose columns fall within [clipLeft, clipRight), and one sample either side,
// are read. xs > 0.
template <typename SpanOf>
void TraceColumnRuns(int count, float xs, int ox, int clipLeft, int clipRight, SpanOf spanOf,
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
    const auto columnOf = [&](std::size_t i) {
        return ox + static_cast<int>(static_cast<float>(i) * xs);
    };
    const auto perColumn =
        static_cast<std::size_t>(std::clamp(1.0F / xs, 1.0F, static_cast<float>(count)));
    ForEachColumnRun(static_cast<std::size_t>(first), static_cast<std::size_t>(last), perColumn,
                     columnOf, [&](std::size_t from, std::size_t end, int x) {
                         tagColumnSpan column =
                             spanOf(static_cast<int>(from), static_cast<int>(end));
                         column.x = x;
                         columns.push_back(column);
                     });
}

// The columns of samples at y = yOf(i).
template <typename YOf>
void TraceColumns(int count, float xs, int ox, int clipLeft, int clipRight, YOf yOf,
                  std::vector<tagColumnSpan>& columns) {
    TraceColumnRuns(
        count, xs, ox, clipLeft, clipRight,
        [&](int first, int end) {
            const int y = yOf(first);
            tagColumnSpan column{0, y, y, y, y};
            for (int i = first + 1; i < end; ++i) {
                const int at = yOf(i);
                column.yLast = at;
                column.yMin = std::min(column.yMin, at);
                column.yMax = std::max(column.yMax, at);
            }
            return column;
        },
        columns);
}

// The columns of 8-bit samples at y = yOfValue(samples[i]). yOfValue is worked out once
// for each of the 256 values; where y runs one way as the value grows, a column's lowest
// and highest y come from its lowest and highest sample.
template <typename YOfValue>
void SampleColumns(const std::int8_t* samples, int count, float xs, int ox, int clipLeft,
                   int clipRight, YOfValue yOfValue, std::vector<tagColumnSpan>& columns) {
    std::array<int, 256> heights;
    for (int v = -128; v <= 127; ++v) {
        heights[static_cast<std::size_t>(v + 128)] = yOfValue(v);
    }
    const auto y = [&](int v) { return heights[static_cast<std::size_t>(v + 128)]; };
    if (!std::is_sorted(heights.begin(), heights.end()) &&
        !std::is_sorted(heights.rbegin(), heights.rend())) {
        TraceColumns(
            count, xs, ox, clipLeft, clipRight, [&](int i) { return y(samples[i]); }, columns);
        return;
    }
    TraceColumnRuns(
        count, xs, ox, clipLeft, clipRight,
        [&](int first, int end) {
            const SampleRange range =
                LowestAndHighest(samples + first, static_cast<std::size_t>(end - first));
            const int a = y(range.lowest);
            const int b = y(range.highest);
            return tagColumnSpan{0, y(samples[first]), y(samples[end - 1]), std::min(a, b),
                                 std::max(a, b)};
        },
        columns);
}
