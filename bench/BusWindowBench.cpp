// The bus window's panes from a new record to pixels, against the plain way measured in the
// same run. Both ways copy the record once. The window digitizes and decodes once per
// record and draws each pane's picture once, reduced to the visible pixel columns; the
// plain way digitizes and decodes in every paint of the analyse pane and draws every
// sample as a line (raw traces, logic traces), as the first design of the window did.
// - record to finished paint: the copy, the computation, both pictures and one paint;
// - the same record and four more paints without a new record (the window uncovered,
//   moved or its status panes updated).
// The record: the simulated instrument's I2C traffic, 800,000 samples at 400 ns.
// BM_RawTraceColumns: one raw channel of 640,000 samples reduced to the input pane's 421
// columns, a column's samples taken together, against every sample's column and y worked
// out on its own.
// BM_RawTraceDrawing: a sine of 80 counts, several periods to a column, reduced to 421
// columns and drawn into a 421 x 130 picture, each column's span filled, against every
// column step and span drawn as a line.
#include "bench/ProcessorTime.h"
#include "bus/window/BusPaneDrawing.h"
#include "bus/window/CAnalyseView.h"
#include "bus/window/CInputView.h"
#include "shared/SharedState.h"
#include "tests/bus/window/EverySampleColumns.h"
#include "tools/instrument-sim/BusTrafficGenerator.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr int kReferenceRuns = 3;
constexpr int kRepaints = 4;
constexpr int kRecordLength = 800000;
constexpr int kWaveDots = kRecordLength / 16;
constexpr float kTimePerDiv = 400.0F * kWaveDots; // ns: 400 ns a sample

// The shared buffers hold one record of I2C traffic.
class CSharedBusRecord {
public:
    CSharedBusRecord() {
        const BusRecord record =
            BusTrafficGenerator::SimulatorRecord(SimBusTraffic::I2C, 1, kRecordLength);
        m_ch1.assign(record.data.begin(), record.data.end());
        m_ch2.assign(record.clock.begin(), record.clock.end());
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = m_ch1.data();
        ADBufferCH2 = m_ch2.data();
        g_DepthSize = kRecordLength;
        waveDataLen = kRecordLength;
        g_wfmParam.fTimeDiv = kTimePerDiv;
        g_wfmParam.llVoltDiv[0] = 1'000'000;
        g_wfmParam.llVoltDiv[1] = 1'000'000;
    }
    ~CSharedBusRecord() {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = nullptr;
        ADBufferCH2 = nullptr;
        g_DepthSize = 0;
        waveDataLen = 0;
    }
    CSharedBusRecord(const CSharedBusRecord&) = delete;
    CSharedBusRecord& operator=(const CSharedBusRecord&) = delete;

private:
    std::vector<unsigned char> m_ch1;
    std::vector<unsigned char> m_ch2;
};

// The two panes at the window's example sizes, the whole record between the cursors.
struct tagPanes {
    CInputView input{kRecordLength, nullptr};
    CAnalyseView analyse{kRecordLength, nullptr};

    tagPanes() {
        input.resize(920, 166);
        analyse.resize(703, 494);
        analyse.SetSource(&input.Data());
        CBusAnalysis& analysis = analyse.Analysis();
        analysis.m_fTimeBase = kTimePerDiv;
        analysis.m_fVoltDiv[0] = analysis.m_fVoltDiv[1] = 1'000'000.0F;
        analysis.m_nWaveDots = kWaveDots;
        analysis.m_dFracStart = 0.0;
        analysis.m_dFracEnd = 1.0;
        input.show();
        analyse.show();
        QApplication::processEvents();
        input.OnInitialUpdate();
    }
    // A new record as the window takes it.
    void NewRecord() {
        input.Data().TakeShared();
        input.Redraw();
        analyse.RefreshFromInput();
    }
};

// A line through every point of a trace.
template <typename YOf> void EveryPoint(QPainter& painter, int count, float xs, YOf yOf) {
    for (int i = 1; i < count; ++i) {
        painter.drawLine(static_cast<int>(static_cast<float>(i - 1) * xs), yOf(i - 1),
                         static_cast<int>(static_cast<float>(i) * xs), yOf(i));
    }
}

