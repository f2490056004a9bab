// One paint of the waveform sheet at zoom 5 (100 %, a 625 x 500 scene) with CH1 and CH2
// traces of 768,000 points each, built from shared buffers as a live record is, as
// vectors and as dots; against a plain paint of the same scene that draws every point of
// both traces. The sheet's benchmark also reports the plain paint's time and the ratio
// of the two.
#include "app/control/CLinkControl.h"
#include "app/control/ITimerHost.h"
#include "app/frame/CChildFrame.h"
#include "app/resources/CResourceLibrary.h"
#include "display/CYTSheetView.h"
#include "display/YTSheetWindow.h"
#include "platform/qt/CDC.h"
#include "shared/SharedState.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 768'000;
constexpr int kReferencePaints = 3;

class CNoTimers : public ITimerHost {
public:
    unsigned int StartTimer(unsigned int id, int) override { return id; }
    void KillTimer(unsigned int) override {}
    void ShowLinkState(bool) override {}
};

// A sheet whose last record holds a noisy sine on CH1 and a square on CH2.
class CSheetScene {
public:
    CSheetScene() : m_ch1(kPoints), m_ch2(kPoints), m_math(kPoints) {
        std::mt19937 generator(5);
        std::uniform_int_distribution<int> noise(-4, 4);
        for (int i = 0; i < kPoints; ++i) {
            const double phase = 2.0 * M_PI * i / 40000.0;
            m_ch1[i] =
                static_cast<unsigned char>(std::lround(80 * std::sin(phase)) + noise(generator));
            m_ch2[i] = static_cast<unsigned char>((i / 20000) % 2 == 0 ? 50 : -50);
        }
        {
            std::lock_guard lock(g_csLock);
            ADBufferCH1 = m_ch1.data();
            ADBufferCH2 = m_ch2.data();
            ADBufferMath = m_math.data();
            g_DepthSize = kPoints;
            g_wfmParam.nShow[0] = 1;
            g_wfmParam.nShow[1] = 1;
            g_wfmParam.nShow[2] = 0;
            g_wfmParam.nDisplayFormat = 0;
            g_wfmParam.strRunState = "Auto";
        }
        m_window = CreateYTSheetWindow(m_resources, m_views, nullptr, CString());
        m_sheet = static_cast<CYTSheetView*>(static_cast<CChildFrame&>(*m_window).GetActiveView());
        m_sheet->SetWaveLength(kPoints);
        m_sheet->OnWaveDataReady();
    }
    ~CSheetScene() {
        m_window.reset();
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = ADBufferCH2 = ADBufferMath = nullptr;
        g_DepthSize = 0;
    }

    CYTSheetView& Sheet() { return *m_sheet; }

    void SetStyle(WFM_DISPLAY_STYLE style) {
        m_sheet->m_WfmCH1.SetDisplayStyle(style);
        m_sheet->m_WfmCH2.SetDisplayStyle(style);
    }

    // The scene with the sheet's own paint.
    void Render(QImage& image) { m_sheet->RenderScene(image, QPoint()); }

    // The scene with every point of both traces drawn.
    void RenderEveryPoint(QImage& image, WFM_DISPLAY_STYLE style) {
        image.fill(Qt::black);
        QPainter painter(&image);
        CDC dc = CDC::ForImage(painter, image);
        CYTSheetView::PrepareMapping(dc, 5.0f);
        m_sheet->m_Graticule.DrawGraticule(&dc);
        m_sheet->m_Graticule.DrawCoverArea(&dc, image.width(), image.height());
        const QTransform device = dc.LPtoDPTransform();
        painter.setClipRect(QRect(30, 30, 500, 400));
        for (CDSOWaveform* trace : {&m_sheet->m_WfmCH1, &m_sheet->m_WfmCH2}) {
            std::lock_guard lock(trace->m_csWave);
            QPolygonF polygon;
            polygon.reserve(static_cast<qsizetype>(trace->m_vecPoint.size()));
            for (const CPoint& p : trace->m_vecPoint) {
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

private:
    std::vector<unsigned char> m_ch1;
    std::vector<unsigned char> m_ch2;
    std::vector<unsigned char> m_math;
    CResourceLibrary m_resources;
    CNoTimers m_timers;
    CLinkControl m_views{m_timers};
    std::unique_ptr<QWidget> m_window;
    CYTSheetView* m_sheet = nullptr;
};

// The scene of the run, made in main while the application object lives.
CSheetScene* g_pScene = nullptr;

CSheetScene& Scene() {
    return *g_pScene;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

QImage SceneImage() {
    return QImage(625, 500, QImage::Format_RGB32);
}

void BM_SheetPaint(benchmark::State& state) {
    const auto style = static_cast<WFM_DISPLAY_STYLE>(state.range(0));
    CSheetScene& scene = Scene();
    scene.SetStyle(style);
    QImage image = SceneImage();

    const auto referenceStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kReferencePaints; ++i) {
        scene.RenderEveryPoint(image, style);
    }
    const double referenceMs =
        Milliseconds(std::chrono::steady_clock::now() - referenceStart) / kReferencePaints;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double sheetMs =
        Milliseconds(std::chrono::steady_clock::now() - start) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["every_point_ms"] = referenceMs;
    state.counters["ratio"] = sheetMs > 0 ? referenceMs / sheetMs : 0.0;
    state.SetItemsProcessed(state.iterations() * 2 * kPoints);
}
BENCHMARK(BM_SheetPaint)
    ->ArgName("style")
    ->Arg(WFM_DISPLAY_VECTORS)
    ->Arg(WFM_DISPLAY_DOTS)
    ->Unit(benchmark::kMillisecond);

void BM_EveryPointPaint(benchmark::State& state) {
    const auto style = static_cast<WFM_DISPLAY_STYLE>(state.range(0));
    CSheetScene& scene = Scene();
    QImage image = SceneImage();
    for (auto _ : state) {
        scene.RenderEveryPoint(image, style);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 2 * kPoints);
}
BENCHMARK(BM_EveryPointPaint)
    ->ArgName("style")
    ->Arg(WFM_DISPLAY_VECTORS)
    ->Arg(WFM_DISPLAY_DOTS)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        CSheetScene scene;
        g_pScene = &scene;
        benchmark::RunSpecifiedBenchmarks();
        g_pScene = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
