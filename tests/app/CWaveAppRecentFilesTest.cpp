// The program's own kinds of window and the recent-file list: a file opened through File >
// Open joins the list only when its kind's window takes the file's title (the bus
// window); the other kinds show the full path and leave the list alone.
#include "analysis/arithmetic/ArithmeticKind.h"
#include "analysis/frame/AnalysisWindow.h"
#include "analysis/frame/CAnalysisView.h"
#include "analysis/measurement/MeasurementKind.h"
#include "analysis/spectrum/PowerSpectrumKind.h"
#include "analysis/tabular/TabularKind.h"
#include "app/CMainFrame.h"
#include "app/CQtProfileStorage.h"
#include "app/CRecentFileList.h"
#include "app/CWaveApp.h"
#include "bus/window/BusKind.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class CWaveAppRecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CQtProfileStorage().RemoveSection(CRecentFileList::kSection);
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_app.InitInstance());
        qDeleteAll(Frame().MdiArea().subWindowList());
    }
    void TearDown() override { m_app.ExitInstance(); }

    CMainFrame& Frame() { return *m_app.MainFrame(); }

    // A new window of kind saved as name in the test's folder; the file's path.
    std::string Saved(const AnalysisKind& kind, const char* name) {
        const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
        const std::unique_ptr<QWidget> window = CreateAnalysisWindow(kind, context, CString());
        EXPECT_NE(window, nullptr);
        const std::string path =
            CRecentFileList::CanonicalPath(m_folder.path().toStdString().c_str()).str() + "/" +
            name;
        m_dialogs.QueueFile(path.c_str());
        dynamic_cast<CAnalysisView&>(*dynamic_cast<CChildFrame&>(*window).GetActiveView())
            .OnFileSaveAs();
        return path;
    }
    // Opens path through File > Open; the title of the window that shows it.
    std::string Open(const std::string& path) {
        m_dialogs.QueueFile(path.c_str());
        m_app.OnFileOpen();
        QMdiSubWindow* active = Frame().MdiArea().activeSubWindow();
        return active != nullptr ? active->windowTitle().toStdString() : std::string();
    }
    std::vector<std::string> RecentFiles() const {
        std::vector<std::string> files;
        for (int i = 0; i < m_app.RecentFileList()->GetSize(); ++i) {
            files.push_back(m_app.RecentFileList()->GetAt(i).str());
        }
        return files;
    }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    QTemporaryDir m_folder;
};

TEST_F(CWaveAppRecentFilesTest, OnlyTheBusWindowsFilesJoinTheListAndNameTheirWindow) {
    const std::string spectrum = Saved(kPowerSpectrumKind, "s.psm");
    const std::string arithmetic = Saved(kArithmeticKind, "a.mth");
    const std::string measurement = Saved(kMeasurementKind, "m.mes");
    const std::string tabular = Saved(kTabularKind, "t.dat");
    const std::string bus = Saved(kBusKind, "b.bus");

    for (const std::string& path : {spectrum, arithmetic, measurement, tabular}) {
        EXPECT_EQ(Open(path), path);
    }
    EXPECT_TRUE(RecentFiles().empty());
    EXPECT_EQ(Open(bus), "b.bus");
    EXPECT_EQ(RecentFiles(), std::vector<std::string>{bus});
    EXPECT_EQ(Frame().MdiArea().subWindowList().size(), 5);
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
}

// A recent file that is there but will not open: the bus window's own message, once, in
// the run's language, no window, and the entry goes; one that opens stays on top.
TEST_F(CWaveAppRecentFilesTest, ARecentFileThatCannotBeReadOrIsDamagedShowsOneMessageAndIsDropped) {
    const std::string good = Saved(kBusKind, "good.bus");
    const std::string damaged = Saved(kBusKind, "damaged.bus");
    const std::string large = Saved(kBusKind, "large.bus");
    for (const std::string& path : {good, damaged, large}) {
        Open(path);
    }
    qDeleteAll(Frame().MdiArea().subWindowList());
    ASSERT_EQ(RecentFiles(), (std::vector<std::string>{large, damaged, good}));
    std::ofstream(damaged, std::ios::app) << "trailing bytes";
    // Beyond what a data file may hold: a hole, cheap to make.
    std::filesystem::resize_file(large, CAnalysisView::kReadLimit + 1);

    const struct {
        int language;
        const char* text;
    } cases[] = {
        {0, "Cannot read the data file."},
        {1, "这不是本窗口的数据文件，或文件已损坏。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_nLanguage = c.language;
        m_dialogs.Clear();
        Frame().ExecuteCommand(ResourceIds::ID_FILE_MRU_FILE1);
        EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{c.text});
        EXPECT_TRUE(Frame().MdiArea().subWindowList().isEmpty());
    }
    g_nLanguage = 0;
    EXPECT_EQ(RecentFiles(), std::vector<std::string>{good});
    m_dialogs.Clear();
    Frame().ExecuteCommand(ResourceIds::ID_FILE_MRU_FILE1);
    EXPECT_EQ(Frame().MdiArea().subWindowList().size(), 1);
    EXPECT_EQ(RecentFiles(), std::vector<std::string>{good});
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

} // namespace
