// The program as a first-time user meets it: the start-up sheet, the menu of the active
// window's kind with every command reachable through it, the Window menu, where new
// windows are placed, and the default buttons of the questions. Headless.
#include "analysis/frame/AnalysisWindow.h"
#include "app/AnalysisKinds.h"
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "display/YTSheetWindow.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace ResourceIds;

class CMainFrameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_app.InitInstance());
        // Until the first idle update has given the sheet's commands their states.
        PumpUntil(
            [this] {
                return MenuItem(ID_FILE_SAVE_AS) != nullptr &&
                       MenuItem(ID_FILE_SAVE_AS)->isEnabled();
            },
            kWaitLimit);
    }
    // Until the main menu is back in the menu bar.
    bool MainMenuBack() {
        return PumpUntil([this] { return Frame().CurrentMenuId() == IDR_MAINFRAME; }, kWaitLimit);
    }
    void TearDown() override { m_app.ExitInstance(); }

    CMainFrame& Frame() { return *m_app.MainFrame(); }
    QMdiArea& Area() { return Frame().MdiArea(); }
    std::string Path(const char* name) const { return m_folder.path().toStdString() + "/" + name; }
    std::vector<QMenu*> Menus() {
        std::vector<QMenu*> menus;
        for (QAction* action : Frame().menuBar()->actions()) {
            menus.push_back(action->menu());
        }
        return menus;
    }
    std::vector<QString> MenuTitles() {
        std::vector<QString> titles;
        for (QMenu* menu : Menus()) {
            titles.push_back(menu->title());
        }
        return titles;
    }
    // The item of command id in the menu bar as it stands, or null.
    QAction* MenuItem(int id) {
        for (QMenu* menu : Menus()) {
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QString::number(id)) {
                    return action;
                }
            }
        }
        return nullptr;
    }
    // Triggers command id through the menu bar's item; false when it is missing or disabled.
    bool Choose(int id) {
        QAction* item = MenuItem(id);
        if (item == nullptr || !item->isEnabled()) {
            return false;
        }
        item->trigger();
        return true;
    }
    QMenu* WindowMenu() {
        for (QMenu* menu : Menus()) {
            if (menu->title() == QStringLiteral("&Window")) {
                return menu;
            }
        }
        return nullptr;
    }
    // The window list of the Window menu as it opens: "text" with "*" for a check mark.
    std::vector<QString> WindowList() {
        QMenu* menu = WindowMenu();
        emit menu->aboutToShow();
        std::vector<QString> items;
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QStringLiteral("windowList") && !action->isSeparator()) {
                items.push_back(action->text() + (action->isChecked() ? "*" : ""));
            }
        }
        return items;
    }
    std::vector<QString> Titles() {
        std::vector<QString> titles;
        for (QMdiSubWindow* window : Area().subWindowList()) {
            titles.push_back(window->windowTitle());
        }
        return titles;
    }
    // The part of the area its scroll bars reach, in the viewport's coordinates.
    QRect ScrollableArea() {
        const QScrollBar& h = *Area().horizontalScrollBar();
        const QScrollBar& v = *Area().verticalScrollBar();
        const QRect view = Area().viewport()->rect();
        return QRect(h.minimum() - h.value(), v.minimum() - v.value(),
                     view.width() + h.maximum() - h.minimum(),
                     view.height() + v.maximum() - v.minimum());
    }
    // The area scrolled as far right and down as its scroll bars reach, or as far left and up.
    void ScrollToEnd(bool farEnd = true) {
        for (QScrollBar* bar : {Area().horizontalScrollBar(), Area().verticalScrollBar()}) {
            bar->setValue(farEnd ? bar->maximum() : bar->minimum());
        }
    }
    static int TitleBarHeight(const QMdiSubWindow& window) {
        return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    }
    // Whether the visible part of the area shows the window's title bar whole or, for a
    // window wider than the area, its top-left corner and as much of the title bar as fits.
    bool InView(const QMdiSubWindow& window) {
        const QRect view = Area().viewport()->rect();
        return view.contains(QRect(
            window.pos(), QSize(std::min(window.width(), view.width()), TitleBarHeight(window))));
    }
    // Chooses window from the window list of the Window menu.
    void ChooseFromWindowMenu(const QMdiSubWindow* window) {
        QMenu* menu = WindowMenu();
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        std::vector<QAction*> items;
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QStringLiteral("windowList") && !action->isSeparator()) {
                items.push_back(action);
            }
        }
        const qsizetype index = Area().subWindowList().indexOf(window);
        ASSERT_GE(index, 0);
        ASSERT_EQ(items.size(), static_cast<std::size_t>(Area().subWindowList().size()));
        items[static_cast<std::size_t>(index)]->trigger();
        PumpFor(20ms);
    }
    // Switches windows with the area's own keys as the user does, sent to the active
    // window's view: Ctrl down, Tab (Shift+Tab with backwards), Ctrl up. With held, Ctrl
    // stays down past the area's quick-switch time, so Tab steps to the next window in the
    // list (backwards: the one before); without, a quick Ctrl+Tab goes back to the window
    // active before.
    void SwitchByKeys(bool backwards, bool held) {
        QMdiSubWindow* current = Area().currentSubWindow();
        ASSERT_NE(current, nullptr);
        QWidget* target = current->widget();
        const auto send = [target](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
            QKeyEvent event(type, key, modifiers);
            QApplication::sendEvent(target, &event);
        };
        const Qt::KeyboardModifiers shift = backwards ? Qt::ShiftModifier : Qt::NoModifier;
        if (backwards) {
            send(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        }
        send(QEvent::KeyPress, Qt::Key_Control, shift);
        if (held) {
            PumpFor(std::chrono::milliseconds(QApplication::keyboardInputInterval() + 100));
        }
        const int tab = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
        send(QEvent::KeyPress, tab, Qt::ControlModifier | shift);
        send(QEvent::KeyRelease, tab, Qt::ControlModifier | shift);
        send(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | shift);
        if (backwards) {
            send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
        }
        PumpFor(20ms);
    }
    // The start-up sheet and two new ones in a main window of width x height.
    QList<QMdiSubWindow*> ThreeSheetsInAMainWindowOf(int width, int height) {
        Frame().showNormal();
        Frame().resize(width, height);
        PumpFor(100ms);
        NewSheet();
        NewSheet();
        return Area().subWindowList();
    }
    // Seven windows of every kind (two sheets) in the program's usual main window of
    // 1066 x 666, the first kept for firstWindow when given; the fourth was minimised and
    // restored before.
    QList<QMdiSubWindow*>
    SevenWindowsInTheUsualMainWindow(const std::function<void()>& firstWindow = {}) {
        Frame().showNormal();
        Frame().resize(1066, 666);
        PumpFor(100ms);
        qDeleteAll(Area().subWindowList());
        if (firstWindow) {
            firstWindow();
        }
        const auto makers = WindowMakers();
        for (std::size_t i = 0; Area().subWindowList().size() < 7; ++i) {
            Frame().AddChildWindow(makers[i % makers.size()].second());
        }
        PumpFor(50ms);
        const QList<QMdiSubWindow*> windows = Area().subWindowList();
        windows[3]->showMinimized();
        PumpFor(20ms);
        windows[3]->showNormal();
        PumpFor(50ms);
        return windows;
    }
    // One maker of a new window per kind, the sheet first, with the kind's name.
    std::vector<std::pair<std::string, std::function<std::unique_ptr<QWidget>()>>> WindowMakers() {
        std::vector<std::pair<std::string, std::function<std::unique_ptr<QWidget>()>>> makers = {
            {"sheet", [this] {
                 return CreateYTSheetWindow(m_app.Resources(), Frame().LinkControl(), &Frame(),
                                            CString());
             }}};
        for (const AnalysisKind* kind : AnalysisWindowKinds()) {
            makers.emplace_back(kind->titlePrefix, [this, kind] {
                return CreateAnalysisWindow(
                    *kind, AnalysisContext{m_app.Resources(), Frame().LinkControl(), &Frame()},
                    CString());
            });
        }
        return makers;
    }
    void NewSheet() {
        ASSERT_TRUE(RunChoosingKind([this] { Frame().ExecuteCommand(ID_FILE_NEW); },
                                    QStringLiteral("YTSheet")));
        PumpFor(150ms);
    }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    QTemporaryDir m_folder;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
};

