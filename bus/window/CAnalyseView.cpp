/*
 * Keeps one analysis of the input record and shows it through a back buffer. A changed setting
 * updates m_analysis and calls ScheduleRefresh, which posts a single call to RunPendingRefresh; if
 * the pane shows, that goes on to RefreshFromInput, which recomputes the results and ends in
 * Redraw. Redraw draws into m_backBuffer and asks for a paint, and paintEvent only copies the
 * image. Code that reads the results from outside must call TakePendingRefresh first, since a pane
 * out of view can hold stale ones.
 */
#include "bus/window/CAnalyseView.h"

#include "bus/BusMessages.h"
#include "bus/window/BusPaneDrawing.h"
#include "bus/window/CBusInputData.h"
#include "link/LinkMessages.h"
#include "platform/qt/CWindowRegistry.h"

#include <QMetaObject>
#include <QPainter>

namespace {

constexpr QColor kGridColor(93, 93, 93);
constexpr QColor kMarkerColor(0, 255, 0);
constexpr int kUnits = 800; // vertical units over the pane's height

} // namespace

CAnalyseView::CAnalyseView(int length, QWidget* parent)
    : QWidget(parent), CMessageWindow(this), m_analysis(length) {
    // Qt no longer clears the background before a paint, so paintEvent has to cover the pane
    // itself; it can because Redraw keeps the back buffer at the pane's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CAnalyseView::~CAnalyseView() = default;

int CAnalyseView::RecordLength() const {
    return m_pInput != nullptr ? m_pInput->Length() : 0;
}

void CAnalyseView::AllocSampleBuffers(int length) {
    m_analysis.AllocSampleBuffers(length);
}

// Clearing the flag first makes a call still in the event loop find nothing to do. Without a
// source the analysis runs on null samples and length 0.
void CAnalyseView::RefreshFromInput() {
    m_bRefreshPending = false;
    if (m_pInput != nullptr) {
        m_analysis.Refresh(m_pInput->Samples(0), m_pInput->Samples(1), RecordLength());
    } else {
        m_analysis.Refresh(nullptr, nullptr, 0);
    }
    Redraw();
}

// Pending means the results are stale; queued means a call already sits in the event loop. Three
// settings in a row set pending three times but post once, so they cost one refresh. With this as
// context, Qt drops the call if the view is destroyed first.
void CAnalyseView::ScheduleRefresh() {
    m_bRefreshPending = true;
    if (m_bRefreshQueued) {
        return;
    }
    m_bRefreshQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { RunPendingRefresh(); }, Qt::QueuedConnection);
}

void CAnalyseView::RunPendingRefresh() {
    // Cleared before any return; left set, it would stop ScheduleRefresh from ever posting again.
    m_bRefreshQueued = false;
    if (!m_bRefreshPending) {
        return;
    }
    if (CShownWatch::IsShown(*this)) {
        RefreshFromInput();
    } else {
        // Pending stays true here, so the watch's later call back into this method still finds the
        // work to do.
        m_shownWatch.Arm();
    }
}

void CAnalyseView::TakePendingRefresh() {
    if (m_bRefreshPending) {
        RefreshFromInput();
    }
}

void CAnalyseView::DrawAnalysis(QPainter& painter, const QRect& rc) const {
    painter.fillRect(rc, ToQColor(m_analysis.m_crBack));
    DrawPaneGrid(painter, rc, 8, 10, true, kGridColor);
    const int count = m_analysis.WindowCount();
    // An empty window shows only background and grid; returning here also keeps the division by
    // count below from dividing by zero.
    if (count <= 0) {
        return;
    }
    tagPaneMapping map;
    map.ox = rc.left();
    map.oy = rc.top();
    // Pixels per sample and per vertical unit: a 600 x 400 pane with 1200 samples gives xs = 0.5
    // and ys = 0.5.
    map.xs = static_cast<float>(rc.width()) / static_cast<float>(count);
    map.ys = static_cast<float>(rc.height()) / static_cast<float>(kUnits);
    map.clip = rc;
    DrawLogicTrace(painter, m_analysis, 0, map, ToQColor(m_analysis.m_crCH1));
    DrawLogicTrace(painter, m_analysis, 1, map, ToQColor(m_analysis.m_crCH2));
    DrawBitTrace(painter, m_analysis, map, ToQColor(m_analysis.m_crRes1));
    DrawFrames(painter, m_analysis, map, ToQColor(m_analysis.m_crRes2),
               ToQColor(m_analysis.m_crBack), kMarkerColor);
}

