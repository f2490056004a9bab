// Start-up of the program with the settings of Param.ini, and the main frame's own
// commands, messages and bars, headless.
#include "app/CWaveApp.h"
#include "app/CMainFrame.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/qt/CQtTranslation.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace ResourceIds;

// The literals in this file hold Chinese text as UTF-8 bytes, so they are decoded as UTF-8 before
// being compared with widget texts.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Reads the top-level entries in bar order. The ampersands that mark the shortcut letters stay in
// the text, so the expected lists must contain them.
std::vector<QString> MenuTitles(CMainFrame& frame) {
    std::vector<QString> titles;
    for (QAction* action : frame.menuBar()->actions()) {
        titles.push_back(action->text());
    }
    return titles;
}

// An action's object name is its command id in decimal, and that is how it is found here. An id
// with no action gives null, which most callers use unchecked.
QAction* Command(CMainFrame& frame, int id) {
    return frame.findChild<QAction*>(QString::number(id));
}

// True when the link icon shows the linked (green) lamp.
bool LinkIconLinked(CMainFrame& frame) {
    const QLabel* icon = frame.findChild<QLabel*>(QString::number(ID_LINK_ICON));
    const QImage image = icon->pixmap().toImage();
    // Only the centre pixel is sampled and only green against red is compared, so the exact shade
    // does not matter. Equal channels count as not linked.
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    return centre.green() > centre.red();
}

// The program is not started in a SetUp: each test calls Start itself, because Param.ini has to be
// written before InitInstance runs. Tests that build a CWaveApp of their own leave m_app
// unstarted.
class CWaveAppTest : public ::testing::Test {
protected:
    // Starts the program with ini as Param.ini ("" for none).
    CMainFrame& Start(const std::string& ini) {
        if (!ini.empty()) {
            m_ini.Write(ini);
        }
        // ASSERT_TRUE works only in a function returning void, so a failed start is recorded with
        // EXPECT_TRUE and does not stop the test here.
        EXPECT_TRUE(m_app.InitInstance());
        return *m_app.MainFrame();
    }

    // Members are destroyed in reverse order: the app goes first, then the dialog service it
    // reports to, and m_saved last. Keep m_dialogs declared before m_app, which is constructed
    // with it.
    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
};

TEST_F(CWaveAppTest, WithoutParamIniStartsInEnglishUnlinked) {
    CMainFrame& frame = Start("");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Sorvalis"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Sorvalis"));
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(g_nLanguage, 0u);
    EXPECT_FALSE(m_app.Resources().IsFallback());
    EXPECT_EQ(m_app.m_nPollInterval, 0);
    EXPECT_EQ(m_app.m_bHardwareCheck, 0);
    EXPECT_EQ(frame.LinkControl().GetPollInterval(), 0);
    EXPECT_EQ(g_bRunThreadR, 0);
    EXPECT_FALSE(frame.LinkControl().IsConnecting());
    EXPECT_FALSE(LinkIconLinked(frame));
    EXPECT_EQ(g_hMainWnd, frame.GetSafeHwnd());
    EXPECT_EQ(g_pMainFrame, &frame);
    EXPECT_EQ(Command(frame, ID_LINK_CONNECT)->text(), QStringLiteral("&Connect"));
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());

    // The start-up sheet holds the menu; with it gone, the main menu is back.
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<QString>{"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));
    // subWindowList returns a list by value, so deleting the windows does not disturb the list
    // being walked.
    qDeleteAll(frame.MdiArea().subWindowList());
    // The menu changes back only while events are processed, hence the wait. Six titles drop to
    // four: Edit and Window leave with the sheet.
    EXPECT_TRUE(PumpUntil([&] { return MenuTitles(frame).size() == 4; }, kWaitLimit));
    EXPECT_EQ(MenuTitles(frame), (std::vector<QString>{"&File", "&View", "&Tools", "&Help"}));
}

