// The waveform sheet from record to pixels, each against the plain way measured in the
// same run, in processor time (the plain way builds a trace by adding one point at a time
// and paints every point of it); the record runs also count the sheets' paints per record
// and the resident memory the sheets take on with their first record (sheets_MB):
// - one paint at zoom 5 (100 %, a 625 x 500 scene) with CH1 and CH2 traces of 768,000
//   points each, as vectors and as dots;
// - one record of two channels of 640,000 samples in a shown sheet: the notice
//   (OnWaveDataReady) and the paint that follows it;
// - one record of 3,840 samples (the smallest store depth) in nine shown sheets, tiled in
//   the area of the analysis windows;
// - the texts of one paint of a sheet (labels, trigger mark, scale block lines) drawn from
//   the glyphs kept since the last paint, against drawText shaping them each time.
#include "bench/ProcessorTime.h"
#include "display/CYTSheetView.h"
#include "display/TraceBuilding.h"
#include "display/YTSheetWindow.h"
#include "framework/control/CLinkControl.h"
#include "framework/control/ITimerHost.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/CResourceLibrary.h"
#include "libs/graph/CShapedText.h"
#include "libs/graph/GraphPaint.h"
#include "libs/graph/LOGFONT.h"
#include "platform/qt/CDC.h"
#include "shared/SharedState.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPaintPoints = 768'000;
constexpr int kDeepPoints = 640'000;
constexpr int kSmallPoints = 3'840;
constexpr int kSheets = 9;
constexpr int kReferenceRuns = 3;

class CNoTimers : public ITimerHost {
public:
    unsigned int StartTimer(unsigned int id, int) override { return id; }
    void KillTimer(unsigned int) override {}
    void ShowLinkState(LinkLamp) override {}
};

// Resident memory of the process, megabytes.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1.0e6;
}

// The shared buffers hold one record of `points` samples: a noisy sine on CH1 and a
// square on CH2, shown in the time display while the instrument runs.
class CSharedRecord {
public:
    explicit CSharedRecord(int points) : m_ch1(points), m_ch2(points), m_math(points) {
        std::mt19937 generator(5);
        std::uniform_int_distribution<int> noise(-4, 4);
        for (int i = 0; i < points; ++i) {
            const double phase = 2.0 * M_PI * i / (points / 19.2);
            m_ch1[i] =
                static_cast<unsigned char>(std::lround(80 * std::sin(phase)) + noise(generator));
            m_ch2[i] = static_cast<unsigned char>((i / (points / 32)) % 2 == 0 ? 50 : -50);
        }
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = m_ch1.data();
        ADBufferCH2 = m_ch2.data();
        ADBufferMath = m_math.data();
        g_DepthSize = points;
        waveDataLen = points;
        g_wfmParam.nShow[0] = 1;
        g_wfmParam.nShow[1] = 1;
        g_wfmParam.nShow[2] = 0;
        g_wfmParam.nDisplayFormat = 0;
        g_wfmParam.nProbeIndex[0] = g_wfmParam.nProbeIndex[1] = 0;
        g_wfmParam.nVoltIndex[0] = g_wfmParam.nVoltIndex[1] = 5;
        g_wfmParam.nWinTimeBaseIndex = 12;
        g_wfmParam.strRunState = "Auto";
    }
    ~CSharedRecord() {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = ADBufferCH2 = ADBufferMath = nullptr;
        g_DepthSize = 0;
        waveDataLen = 0;
    }

private:
    std::vector<unsigned char> m_ch1;
    std::vector<unsigned char> m_ch2;
    std::vector<unsigned char> m_math;
};

// Counts the paints of the widgets it watches.
class CPaintCounter : public QObject {
public:
    int Count() const { return m_nPaints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++m_nPaints;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_nPaints = 0;
};

// Shown sheet windows, live, in the area of the analysis windows of a 1280 x 960 main
// window: one sheet with its client at the scene size of zoom 5, or more tiled.
class CSheets {
public:
    explicit CSheets(int count) {
        m_area.resize(1280, 960);
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<QWidget> window =
                CreateYTSheetWindow(m_resources, m_views, nullptr, CString());
            auto* sheet =
                static_cast<CYTSheetView*>(static_cast<CChildFrame&>(*window).GetActiveView());
            sheet->SetWaveLength(waveDataLen);
            QMdiSubWindow* frame = m_area.addSubWindow(window.release());
            frame->resize(720, 640);
            frame->show();
            sheet->StartLiveUpdate();
            sheet->viewport()->installEventFilter(&m_paints);
            m_sheets.push_back(sheet);
        }
        if (count > 1) {
            m_area.tileSubWindows();
        }
        m_area.show();
        QApplication::processEvents();
    }
    CYTSheetView& Sheet(int index) { return *m_sheets[static_cast<std::size_t>(index)]; }
    // Paints of the sheets' scenes so far.
    int Paints() const { return m_paints.Count(); }
    int Count() const { return static_cast<int>(m_sheets.size()); }

