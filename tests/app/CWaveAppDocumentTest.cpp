// Commands routed by the main frame to the active analysis window, the frame and the
// application; New and Open with test kinds of window; the window limit; the recent-file
// list in the File menu; the About box.
// The test windows register with the view registry as the real analysis views do.
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CNewTypeDlg.h"
#include "app/CQtProfileStorage.h"
#include "app/CRecentFileList.h"
#include "app/CWaveApp.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDocTemplate.h"
#include "platform/qt/ICommandTarget.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace ResourceIds;

// An analysis window of a test kind: registered while it lives; it handles the commands
// in m_handled and disables those in m_disabled.
class CTestAnalysisView : public QWidget, public IAnalysisView, public ICommandTarget {
public:
    // The view registers itself through g_pMainFrame, so a main frame must exist before a test
    // window is made.
    CTestAnalysisView(std::string kind, std::string path)
        : m_kind(std::move(kind)), m_path(std::move(path)) {
        g_pMainFrame->LinkControl().AddView(this);
    }
    ~CTestAnalysisView() override {
        // The main frame may be gone before the view; there is then no registry left to leave.
        if (g_pMainFrame != nullptr) {
            g_pMainFrame->LinkControl().RemoveView(this);
        }
    }

    LinkViewKind Kind() const override { return LinkViewKind::Other; }
    HWND GetSafeHwnd() const override { return nullptr; }
    bool IsLive() const override { return false; }
    void StopLive() override {}
    int BufferCapacity() const override { return 0; }
    void SetDataLength(int) override {}
    int SampleCount() const override { return 0; }
    void SetRecordLength(int) override {}
    void OnWaveDataReady() override {}

    // The id is noted before the view decides, so m_received also holds the commands it passes on.
    // True ends the routing here; false hands the command to the frame.
    bool OnCommand(unsigned int id) override {
        m_received.push_back(id);
        return std::find(m_handled.begin(), m_handled.end(), id) != m_handled.end();
    }
    // True means that the view has settled the state, here always as disabled; false leaves the
    // question to the next target.
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override {
        if (std::find(m_disabled.begin(), m_disabled.end(), id) == m_disabled.end()) {
            return false;
        }
        ui.Enable(false);
        return true;
    }

    std::string m_kind;
    std::string m_path;
    std::vector<unsigned int> m_handled;
    std::vector<unsigned int> m_disabled;
    std::vector<unsigned int> m_received; // every command offered, in order
};

// Notes g_bFileProcess as each file dialog is asked for.
class CFileProcessDialogService : public CRecordingDialogService {
public:
    bool RunFileDialog(const FileDialogRequest& request, CString& path, int& filterIndex) override {
        // Read before the base class answers the request, so the value noted is the one in force
        // while the dialog would be open.
        m_fileProcess.push_back(g_bFileProcess.load());
        return CRecordingDialogService::RunFileDialog(request, path, filterIndex);
    }

    std::vector<int> m_fileProcess;
};

// The program with the test kinds of window only: the tests register those themselves.
class CTestKindsApp : public CWaveApp {
public:
    using CWaveApp::CWaveApp;

protected:
    // Left empty, so the program starts without kinds of window and each test decides through
    // AddDocTemplate how many there are.
    void RegisterDocumentTemplates() override {}
};

// A template of a test kind; the files of the bus window's kind join the recent-file list.
std::unique_ptr<CDocTemplate> TestTemplate(int id, const char* docName, const char* extension) {
    // The factory lambda keeps only the docName pointer, so the text must outlive the template;
    // the callers pass string literals. The last argument is compared as a std::string, since
    // comparing two const char pointers would compare addresses.
    return std::make_unique<CDocTemplate>(
        id, docName, extension,
        [docName](const CString& path) {
            return std::make_unique<CTestAnalysisView>(docName, path.str());
        },
        std::string(docName) == "AnalyseBus");
}

