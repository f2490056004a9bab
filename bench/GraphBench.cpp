// One paint of a trace of a million points (a noisy sine across the screen) into a
// 1000 x 800 image that the screen fills, as dots and as vectors, and stretched twenty
// times across so that only a twentieth of it is visible.
// The line of a trace through every column of that image, each column spanning `band`
// rows (a deep record of a fast wave: 8 a thin trace, 300 a wide band), against the plain
// way measured in the same run in processor time: the same trace painter drawing all of
// the line as polylines, as it does where it may not write into the image (here: a pen a
// shade short of opaque).
#include "bench/ProcessorTime.h"
#include "libs/graph/CColumnSummary.h"
#include "libs/graph/CDSOWaveform.h"
#include "libs/graph/CTracePainter.h"
#include "platform/qt/CDC.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1'000'000;

void FillTrace(CDSOWaveform& trace) {
    std::mt19937 generator(3);
    std::uniform_int_distribution<long> noise(-40, 40);
    trace.MallocMem(kPoints);
    trace.m_vecPoint.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double x = i * 3200.0 / kPoints;
        trace.AddPoint(CPoint(static_cast<long>(x),
                              std::lround(600.0 * std::sin(x / 150.0)) + noise(generator)));
    }
}

void BM_DrawWaveform(benchmark::State& state) {
    CDSOWaveform trace;
    FillTrace(trace);
    trace.SetDisplayStyle(static_cast<WFM_DISPLAY_STYLE>(state.range(0)));
    trace.SetHzRatio(static_cast<float>(state.range(1)));
    QImage image(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        CDC dc = CDC::ForImage(painter, image);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(3200, 1600);
        dc.SetViewportExt(1000, -800);
        trace.DrawWaveform(&dc);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DrawWaveform)
    ->ArgNames({"style", "stretch"})
    ->Args({WFM_DISPLAY_DOTS, 1})
    ->Args({WFM_DISPLAY_VECTORS, 1})
    ->Args({WFM_DISPLAY_VECTORS, 20})
    ->Unit(benchmark::kMillisecond);

struct LineColumn {
    long first, low, high, last;
};

// Every column of the image: a slow sine over the image's height, each column spanning
// band rows around it (a fast wave sampled deep: every column holds some of its periods)
// and entered and left anywhere in between.
std::vector<LineColumn> LineColumns(int width, int height, int band) {
    std::mt19937 generator(11);
    std::uniform_int_distribution<long> edge(-2, 2);
    std::uniform_int_distribution<long> inside(0, band);
    std::vector<LineColumn> columns;
    for (int x = 0; x < width; ++x) {
        const long low = std::lround(height / 2 + height / 4 * std::sin(x / 80.0)) - band / 2;
        columns.push_back({low + inside(generator), low + edge(generator),
                           low + band + edge(generator), low + inside(generator)});
    }
    return columns;
}

void PrepareLine(QImage& image, QPainter& painter, int alpha) {
    painter.begin(&image);
    QPen pen(QColor(255, 255, 0, alpha));
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setClipRect(image.rect());
}

void BM_TraceLine(benchmark::State& state) {
    const int band = static_cast<int>(state.range(0));
    QImage image(1000, 800, QImage::Format_RGB32);
    image.fill(Qt::black);
    const std::vector<LineColumn> columns = LineColumns(image.width(), image.height(), band);
    QPainter painter;
    std::vector<CPoint> store;
    const auto draw = [&] {
        CTracePainter trace(painter, store, WFM_DISPLAY_VECTORS, 1.0, 0.0);
        for (std::size_t x = 0; x < columns.size(); ++x) {
            const LineColumn& c = columns[x];
            trace.AddColumn(static_cast<long>(x), c.first, c.low, c.high, c.last);
        }
        trace.Finish();
    };
    const double plainMs = TimeOf(
        [&] {
            // A pen a shade short of opaque: the trace painter draws all of the line as
            // polylines, which the raster engine strokes at the cost of an opaque pen.
            PrepareLine(image, painter, 254);
            draw();
            painter.end();
        },
        200);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        PrepareLine(image, painter, 255);
        draw();
        painter.end();
    }
    ReportAgainstPlain(state, start, plainMs);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(columns.size()));
}
BENCHMARK(BM_TraceLine)->ArgName("band")->Arg(8)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond);

// The per-column summary of one channel's samples (a noisy sine, heights with the
// channel's offset) made straight from the samples record after record, as a live sheet
// makes it (the runs' sample ranges are kept while the mapping stays), against the plain way
// in the same run: every sample written as a point and the points summed up column by
// column.
void BM_ColumnSummary(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto columns = static_cast<double>(state.range(1));
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> noise(-6, 6);
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = 40.0 * static_cast<double>(i) / static_cast<double>(count);
        bytes[i] =
            static_cast<std::uint8_t>(static_cast<int>(90 * std::sin(phase)) + noise(generator));
    }
    std::array<long, 256> heights{};
    for (std::size_t value = 0; value < heights.size(); ++value) {
        heights[value] = static_cast<std::int8_t>(static_cast<std::uint8_t>(value + 20)) * 8;
    }
    const float xStep = 3200.0f / static_cast<float>(count);
    const CColumnSummary::Mapping mapping{columns / 3200.0, 0.25};
    CColumnSummary summary;
    std::vector<CPoint> points(count);
    const double plainMs = TimeOf(
        [&] {
            for (std::size_t i = 0; i < count; ++i) {
                points[i] = CPoint(CColumnSummary::XOfSample(i, xStep), heights[bytes[i]]);
            }
            summary.Begin(mapping, false);
            summary.Add(points);
            summary.End();
            benchmark::DoNotOptimize(summary.Runs().data());
        },
        count > 100'000 ? 20 : 2000);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        summary.Make(mapping, false, {bytes, &heights, xStep});
        benchmark::DoNotOptimize(summary.Runs().data());
    }
    ReportAgainstPlain(state, start, plainMs);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_ColumnSummary)
    ->ArgNames({"samples", "columns"})
    ->Args({3200, 300})
    ->Args({3200, 1000})
    ->Args({640'000, 1000})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
