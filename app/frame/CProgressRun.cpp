#include "app/frame/CProgressRun.h"

#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace {

// A progress control repaints at once when its position changes; this lets the window's
// next paint show the new position together with whatever else changed in that frame.
void MoveBar(QProgressBar& bar, int position) {
    bar.setUpdatesEnabled(false);
    bar.setValue(position);
    bar.setUpdatesEnabled(true); // schedules the repaint
}

} // namespace

CProgressRun::CProgressRun(QProgressBar& bar, std::function<void(const CString&)> showText)
    : m_bar(bar), m_showText(std::move(showText)) {
    m_timer.setInterval(kFrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
}

void CProgressRun::Start() {
    if (IsRunning()) {
        return;
    }
    m_clock.start();
    m_timer.start();
}

void CProgressRun::Tick() {
    const int lower = m_bar.minimum();
    const int upper = m_bar.maximum();
    if (m_bar.value() >= upper || upper <= lower || upper <= 0) {
        m_timer.stop();
        MoveBar(m_bar, 0);
        m_showText("0%");
        return;
    }
    const double done = std::min(static_cast<double>(m_clock.elapsed()) / kRunMs, 1.0);
    const int position = lower + static_cast<int>(done * (upper - lower));
    MoveBar(m_bar, std::clamp(position, lower + 1, upper));
    CString text;
    text.Format("%3.0f%s", static_cast<double>(m_bar.value()) / upper * 100, "%");
    m_showText(text);
}