// Runs command, which opens a modal dialog, and works on the dialog with drive (which
// must close it).
void RunModal(const std::function<void()>& command, const std::function<void(QWidget*)>& drive) {
    bool driven = false;
    // Queued before command runs, because command blocks until the dialog closes and the timer can
    // fire only inside the dialog's event loop. If no dialog opens, driven is still false
    // afterwards and the test fails.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
        driven = true;
    });
    command();
    EXPECT_TRUE(driven);
}

// Dialog controls carry their resource id in decimal as object name; null when none of that name
// has the type Widget.
template <typename Widget> Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

class CWaveAppDocumentTest : public ::testing::Test {
protected:
    // Each test starts with an empty recent-file list.
    void SetUp() override { CQtProfileStorage().RemoveSection(CRecentFileList::kSection); }

    // Param.ini has to be written before InitInstance. An empty ini writes nothing. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    CMainFrame& Start(const std::string& ini = "") {
        if (!ini.empty()) {
            m_ini.Write(ini);
        }
        EXPECT_TRUE(m_app.InitInstance());
        return *m_app.MainFrame();
    }

    // The commands are QActions of the main frame, named by their id like the dialog controls, so
    // a test can trigger them and read their state.
    QAction* Command(int id) { return m_app.MainFrame()->findChild<QAction*>(QString::number(id)); }
    QMdiArea& Area() { return m_app.MainFrame()->MdiArea(); }
    int ViewCount() { return m_app.MainFrame()->LinkControl().GetViewCount(); }
    // Null when no window is open, and also when the active window does not hold a test view.
    CTestAnalysisView* ActiveView() {
        QMdiSubWindow* frame = Area().currentSubWindow();
        return frame == nullptr ? nullptr : dynamic_cast<CTestAnalysisView*>(frame->widget());
    }
    // Opens path through Open.
    void Open(const std::string& path) {
        // The answer is queued first, because triggering Open asks the dialog service for a file
        // before it returns.
        m_dialogs.QueueFile(path.c_str());
        Command(ID_FILE_OPEN)->trigger();
    }

    void AddSixKinds() {
        const char* kinds[][2] = {{"AnalyseBus", ".bus"},      {"Arithmetic", ".mth"},
                                  {"PowerSpectrum", ".psm"},   {"WaveformMeasurement", ".mes"},
                                  {"WaveformTabular", ".dat"}, {"YTSheet", ".wfm"}};
        // The template ids count up from IDR_ANALYSE_BUS in the order of the table, so the rows
        // must keep the order of those ids.
        for (int i = 0; i < 6; ++i) {
            m_app.AddDocTemplate(TestTemplate(IDR_ANALYSE_BUS + i, kinds[i][0], kinds[i][1]));
        }
    }
    // The texts of the visible items of the File menu from 57616 to the separator after.
    std::vector<std::string> RecentFileItems() {
        // File is the first menu of the menu bar.
        QMenu* file = m_app.MainFrame()->menuBar()->actions().at(0)->menu();
        const QList<QAction*> items = file->actions();
        std::vector<std::string> texts;
        // indexOf gives -1 when the first recent-file action is not in the menu; the test on i
        // then ends the loop at once and the result is empty. Hidden items are stepped over, not
        // taken as the end.
        for (qsizetype i = items.indexOf(Command(ID_FILE_MRU_FILE1));
             i >= 0 && i < items.size() && !items[i]->isSeparator(); ++i) {
            if (items[i]->isVisible()) {
                texts.push_back(items[i]->text().toStdString());
            }
        }
        return texts;
    }

    // The order matters: the application is built last from the dialog service and destroyed
    // first, and the saved globals outlive the other members.
    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CFileProcessDialogService m_dialogs;
    CTestKindsApp m_app{m_dialogs};
};