TEST_F(CWaveAppTest, LanguageOneGivesChineseTextsAnyOtherValueEnglish) {
    struct Case {
        const char* ini;
        unsigned int language;
        const char* fileMenu;
        const char* tab;
    };
    // Language 2 is a number but not 1, and x1 is not a number at all; both end as language 0 with
    // English texts.
    const Case cases[] = {
        {"[Language]\nLanguage=1\n", 1, "文件(&F)", "控制"},
        {"[Language]\nLanguage=2\n", 0, "&File", "Control"},
        {"[Language]\nLanguage=x1\n", 0, "&File", "Control"},
    };
    // Each round has its own ini file, dialog service and app, so no setting of one case reaches
    // the next through the app object.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.ini);
        CParamIniFile ini;
        ini.Write(test.ini);
        CRecordingDialogService dialogs;
        CWaveApp app(dialogs);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.MainFrame();
        EXPECT_EQ(g_nLanguage, test.language);
        EXPECT_EQ(MenuTitles(frame).front(), Utf8(test.fileMenu));
        const auto* workBar = frame.findChild<QDockWidget*>(QStringLiteral("WorkBar"));
        ASSERT_NE(workBar, nullptr);
        // The dock's title is expected in English in every case, while the tab inside it follows
        // the language.
        EXPECT_EQ(workBar->windowTitle(), QStringLiteral("Work Bar"));
        const auto* tabs = qobject_cast<QTabWidget*>(workBar->widget());
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0), Utf8(test.tab));
        // This app is ended before the next round constructs and starts another one.
        app.ExitInstance();
    }
}

TEST_F(CWaveAppTest, ChineseLoadsQtsChineseTranslationAndExitRemovesIt) {
    const QString yes = QStringLiteral("&Yes");
    // The translation file comes from an optional package. Its absence is checked before the
    // program starts, so such a machine skips the test instead of failing it.
    if (!QFileInfo::exists(QDir(CQtTranslation::Folder())
                               .filePath(QString::fromLatin1(CQtTranslation::kChineseFile) +
                                         QStringLiteral(".qm")))) {
        GTEST_SKIP() << "Qt's Chinese translation is not installed (Debian package "
                        "qt6-translations-l10n)";
    }
    Start("[Language]\nLanguage=1\n");
    EXPECT_TRUE(m_app.QtTranslation().IsLoaded());
    // The words Qt puts on a message box's Yes button.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), Utf8("是(&Y)"));
    // The exit is called by hand so that its effect can be seen: with the translator gone,
    // translate returns the source text itself.
    m_app.ExitInstance();
    EXPECT_FALSE(m_app.QtTranslation().IsLoaded());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
}

