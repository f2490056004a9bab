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

// The lowest and highest of count > 0 samples. The samples are compared as bytes with the
// sign bit turned over (which keeps their order), in blocks of a fixed length, so that the
// compiler compares many of them in one step.
struct SampleRange {
    int lowest;
    int highest;
};

inline SampleRange LowestAndHighest(const std::int8_t* samples, std::size_t count) {
    constexpr std::size_t kBlock = 32;
    const auto offset = [](std::int8_t s) {
        return static_cast<std::uint8_t>(static_cast<std::uint8_t>(s) ^ 0x80U);
    };
    std::uint8_t lowest = 0xFF;
    std::uint8_t highest = 0;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) {
            lowest = std::min(lowest, offset(samples[i + k]));
            highest = std::max(highest, offset(samples[i + k]));
        }
    }
    for (; i < count; ++i) {
        lowest = std::min(lowest, offset(samples[i]));
        highest = std::max(highest, offset(samples[i]));
    }
    return {lowest - 128, highest - 128};
}
