// The sheet's scroll bars: a line step moves the scene at once, a page step or a thumb
// drag only when the bar is let go; programmatic scrolls and clamps move it at once.
#include "display/CDeferredScroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The mouse leaves the bar; the scene follows once the bar has taken the release.
void LetGo(QScrollBar* bar) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the release before it returns; processEvents then runs whatever was
    // queued in answer to it, so callers can check the scene's position straight after.
    QApplication::sendEvent(bar, &release);
    QCoreApplication::processEvents();
}

TEST(CDeferredScrollTest, PagesAndThumbDragsMoveTheSceneWhenTheBarIsLetGo) {
    QAbstractScrollArea area;
    int repaints = 0;
    CDeferredScroll scroll(area, [&] { ++repaints; });
    scroll.SetScrollSizes(QSize(1000, 800), QSize(100, 100));
    QScrollBar* across = area.horizontalScrollBar();
    QScrollBar* down = area.verticalScrollBar();
    // The range is the total less one page: 1000 - 100 = 900 across and 800 - 100 = 700 down.
    EXPECT_EQ(across->maximum(), 900);
    EXPECT_EQ(across->pageStep(), 100);
    EXPECT_EQ(across->singleStep(), 10);
    EXPECT_EQ(down->maximum(), 700);
    EXPECT_EQ(scroll.GetTotalSize(), QSize(1000, 800));

    across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(10, 0));
    EXPECT_EQ(scroll.GetLastScrollCode(), CDeferredScroll::SB_LINEDOWN);
    EXPECT_EQ(repaints, 1);

    // The second page step starts from the bar's own value, not the scene's: 10 + 100 + 100 = 210,
    // while the scene waits at 10.
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(across->value(), 210);
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(10, 0));
    EXPECT_EQ(scroll.GetLastScrollCode(), CDeferredScroll::SB_PAGEDOWN);
    LetGo(across);
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(210, 0));

    across->setSliderDown(true);
    across->setSliderPosition(500);
    EXPECT_EQ(scroll.GetLastScrollCode(), CDeferredScroll::SB_THUMBTRACK);
    // Ending the drag settles the bar at 500 and changes the scroll code, but the scene stays at
    // 210 until the mouse release reaches the bar.
    across->setSliderDown(false);
    EXPECT_EQ(across->value(), 500);
    EXPECT_EQ(scroll.GetLastScrollCode(), CDeferredScroll::SB_THUMBPOSITION);
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(210, 0));
    LetGo(across);
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(500, 0));

    // The bar is already at 0, so this leaves its value alone. The line step after it still moves
    // the scene at once, by 8 here against 10 across, and the release must add nothing.
    down->triggerAction(QAbstractSlider::SliderPageStepSub); // at the top already
    down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(500, 8));
    LetGo(down);
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(500, 8));
}

TEST(CDeferredScrollTest, ProgrammaticScrollsAndClampsMoveTheSceneAtOnce) {
    QAbstractScrollArea area;
    CDeferredScroll scroll(area, [] {});
    scroll.SetScrollSizes(QSize(1000, 800), QSize(100, 100));
    // Leaves a page step waiting, with no release sent, so the scroll below has to win over it.
    area.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    scroll.ScrollToPosition(QPoint(50, 60));
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(50, 60));
    // Half the given size is taken off the point: 400 - 50 = 350 and 300 - 50 = 250.
    scroll.CenterOnPoint(QPoint(400, 300), QSize(100, 100));
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(350, 250));
    // Both results fall outside the range: -90 is raised to 0 and 4950 is cut to 700.
    scroll.CenterOnPoint(QPoint(-40, 5000), QSize(100, 100));
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(0, 700));

    // The ranges shrink to 20 and 50, so the old 700 down is pulled back to 50 without another
    // scroll call.
    scroll.SetScrollSizes(QSize(120, 150), QSize(100, 100));
    EXPECT_EQ(scroll.GetScrollPosition(), QPoint(0, 50));
}

} // namespace
