// The arithmetic window's panes: the three traces of one record (two inputs and the
// output) made and drawn into pane-sized pictures from their columns, against the plain
// way measured in the same run (a segment from every sample to the next, each drawn on its
// own). n: 3,200 samples (the shortest record) and 640,000 (the deepest).
// BM_TraceSegments: the three traces' segments alone, a column's samples taken at once,
// against the same segments gathered point by point.
// BM_DrawSegments: the three traces' segments of a 640,000-sample record drawn into the
// panes' pictures, vertical ones filled, against a line for each segment.
// BM_Compute: the output of a record, one loop for each operation, against choosing the
// operation for every sample.
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/ArithmeticTraces.h"
#include "bench/ProcessorTime.h"
#include "tests/analysis/arithmetic/EverySampleTraces.h"
#include "tests/analysis/arithmetic/PointByPointTraces.h"
#include "tests/analysis/arithmetic/SampleBySampleComputation.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kReferenceRuns = 3;
const CRect kPane(0, 0, 425, 128);

// One record: a noisy sine on CH1, a square on CH2, their sum as the output.
struct CRecord {
    explicit CRecord(int n)
        : ch1(static_cast<std::size_t>(n)), ch2(ch1.size()), output(ch1.size()),
          markers(ch1.size()) {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> noise(-4, 4);
        for (std::size_t i = 0; i < ch1.size(); ++i) {
            ch1[i] = static_cast<std::int8_t>(
                std::lround(80 * std::sin(2 * M_PI * static_cast<double>(i) / 40000.0)) +
                noise(random));
            ch2[i] = static_cast<std::int8_t>(i / 20000 % 2 != 0 ? 50 : -50);
            output[i] = ch1[i] + ch2[i];
        }
    }
    std::vector<std::int8_t> ch1;
    std::vector<std::int8_t> ch2;
    std::vector<double> output;
    std::vector<std::uint8_t> markers;
};

constexpr double kMax = 140.0;

void DrawPanes(const std::vector<TraceSegment>& in1, const std::vector<TraceSegment>& in2,
               const std::vector<TraceSegment>& out, QImage& input, QImage& output) {
    input.fill(Qt::white);
    output.fill(Qt::white);
    DrawTrace(input, in1, kInput1Color);
    DrawTrace(input, in2, kInput2Color);
    DrawTrace(output, out, kOutputColor);
    benchmark::DoNotOptimize(input.constBits());
    benchmark::DoNotOptimize(output.constBits());
}

void BM_PaneTraces(benchmark::State& state) {
    const CRecord record(static_cast<int>(state.range(0)));
    QImage input(kPane.Width(), kPane.Height(), QImage::Format_RGB32);
    QImage output(input.size(), QImage::Format_RGB32);
    const int spike = -COutputView::kMarkerSpike;
    const double plainMs = TimeOf(
        [&] {
            DrawPanes(EverySampleInput(record.ch1, 1.0, kPane),
                      EverySampleInput(record.ch2, 1.0, kPane),
                      EverySampleOutput(record.output, record.markers, kMax, kPane, spike), input,
                      output);
        },
        kReferenceRuns);

    const std::clock_t start = std::clock();
    for (auto _ : state) {
        DrawPanes(InputTrace(record.ch1, 1.0, kPane, TraceBounds::Omit),
                  InputTrace(record.ch2, 1.0, kPane, TraceBounds::Omit),
                  OutputTrace(record.output, record.markers, kMax, kPane, spike), input, output);
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_PaneTraces)->ArgName("n")->Arg(3200)->Arg(640000)->Unit(benchmark::kMillisecond);

void BM_TraceSegments(benchmark::State& state) {
    const CRecord record(static_cast<int>(state.range(0)));
    const int spike = -COutputView::kMarkerSpike;
    const double plainMs = TimeOf(
        [&] {
            benchmark::DoNotOptimize(PointByPointInput(record.ch1, 1.0, kPane, TraceBounds::Omit));
            benchmark::DoNotOptimize(PointByPointInput(record.ch2, 1.0, kPane, TraceBounds::Omit));
            benchmark::DoNotOptimize(
                PointByPointOutput(record.output, record.markers, kMax, kPane, spike));
        },
        kReferenceRuns);

    const std::clock_t start = std::clock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(InputTrace(record.ch1, 1.0, kPane, TraceBounds::Omit));
        benchmark::DoNotOptimize(InputTrace(record.ch2, 1.0, kPane, TraceBounds::Omit));
        benchmark::DoNotOptimize(OutputTrace(record.output, record.markers, kMax, kPane, spike));
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_TraceSegments)->ArgName("n")->Arg(3200)->Arg(640000)->Unit(benchmark::kMillisecond);

void BM_DrawSegments(benchmark::State& state) {
    const CRecord record(640000);
    const std::vector<TraceSegment> in1 = InputTrace(record.ch1, 1.0, kPane, TraceBounds::Omit);
    const std::vector<TraceSegment> in2 = InputTrace(record.ch2, 1.0, kPane, TraceBounds::Omit);
    const std::vector<TraceSegment> out =
        OutputTrace(record.output, record.markers, kMax, kPane, -COutputView::kMarkerSpike);
    QImage input(kPane.Width(), kPane.Height(), QImage::Format_RGB32);
    QImage output(input.size(), QImage::Format_RGB32);
    const double plainMs =
        TimeOf([&] { DrawPanes(in1, in2, out, input, output); }, kReferenceRuns * 10);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        input.fill(Qt::white);
        output.fill(Qt::white);
        {
            QPainter painter(&input);
            DrawTraceSegments(painter, in1, kInput1Color);
            DrawTraceSegments(painter, in2, kInput2Color);
        }
        QPainter painter(&output);
        DrawTraceSegments(painter, out, kOutputColor);
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_DrawSegments)->Unit(benchmark::kMillisecond);

void BM_Compute(benchmark::State& state) {
    const CRecord record(static_cast<int>(state.range(0)));
    const ArithmeticInputs in{record.ch1, record.ch2, {200, 100}, 0, 1, ArithOperation::Add};
    SampleBySampleResult plain;
    SampleBySample(in, plain);
    const double plainMs = TimeOf(
        [&] {
            SampleBySample(in, plain);
            benchmark::DoNotOptimize(plain.max);
        },
        kReferenceRuns);
    CArithmeticComputation computation;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(computation.Compute(in));
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_Compute)->ArgName("n")->Arg(3200)->Arg(640000)->Unit(benchmark::kMillisecond);

} // namespace