TEST_F(CWaveAppDocumentTest, CommandsGoToTheActiveViewThenTheFrameThenTheApplication) {
    CMainFrame& frame = Start();
    // The enabled and checked states of the actions are brought up to date while events run, so a
    // test pumps for a moment before it reads them.
    PumpFor(150ms);
    for (const int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT, ID_VIEW_TOOLBAR}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Command(id)->isEnabled());
    }
    EXPECT_FALSE(Command(ID_FILE_PRINT)->isEnabled());

    m_app.AddDocTemplate(TestTemplate(IDR_YT_SHEET, "YTSheet", ".wfm"));
    // With a single kind registered, New opens it without asking.
    Command(ID_FILE_NEW)->trigger();
    CTestAnalysisView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // Set once the view exists, so the New that made it is not in m_received.
    view->m_handled = {ID_APP_ABOUT};
    view->m_disabled = {ID_VIEW_TOOLBAR, ID_FILE_NEW};

    // The view takes About, so no box opens; it leaves the toolbar command to the frame.
    EXPECT_TRUE(frame.ExecuteCommand(ID_APP_ABOUT));
    // The command runs although the view disables it: ExecuteCommand does not look at the state
    // set through OnUpdateCommand.
    EXPECT_TRUE(frame.ExecuteCommand(ID_VIEW_TOOLBAR));
    // isVisibleTo tells whether the toolbar itself was hidden, whether or not the main frame is on
    // the screen.
    EXPECT_FALSE(frame.findChild<QToolBar*>(QString::number(IDR_MAINFRAME))->isVisibleTo(&frame));
    // Print, which the view leaves, prints the instrument's screen from the frame.
    EXPECT_TRUE(frame.ExecuteCommand(ID_FILE_PRINT));
    // The view was offered all three commands in order, also the two it did not handle.
    EXPECT_EQ(view->m_received,
              (std::vector<unsigned int>{ID_APP_ABOUT, ID_VIEW_TOOLBAR, ID_FILE_PRINT}));

    // After this the actions show the view's answers: the two it disables are off, while Open and
    // the status bar command, which it leaves alone, keep the frame's state.
    PumpFor(150ms);
    EXPECT_FALSE(Command(ID_VIEW_TOOLBAR)->isEnabled());
    EXPECT_FALSE(Command(ID_FILE_NEW)->isEnabled());
    EXPECT_TRUE(Command(ID_FILE_OPEN)->isEnabled());
    EXPECT_TRUE(Command(ID_VIEW_STATUS_BAR)->isChecked());

    // Deleting the sub-window deletes the view inside it, whose destructor leaves the registry;
    // hence the count of 0.
    delete Area().currentSubWindow();
    EXPECT_EQ(ViewCount(), 0);
    PumpFor(150ms);
    EXPECT_TRUE(Command(ID_VIEW_TOOLBAR)->isEnabled());
    // The command is enabled again now that the view is gone, but unchecked, because the toolbar
    // was hidden above.
    EXPECT_FALSE(Command(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(Command(ID_FILE_NEW)->isEnabled());
}

TEST_F(CWaveAppDocumentTest, NewWithOneKindOpensItAndNineWindowsAreTheLimit) {
    const struct {
        const char* ini;
        unsigned int language;
    } cases[] = {{"", 0}, {"[Language]\nLanguage=1\n", 1}};
    // Each pass runs a program of its own, since the language is read from Param.ini at the start;
    // the fixture's application is not started in this test.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.language);
        CParamIniFile ini;
        if (test.ini[0] != '\0') {
            ini.Write(test.ini);
        }
        CFileProcessDialogService dialogs;
        CTestKindsApp app(dialogs);
        ASSERT_TRUE(app.InitInstance());
        app.AddDocTemplate(TestTemplate(IDR_MEASUREMENT, "WaveformMeasurement", ".mes"));
        CMainFrame& frame = *app.MainFrame();
        // Nine is the last number allowed. The registry and the window area are counted
        // separately, so a window that failed to register would be noticed.
        for (int i = 0; i < 9; ++i) {
            EXPECT_TRUE(frame.ExecuteCommand(ID_FILE_NEW));
        }
        EXPECT_EQ(frame.LinkControl().GetViewCount(), 9);
        EXPECT_EQ(frame.MdiArea().subWindowList().size(), 9);
        EXPECT_TRUE(dialogs.Texts().empty());

        // The tenth New brings one message in the language of the run and adds neither a view nor
        // a window.
        frame.ExecuteCommand(ID_FILE_NEW);
        EXPECT_EQ(dialogs.Texts(), std::vector<CString>{szExceedFileNum[test.language]});
        EXPECT_EQ(frame.LinkControl().GetViewCount(), 9);
        EXPECT_EQ(frame.MdiArea().subWindowList().size(), 9);
        // This program has to end before the next pass starts another one, because both use the
        // same globals.
        app.ExitInstance();
    }
}