TEST_F(CMainFrameMenuTest, StartUpOpensOneEmptySheetWhoseMenuHoldsItsCommands) {
    // ctest runs each test in a process of its own, so this is the process's first sheet.
    EXPECT_EQ(Titles(), std::vector<QString>{QStringLiteral("Wave_1")});
    EXPECT_EQ(Frame().CurrentMenuId(), IDR_YT_SHEET);
    EXPECT_EQ(MenuTitles(),
              (std::vector<QString>{"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));
    for (const int id : {ID_FILE_NEW,
                         ID_FILE_OPEN,
                         ID_FILE_CLOSE,
                         ID_FILE_OPEN_WORKSPACE,
                         ID_FILE_SAVE_WORKSPACE,
                         ID_FILE_SAVE_WORKSPACE_AS,
                         ID_FILE_CLOSE_WORKSPACE,
                         ID_FILE_OPEN_SETUP,
                         ID_FILE_SAVE_SETUP,
                         ID_FILE_SAVE,
                         ID_FILE_SAVE_AS,
                         ID_FILE_EXPORT,
                         ID_FILE_PRINT_BW,
                         ID_FILE_PRINT,
                         ID_FILE_PRINT_PREVIEW,
                         ID_APP_EXIT,
                         ID_VIEW_PROPERTIES,
                         ID_VIEW_FULL_SCREEN,
                         ID_TOOL_SELECT,
                         ID_TOOL_WINDOW_ZOOM,
                         ID_ZOOM_IN,
                         ID_ZOOM_OUT,
                         ID_ZOOM_FIT,
                         ID_TOOLS_OPTIONS,
                         ID_WINDOW_CASCADE,
                         ID_WINDOW_TILE_HORZ,
                         ID_WINDOW_ARRANGE,
                         ID_HELP_TOPICS,
                         ID_APP_ABOUT}) {
        SCOPED_TRACE(id);
        ASSERT_NE(MenuItem(id), nullptr);
        EXPECT_TRUE(MenuItem(id)->isEnabled());
    }
    // Commands nobody handles, or whose rule says no now, are shown disabled.
    for (const int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_PASTE, ID_ACQUIRE_RUN, ID_ACQUIRE_STOP,
                         ID_VIEW_OUTPUT_WINDOW}) {
        SCOPED_TRACE(id);
        ASSERT_NE(MenuItem(id), nullptr);
        EXPECT_FALSE(MenuItem(id)->isEnabled());
    }
    EXPECT_TRUE(MenuItem(ID_FILE_PRINT_BW)->isChecked());

    // With no window left, the main menu is back.
    qDeleteAll(Area().subWindowList());
    EXPECT_TRUE(MainMenuBack());
    EXPECT_EQ(MenuItem(ID_FILE_SAVE_AS), nullptr);
    EXPECT_EQ(WindowMenu(), nullptr);
}

TEST_F(CMainFrameMenuTest, TheSheetsFileCommandsWorkThroughItsMenu) {
    m_dialogs.QueueFile(Path("trace").c_str());
    ASSERT_TRUE(Choose(ID_FILE_SAVE_AS));
    EXPECT_GT(QFileInfo(QString::fromStdString(Path("trace.wfm"))).size(), 0);

    const QString pdf = QString::fromStdString(Path("sheet.pdf"));
    m_dialogs.QueuePrint([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    ASSERT_TRUE(Choose(ID_FILE_PRINT));
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    ASSERT_TRUE(Choose(ID_FILE_PRINT_PREVIEW));
    CPreviewFrame* preview = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        preview = preview != nullptr ? preview : dynamic_cast<CPreviewFrame*>(widget);
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g_bPreview, 0);

    m_dialogs.QueueFile(Path("work").c_str());
    ASSERT_TRUE(Choose(ID_FILE_SAVE_WORKSPACE_AS));
    EXPECT_GT(QFileInfo(QString::fromStdString(Path("work.wrk"))).size(), 0);

    // Close workspace, answered No: every window goes, and the main menu comes back.
    m_dialogs.QueueAnswer(::IDNO);
    ASSERT_TRUE(Choose(ID_FILE_CLOSE_WORKSPACE));
    EXPECT_TRUE(Area().subWindowList().isEmpty());
    EXPECT_TRUE(MainMenuBack());
}

TEST_F(CMainFrameMenuTest, WindowMenuListsTheWindowsAndArrangesThem) {
    NewSheet();
    NewSheet();
    const std::vector<QString> titles = Titles();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(WindowList(), (std::vector<QString>{"&1 " + titles[0], "&2 " + titles[1],
                                                  "&3 " + titles[2] + "*"}));

    // Choosing an entry activates that window; the list follows.
    WindowMenu()->actions().at(WindowMenu()->actions().size() - 3)->trigger();
    PumpFor(150ms);
    EXPECT_EQ(Area().currentSubWindow()->windowTitle(), titles[0]);
    EXPECT_EQ(WindowList(), (std::vector<QString>{"&1 " + titles[0] + "*", "&2 " + titles[1],
                                                  "&3 " + titles[2]}));

    // The sheets' minimum sizes do not fit side by side in the screen's area: the area
    // scrolls to them (the main window keeps its size).
    const QSize mainSize = Frame().size();
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    EXPECT_EQ(Frame().size(), mainSize);
    const QList<QMdiSubWindow*> windows = Area().subWindowList();
    const QRect area = Area().viewport()->rect();
    for (int i = 0; i < windows.size(); ++i) {
        EXPECT_TRUE(ScrollableArea().contains(windows[i]->geometry())) << i;
        for (int j = i + 1; j < windows.size(); ++j) {
            EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << i << j;
        }
    }

    // Cascade steps from the window at the back to the one in front, the one chosen last.
    ASSERT_TRUE(Choose(ID_WINDOW_CASCADE));
    const QList<QMdiSubWindow*> stack = Area().subWindowList(QMdiArea::StackingOrder);
    EXPECT_LT(stack[0]->geometry().topLeft().y(), stack[1]->geometry().topLeft().y());
    EXPECT_TRUE(stack[0]->geometry().intersects(stack[1]->geometry()));
    EXPECT_EQ(stack.back(), windows[0]);

    // Arrange icons puts the minimised windows side by side along the bottom.
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    ASSERT_TRUE(Choose(ID_WINDOW_ARRANGE));
    EXPECT_EQ(windows[0]->geometry().bottom(), area.bottom());
    EXPECT_EQ(windows[2]->geometry().bottom(), area.bottom());
    EXPECT_EQ(windows[0]->geometry().left(), area.left());
    EXPECT_EQ(windows[2]->geometry().left(), windows[0]->geometry().right() + 1);
}

// Tile and Cascade in a main window of a fixed size, with 7 and with 10 windows of each
// kind (restored from a workspace, as New stops at nine): the main window keeps its size; the
// windows lie in the area (past the visible part only as far as its scroll bars reach, where the
// windows' minimum sizes do not fit side by side); tiles do not overlap, and cascaded windows share
// one size and the area holds each of them wholly.
TEST_F(CMainFrameMenuTest, TileAndCascadeArrangeTheWindowsInsideTheAreaAndKeepTheMainWindowsSize) {
    Frame().showNormal();
    Frame().resize(1560, 960);
    PumpFor(100ms);
    const QSize mainSize = Frame().size();
    for (const auto& [name, create] : WindowMakers()) {
        for (const int count : {7, 10}) {
            SCOPED_TRACE(std::string(name) + " x" + std::to_string(count));
            // More windows than New allows: a workspace of one window, opened count times.
            qDeleteAll(Area().subWindowList());
            Frame().AddChildWindow(create());
            const std::string one = Path("one.wrk");
            ASSERT_TRUE(Frame().Workspace().Write(one.c_str(), " "));
            qDeleteAll(Area().subWindowList());
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(Frame().Workspace().Open(one.c_str()));
            }
            PumpFor(50ms);
            const QList<QMdiSubWindow*> windows = Area().subWindowList();
            ASSERT_EQ(windows.size(), count);

            ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
            PumpFor(50ms);
            EXPECT_EQ(Frame().size(), mainSize);
            for (int i = 0; i < windows.size(); ++i) {
                EXPECT_TRUE(ScrollableArea().contains(windows[i]->geometry()))
                    << i << " " << windows[i]->geometry().x() << "," << windows[i]->geometry().y()
                    << " " << windows[i]->width() << "x" << windows[i]->height();
                for (int j = i + 1; j < windows.size(); ++j) {
                    EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry()))
                        << i << " " << j;
                }
            }

            ASSERT_TRUE(Choose(ID_WINDOW_CASCADE));
            PumpFor(50ms);
            EXPECT_EQ(Frame().size(), mainSize);
            const QRect area = Area().viewport()->rect();
            for (int i = 0; i < windows.size(); ++i) {
                EXPECT_EQ(windows[i]->size(), windows[0]->size()) << i;
                EXPECT_TRUE(area.contains(windows[i]->geometry())) << i;
            }
            EXPECT_LT(windows[0]->y(), windows[1]->y());
            EXPECT_LT(windows[0]->x(), windows[1]->x());
        }
    }
}

