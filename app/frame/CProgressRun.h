// CProgressRun: after each data refresh of an analysis view, runs the status bar's
// progress control once through its steps and back to 0, with the percentage in a status
// pane. The bar advances with the screen's refresh, at most one step shown per frame; a
// step leaves the bar's repaint to the window's next paint, so a refresh never waits for
// the bar. A run asked for while one is going on joins it.
// User-interface thread only.
#pragma once

#include "platform/CString.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QProgressBar;

class CProgressRun {
public:
    // How long one run takes and how often the bar moves, milliseconds.
    static constexpr int kRunMs = 200;
    static constexpr int kFrameMs = 16;

    // bar: the progress control; showText writes the percentage text ("%3.0f%%" of the
    // position within the range, "0%" at the end). Both must outlive the run.
    CProgressRun(QProgressBar& bar, std::function<void(const CString&)> showText);

    // Starts a run unless one is going on.
    void Start();
    bool IsRunning() const { return m_timer.isActive(); }

private:
    void Tick();

    QProgressBar& m_bar;
    std::function<void(const CString&)> m_showText;
    QTimer m_timer;
    QElapsedTimer m_clock; // since the run started
};
