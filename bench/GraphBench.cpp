// One paint of a trace of a million points (a noisy sine across the screen) into a
// 1000 x 800 image that the screen fills, as dots and as vectors, and stretched twenty
// times across so that only a twentieth of it is visible.
#include "libs/graph/CDSOWaveform.h"
#include "platform/qt/CDC.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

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