// Cascade where the windows' minimum sizes leave no room for the steps, after Tile with the
// area scrolled to its far end: from the top left of the area scrolled back to its start,
// every window one title bar below and right of the one behind it, in their stacking
// order, so that no two share a corner and each title bar's left end shows; the area
// scrolls to the rest. The window that was minimised and restored takes part like the
// others, and the active window stays active, in front.
TEST_F(CMainFrameMenuTest, CascadeInTheUsualMainWindowShowsEveryTitleBar) {
    SevenWindowsInTheUsualMainWindow();
    QMdiSubWindow* active = Area().currentSubWindow();
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    PumpFor(50ms);
    ScrollToEnd();
    ASSERT_TRUE(Choose(ID_WINDOW_CASCADE));
    PumpFor(50ms);
    const QList<QMdiSubWindow*> stack = Area().subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 7);
    const QRect view = Area().viewport()->rect();
    EXPECT_EQ(stack[0]->pos(), view.topLeft());
    EXPECT_EQ(ScrollableArea().topLeft(), view.topLeft());
    const int step = TitleBarHeight(*stack[0]);
    for (qsizetype i = 0; i < stack.size(); ++i) {
        SCOPED_TRACE(stack[i]->windowTitle().toStdString());
        EXPECT_FALSE(stack[i]->isMinimized());
        EXPECT_EQ(stack[i]->size(), stack[0]->size());
        EXPECT_TRUE(ScrollableArea().contains(stack[i]->geometry()));
        const QRect titleBarLeftEnd(stack[i]->pos(), QSize(step, step));
        for (qsizetype j = i + 1; j < stack.size(); ++j) {
            EXPECT_NE(stack[i]->pos(), stack[j]->pos()) << j;
            EXPECT_FALSE(stack[j]->geometry().intersects(titleBarLeftEnd)) << j;
        }
        if (i > 0) {
            EXPECT_EQ(stack[i]->pos() - stack[i - 1]->pos(), QPoint(step, step));
        }
    }
    EXPECT_EQ(Area().currentSubWindow(), active);
    EXPECT_EQ(stack.back(), active);
}