TEST_F(CWaveAppDocumentTest, NewWithSeveralKindsAsksWhichOne) {
    Start();
    m_app.AddDocTemplate(TestTemplate(IDR_YT_SHEET, "YTSheet", ".wfm"));
    m_app.AddDocTemplate(TestTemplate(IDR_TABULAR, "WaveformTabular", ".dat"));

    // With two kinds New opens a dialog. It lists them in the order of registration with the first
    // one preselected, so the test picks the second to show that the choice counts.
    RunModal([&] { Command(ID_FILE_NEW)->trigger(); },
             [](QWidget* dialog) {
                 ASSERT_NE(qobject_cast<CNewTypeDlg*>(dialog), nullptr);
                 auto* list = dialog->findChild<QListWidget*>(QStringLiteral("list"));
                 ASSERT_NE(list, nullptr);
                 ASSERT_EQ(list->count(), 2);
                 EXPECT_EQ(list->item(0)->text(), QStringLiteral("YTSheet"));
                 EXPECT_EQ(list->item(1)->text(), QStringLiteral("WaveformTabular"));
                 EXPECT_EQ(list->currentRow(), 0);
                 list->setCurrentRow(1);
                 Control<QPushButton>(dialog, ResourceIds::IDOK)->click();
             });
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->m_kind, "WaveformTabular");
    // A window made by New gets an empty path.
    EXPECT_EQ(ActiveView()->m_path, "");

    RunModal([&] { Command(ID_FILE_NEW)->trigger(); },
             [](QWidget* dialog) { Control<QPushButton>(dialog, ResourceIds::IDCANCEL)->click(); });
    // Cancel adds nothing; the one window is that of the first New.
    EXPECT_EQ(ViewCount(), 1);
}

TEST_F(CWaveAppDocumentTest, OpenAsksForADataFileWhileFileProcessIsSet) {
    Start();
    m_app.AddDocTemplate(TestTemplate(IDR_YT_SHEET, "YTSheet", ".wfm"));
    // The cancel is queued so that the request can be examined without a window being opened.
    m_dialogs.QueueCancel();
    Command(ID_FILE_OPEN)->trigger();

    const std::vector<RecordedFileDialog> requests = m_dialogs.FileDialogs();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].title, "");
    EXPECT_EQ(requests[0].initialName, "*.wfm;*.mes;*.dat;*.psm;*.mth;*bus");
    EXPECT_EQ(requests[0].filter,
              "Data Files(*.wfm;*.mes;*.dat;*.psm;*.mth;*.bus)|*.wfm;*.mes;*.dat;*.psm;*.mth;*bus|"
              "Wfm File(*.wfm)|*.wfm|Mes File(*.mes)|*.mes|Dat File(*.dat)|*.dat|"
              "Psm File(*.psm)|*.psm|Mth File(*.mth)|*.mth|Bus File(*.bus)|*.bus|"
              "全部文件(*.*)|*.*|");
    // g_bFileProcess is 1 while the dialog is asked for and back at 0 afterwards, even though the
    // choice was cancelled.
    EXPECT_EQ(m_dialogs.m_fileProcess, std::vector<int>{1});
    EXPECT_EQ(g_bFileProcess, 0);
    EXPECT_EQ(ViewCount(), 0);
}

