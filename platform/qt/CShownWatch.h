// CShownWatch: whether a widget shows on the screen, and one call when a widget that did
// not show comes into view. A widget shows while it is visible, its window is not
// minimised, and some of its rectangle is neither outside one of its ancestors nor
// covered by the visible widgets stacked above it or above one of its ancestors (other
// MDI windows over an MDI window, say, however they paint). Its own children never count:
// a view filled by a grid still shows.
//
// A watch looks at the widget, its ancestors and the widgets stacked above them, and
// checks again after any of them moves, resizes, shows, hides, changes state or stacking
// order, or loses a child; a widget newly stacked above can only cover more, so it is
// looked at from the next check on.
//
// User-interface thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QEvent;
class QWidget;

class CShownWatch : public QObject {
public:
    // Whether any of widget's rectangle can be seen.
    static bool IsShown(const QWidget& widget);

    // widget: the widget watched, which outlives the watch; shown: what to call once it
    // shows after Arm.
    CShownWatch(QWidget& widget, std::function<void()> shown);
    ~CShownWatch() override;
    CShownWatch(const CShownWatch&) = delete;
    CShownWatch& operator=(const CShownWatch&) = delete;

    // Watches until the widget shows, then calls back once (after the events that made it
    // show). Arming an armed watch changes nothing.
    void Arm();
    bool IsArmed() const { return m_bArmed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch();
    void Unwatch();
    void Follow(QWidget& widget);
    void ScheduleCheck();
    void Check();

    QWidget& m_widget;
    std::function<void()> m_shown;
    bool m_bArmed = false;
    bool m_bCheckQueued = false;
    std::vector<QPointer<QWidget>> m_watched; // widgets this filter is installed on
};
