#include "app/frame/CProgressRun.h"

#include <QProgressBar>

#include <algorithm>
#include <utility>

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
        m_bar.setValue(0);
        m_showText("0%");
        return;
    }
    const double done = std::min(static_cast<double>(m_clock.elapsed()) / kRunMs, 1.0);
    const int position = lower + static_cast<int>(done * (upper - lower));
    m_bar.setValue(std::clamp(position, lower + 1, upper));
    CString text;
    text.Format("%3.0f%s", static_cast<double>(m_bar.value()) / upper * 100, "%");
    m_showText(text);
}
