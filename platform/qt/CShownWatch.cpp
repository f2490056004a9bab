/*
 * Works out how much of a widget is left uncovered, and repeats that after events that could
 * change the answer until some of it shows. The event filter only queues a check. Each check drops
 * all filters and, if the widget is still hidden, installs them again along the present chain of
 * parents.
 */
#include "platform/qt/CShownWatch.h"

#include <QEvent>
#include <QMetaObject>
#include <QRegion>
#include <QWidget>

#include <utility>

namespace {

// The visible widgets that share widget's parent and lie above it, lowest first.
std::vector<QWidget*> WidgetsAbove(const QWidget& widget) {
    std::vector<QWidget*> above;
    const QObjectList& siblings = widget.parentWidget()->children();
    // Qt keeps child widgets in stacking order in children(), so those after the widget lie above
    // it.
    for (qsizetype i = siblings.indexOf(&widget) + 1; i < siblings.size(); ++i) {
        auto* sibling = qobject_cast<QWidget*>(siblings[i]);
        if (sibling != nullptr && !sibling->isWindow() && sibling->isVisible()) {
            above.push_back(sibling);
        }
    }
    return above;
}

bool ChangesWhatShows(QEvent::Type type) {
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::WindowStateChange:
    case QEvent::ParentChange:
    // Reaches a followed parent when a covering child is deleted or moved to another parent.
    case QEvent::ChildRemoved:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CShownWatch::IsShown(const QWidget& widget) {
    if (!widget.isVisible() || widget.window()->isMinimized()) {
        return false;
    }
    // The part of the rectangle still seen, in the coordinates of w's parent.
    QRegion seen = widget.isWindow() ? QRegion(widget.rect()) : QRegion(widget.geometry());
    for (const QWidget* w = &widget; !w->isWindow() && !seen.isEmpty(); w = w->parentWidget()) {
        const QWidget& parent = *w->parentWidget();
        // A widget at x 10 to 59 in a parent 100 wide, with a full-height sibling above it at x 0
        // to 39, keeps x 40 to 59. That rest is then cut and covered in the same way at the next
        // level up.
        seen &= parent.rect();
        for (const QWidget* above : WidgetsAbove(*w)) {
            seen -= above->geometry();
        }
        // The loop ends at a window, whose position is not relative to a parent's area, so no
        // shift is made.
        if (!parent.isWindow()) {
            seen.translate(parent.pos());
        }
    }
    return !seen.isEmpty();
}

CShownWatch::CShownWatch(QWidget& widget, std::function<void()> shown)
    : m_widget(widget), m_shown(std::move(shown)) {}

CShownWatch::~CShownWatch() {
    Unwatch();
}

void CShownWatch::Arm() {
    if (m_bArmed) {
        return;
    }
    m_bArmed = true;
    Watch();
}

void CShownWatch::Watch() {
    for (QWidget* w = &m_widget;; w = w->parentWidget()) {
        // The window itself is followed too, because minimising and restoring arrive there.
        Follow(*w);
        if (w->isWindow()) {
            return;
        }
        for (QWidget* above : WidgetsAbove(*w)) {
            Follow(*above);
        }
    }
}

void CShownWatch::Follow(QWidget& widget) {
    widget.installEventFilter(this);
    m_watched.emplace_back(&widget);
}

void CShownWatch::Unwatch() {
    for (const QPointer<QWidget>& widget : m_watched) {
        if (widget != nullptr) {
            widget->removeEventFilter(this);
        }
    }
    m_watched.clear();
}

bool CShownWatch::eventFilter(QObject* watched, QEvent* event) {
    if (ChangesWhatShows(event->type())) {
        ScheduleCheck();
    }
    return QObject::eventFilter(watched, event);
}

void CShownWatch::ScheduleCheck() {
    if (m_bCheckQueued) {
        return;
    }
    // A filter sees an event before its widget handles it, and one change can send several. The
    // queued check looks once, after they are done.
    m_bCheckQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { Check(); }, Qt::QueuedConnection);
}

void CShownWatch::Check() {
    m_bCheckQueued = false;
    if (!m_bArmed) {
        return;
    }
    // Parents and stacking may have changed, so the list of followed widgets is rebuilt rather
    // than kept.
    Unwatch();
    if (!IsShown(m_widget)) {
        Watch();
        return;
    }
    // Disarmed before the call, so that the callback can arm the watch again.
    m_bArmed = false;
    m_shown();
}