    // The record reaches every sheet and each paints it.
    void Notify() {
        for (CYTSheetView* sheet : m_sheets) {
            sheet->OnWaveDataReady();
        }
        QApplication::processEvents();
    }

private:
    CResourceLibrary m_resources;
    CNoTimers m_timers;
    CLinkControl m_views{m_timers};
    CPaintCounter m_paints;
    QMdiArea m_area;
    std::vector<CYTSheetView*> m_sheets;
};

// The plain trace building: one point at a time from the shared buffers.
void BuildEveryPoint(CYTSheetView& sheet) {
    std::lock_guard lock(g_csLock);
    const int count = std::min(sheet.m_nPointCount.load(), g_DepthSize.load());
    const float step = static_cast<float>(wndWidth) / static_cast<float>(std::max(count, 1));
    for (int channel = 0; channel < 2; ++channel) {
        CDSOWaveform& trace = channel == 0 ? sheet.m_WfmCH1 : sheet.m_WfmCH2;
        const unsigned char* samples = channel == 0 ? ADBufferCH1 : ADBufferCH2;
        const int offset = channel == 0 ? g_CH1DexY : g_CH2DexY;
        std::lock_guard traceLock(trace.m_csWave);
        trace.RemoveAllPoint();
        for (int i = 0; i < count; ++i) {
            trace.AddPoint(CPoint(static_cast<long>(static_cast<float>(i) * step),
                                  ChannelSampleY(samples[i], offset, false)));
        }
    }
}

// The sheet's scene with every point of both traces drawn.
void RenderEveryPoint(CYTSheetView& sheet, QImage& image, WFM_DISPLAY_STYLE style) {
    image.fill(Qt::black);
    QPainter painter(&image);
    CDC dc = CDC::ForImage(painter, image);
    CYTSheetView::PrepareMapping(dc, 5.0f);
    sheet.m_Graticule.DrawGraticule(&dc);
    sheet.m_Graticule.DrawCoverArea(&dc, image.width(), image.height());
    const QTransform device = dc.LPtoDPTransform();
    painter.setClipRect(QRect(30, 30, 500, 400));
    for (CDSOWaveform* trace : {&sheet.m_WfmCH1, &sheet.m_WfmCH2}) {
        std::lock_guard lock(trace->m_csWave);
        QPolygonF polygon;
        const std::vector<CPoint>& points = trace->Points();
        polygon.reserve(static_cast<qsizetype>(points.size()));
        for (const CPoint& p : points) {
            polygon.append(device.map(QPointF(p.x, p.y - 800)));
        }
        painter.setPen(QColor(255, 255, 0));
        if (style == WFM_DISPLAY_VECTORS) {
            painter.drawPolyline(polygon);
        } else {
            painter.drawPoints(polygon);
        }
    }
}

QImage SceneImage() {
    return QImage(625, 500, QImage::Format_RGB32);
}

void SetStyle(CYTSheetView& sheet, WFM_DISPLAY_STYLE style) {
    sheet.m_WfmCH1.SetDisplayStyle(style);
    sheet.m_WfmCH2.SetDisplayStyle(style);
}

void BM_SheetPaint(benchmark::State& state) {
    const auto style = static_cast<WFM_DISPLAY_STYLE>(state.range(0));
    CSharedRecord record(kPaintPoints);
    CSheets sheets(1);
    CYTSheetView& sheet = sheets.Sheet(0);
    sheets.Notify();
    SetStyle(sheet, style);
    QImage image = SceneImage();
    const double referenceMs =
        TimeOf([&] { RenderEveryPoint(sheet, image, style); }, kReferenceRuns);

    const std::clock_t start = std::clock();
    for (auto _ : state) {
        sheet.RenderScene(image, QPoint());
        benchmark::DoNotOptimize(image.constBits());
    }
    ReportAgainstPlain(state, start, referenceMs);
    state.SetItemsProcessed(state.iterations() * 2 * kPaintPoints);
}
BENCHMARK(BM_SheetPaint)
    ->ArgName("style")
    ->Arg(WFM_DISPLAY_VECTORS)
    ->Arg(WFM_DISPLAY_DOTS)
    ->Unit(benchmark::kMillisecond);

