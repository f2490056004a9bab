// One spectrum of 2048 samples (a sine with noise, within the input range) for each
// window type; the routine's work arrays and tables are reused between runs, as they are
// for the windows that call it.
#include "analysis/FftSpectrum.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace {

std::array<std::int16_t, kFftSize> TestSamples() {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> noise(-20, 20);
    std::array<std::int16_t, kFftSize> in{};
    for (int i = 0; i < kFftSize; ++i) {
        const double sine = 200.0 * std::sin(2.0 * std::numbers::pi * 37.5 * i / kFftSize);
        in[i] = static_cast<std::int16_t>(std::lround(sine) + noise(generator));
    }
    return in;
}

void BM_FftSpectrum(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const std::array<std::int16_t, kFftSize> in = TestSamples();
    std::array<std::int32_t, kFftBins> out{};
    for (auto _ : state) {
        FftSpectrum(out.data(), in.data(), type);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFftSize);
}
BENCHMARK(BM_FftSpectrum)
    ->ArgName("window")
    ->Arg(WIN_FLATTOP)
    ->Arg(WIN_RECTANGULAR)
    ->Arg(WIN_HANNING)
    ->Arg(WIN_TRIANGULAR)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