TEST_F(CWaveAppDocumentTest, OpenPicksTheKindByTheEndingAndActivatesAnOpenFile) {
    Start();
    const char* kinds[][2] = {{"AnalyseBus", ".bus"},      {"Arithmetic", ".mth"},
                              {"PowerSpectrum", ".psm"},   {"WaveformMeasurement", ".mes"},
                              {"WaveformTabular", ".dat"}, {"YTSheet", ".wfm"}};
    for (int i = 0; i < 6; ++i) {
        m_app.AddDocTemplate(TestTemplate(IDR_ANALYSE_BUS + i, kinds[i][0], kinds[i][1]));
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString() + "/record";
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kinds[i][1]);
        const std::string path = base + kinds[i][1];
        // The content is of no account: the test views do not read their file, and only the ending
        // selects the kind.
        std::ofstream(path) << "x";
        Open(path);
        ASSERT_NE(ActiveView(), nullptr);
        EXPECT_EQ(ActiveView()->m_kind, kinds[i][0]);
        // The window gets the path just as the dialog returned it.
        EXPECT_EQ(ActiveView()->m_path, path);
    }
    EXPECT_EQ(ViewCount(), 6);

    // Endings that are not exactly one of the six open nothing.
    for (const std::string& other :
         {base + ".WFM", base + ".txt", std::string("wfm"), std::string("bus"), base + "wfm"}) {
        // The ending is compared with its dot and its case: ".WFM" differs from ".wfm", and
        // neither the bare name "wfm" nor "recordwfm" has an ending at all.
        SCOPED_TRACE(other);
        Open(other);
        EXPECT_EQ(ViewCount(), 6);
    }

    // A file that is open already: its window comes to the front, none is added.
    Open(base + ".mes");
    // Still six: the path was recognised as that of an open window.
    EXPECT_EQ(ViewCount(), 6);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->m_path, base + ".mes");
    // Open passes over an unknown ending without a message; choosing such a file from the
    // recent-file list does show one.
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CWaveAppDocumentTest, OpeningAFileIsNotLimitedToNineWindows) {
    Start();
    m_app.AddDocTemplate(TestTemplate(IDR_YT_SHEET, "YTSheet", ".wfm"));
    // Nine windows use up what New allows; the limit is not applied to Open, which adds the tenth
    // without a message.
    for (int i = 0; i < 9; ++i) {
        Command(ID_FILE_NEW)->trigger();
    }
    ASSERT_EQ(ViewCount(), 9);
    // The file does not exist, but a window opens all the same, since Open leaves reading to the
    // view and the test view reads nothing.
    Open("/nonexistent/record.wfm");
    EXPECT_EQ(ViewCount(), 10);
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CWaveAppDocumentTest, OpenedFilesShowInTheFileMenuAndStayForTheNextRun) {
    Start();
    PumpFor(150ms);
    // An empty list shows one disabled item as a placeholder.
    EXPECT_EQ(RecentFileItems(), std::vector<std::string>{"Recent File"});
    EXPECT_FALSE(Command(ID_FILE_MRU_FILE1)->isEnabled());

    AddSixKinds();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The list keeps canonical paths, so the expected ones are built on the canonical folder.
    const std::string base =
        CRecentFileList::CanonicalPath(folder.path().toStdString().c_str()).str();
    std::vector<std::string> paths;
    // Five files of the kind that joins the list, which holds four: a.bus drops out, and e.bus
    // ends up on top.
    for (const char* name : {"a.bus", "b.bus", "c.bus", "d.bus", "e.bus"}) {
        paths.push_back(base + "/" + name);
        std::ofstream(paths.back()) << "x";
        Open(paths.back());
    }
    // Open again through another spelling: the window comes to the front, the list stays.
    Open(base + "/./c.bus");
    EXPECT_EQ(ViewCount(), 5);
    // Files of the other kinds leave the list alone.
    for (const char* name : {"f.wfm", "g.mes", "h.dat", "i.psm", "j.mth"}) {
        std::ofstream(base + "/" + name) << "x";
        Open(base + "/" + name);
    }
    // Five bus windows and five of the other kinds.
    EXPECT_EQ(ViewCount(), 10);

    std::vector<std::string> captions;
    // The captions run from the newest file to the oldest: paths[4], e.bus, gets "&1" and
    // paths[1], b.bus, gets "&4".
    for (int i = 0; i < 4; ++i) {
        captions.push_back("&" + std::to_string(i + 1) + " " +
                           CRecentFileList::AbbreviatePath(paths[4 - i].c_str(), 30).str());
    }
    EXPECT_EQ(RecentFileItems(), captions);
    PumpFor(150ms);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Command(ID_FILE_MRU_FILE1 + i)->isEnabled());
    }
    // The first run ends here, before its profile is read and a second program starts from the
    // same one.
    m_app.ExitInstance();

    QSettings profile(QSettings::IniFormat, QSettings::UserScope,
                      "Local AppWizard-Generated Applications", "Kalvenn");
    for (int i = 0; i < 4; ++i) {
        // File1 to File4 hold the full paths, not the shortened captions, again with the newest
        // first.
        EXPECT_EQ(profile.value(QString("Recent File List/File%1").arg(i + 1)).toString(),
                  QString::fromStdString(paths[static_cast<size_t>(4 - i)]));
    }
    CFileProcessDialogService dialogs;
    // A new application object has only the profile to go by, so four entries and the same fourth
    // caption show that the list was stored and read back.
    CWaveApp next(dialogs);
    ASSERT_TRUE(next.InitInstance());
    ASSERT_NE(next.RecentFileList(), nullptr);
    EXPECT_EQ(next.RecentFileList()->GetSize(), 4);
    EXPECT_EQ(next.RecentFileList()->GetMenuCaption(3), captions[3].c_str());
    next.ExitInstance();
}