// After Tile, with the area scrolled to its far end, a window chosen from the Window menu
// while it lies out of view is scrolled into view, its title bar whole.
TEST_F(CMainFrameMenuTest, AWindowChosenFromTheWindowMenuComesIntoView) {
    const QList<QMdiSubWindow*> windows = SevenWindowsInTheUsualMainWindow();
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    PumpFor(50ms);
    int chosen = 0;
    for (QMdiSubWindow* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        ScrollToEnd();
        if (InView(*window)) {
            continue;
        }
        ++chosen;
        ASSERT_NO_FATAL_FAILURE(ChooseFromWindowMenu(window));
        EXPECT_EQ(Area().currentSubWindow(), window);
        EXPECT_TRUE(InView(*window));
        EXPECT_TRUE(ScrollableArea().contains(window->geometry()));
    }
    EXPECT_GE(chosen, 3);
}

// The area's own keys after Tile, the area scrolled to its far end before each switch:
// Ctrl+Tab steps through the seven windows, Ctrl+Shift+Tab back through them, and a quick
// Ctrl+Tab goes back to the window active before; every window switched to is brought into
// view as the Window menu does.
TEST_F(CMainFrameMenuTest, AWindowSwitchedToFromTheKeyboardComesIntoView) {
    const QList<QMdiSubWindow*> windows = SevenWindowsInTheUsualMainWindow();
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    PumpFor(50ms);
    const struct {
        const char* keys;
        bool backwards;
        bool held;
        int step; // in the window list; 0: back to the window active before
    } cases[] = {
        {"Ctrl+Tab", false, true, 1},
        {"Ctrl+Shift+Tab", true, true, -1},
        {"Ctrl+Tab quickly", false, false, 0},
    };
    for (const auto& c : cases) {
        QMdiSubWindow* before = windows[0];
        ChooseFromWindowMenu(before);
        ChooseFromWindowMenu(windows[6]);
        int outOfView = 0;
        for (int i = 0; i < 7; ++i) {
            QMdiSubWindow* current = Area().currentSubWindow();
            const qsizetype index = windows.indexOf(current);
            ASSERT_GE(index, 0);
            QMdiSubWindow* expected = c.step == 0 ? before : windows[(index + c.step + 7) % 7];
            SCOPED_TRACE(std::string(c.keys) + " to " + expected->windowTitle().toStdString());
            ScrollToEnd();
            outOfView += InView(*expected) ? 0 : 1;
            ASSERT_NO_FATAL_FAILURE(SwitchByKeys(c.backwards, c.held));
            ASSERT_EQ(Area().currentSubWindow(), expected);
            EXPECT_TRUE(InView(*expected));
            EXPECT_TRUE(ScrollableArea().contains(expected->geometry()));
            before = current;
        }
        EXPECT_GE(outOfView, 3) << c.keys;
    }
}

