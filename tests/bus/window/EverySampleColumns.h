// A trace's pixel columns the plain way, for the tests and the benchmark: every sample's
// column and y worked out on its own, over all samples.
#pragma once

#include "bus/window/TraceColumns.h"

#include <algorithm>
#include <vector>

template <typename YOf>
std::vector<tagColumnSpan> EverySampleColumns(int count, float xs, int ox, YOf yOf) {
    std::vector<tagColumnSpan> columns;
    for (int i = 0; i < count; ++i) {
        const int x = ox + static_cast<int>(static_cast<float>(i) * xs);
        const int y = yOf(i);
        if (columns.empty() || columns.back().x != x) {
            columns.push_back({x, y, y, y, y});
            continue;
        }
        columns.back().yLast = y;
        columns.back().yMin = std::min(columns.back().yMin, y);
        columns.back().yMax = std::max(columns.back().yMax, y);
    }
    return columns;
}

inline bool operator==(const tagColumnSpan& a, const tagColumnSpan& b) {
    return a.x == b.x && a.yFirst == b.yFirst && a.yLast == b.yLast && a.yMin == b.yMin &&
           a.yMax == b.yMax;
}
