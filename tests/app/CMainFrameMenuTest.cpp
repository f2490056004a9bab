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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    ASSERT_TRUE(Choose(ID_WINDOW_CASCADE));
    EXPECT_LT(windows[0]->geometry().topLeft().y(), windows[1]->geometry().topLeft().y());
    EXPECT_TRUE(windows[0]->geometry().intersects(windows[1]->geometry()));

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
    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> kinds = {
        {"sheet", [&] {
             return CreateYTSheetWindow(m_app.Resources(), Frame().LinkControl(), &Frame(),
                                        CString());
         }}};
    for (const AnalysisKind* kind : AnalysisWindowKinds()) {
        kinds.emplace_back(kind->titlePrefix, [&context, kind] {
            return CreateAnalysisWindow(*kind, context, CString());
        });
    }
    for (const auto& [name, create] : kinds) {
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
