// Timing helpers of the benchmarks that measure the plain way in the same run: processor
// time of this process, so that other programs on a busy machine do not tilt the ratio.
// Any thread.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>

// Processor time since start, milliseconds.
inline double ProcessorMs(std::clock_t start) {
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Mean processor time of one call of work, milliseconds.
inline double TimeOf(const std::function<void()>& work, int runs) {
    const std::clock_t start = std::clock();
    for (int i = 0; i < runs; ++i) {
        work();
    }
    return ProcessorMs(start) / runs;
}

// Reports the mean processor time per iteration since start (ms) beside the plain way's
// (plain_ms) and their ratio.
inline void ReportAgainstPlain(benchmark::State& state, std::clock_t start, double plainMs) {
    const double ms =
        ProcessorMs(start) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = ms > 0 ? plainMs / ms : 0.0;
}
