/*
 * Moves a scene position from two scroll bars, at once for line steps but at mouse release for
 * page steps and thumb drags. Qt reports an action before the value it changes: OnAction leaves
 * the action's code in the bar's pending field, and OnValueChanged takes it out to decide between
 * scrolling now and waiting. The event filter sees the mouse release and has OnEndScroll apply a
 * value still waiting. Apply changes the position both bars share and calls the callback.
 */
#include "display/CDeferredScroll.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

int ScrollCodeOf(int action, bool released) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return CDeferredScroll::SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return CDeferredScroll::SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return CDeferredScroll::SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return CDeferredScroll::SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return CDeferredScroll::SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return CDeferredScroll::SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        // A thumb's release and other moves, such as the wheel's, both arrive as SliderMove; the
        // flag set by sliderReleased tells them apart.
        return released ? CDeferredScroll::SB_THUMBPOSITION : CDeferredScroll::SB_THUMBTRACK;
    default:
        return -1;
    }
}

// Codes whose scroll waits for the end of the scroll: page steps and the thumb's release.
bool IsDeferred(int code) {
    return code == CDeferredScroll::SB_PAGEUP || code == CDeferredScroll::SB_PAGEDOWN ||
           code == CDeferredScroll::SB_THUMBPOSITION;
}

// Codes after which the end of a scroll moves the scene: page and thumb events, on the
// vertical bar also line events (which have moved it already).
bool EndScrollMoves(int code, bool horizontal) {
    // The range test needs the codes numbered in the order line, page, thumb position.
    const int first = horizontal ? CDeferredScroll::SB_PAGEUP : CDeferredScroll::SB_LINEUP;
    return code >= first && code <= CDeferredScroll::SB_THUMBPOSITION;
}

} // namespace

CDeferredScroll::CDeferredScroll(QAbstractScrollArea& area, std::function<void()> scrolled)
    : m_scrolled(std::move(scrolled)), m_horizontal{area.horizontalScrollBar(), true},
      m_vertical{area.verticalScrollBar(), false} {
    Connect(m_horizontal);
    Connect(m_vertical);
}

void CDeferredScroll::Connect(Bar& bar) {
    // Without tracking the value stays put during a drag and changes at the release; sliderMoved
    // alone reports the drag.
    bar.bar->setTracking(false);
    bar.bar->installEventFilter(this);
    // Emitted before the SliderMove that sets the value, so OnAction finds the flag set.
    connect(bar.bar, &QAbstractSlider::sliderReleased, this, [&bar] { bar.released = true; });
    connect(bar.bar, &QAbstractSlider::sliderMoved, this,
            [this] { m_nLastScrollCode = SB_THUMBTRACK; });
    connect(bar.bar, &QAbstractSlider::actionTriggered, this,
            [this, &bar](int action) { OnAction(bar, action); });
    connect(bar.bar, &QAbstractSlider::valueChanged, this,
            [this, &bar](int value) { OnValueChanged(bar, value); });
}

void CDeferredScroll::OnAction(Bar& bar, int action) {
    const int code = ScrollCodeOf(action, bar.released);
    bar.released = false;
    bar.pending = code;
    if (code >= 0) {
        m_nLastScrollCode = code;
    }
}

void CDeferredScroll::OnValueChanged(Bar& bar, int value) {
    // A change with no action behind it, as from setValue, finds -1 and is applied at once.
    const int code = std::exchange(bar.pending, -1);
    if (!IsDeferred(code)) {
        Apply(bar, value);
    }
}

bool CDeferredScroll::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        Bar* bar = watched == m_horizontal.bar ? &m_horizontal
                   : watched == m_vertical.bar ? &m_vertical
                                               : nullptr;
        if (bar != nullptr) {
            // After the bar has taken the release (a thumb drag ends there).
            QTimer::singleShot(0, this, [this, bar] { OnEndScroll(*bar); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void CDeferredScroll::OnEndScroll(Bar& bar) {
    // A page step from 0 to 100 has left m_position at 0 until now; here it becomes 100.
    if (EndScrollMoves(m_nLastScrollCode, bar.horizontal)) {
        Apply(bar, bar.bar->value());
    }
    m_scrolled();
}

void CDeferredScroll::Apply(const Bar& bar, int value) {
    QPoint position = m_position;
    (bar.horizontal ? position.rx() : position.ry()) = value;
    if (position != m_position) {
        m_position = position;
        m_scrolled();
    }
}

void CDeferredScroll::SetScrollSizes(QSize total, QSize client) {
    m_total = total;
    // setRange can cut the value and so signal a change; a code left over from a page step would
    // hold that scroll back.
    m_horizontal.pending = m_vertical.pending = -1;
    for (Bar* bar : {&m_horizontal, &m_vertical}) {
        const int scene = bar->horizontal ? total.width() : total.height();
        const int shown = bar->horizontal ? client.width() : client.height();
        // A scene of 3,000 with 800 shown gets a page of 300, a step of 30 and a range of 0 to
        // 2,200.
        const int page = std::max(1, scene / 10);
        bar->bar->setPageStep(page);
        bar->bar->setSingleStep(std::max(1, page / 10));
        bar->bar->setRange(0, std::max(0, scene - shown));
    }
}

void CDeferredScroll::ScrollToPosition(QPoint position) {
    m_horizontal.pending = m_vertical.pending = -1;
    m_horizontal.bar->setValue(position.x());
    m_vertical.bar->setValue(position.y());
}

void CDeferredScroll::CenterOnPoint(QPoint centre, QSize client) {
    // A centre of 300 in a client width of 800 asks for -100, which the bar cuts to 0.
    ScrollToPosition({centre.x() - client.width() / 2, centre.y() - client.height() / 2});
}