// A click on the visible part of a window that is not active activates it and scrolls
// nothing, though its title bar lies out of view: what the user clicked stays where it was.
TEST_F(CMainFrameMenuTest, AClickOnAWindowsVisiblePartScrollsNothing) {
    const QList<QMdiSubWindow*> windows = SevenWindowsInTheUsualMainWindow();
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    PumpFor(50ms);
    ScrollToEnd();
    const QRect view = Area().viewport()->rect();
    int clicked = 0;
    int titleBarHidden = 0;
    for (QMdiSubWindow* window : windows) {
        const QRect visible = window->geometry().intersected(view);
        if (window == Area().currentSubWindow() || visible.width() < 20 || visible.height() < 20) {
            continue;
        }
        SCOPED_TRACE(window->windowTitle().toStdString());
        ++clicked;
        titleBarHidden += InView(*window) ? 0 : 1;
        const QPoint scrolled(Area().horizontalScrollBar()->value(),
                              Area().verticalScrollBar()->value());
        const QPoint point = visible.center();
        QWidget* under = Area().viewport()->childAt(point);
        ASSERT_NE(under, nullptr);
        ASSERT_TRUE(window->isAncestorOf(under));
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier,
                          under->mapFrom(Area().viewport(), point));
        PumpFor(20ms);
        EXPECT_EQ(Area().currentSubWindow(), window);
        EXPECT_EQ(
            QPoint(Area().horizontalScrollBar()->value(), Area().verticalScrollBar()->value()),
            scrolled);
    }
    EXPECT_GE(clicked, 2);
    EXPECT_GE(titleBarHidden, 1);
}

