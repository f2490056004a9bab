/*
 * Plays mouse events and typed cursor times into the input pane and checks where the cursors go
 * and what the pane sends. A drag sends a sample index to the analyse pane, a time to the panel
 * and a ruler time to the bus view; a typed time sends the index alone. An index is the pixel
 * times the record length over the pane width, so 500 pixels over 1000 samples give two samples
 * per pixel. Cursor 2 sends one less, since it marks the last sample of the window.
 */
#include "bus/window/CInputView.h"

#include "bus/BusMessages.h"
#include "link/LinkMessages.h"
#include "platform/qt/CWindowRegistry.h"
#include "tests/bus/window/ui/BusPaneTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// At a release Qt no longer lists the button among those held down, so the event names the left
// button but passes none as pressed.
void MouseOn(CInputView& view, QEvent::Type type, int x) {
    QMouseEvent event(type, QPointF(x, 30), QPointF(x, 30), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void SendTimeTo(CInputView& view, unsigned int message, const char* text) {
    CString time(text);
    CWindowRegistry::Instance().Send(view.GetSafeHwnd(), message, 0,
                                     reinterpret_cast<std::intptr_t>(&time));
}

// A 500 x 120 pane over a 1000-sample record at 1 us per division; analyse pane, panel
// and bus view are recorders (one recorder plays all three where that is plain).
class CInputViewTest : public testing::Test {
protected:
    void SetUp() override { SetUpPane(m_view); }

    // Serves the fixture's own pane and panes a test builds itself; the latter share the same
    // three recorders, so their messages add up there.
    void SetUpPane(CInputView& view) {
        view.resize(500, 120);
        view.Data().m_fTimeBase = 1000.0F;
        view.SetTargets(m_analyse.GetSafeHwnd(), m_setup.GetSafeHwnd(), m_bus.GetSafeHwnd());
        view.OnInitialUpdate();
    }

    void Mouse(QEvent::Type type, int x) { MouseOn(m_view, type, x); }

    void SendTime(unsigned int message, const char* text) { SendTimeTo(m_view, message, text); }

    // The recorders stand before the pane, so they outlive it and its targets stay valid until it
    // is gone.
    CBusMessageRecorder m_analyse;
    CBusMessageRecorder m_setup;
    CBusMessageRecorder m_bus;
    CInputView m_view{1000, nullptr};
};

} // namespace

TEST_F(CInputViewTest, DraggingCursorOneSendsItsIndexAndTime) {
    Mouse(QEvent::MouseButtonPress, 1); // both cursors stand at x = 1: cursor 1 is taken
    Mouse(QEvent::MouseMove, 125);
    Mouse(QEvent::MouseButtonRelease, 125);
    ASSERT_EQ(m_analyse.Of(WM_ANALYSE_SETSTART).size(), 1U);
    // Pixel 125 is a quarter of the pane, so sample 250 of 1000. In time it is 2.5 divisions of
    // 1000, hence the 2500.000 below.
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETSTART)[0].wParam, 250U);
    ASSERT_EQ(m_setup.Of(WM_BUS_CURSOR1TIME).size(), 1U);
    EXPECT_EQ(m_setup.Of(WM_BUS_CURSOR1TIME)[0].text, "2500.000"); // 125 px / 50 px per div
    ASSERT_EQ(m_bus.Of(WM_BUS_SETRULERSTART).size(), 1U);
    EXPECT_EQ(m_bus.Of(WM_BUS_SETRULERSTART)[0].text, "2500.000");
    // Released: moving on sends nothing more.
    Mouse(QEvent::MouseMove, 300);
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETSTART).size(), 1U);
}

TEST_F(CInputViewTest, CursorTwoAtTheRightEdgeStaysVisibleAndEndsOneBefore) {
    Mouse(QEvent::MouseButtonPress, 1);
    Mouse(QEvent::MouseMove, 50); // cursor 1 away, cursor 2 still at 1
    Mouse(QEvent::MouseButtonRelease, 50);
    Mouse(QEvent::MouseButtonPress, 1);
    Mouse(QEvent::MouseMove, 500);
    Mouse(QEvent::MouseButtonRelease, 500);
    ASSERT_EQ(m_analyse.Of(WM_ANALYSE_SETEND).size(), 1U);
    // Pixel 500 maps to 1000, less 1 is 999. The cursor's line itself is held at 498, inside the
    // pane, so the index must come from the edge and not from the line.
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETEND)[0].wParam, 999U);
    EXPECT_EQ(m_view.Data().m_ptCursor[1].x, 498);
    EXPECT_EQ(m_bus.Of(WM_BUS_SETRULEREND).size(), 1U);
}

