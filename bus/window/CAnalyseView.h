// CAnalyseView: the bus window's analyse pane. It shows the analysis window (the stretch
// of the input record between the input pane's cursors) as two logic traces, the decoded
// bits (Res1) and the decoded frames as boxes with their values in the chosen radix
// (Res2), on a grid of 8 rows and 10 columns. It holds every decode setting (from the
// setup panel as WM_BUS_SETPARAM, codes 17 to 19 passed on to the bus view) and the
// digitizer's thresholds.
//
// Digitizing and decoding run once per record (RefreshFromInput) and once per setting or
// window change (coalesced: many changes in a row cost one refresh, and a pane that does
// not show - hidden, minimised, covered whole - refreshes when it comes into view, or
// when a save, an export or a print takes the results first); painting copies a back
// buffer that is re-drawn only when results, colours or the size change, and only over
// what is visible.
//
// The Res2 texts are placed where they meet no other text, box outline or marker line,
// shortened or left out where they do not fit (FrameTextPlaces, BusPaneDrawing.h).
//
// Threads: the user-interface thread only.
#pragma once

#include "bus/window/CBusAnalysis.h"
#include "platform/qt/CMessageWindow.h"
#include "platform/qt/CShownWatch.h"

#include <QImage>
#include <QWidget>

class CBusInputData;
class QPainter;

class CAnalyseView : public QWidget, public CMessageWindow {
public:
    // Trace buffers for length samples.
    CAnalyseView(int length, QWidget* parent);
    ~CAnalyseView() override;

    CBusAnalysis& Analysis() { return m_analysis; }
    const CBusAnalysis& Analysis() const { return m_analysis; }
    // The record to analyse (the input pane's) and the bus view that takes the thresholds.
    void SetSource(const CBusInputData* input) { m_pInput = input; }
    void SetBusView(HWND busView) { m_hBusView = busView; }

    void AllocSampleBuffers(int length);
    // Digitizes and decodes the window of the present record, then redraws.
    void RefreshFromInput();
    // Re-draws the back buffer from the present results.
    void Redraw();
    // The whole pane (background, grid, traces, Res1, Res2) into rc of any painter.
    void DrawAnalysis(QPainter& painter, const QRect& rc) const;

    void SetThresholdMode(int mode);
    void SetPositiveThreshold(double microvolts);
    void SetNegativeThreshold(double microvolts);
    void SetThresholdSign(int sign, int index);
    // One refresh after the messages now queued, or when the pane next comes into view.
    void ScheduleRefresh();
    // Runs the refresh that waits, if any (before a save, an export or a print reads the
    // results).
    void TakePendingRefresh();
    // Whether a refresh is waiting for the event loop (or for the pane to be shown).
    bool RefreshPending() const { return m_bRefreshPending; }

protected:
    bool event(QEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int RecordLength() const;
    // Refreshes now if a refresh waits and the pane shows; else waits until it shows.
    void RunPendingRefresh();
    void SetColor(COLORREF colour, const CString& name);

    CBusAnalysis m_analysis;
    const CBusInputData* m_pInput = nullptr;
    HWND m_hBusView = nullptr;
    bool m_bRefreshPending = false;
    bool m_bRefreshQueued = false;
    QImage m_backBuffer;
    CShownWatch m_shownWatch{*this, [this] { RunPendingRefresh(); }};
};
