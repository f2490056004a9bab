// Walks a trace's samples in runs that share one drawing column, so that a trace of many
// samples per column works out each sample's column a few times per column instead of
// once per sample.
//
// Units: sample indices 0-based; columns in whatever units columnOf gives. Any thread.
#pragma once

#include <algorithm>
#include <cstddef>

// columnOf(i): the column of sample i, monotonic in i (equal columns lie next to each
// other). Calls run(first, end, column) for each longest run [first, end) of samples in one
// column, in order, over the samples [0, count). guess: the usual run length (samples per
// column); each run's end is found from it by single steps, so a good guess costs about
// two calls of columnOf per run and a poor one only time.
template <typename ColumnOf, typename Run>
void ForEachColumnRun(std::size_t count, std::size_t guess, ColumnOf columnOf, Run run) {
    const std::size_t step = std::max<std::size_t>(guess, 1);
    std::size_t first = 0;
    while (first < count) {
        const auto column = columnOf(first);
        std::size_t end = std::min(first + step, count);
        while (end < count && columnOf(end) == column) {
            ++end;
        }
        while (end > first + 1 && columnOf(end - 1) != column) {
            --end;
        }
        run(first, end, column);
        first = end;
    }
}