// One record reaches `sheets` shown sheets of `points` samples and each paints it.
void RecordToPixels(benchmark::State& state, int points, int count) {
    CSharedRecord record(points);
    const double residentBefore = ResidentMb();
    CSheets sheets(count);
    sheets.Notify();
    // What the sheets hold once they show a record, the windows included, as the first run
    // measured it (later runs reuse the memory the first one gave back).
    static std::map<int, double> firstMb;
    firstMb.try_emplace(points * count, ResidentMb() - residentBefore);
    state.counters["sheets_MB"] = firstMb[points * count];
    QImage image = SceneImage();
    const double referenceMs = TimeOf(
        [&] {
            for (int i = 0; i < sheets.Count(); ++i) {
                BuildEveryPoint(sheets.Sheet(i));
                RenderEveryPoint(sheets.Sheet(i), image, WFM_DISPLAY_VECTORS);
            }
        },
        kReferenceRuns);

    const int paints = sheets.Paints();
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        sheets.Notify();
    }
    ReportAgainstPlain(state, start, referenceMs);
    state.counters["paints_per_record"] =
        static_cast<double>(sheets.Paints() - paints) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1) *
                            sheets.Count());
    state.SetItemsProcessed(state.iterations() * 2 * points * count);
}

void BM_RecordToPixelsDeep(benchmark::State& state) {
    RecordToPixels(state, kDeepPoints, 1);
}
BENCHMARK(BM_RecordToPixelsDeep)->Unit(benchmark::kMillisecond);

void BM_RecordToPixelsNineSheets(benchmark::State& state) {
    RecordToPixels(state, kSmallPoints, kSheets);
}
BENCHMARK(BM_RecordToPixelsNineSheets)->Unit(benchmark::kMillisecond);

// A text of a sheet's paint: where its baseline starts (scene pixels) and whether it is a
// label (small bold font) or a line of a text block (13 pixels at 100 %).
struct SheetText {
    QString text;
    QPoint baselineLeft;
    bool label;
};

std::vector<SheetText> SheetTexts() {
    return {
        {QStringLiteral("1"), {32, 18}, true},
        {QStringLiteral("1"), {10, 234}, true},
        {QStringLiteral("2"), {10, 310}, true},
        {QStringLiteral("T"), {32, 234}, true},
        {QStringLiteral("Roroz-102"), {34, 358}, false},
        {QStringLiteral("CH1  500mV  500us"), {34, 374}, false},
        {QStringLiteral("CH2  200mV  500us"), {34, 390}, false},
        {QStringLiteral("X1: -1.250ms  X2: 2.500ms  dX: 3.750ms"), {320, 358}, false},
        {QStringLiteral("1/dX: 266.7Hz"), {320, 374}, false},
    };
}

// Draws every text in its font with draw(painter, index, text).
template <typename Draw>
void DrawSheetTexts(QImage& image, const std::vector<SheetText>& texts,
                    const std::pair<QFont, QFont>& fonts, Draw draw) {
    QPainter painter(&image);
    painter.setPen(QColor(255, 255, 0));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        painter.setFont(texts[i].label ? fonts.first : fonts.second);
        draw(painter, i, texts[i]);
    }
}

void BM_SheetTexts(benchmark::State& state) {
    LOGFONT blockFont;
    blockFont.lfHeight = -65;
    blockFont.lfWeight = 400;
    blockFont.lfFaceName = "Arial";
    const std::pair<QFont, QFont> fonts(graph::LabelFont(), graph::MakeFont(blockFont, 13));
    const std::vector<SheetText> texts = SheetTexts();
    QImage image = SceneImage();
    image.fill(Qt::black);
    constexpr int kPlainRuns = 200;
    const double referenceMs = TimeOf(
        [&] {
            DrawSheetTexts(image, texts, fonts,
                           [](QPainter& painter, std::size_t, const SheetText& t) {
                               painter.drawText(t.baselineLeft, t.text);
                           });
        },
        kPlainRuns);

    std::vector<CShapedText> shaped(texts.size());
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        DrawSheetTexts(image, texts, fonts,
                       [&](QPainter& painter, std::size_t i, const SheetText& t) {
                           shaped[i].Draw(painter, t.baselineLeft, t.text);
                       });
        benchmark::DoNotOptimize(image.constBits());
    }
    ReportAgainstPlain(state, start, referenceMs);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_SheetTexts)->Unit(benchmark::kMicrosecond);

} // namespace