// The plain way's paint of both panes: the input traces through every sample, the analysis
// digitized and decoded again and its traces drawn through every sample.
void PlainPaint(tagPanes& panes, QImage& input, QImage& analyse) {
    const CBusInputData& data = panes.input.Data();
    const int n = data.Length();
    {
        QPainter painter(&input);
        painter.fillRect(input.rect(), Qt::black);
        const float xs = static_cast<float>(input.width()) / static_cast<float>(n);
        const float ys = static_cast<float>(input.height()) / 400.0F;
        for (int ch = 0; ch < 2; ++ch) {
            const std::int8_t* s = data.Samples(ch);
            const int base = ch == 0 ? 100 : 300;
            painter.setPen(ch == 0 ? Qt::yellow : Qt::cyan);
            EveryPoint(painter, n, xs, [&](int i) { return static_cast<int>((base - s[i]) * ys); });
        }
    }
    CBusAnalysis& analysis = panes.analyse.Analysis();
    analysis.Refresh(data.Samples(0), data.Samples(1), n);
    QPainter painter(&analyse);
    painter.fillRect(analyse.rect(), Qt::black);
    const int count = analysis.WindowCount();
    const float xs = static_cast<float>(analyse.width()) / static_cast<float>(count);
    const float ys = static_cast<float>(analyse.height()) / 800.0F;
    for (int ch = 0; ch < 2; ++ch) {
        const std::span<const BYTE> trace = analysis.Trace(ch);
        const int offset = ch == 0 ? 0 : 200;
        painter.setPen(ch == 0 ? Qt::yellow : Qt::cyan);
        EveryPoint(painter, static_cast<int>(trace.size()), xs, [&](int i) {
            return static_cast<int>((offset + trace[static_cast<std::size_t>(i)]) * ys);
        });
    }
    tagPaneMapping map;
    map.xs = xs;
    map.ys = ys;
    map.clip = analyse.rect();
    DrawBitTrace(painter, analysis, map, Qt::red);
    DrawFrames(painter, analysis, map, Qt::cyan, Qt::black, Qt::green);
}

void RecordThenPaints(benchmark::State& state, int repaints) {
    const CSharedBusRecord record;
    tagPanes panes;
    QImage input(panes.input.size(), QImage::Format_RGB32);
    QImage analyse(panes.analyse.size(), QImage::Format_RGB32);
    const double plainMs = TimeOf(
        [&] {
            panes.input.Data().TakeShared();
            for (int i = 0; i <= repaints; ++i) {
                PlainPaint(panes, input, analyse);
            }
        },
        kReferenceRuns);

    const std::clock_t start = std::clock();
    for (auto _ : state) {
        panes.NewRecord();
        for (int i = 0; i <= repaints; ++i) {
            panes.input.repaint();
            panes.analyse.repaint();
        }
    }
    ReportAgainstPlain(state, start, plainMs);
    state.counters["frames"] = static_cast<double>(panes.analyse.Analysis().Frames().size());
}

void BM_BusRecordToPaint(benchmark::State& state) {
    RecordThenPaints(state, 0);
}
BENCHMARK(BM_BusRecordToPaint)->Unit(benchmark::kMillisecond);

void BM_BusRecordAndRepaints(benchmark::State& state) {
    RecordThenPaints(state, kRepaints);
}
BENCHMARK(BM_BusRecordAndRepaints)->Unit(benchmark::kMillisecond);

void BM_RawTraceColumns(benchmark::State& state) {
    constexpr int kSamples = 640000;
    const BusRecord record = BusTrafficGenerator::SimulatorRecord(SimBusTraffic::I2C, 1, kSamples);
    const std::vector<std::int8_t> samples(record.data.begin(), record.data.end());
    const float xs = 421.0F / kSamples;
    const auto yOfValue = [](int value) { return 10 + static_cast<int>((100 - value) * 0.35); };
    const double plainMs = TimeOf(
        [&] {
            benchmark::DoNotOptimize(EverySampleColumns(kSamples, xs, 0, [&](int i) {
                return yOfValue(samples[static_cast<std::size_t>(i)]);
            }));
        },
        kReferenceRuns);
    std::vector<tagColumnSpan> columns;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        SampleColumns(samples.data(), kSamples, xs, 0, 0, 421, yOfValue, columns);
        benchmark::DoNotOptimize(columns.data());
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_RawTraceColumns)->Unit(benchmark::kMillisecond);

void BM_RawTraceDrawing(benchmark::State& state) {
    constexpr int kSamples = 640000;
    std::vector<std::int8_t> samples(kSamples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<std::int8_t>(std::lround(80 * std::sin(0.01 * static_cast<double>(i))));
    }
    tagPaneMapping map;
    map.xs = 421.0F / kSamples;
    map.ys = 0.35F;
    map.clip = QRect(0, 0, 421, 130);
    QImage image(421, 130, QImage::Format_RGB32);
    std::vector<tagColumnSpan> columns;
    const double plainMs = TimeOf(
        [&] {
            SampleColumns(
                samples.data(), kSamples, map.xs, 0, 0, 421,
                [&](int value) {
                    return static_cast<int>((200 - value) * static_cast<double>(map.ys));
                },
                columns);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(QPen(Qt::red, 1));
            for (std::size_t k = 0; k < columns.size(); ++k) {
                if (k > 0) {
                    painter.drawLine(columns[k - 1].x, columns[k - 1].yLast, columns[k].x,
                                     columns[k].yFirst);
                }
                painter.drawLine(columns[k].x, columns[k].yMin, columns[k].x, columns[k].yMax);
            }
        },
        kReferenceRuns * 10);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawRawTrace(painter, samples.data(), kSamples, 200, map, Qt::red);
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_RawTraceDrawing)->Unit(benchmark::kMillisecond);

} // namespace
