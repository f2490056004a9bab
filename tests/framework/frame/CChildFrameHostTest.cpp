// The analysis windows' frame inside the main frame: command routing through the active
// window, the close question and the view registry, placement of a rectangle read from a
// file, full screen, and the size of a new bus-analysis window.
#include "app/CMainFrame.h"
#include "framework/frame/CChildFrame.h"
#include "framework/frame/CPaneStatusBar.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/app/AppTestSupport.h"
#include "tests/framework/frame/FrameTestViews.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ResourceIds;
using namespace std::chrono_literals;

// Gives each test a visible main frame with the link marked as down and language 0. Tests that
// need the link set g_bRunThreadR themselves.
class CChildFrameHostTest : public ::testing::Test {
protected:
    CChildFrameHostTest() {
        // The service goes in before the main frame is built and comes out after the frame is
        // destroyed, so the frame has one for its whole life.
        CWindowService::Install(&m_windows);
        g_bRunThreadR = 0;
        g_nLanguage = 0;
        m_mainFrame = std::make_unique<CMainFrame>(m_resources, 1000, 0);
        m_mainFrame->resize(1200, 900);
        m_mainFrame->show();
        PumpFor(20ms);
    }
    ~CChildFrameHostTest() override {
        // Reset by hand, because members are destroyed only after this body has run, when the
        // service is already uninstalled.
        m_mainFrame.reset();
        CWindowService::Install(nullptr);
    }

    // A window of the kind with a view of type View, put into the main frame's area.
    template <class View, class... Args>
    std::pair<CChildFrame*, View*> AddWindow(int templateId, Args&&... args) {
        auto frame = std::make_unique<CChildFrame>(m_resources, templateId, m_mainFrame.get());
        auto view = std::make_unique<View>(std::forward<Args>(args)...);
        // Both raw pointers are taken before ownership moves on, the view to its frame and the
        // frame to the main frame. They dangle once the window is deleted, so tests that close a
        // window watch it through a QPointer.
        View* viewPointer = view.get();
        frame->SetView(std::move(view));
        CChildFrame* framePointer = frame.get();
        EXPECT_EQ(m_mainFrame->AddChildWindow(std::move(frame)), framePointer);
        return {framePointer, viewPointer};
    }