// Opening a file whose window is open already activates that window, and brings it into
// view as the Window menu does.
TEST_F(CMainFrameMenuTest, OpeningAFileThatIsOpenBringsItsWindowIntoView) {
    const std::string path = Path("trace.wfm");
    m_dialogs.QueueFile(path.c_str());
    ASSERT_TRUE(Choose(ID_FILE_SAVE_AS));
    const auto open = [this, &path] {
        m_dialogs.QueueFile(path.c_str());
        Frame().ExecuteCommand(ID_FILE_OPEN);
        PumpFor(20ms);
    };
    const QList<QMdiSubWindow*> windows = SevenWindowsInTheUsualMainWindow(open);
    ASSERT_EQ(windows[0]->windowTitle().toStdString(), path);
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    PumpFor(50ms);
    ScrollToEnd();
    if (InView(*windows[0])) {
        ScrollToEnd(false);
    }
    ASSERT_FALSE(InView(*windows[0]));
    open();
    EXPECT_EQ(Area().subWindowList().size(), 7);
    EXPECT_EQ(Area().currentSubWindow(), windows[0]);
    EXPECT_TRUE(InView(*windows[0]));
}

// A window larger than the area shows its top-left corner first, at the area's top left.
TEST_F(CMainFrameMenuTest, AChosenWindowLargerThanTheAreaShowsItsTopLeftCorner) {
    const QList<QMdiSubWindow*> windows = ThreeSheetsInAMainWindowOf(420, 320);
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    PumpFor(50ms);
    const QRect view = Area().viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        ASSERT_TRUE(window->width() > view.width() || window->height() > view.height());
        ScrollToEnd();
        ASSERT_NO_FATAL_FAILURE(ChooseFromWindowMenu(window));
        EXPECT_TRUE(InView(*window));
        EXPECT_TRUE(view.contains(window->pos()));
        if (window->width() > view.width()) {
            EXPECT_EQ(window->x(), view.left());
        }
        if (window->height() > view.height()) {
            EXPECT_EQ(window->y(), view.top());
        }
    }
}

