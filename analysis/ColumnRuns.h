// Walks a trace's samples in runs that share one drawing column, so that a trace of many
// samples per column works out each sample's column a few times per column instead of
// once per sample.
//
// Units: sample indices 0-based; columns in whatever units columnOf gives. Any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// columnOf(i): the column of sample i, monotonic in i (equal columns lie next to each
// other). Calls run(first, end, column) for each longest run [first, end) of samples in one
// column, in order, over the samples [begin, count). guess: the usual run length (samples per
// column); each run's end is found from it by single steps, so a good guess costs about
// two calls of columnOf per run and a poor one only time.
template <typename ColumnOf, typename Run>
void ForEachColumnRun(std::size_t begin, std::size_t count, std::size_t guess, ColumnOf columnOf,
                      Run run) {
    const std::size_t step = std::max<std::size_t>(guess, 1);
    std::size_t first = begin;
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

// The lowest and highest of count > 0 samples. Blocks of a fixed length let the compiler
// compare many samples in one step.
struct SampleRange {
    int lowest;
    int highest;
};

inline SampleRange LowestAndHighest(const std::int8_t* samples, std::size_t count) {
    constexpr std::size_t kBlock = 32;
    std::int8_t lowest = samples[0];
    std::int8_t highest = samples[0];
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        std::int8_t low = samples[i];
        std::int8_t high = samples[i];
        for (std::size_t k = 0; k < kBlock; ++k) {
            low = std::min(low, samples[i + k]);
            high = std::max(high, samples[i + k]);
        }
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
    }
    for (; i < count; ++i) {
        lowest = std::min(lowest, samples[i]);
        highest = std::max(highest, samples[i]);
    }
    return {lowest, highest};
}