TEST_F(CWaveAppTest, EnglishLoadsNoQtTranslation) {
    Start("[Language]\nLanguage=0\n");
    EXPECT_FALSE(m_app.QtTranslation().IsLoaded());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// The interval text abc reads as 0, yet the timer of the live view runs at kAnsweredPollMs: its
// period does not come from the setting.
TEST_F(CWaveAppTest, IntervalThatIsNotANumberGivesZeroAndTheDataPollFollowsTheAnswers) {
    CMainFrame& frame = Start("[Time]\nInterval=abc\n[Startup]\nhardwareCheck=0\n");
    EXPECT_EQ(frame.LinkControl().GetPollInterval(), 0);

    frame.LinkControl().StartLiveView();
    const auto* timer = frame.findChild<QTimer*>(QStringLiteral("timer2"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), CLinkControl::kAnsweredPollMs);
    frame.LinkControl().StopLiveView();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(CWaveAppTest, ViewCommandsShowAndHideTheBarsAndFullScreenKeepsTheChoice) {
    CMainFrame& frame = Start("");
    auto* toolBar = frame.findChild<QToolBar*>(QString::number(IDR_MAINFRAME));
    auto* workBar = frame.findChild<QDockWidget*>(QStringLiteral("WorkBar"));
    ASSERT_NE(toolBar, nullptr);
    ASSERT_NE(workBar, nullptr);
    // The checked and enabled states are read after the event loop has had time to run; the later
    // reads of these states wait in the same way.
    PumpFor(150ms);
    EXPECT_TRUE(Command(frame, ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(Command(frame, ID_VIEW_CONTROL_WINDOW)->isChecked());
    EXPECT_FALSE(Command(frame, ID_VIEW_OUTPUT_WINDOW)->isEnabled());
    // The start-up sheet prints; closing the last window disables Print.
    EXPECT_TRUE(Command(frame, ID_FILE_PRINT)->isEnabled());
    qDeleteAll(frame.MdiArea().subWindowList());
    EXPECT_TRUE(PumpUntil([&] { return !Command(frame, ID_FILE_PRINT)->isEnabled(); }, kWaitLimit));

    Command(frame, ID_VIEW_TOOLBAR)->trigger();
    Command(frame, ID_VIEW_STATUS_BAR)->trigger();
    // isVisibleTo asks whether the bar would show if the frame did, so the answer does not depend
    // on the frame being on screen.
    EXPECT_FALSE(toolBar->isVisibleTo(&frame));
    EXPECT_FALSE(frame.statusBar()->isVisibleTo(&frame));

    // The argument reads the other way round from what one expects: false enters full screen and
    // true leaves it.
    frame.SetFullScreen(false);
    EXPECT_TRUE(frame.isFullScreen());
    EXPECT_FALSE(frame.menuBar()->isVisibleTo(&frame));
    EXPECT_FALSE(workBar->isVisibleTo(&frame));
    PumpFor(150ms);
    frame.SetFullScreen(true);
    EXPECT_FALSE(frame.isFullScreen());
    EXPECT_TRUE(frame.menuBar()->isVisibleTo(&frame));
    EXPECT_TRUE(workBar->isVisibleTo(&frame));
    // Leaving full screen restores what was shown before it and not every bar: the work bar
    // returns, while the tool bar and status bar switched off above stay hidden.
    EXPECT_FALSE(toolBar->isVisibleTo(&frame));
    EXPECT_FALSE(frame.statusBar()->isVisibleTo(&frame));
    PumpFor(150ms);
    EXPECT_FALSE(Command(frame, ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(Command(frame, ID_VIEW_CONTROL_WINDOW)->isChecked());
}

TEST_F(CWaveAppTest, HelpWithoutTheHelpFileShowsTheMessage) {
    CMainFrame& frame = Start("[Language]\nLanguage=1\n");
    Command(frame, ID_HELP_TOPICS)->trigger();
    // Index 1 is the Chinese entry of the text table, matching Language=1.
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{szFindNoHelp[1]});
}

TEST_F(CWaveAppTest, LinkFailuresPostedByWorkersAreShownAndNothingReachesAGoneFrame) {
    CMainFrame& frame = Start("");
    // The handle is kept in a local because the frame cannot be asked for it after ExitInstance.
    const HWND window = frame.GetSafeHwnd();
    ASSERT_TRUE(CWindowService::Post(window, WM_LINK_FAILURE, LINK_FAILURE_CHECK_CONNECT));
    ASSERT_TRUE(CWindowService::Post(window, WM_LINK_FAILURE, LINK_FAILURE_MEMORY));
    // Posted messages are handled only when events are pumped. The texts then appear in the order
    // in which they were posted.
    ASSERT_TRUE(PumpUntil([&] { return m_dialogs.Texts().size() == 2; }, kWaitLimit));
    EXPECT_EQ(m_dialogs.Texts(), (std::vector<CString>{szCheckConnect[0], g_strMemoryErr[0]}));

    m_app.ExitInstance();
    CQtWindowService windows;
    // A new window service is put in place after the exit, so the failed Post below shows that the
    // old handle is unknown to it, with a service there to ask.
    CWindowService::Install(&windows);
    CDialogService::Install(&m_dialogs);
    EXPECT_FALSE(CWindowService::Post(window, WM_LINK_FAILURE, LINK_FAILURE_CHECK_CONNECT));
    PumpFor(50ms);
    // The installed pointer refers to a local object, so it is withdrawn before that object goes
    // out of scope.
    CWindowService::Install(nullptr);
    EXPECT_EQ(m_dialogs.Texts().size(), 2u);
}

} // namespace