// A window larger than the area whose top-left corner is in view, chosen again, keeps that
// corner in view: the area scrolls by the least that shows as much of the window as fits
// from its corner, never to the window's far end.
TEST_F(CMainFrameMenuTest, AChosenWindowLargerThanTheAreaKeepsItsTopLeftCornerInView) {
    const QList<QMdiSubWindow*> windows = ThreeSheetsInAMainWindowOf(420, 320);
    ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
    PumpFor(50ms);
    const QRect view = Area().viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        ASSERT_TRUE(window->width() > view.width() || window->height() > view.height());
        for (const int back : {0, 8}) {
            SCOPED_TRACE(window->windowTitle().toStdString() + " corner " + std::to_string(back) +
                         " px inside the view");
            ASSERT_NO_FATAL_FAILURE(ChooseFromWindowMenu(window));
            for (QScrollBar* bar : {Area().horizontalScrollBar(), Area().verticalScrollBar()}) {
                bar->setValue(bar->value() - back);
            }
            ASSERT_TRUE(view.contains(window->pos()));
            ASSERT_NO_FATAL_FAILURE(ChooseFromWindowMenu(window));
            EXPECT_TRUE(view.contains(window->pos()));
            EXPECT_TRUE(InView(*window));
        }
    }
}

// Where the windows fit with their steps, Cascade places them as it always has: from the
// area's top left, one title bar apart, wholly in the area, which does not scroll.
TEST_F(CMainFrameMenuTest, CascadeWhereEverythingFitsKeepsTheWindowsInTheArea) {
    ThreeSheetsInAMainWindowOf(1560, 960);
    ASSERT_TRUE(Choose(ID_WINDOW_CASCADE));
    PumpFor(50ms);
    const QRect view = Area().viewport()->rect();
    const QList<QMdiSubWindow*> stack = Area().subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 3);
    const int step = TitleBarHeight(*stack[0]);
    const QSize size = (view.size() * 2 / 3).expandedTo(stack[0]->minimumSizeHint());
    for (qsizetype i = 0; i < stack.size(); ++i) {
        EXPECT_EQ(stack[i]->geometry(),
                  QRect(view.topLeft() + QPoint(step, step) * static_cast<int>(i), size))
            << i;
        EXPECT_TRUE(view.contains(stack[i]->geometry())) << i;
    }
    EXPECT_EQ(ScrollableArea(), view);
}