TEST_F(CInputViewTest, ClicksAwayFromTheCursorsGrabNothing) {
    Mouse(QEvent::MouseButtonPress, 200);
    Mouse(QEvent::MouseMove, 260);
    Mouse(QEvent::MouseButtonRelease, 260);
    EXPECT_TRUE(m_analyse.received.empty());
    EXPECT_TRUE(m_setup.received.empty());
}

TEST_F(CInputViewTest, TypedTimesMoveTheCursorsWithoutSendingTimes) {
    SendTime(WM_BUS_SETCURSOR1, "0");
    SendTime(WM_BUS_SETCURSOR2, "0");
    ASSERT_EQ(m_analyse.Of(WM_ANALYSE_SETSTART).size(), 1U);
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETSTART)[0].wParam, 0U);
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETEND)[0].wParam, 0U); // not -1
    // A time beyond the pane counts as its right edge: cursor 1 sends the full 1000, as nothing is
    // taken off a start index.
    SendTime(WM_BUS_SETCURSOR1, "99999999");
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETSTART)[1].wParam, 1000U);
    // A negative time is not taken as 0: the cursor keeps its place and its index is sent again.
    SendTime(WM_BUS_SETCURSOR1, "-40");
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETSTART)[2].wParam, 1000U);
    SendTime(WM_BUS_SETCURSOR2, "4000");
    EXPECT_EQ(m_analyse.Of(WM_ANALYSE_SETEND)[1].wParam, 399U); // x 200 -> index 400, less 1
    EXPECT_EQ(m_view.CursorOf(1).get_curpt(), CPoint(200, 0));
    EXPECT_TRUE(m_setup.received.empty());
    EXPECT_TRUE(m_bus.received.empty());
}

TEST_F(CInputViewTest, ColoursRepaintAndSetDataLengthTellsTheAnalysePane) {
    CString back("BACK");
    CWindowRegistry::Instance().Send(m_view.GetSafeHwnd(), WM_INPUT_SETCOLOR, RGB(0, 0, 200),
                                     reinterpret_cast<std::intptr_t>(&back));
    QImage picture(500, 120, QImage::Format_RGB32);
    m_view.render(&picture);
    EXPECT_EQ(picture.pixelColor(3, 10), QColor(0, 0, 200));
    m_view.SetDataLength(4000);
    EXPECT_EQ(m_analyse.Of(WM_BUS_NEWDATA).size(), 1U);
    EXPECT_EQ(m_view.Data().Capacity(), 4000);
}

TEST_F(CInputViewTest, CursorsTakeTheIndicesOfARecordHeldBeforeItIsDrawn) {
    // With 250 samples, pixel 200 gives 100, less 1 is 99; the right edge gives 249; pixel 125
    // gives 62.5, cut to 62. With 4000 samples the same places give 1599, 3999 and 1000. Indices
    // taken from the 1000 samples drawn last would be 399, 999 and 250.
    struct Case {
        int length;
        std::uintptr_t end;     // cursor 2 typed at 4 us: pixel 200 of 500
        std::uintptr_t lastEnd; // cursor 2 typed at 10 us: the right edge
        std::uintptr_t start;   // cursor 1 dragged to pixel 125
    };
    // The pane last drew 1000 samples; the record taken since is shorter or longer.
    for (const Case& c : {Case{250, 99, 249, 62}, Case{4000, 1599, 3999, 1000}}) {
        SCOPED_TRACE(c.length);
        CInputView view(1000, nullptr);
        SetUpPane(view);
        // Both cases use the one recorder; without this the second would count the first one's
        // messages too.
        m_analyse.received.clear();
        CBusFileRecord::Input input;
        input.fTimePerDiv = 1000.0F;
        input.nCapacity = c.length;
        input.samples.assign(2 * static_cast<std::size_t>(c.length), 0);
        view.Data().FromRecord(input);

        SendTimeTo(view, WM_BUS_SETCURSOR2, "4000");
        SendTimeTo(view, WM_BUS_SETCURSOR2, "10000");
        const auto ends = m_analyse.Of(WM_ANALYSE_SETEND);
        ASSERT_EQ(ends.size(), 2U);
        EXPECT_EQ(ends[0].wParam, c.end);
        EXPECT_EQ(ends[1].wParam, c.lastEnd);
        // The line's limit depends on the pane's width and not on the record length, so both cases
        // end at 498.
        EXPECT_EQ(view.Data().m_ptCursor[1].x, 498);

        // Just cursor 2 was typed, so cursor 1 still stands at x = 1 and is the one this press
        // takes.
        MouseOn(view, QEvent::MouseButtonPress, 1);
        MouseOn(view, QEvent::MouseMove, 125);
        MouseOn(view, QEvent::MouseButtonRelease, 125);
        const auto starts = m_analyse.Of(WM_ANALYSE_SETSTART);
        ASSERT_EQ(starts.size(), 1U);
        EXPECT_EQ(starts[0].wParam, c.start);
    }
}
