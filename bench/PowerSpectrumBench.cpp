// The power-spectrum window from record to pixels, against the plain way measured in the
// same run (the plain way computes the spectrum and draws both plots in every paint, the
// input curve as a line through every sample; both ways copy the record once):
// - one record of n samples in a shown panel: the copy, the spectrum, both plots' pictures
//   and the paint that follows (record to finished paint);
// - the same record followed by four more paints without a new record (the window
//   uncovered, moved or its status panes updated), as a live window on a busy desktop.
// n: 3,200 samples (the shortest record) and 1,048,576 (the largest buffer).
// BM_InputCurve: the input plot's curve of 640,000 samples, a column's samples taken
// together, against the same points gathered sample by sample.
#include "analysis/spectrum/CFFTView.h"
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"
#include "analysis/spectrum/CYTView.h"
#include "bench/ProcessorTime.h"
#include "shared/SharedState.h"
#include "tests/analysis/spectrum/EveryPointCurve.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

namespace {

constexpr int kReferenceRuns = 10;
constexpr int kRepaints = 4;

// The shared buffers hold one record of n samples: a sine of 400 samples a period on CH1,
// a square on CH2, with the instrument's scales.
class CSharedRecord {
public:
    explicit CSharedRecord(int n) : m_ch1(static_cast<std::size_t>(n)), m_ch2(m_ch1.size()) {
        for (int i = 0; i < n; ++i) {
            m_ch1[static_cast<std::size_t>(i)] = static_cast<unsigned char>(
                static_cast<signed char>(std::lround(90 * std::sin(2 * M_PI * i / 400.0))));
            m_ch2[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i / 200 % 2 ? 50 : -50);
        }
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = m_ch1.data();
        ADBufferCH2 = m_ch2.data();
        g_DepthSize = n;
        waveDataLen = n;
        g_wfmParam.nTimeBaseIndex = 14;
        g_wfmParam.fTimeDiv = 200000;
        g_wfmParam.llVoltDiv[0] = 1'000'000;
        g_wfmParam.nProbeIndex[0] = 0;
        g_wfmParam.nVoltIndex[0] = 6;
        g_wfmParam.nFFTdBDiv = 10;
        g_wfmParam.fFFTHzDiv = 5e8F;
        g_wfmParam.nFFTdBCenter = -20;
    }
    ~CSharedRecord() {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = nullptr;
        ADBufferCH2 = nullptr;
        g_DepthSize = 0;
        waveDataLen = 0;
    }
    CSharedRecord(const CSharedRecord&) = delete;
    CSharedRecord& operator=(const CSharedRecord&) = delete;

private:
    std::vector<unsigned char> m_ch1;
    std::vector<unsigned char> m_ch2;
};

// A paint the plain way: the spectrum computed, the input curve drawn through every sample
// and the spectrum plot's picture made again, then the paint.
void PlainPaint(CPowerSpectrumPanelDlg& panel, QImage& input) {
    const CSpectrumComputation& computation = panel.Computation();
    const SpectrumScales& scales = computation.GetSpectrumScales();
    benchmark::DoNotOptimize(
        ComputeSpectrumOrdinates(computation.GetInputSamples(), computation.GetSampleCount(),
                                 scales.windowType, scales.referenceDb, scales.dbPerDiv));
    DrawInputCurve(EveryPointCurve(computation.GetInputSamples(), computation.GetSampleCount()),
                   input);
    panel.SpectrumPlot().Redraw();
    panel.repaint();
}

// One record, then `repaints` paints without a new one.
void RecordThenPaints(benchmark::State& state, int repaints) {
    const auto n = static_cast<int>(state.range(0));
    const CSharedRecord record(n);
    CPowerSpectrumPanelDlg panel(n, nullptr);
    panel.show();
    QApplication::processEvents();
    QImage input(CGraphView::kWindowWidth, CYTView::kHeight, QImage::Format_RGB32);
    const double referenceMs = TimeOf(
        [&] {
            panel.CopyRecord();
            panel.ShowRecord();
            for (int i = 0; i <= repaints; ++i) {
                PlainPaint(panel, input);
            }
        },
        kReferenceRuns);

    const std::clock_t start = std::clock();
    for (auto _ : state) {
        panel.CopyRecord();
        panel.ShowRecord();
        for (int i = 0; i <= repaints; ++i) {
            panel.repaint();
        }
    }
    ReportAgainstPlain(state, start, referenceMs);
}

void BM_RecordToPaint(benchmark::State& state) {
    RecordThenPaints(state, 0);
}
BENCHMARK(BM_RecordToPaint)->ArgName("n")->Arg(3200)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_RecordAndRepaints(benchmark::State& state) {
    RecordThenPaints(state, kRepaints);
}
BENCHMARK(BM_RecordAndRepaints)
    ->ArgName("n")
    ->Arg(3200)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_InputCurve(benchmark::State& state) {
    std::vector<std::int8_t> samples(640000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int8_t>(
            std::lround(90 * std::sin(static_cast<double>(i) * 0.0011)) + static_cast<int>(i % 7));
    }
    const int n = static_cast<int>(samples.size());
    const double plainMs =
        TimeOf([&] { benchmark::DoNotOptimize(PointByPointCurve(samples.data(), n, 0, 0)); },
               kReferenceRuns);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CYTView::Curve(samples.data(), n, 0, 0));
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_InputCurve)->Unit(benchmark::kMillisecond);

} // namespace
