// The 25 measurements of one 768,000-sample record, against the plain measurement of the
// same record (every voltage and each cycle sorted, each crossing searched for backward
// from the sample that swings away) timed in the same run. Two records of eight periods
// with noise: a sine that starts at its mid level, and a square wave that starts low,
// where the plain backward search runs again for every sample of the first half-period.
#include "analysis/CMeasurementComputation.h"
#include "tests/analysis/MeasurementReference.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kSamples = 768000;
constexpr int kPeriod = 96000; // eight periods a record
constexpr int kReferenceRuns = 3;

enum RecordKind { kSineFromMid = 0, kSquareFromLow = 1 };

std::vector<signed char> TestRecord(RecordKind kind) {
    std::mt19937 generator(16);
    std::uniform_int_distribution<int> noise(-2, 2);
    std::vector<signed char> s(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double phase = 2.0 * std::numbers::pi * i / kPeriod;
        const int wave = kind == kSquareFromLow
                             ? (i % kPeriod < kPeriod / 2 ? -50 : 50)
                             : static_cast<int>(std::lround(90 * std::sin(phase)));
        s[i] = static_cast<signed char>(std::clamp(wave + noise(generator), -128, 127));
    }
    return s;
}

MeasureRecord Record(const std::vector<signed char>& s) {
    MeasureRecord r;
    r.samples = s.data();
    r.count = kSamples;
    r.voltsPerDiv = 1000000.0f;
    r.timePerDiv = 100000.0f;
    r.waveDots = 100;
    r.runState = "Ready";
    return r;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_Measure(benchmark::State& state) {
    const std::vector<signed char> s = TestRecord(static_cast<RecordKind>(state.range(0)));
    const MeasureRecord record = Record(s);

    const auto referenceStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kReferenceRuns; ++i) {
        tagMeasureValue plain =
            ReferenceMeasure(s.data(), kSamples, record.zero, record.voltsPerDiv, record.timePerDiv,
                             record.waveDots);
        benchmark::DoNotOptimize(plain);
    }
    const double referenceMs =
        Milliseconds(std::chrono::steady_clock::now() - referenceStart) / kReferenceRuns;

    CMeasurementComputation computation;
    tagMeasureValue values{};
    MeasureTexts texts;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        computation.Measure(record, values, texts);
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(texts);
    }
    const double measureMs =
        Milliseconds(std::chrono::steady_clock::now() - start) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["plain_ms"] = referenceMs;
    state.counters["ratio"] = measureMs > 0 ? referenceMs / measureMs : 0.0;
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_Measure)
    ->ArgName("record")
    ->Arg(kSineFromMid)
    ->Arg(kSquareFromLow)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