void CAnalyseView::Redraw() {
    const QRect rc = rect();
    if (m_backBuffer.size() != rc.size()) {
        // A QImage without area is null and cannot be painted on, so a pane of size 0 x 0 still
        // gets a buffer of 1 x 1.
        m_backBuffer = QImage(rc.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    }
    QPainter painter(&m_backBuffer);
    DrawAnalysis(painter, rc);
    update();
}

void CAnalyseView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_backBuffer);
}

void CAnalyseView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redraw();
}

void CAnalyseView::SetThresholdMode(int mode) {
    m_analysis.m_thresholds.nMode = mode;
    ScheduleRefresh();
}

void CAnalyseView::SetPositiveThreshold(double microvolts) {
    m_analysis.m_thresholds.dPositiveThreshold = microvolts;
    ScheduleRefresh();
}

void CAnalyseView::SetNegativeThreshold(double microvolts) {
    m_analysis.m_thresholds.dNegativeThreshold = microvolts;
    ScheduleRefresh();
}

void CAnalyseView::SetThresholdSign(int sign, int index) {
    if (index == 0 || index == 1) {
        m_analysis.m_thresholds.nSign[index] = sign;
        ScheduleRefresh();
    }
}

void CAnalyseView::SetColor(COLORREF colour, const CString& name) {
    COLORREF* target = nullptr;
    if (name == "CH1") {
        target = &m_analysis.m_crCH1;
    } else if (name == "CH2") {
        target = &m_analysis.m_crCH2;
    } else if (name == "Res1") {
        target = &m_analysis.m_crRes1;
    } else if (name == "Res2") {
        target = &m_analysis.m_crRes2;
    } else if (name == "BACK") {
        target = &m_analysis.m_crBack;
    }
    if (target != nullptr) {
        *target = colour;
        // A colour changes no result, so the present ones are drawn again without digitizing or
        // decoding.
        Redraw();
    }
}

bool CAnalyseView::event(QEvent* event) {
    return DispatchWindowMessage(event) || QWidget::event(event);
}

void CAnalyseView::OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    // Holds a text only for the colour and parameter messages; the start and end messages carry
    // their index in wParam and never read it.
    const auto* text = reinterpret_cast<const CString*>(lParam);
    switch (message) {
    case WM_ANALYSE_SETCOLOR:
        if (text != nullptr) {
            SetColor(static_cast<COLORREF>(wParam), *text);
        }
        break;
    case WM_ANALYSE_SETSTART:
        m_analysis.SetStartIndex(static_cast<unsigned int>(wParam), RecordLength());
        ScheduleRefresh();
        break;
    case WM_ANALYSE_SETEND:
        m_analysis.SetEndIndex(static_cast<unsigned int>(wParam), RecordLength());
        ScheduleRefresh();
        break;
    case WM_BUS_SETPARAM:
        if (text == nullptr) {
            break;
        }
        switch (m_analysis.SetParam(static_cast<int>(wParam), *text)) {
        case CBusAnalysis::ParamResult::Changed:
            ScheduleRefresh();
            break;
        case CBusAnalysis::ParamResult::ForwardToView:
            // Codes that the analysis does not take itself go on unchanged to the bus view, which
            // parses them and calls back the threshold setters above.
            if (m_hBusView != nullptr) {
                CWindowRegistry::Instance().Send(m_hBusView, message, wParam, lParam);
            }
            break;
        case CBusAnalysis::ParamResult::Ignored:
            break;
        }
        break;
    case WM_BUS_NEWDATA:
        m_analysis.ForgetSampleBuffers();
        Redraw();
        break;
    default:
        break;
    }
}