TEST_F(CWaveAppDocumentTest, ChoosingARecentFileOpensItOrActivatesItsWindow) {
    Start();
    AddSixKinds();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base =
        CRecentFileList::CanonicalPath(folder.path().toStdString().c_str()).str();
    const std::string first = base + "/a.bus";
    const std::string second = base + "/b.bus";
    std::ofstream(first) << "x";
    std::ofstream(second) << "x";
    // After both calls the list reads b.bus, a.bus.
    Open(first);
    Open(second);
    // The list of sub-windows is in order of creation, so the front one is that of a.bus; the file
    // stays in the recent-file list although its window is closed.
    delete Area().subWindowList().front();
    ASSERT_EQ(ViewCount(), 1);

    // The first file is entry 2; it opens again and moves to the top.
    EXPECT_TRUE(m_app.MainFrame()->ExecuteCommand(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(ViewCount(), 2);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->m_kind, "AnalyseBus");
    EXPECT_EQ(ActiveView()->m_path, first);
    EXPECT_EQ(m_app.RecentFileList()->GetAt(0), first.c_str());

    // The second is open already: its window comes to the front.
    Command(ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(ViewCount(), 2);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->m_path, second);
    // Choosing a listed file does not add another entry for it.
    EXPECT_EQ(m_app.RecentFileList()->GetSize(), 2);

    // Commands past the list do nothing.
    EXPECT_TRUE(m_app.MainFrame()->ExecuteCommand(ID_FILE_MRU_FILE1 + 3));
    EXPECT_EQ(ViewCount(), 2);
    EXPECT_EQ(m_app.RecentFileList()->GetSize(), 2);
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CWaveAppDocumentTest, ARecentFileThatIsGoneOrOfNoKindIsDroppedWithAMessage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base =
        CRecentFileList::CanonicalPath(folder.path().toStdString().c_str()).str();
    const std::string gone = base + "/gone.wfm";
    const std::string goneToo = base + "/gone.bus";
    const std::string notes = base + "/notes.txt";
    const std::string kept = base + "/kept.wfm";
    for (const std::string& path : {gone, goneToo, notes, kept}) {
        std::ofstream(path) << "x";
    }
    // Both files are removed before the list is made; their paths stay as written, because the
    // base is already canonical.
    std::remove(gone.c_str());
    std::remove(goneToo.c_str());
    {
        CQtProfileStorage profile;
        CRecentFileList list(profile, 4);
        // The last one added comes first, so the list reads gone.wfm, gone.bus, notes.txt,
        // kept.wfm. It is written before the program starts, because the program reads it then.
        for (const std::string& path : {kept, notes, goneToo, gone}) {
            list.Add(path.c_str());
        }
        list.WriteList();
    }
    Start();
    AddSixKinds();
    ASSERT_EQ(RecentFileItems().size(), 4u);

    // The top entry each time: the message names the file, and the entry goes.
    const struct {
        int language;
        std::string text;
        std::string next; // the top entry afterwards
    } cases[] = {
        {0, "The file was not found; it has been removed from the recent-file list.\n\n" + gone,
         goneToo},
        {1, "找不到该文件，已将其从最近文件列表中删除。\n\n" + goneToo, notes},
        {0,
         "This program opens no file of this kind; it has been removed from the recent-file "
         "list.\n\n" +
             notes,
         kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Changed while the program runs: the message is worded in the language in force when the
        // entry is chosen.
        g_nLanguage = c.language;
        m_dialogs.Clear();
        Command(ID_FILE_MRU_FILE1)->trigger();
        EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{c.text.c_str()});
        EXPECT_EQ(ViewCount(), 0);
        EXPECT_EQ(m_app.RecentFileList()->GetAt(0), c.next.c_str());
    }
    g_nLanguage = 0;
    // Three of the four entries were dropped, which leaves kept.wfm.
    ASSERT_EQ(RecentFileItems().size(), 1u);

    m_dialogs.Clear();
    Command(ID_FILE_MRU_FILE1)->trigger();
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->m_path, kept);
    EXPECT_TRUE(m_dialogs.Texts().empty());
    // Read while the program is still running: dropping the entries has already changed the
    // profile, so kept.wfm has moved up to File1 and File2 is gone.
    QSettings profile(QSettings::IniFormat, QSettings::UserScope,
                      "Local AppWizard-Generated Applications", "Kalvenn");
    EXPECT_EQ(profile.value("Recent File List/File1").toString().toStdString(), kept);
    EXPECT_FALSE(profile.contains("Recent File List/File2"));
}