    // Declared first, so it is constructed before the constructor body changes the globals and
    // destroyed after the other members.
    CSavedFrameGlobals m_saved;
    CQtWindowService m_windows;
    CRecordingDialogService m_dialogs;
    CResourceLibrary m_resources;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

TEST_F(CChildFrameHostTest, CommandsReachTheActiveWindowsViewThenItsFrame) {
    // A window made while linked posts a Run to itself. This test pumps no events, so the starts
    // counted below come from its own commands.
    g_bRunThreadR = 1;
    auto [first, firstView] = AddWindow<CTestSheetView>(IDR_YT_SHEET);
    auto [second, secondView] = AddWindow<CTestSheetView>(IDR_YT_SHEET);
    // The view claims Stop, which the frame can also answer, so that the order of the two becomes
    // visible.
    secondView->m_handled = {ID_ZOOM_IN, ID_ACQUIRE_STOP};
    ASSERT_EQ(m_mainFrame->MdiArea().currentSubWindow(), second);

    EXPECT_TRUE(m_mainFrame->ExecuteCommand(ID_ZOOM_IN));
    EXPECT_TRUE(m_mainFrame->ExecuteCommand(ID_ACQUIRE_RUN));  // the frame's own
    EXPECT_TRUE(m_mainFrame->ExecuteCommand(ID_ACQUIRE_STOP)); // the view takes it first
    EXPECT_EQ(secondView->m_log, (std::vector<unsigned int>{ID_ZOOM_IN, ID_ACQUIRE_STOP}));
    // Still live after Stop: the view took the command, so the frame's own Stop, which ends live
    // mode, did not run.
    EXPECT_TRUE(secondView->m_bLive);
    EXPECT_FALSE(firstView->m_bLive);

    // A button of the window behind activates it and reaches its own view.
    first->m_wndToolBar->findChild<QAction*>(QString::number(ID_ACQUIRE_RUN))->trigger();
    EXPECT_EQ(m_mainFrame->MdiArea().currentSubWindow(), first);
    EXPECT_TRUE(firstView->m_bLive);
    EXPECT_EQ(firstView->m_nStarts, 1);
    // Still 1, from the Run command above; the button of the first window did not reach the second
    // view.
    EXPECT_EQ(secondView->m_nStarts, 1);
}

TEST_F(CChildFrameHostTest, EachRefreshGivesTheStatesOfTheWindowCurrentThen) {
    g_bRunThreadR = 1;
    auto [sheet, sheetView] = AddWindow<CTestSheetView>(IDR_YT_SHEET);
    sheetView->m_handled = {ID_ZOOM_IN};
    // The sheet is live and the measurement view is not, so Run and Stop swap states at each
    // change of window and a stale state would show.
    sheetView->m_bLive = true;
    auto [measurement, measurementView] = AddWindow<CTestMeasurementView>(IDR_MEASUREMENT);
    QPointer<QMdiSubWindow> sheetWindow(sheet);
    QPointer<QMdiSubWindow> measurementWindow(measurement);
    const auto close = [](QPointer<QMdiSubWindow>& window) {
        static_cast<CChildFrame*>(window.data())->CloseAtOnce();
        ASSERT_TRUE(PumpUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return window.isNull();
            },
            kWaitLimit));
    };
    // The menu id and the four flags are what a refresh must give after the change: zoom in, Run,
    // Stop and the cascade command.
    struct Step {
        const char* name;
        std::function<void()> change;
        int menuId;
        bool zoomIn;
        bool run;
        bool stop;
        bool windowCommands;
    };
    const Step steps[] = {
        {"sheet current", [&] { m_mainFrame->ActivateChildWindow(sheetView); }, IDR_YT_SHEET, true,
         false, true, true},
        {"measurement current", [&] { m_mainFrame->ActivateChildWindow(measurementView); },
         IDR_MEASUREMENT, false, true, false, true},
        {"sheet current again", [&] { m_mainFrame->ActivateChildWindow(sheetView); }, IDR_YT_SHEET,
         true, false, true, true},
        {"sheet closed",
         [&] {
             close(sheetWindow);
             // Activated explicitly, so the expected states do not depend on which window becomes
             // current after the close.
             m_mainFrame->ActivateChildWindow(measurementView);
         },
         IDR_MEASUREMENT, false, true, false, true},
        {"last window closed", [&] { close(measurementWindow); }, IDR_MAINFRAME, false, false,
         false, false},
    };
    // An action that is missing counts as disabled. The search stays with direct children, because
    // the toolbars of the analysis windows hold actions named by the same ids.
    const auto enabled = [this](int id) {
        const QAction* action =
            m_mainFrame->findChild<QAction*>(QString::number(id), Qt::FindDirectChildrenOnly);
        return action != nullptr && action->isEnabled();
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The refresh of a menu opening, as the idle tick runs it.
        emit m_mainFrame->menuBar()->actions().front()->menu()->aboutToShow();
        EXPECT_EQ(m_mainFrame->CurrentMenuId(), step.menuId);
        EXPECT_EQ(enabled(ID_ZOOM_IN), step.zoomIn);
        EXPECT_EQ(enabled(ID_ACQUIRE_RUN), step.run);
        EXPECT_EQ(enabled(ID_ACQUIRE_STOP), step.stop);
        EXPECT_EQ(enabled(ID_WINDOW_CASCADE), step.windowCommands);
        EXPECT_TRUE(enabled(ID_LINK_CONNECT)); // the main frame's own
    }
}

TEST_F(CChildFrameHostTest, ClosingAsksAndOnlyYesClosesAndDropsTheNewWaveformMark) {
    auto [frame, view] = AddWindow<CRegisteredView>(IDR_MEASUREMENT, *m_mainFrame);
    QPointer<QMdiSubWindow> window(frame);
    ASSERT_TRUE(m_mainFrame->LinkControl().HasViews());

    // Set to 1 so that both outcomes show: No must leave the mark, Yes must clear it.
    g_ReadWfm = 1;
    m_dialogs.QueueAnswer(IDNO);
    EXPECT_FALSE(frame->close());
    PumpFor(20ms);
    // An ASSERT, since the test goes on to use the frame pointer, which would dangle if the window
    // were gone.
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(g_ReadWfm, 1);
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, szCloseWindow[0]);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].type & MB_TYPEMASK, MB_YESNO);

    m_dialogs.QueueAnswer(IDYES);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(PumpUntil(
        [&] {
            // Outside an event loop a deferred delete waits to be sent.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        },
        kWaitLimit));
    EXPECT_EQ(g_ReadWfm, 0);
    // Once the window is deleted its view has also left the control's registry, so the control
    // cannot reach a dead view.
    EXPECT_EQ(m_mainFrame->LinkControl().GetViewCount(), 0);
    EXPECT_FALSE(m_mainFrame->LinkControl().HasViews());
    EXPECT_TRUE(m_mainFrame->MdiArea().subWindowList().empty());
}