TEST_F(CMainFrameMenuTest, ANewSheetInASmallMainWindowLiesWhollyInsideTheArea) {
    Frame().showNormal();
    Frame().resize(420, 320);
    PumpFor(100ms);
    for (int i = 0; i < 3; ++i) {
        NewSheet();
        const QRect area = Area().viewport()->rect();
        const QRect sheet = Area().currentSubWindow()->geometry();
        EXPECT_TRUE(area.contains(sheet)) << i;
        EXPECT_GE(sheet.left(), 0) << i;
    }
}

TEST_F(CMainFrameMenuTest, EachQuestionHasTheDefaultButtonItsUsersExpect) {
    // Exit: Yes, No, Cancel with No the default; Cancel keeps the program running.
    m_dialogs.QueueAnswer(::IDCANCEL);
    ASSERT_TRUE(Choose(ID_APP_EXIT));
    // Closing a window: Yes, No, Yes the default; No keeps it.
    m_dialogs.QueueAnswer(::IDNO);
    Area().currentSubWindow()->close();
    // Close workspace: Yes, No, Yes the default; No closes without saving.
    m_dialogs.QueueAnswer(::IDNO);
    ASSERT_TRUE(Choose(ID_FILE_CLOSE_WORKSPACE));

    const std::vector<RecordedMessageBox> boxes = m_dialogs.MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    const unsigned int expected[] = {MB_YESNOCANCEL | MB_DEFBUTTON2, MB_YESNO | MB_DEFBUTTON1,
                                     MB_YESNO | MB_DEFBUTTON1};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i].text.str());
        EXPECT_EQ(boxes[i].type & (MB_TYPEMASK | MB_DEFMASK), expected[i]);
    }
    EXPECT_TRUE(Frame().isVisible());
}

} // namespace

namespace {

QImage Image(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

TEST_F(CMainFrameMenuTest, ToolbarButtonsAndTheSheetShowPicturesOfTheirOwn) {
    QStyle& style = *Frame().style();
    // Cut no longer shows the discard (bin) picture nor Export a bare arrow.
    const QIcon cut = Frame().findChild<QAction*>(QString::number(ID_EDIT_CUT))->icon();
    const QIcon exportIcon = Frame().findChild<QAction*>(QString::number(ID_FILE_EXPORT))->icon();
    ASSERT_FALSE(cut.isNull());
    ASSERT_FALSE(exportIcon.isNull());
    EXPECT_NE(Image(cut), Image(style.standardIcon(QStyle::SP_DialogDiscardButton)));
    EXPECT_NE(Image(exportIcon), Image(style.standardIcon(QStyle::SP_ArrowRight)));
    EXPECT_NE(Image(cut), Image(exportIcon));
    // The sheet's frame carries the sheet's icon, not the program's default one.
    const QIcon sheet = Area().currentSubWindow()->windowIcon();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_NE(Image(sheet), Image(QApplication::windowIcon()));
}

} // namespace