TEST_F(CWaveAppDocumentTest, AboutBoxShowsTheVersionInTheRunsLanguage) {
    const struct {
        const char* ini;
        const char* version;
        const char* about;
        const char* ok;
    } cases[] = {
        {"[Language]\nLanguage=0\n", "Sorvalis Version 2.0.0.5",
         "Companion program of the two-channel digital storage oscilloscope", "OK"},
        {"[Language]\nLanguage=1\n", "Sorvalis 版本 2.0.0.5", "双通道数字存储示波器配套程序",
         "确定"},
    };
    // The language comes from Param.ini at the start, so each pass writes its own file and then
    // runs a program of its own.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.ini);
        CParamIniFile ini;
        ini.Write(test.ini);
        CFileProcessDialogService dialogs;
        CWaveApp app(dialogs);
        ASSERT_TRUE(app.InitInstance());
        RunModal([&] { app.MainFrame()->ExecuteCommand(ID_APP_ABOUT); },
                 [&](QWidget* dialog) {
                     ASSERT_NE(qobject_cast<CAboutDlg*>(dialog), nullptr);
                     // The title is the same in both languages; the version line, the description
                     // and the button are not.
                     EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Sorvalis"));
                     EXPECT_EQ(Control<QLabel>(dialog, CAboutDlg::IDC_VERSION)->text(),
                               QString::fromUtf8(test.version));
                     EXPECT_EQ(Control<QLabel>(dialog, CAboutDlg::IDC_ABOUT_TEXT)->text(),
                               QString::fromUtf8(test.about));
                     auto* ok = Control<QPushButton>(dialog, ResourceIds::IDOK);
                     ASSERT_NE(ok, nullptr);
                     EXPECT_EQ(ok->text(), QString::fromUtf8(test.ok));
                     // The click closes the box. It has to come last, as RunModal returns only
                     // after the dialog has closed.
                     ok->click();
                 });
        app.ExitInstance();
    }
}

} // namespace