TEST_F(CChildFrameHostTest, RectangleFromAFileIsPlacedInsideTheArea) {
    auto [frame, view] = AddWindow<CTestView>(IDR_ARITHMETIC, LinkViewKind::Arithmetic);
    // Stored rectangles are relative to the main frame, placed ones to the window area. The work
    // bar's right edge and the toolbar's bottom are the offset between them, so a stored left of a
    // + 10 becomes 10.
    const int a = m_mainFrame->GetWorkBarRight();
    const int b = m_mainFrame->GetToolBarBottom();
    const QSize area = m_mainFrame->MdiArea().viewport()->size();
    // The unclamped cases reach a right edge of 460 and a bottom of 320, so a smaller area could
    // shift them and change the expected values.
    ASSERT_GE(area.width(), 600);
    ASSERT_GE(area.height(), 400);
    const int w = area.width();
    const int h = area.height();
    struct Case {
        const char* name;
        CRect stored;
        CRect placed;
    };
    // The size is first held between 160 by 120 and the area, then the window is shifted inside. A
    // left of -50 with width 400 becomes 0 to 400. A 10 by 5 window at 10, 10 grows to end at 170,
    // 130. Inside out, left 300 and right 100 give a negative width, so the minimum applies and
    // the right edge is 460. The INT_MIN to INT_MAX case has a width that does not fit an int.
    const Case cases[] = {
        {"inside", {a + 10, b + 20, a + 410, b + 320}, {10, 20, 410, 320}},
        {"left of the work bar", {a - 50, b + 20, a + 350, b + 320}, {0, 20, 400, 320}},
        {"above the toolbar", {a + 10, b - 70, a + 410, b + 230}, {10, 0, 410, 300}},
        {"too small", {a + 10, b + 10, a + 20, b + 15}, {10, 10, 170, 130}},
        {"inside out", {a + 300, b + 200, a + 100, b + 100}, {300, 200, 460, 320}},
        {"too large", {a, b, a + 100000, b + 100000}, {0, 0, w, h}},
        {"past the far edges",
         {a + w + 500, b + h + 500, a + w + 900, b + h + 800},
         {w - 400, h - 300, w, h}},
        {"extreme", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, w, h}},
        {"extreme far", {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, {w - 160, h - 120, w, h}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The call writes the placed rectangle back into its argument, so each case works on a
        // copy.
        CRect rc = test.stored;
        frame->MoveToClientRect(rc);
        EXPECT_EQ(rc, test.placed);
        EXPECT_EQ(frame->geometry(), QRect(test.placed.left, test.placed.top, test.placed.Width(),
                                           test.placed.Height()));
    }
}

TEST_F(CChildFrameHostTest, FullScreenOnAndOffRestoresTheWindowAndKeepsAHiddenWorkBarHidden) {
    auto [frame, view] = AddWindow<CTestSheetView>(IDR_YT_SHEET);
    // An unusual position and size, so that the restore at the end cannot be mistaken for the
    // default 800 by 600.
    frame->setGeometry(30, 40, 500, 400);
    auto* workBar = m_mainFrame->findChild<QDockWidget*>(QStringLiteral("WorkBar"));
    ASSERT_NE(workBar, nullptr);
    workBar->hide(); // closed by the user; the main frame has not looked yet

    ASSERT_TRUE(m_mainFrame->ExecuteCommand(ID_VIEW_FULL_SCREEN));
    EXPECT_EQ(frame->m_bFullScreen, 1);
    EXPECT_TRUE(m_mainFrame->isFullScreen());
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The window reaches two pixels past each screen edge: the origin is -2 and each dimension
    // grows by 4, so a 1920 by 1080 screen gives 1924 by 1084.
    EXPECT_EQ(frame->geometry(), QRect(-2, -2, screen.width() + 4, screen.height() + 4));
    EXPECT_FALSE(frame->m_wndToolBar->isVisible());
    EXPECT_FALSE(frame->GetStatusBar()->isVisible());
    EXPECT_TRUE(frame->isVisible());
    // The check mark follows the full-screen state at the idle update, which is called by hand
    // here.
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(frame->m_wndToolBar->findChild<QAction*>(QString::number(ID_VIEW_FULL_SCREEN))
                    ->isChecked());

    ASSERT_TRUE(m_mainFrame->ExecuteCommand(ID_VIEW_FULL_SCREEN));
    PumpFor(20ms);
    EXPECT_EQ(frame->m_bFullScreen, 0);
    EXPECT_FALSE(m_mainFrame->isFullScreen());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 500, 400));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->m_wndToolBar->isVisible());
    EXPECT_TRUE(frame->GetStatusBar()->isVisible());
    // Leaving full screen brings back the state at entry, so a bar the user had hidden must not
    // reappear.
    EXPECT_FALSE(workBar->isVisible());
    EXPECT_TRUE(m_mainFrame->statusBar()->isVisible());
}

TEST_F(CChildFrameHostTest, BusAnalysisWindowFillsTheAreaOthersStartAt800By600) {
    // Measured before a window is added; the bus window must match this size exactly.
    const QSize area = m_mainFrame->MdiArea().viewport()->size();
    auto [bus, busView] = AddWindow<CTestView>(IDR_ANALYSE_BUS, LinkViewKind::Bus);
    EXPECT_EQ(bus->size(), area);
    auto [sheet, sheetView] = AddWindow<CTestSheetView>(IDR_YT_SHEET);
    EXPECT_EQ(sheet->size(), QSize(800, 600));
}

} // namespace
