// The program's file dialogs through the dialog service: every one starts in the folder
// used last; the export dialogs of every window kind that exports (waveform sheet and bus
// window: bitmaps; measurement and tabular windows: text and CSV) replace an existing file
// only after a Yes, give a name typed without an ending the chosen filter's, and tell of a
// name whose ending names no export form, writing nothing.
#include "analysis/frame/AnalysisWindow.h"
#include "analysis/measurement/MeasurementKind.h"
#include "analysis/tabular/TabularKind.h"
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "bus/window/BusKind.h"
#include "display/YTSheetWindow.h"
#include "framework/resources/ResourceIds.h"
#include "platform/FileBytes.h"
#include "platform/qt/DialogCodes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

const Bytes kOld = {'o', 'l', 'd'};

struct ExportKind {
    const char* name;
    // Opens a window of the kind in the frame, made current.
    std::function<std::unique_ptr<QWidget>(CWaveApp&)> create;
    int filterIndex;         // the filter a name without an ending is given under
    const char* ending;      // the ending that filter gives
    const char* firstBytes;  // how such a file begins
    bool endingPicksTheForm; // text and CSV: an unknown ending writes nothing
};

AnalysisContext ContextOf(CWaveApp& app) {
    return {app.Resources(), app.MainFrame()->LinkControl(), app.MainFrame()};
}

const ExportKind kKinds[] = {
    {"waveform sheet",
     [](CWaveApp& app) {
         return CreateYTSheetWindow(app.Resources(), app.MainFrame()->LinkControl(),
                                    app.MainFrame(), CString());
     },
     0, ".bmp", "BM", false},
    {"bus analysis",
     [](CWaveApp& app) { return CreateAnalysisWindow(kBusKind, ContextOf(app), CString()); }, 0,
     ".bmp", "BM", false},
    {"measurement",
     [](CWaveApp& app) {
         return CreateAnalysisWindow(kMeasurementKind, ContextOf(app), CString());
     },
     1, ".csv", "Type,Value,", true},
    {"tabular data",
     [](CWaveApp& app) { return CreateAnalysisWindow(kTabularKind, ContextOf(app), CString()); }, 1,
     ".csv", "Time (", true},
};

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_app.InitInstance());
        qDeleteAll(Frame().MdiArea().subWindowList());
    }
    void TearDown() override { m_app.ExitInstance(); }

    CMainFrame& Frame() { return *m_app.MainFrame(); }
    std::string Path(const std::string& name) const {
        return m_folder.path().toStdString() + "/" + name;
    }
    static Bytes Contents(const std::string& path) {
        return ReadWholeFile(path, 1 << 24).value_or(Bytes{});
    }
    static bool BeginsWith(const Bytes& bytes, const std::string& start) {
        return bytes.size() >= start.size() &&
               std::equal(start.begin(), start.end(), bytes.begin());
    }
    void Open(const ExportKind& kind) {
        Frame().AddChildWindow(kind.create(m_app));
        PumpFor(50ms);
        m_dialogs.Clear();
    }
    void Export() { Frame().ExecuteCommand(ResourceIds::ID_FILE_EXPORT); }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    QTemporaryDir m_folder;
};

TEST_F(FileDialogsTest, AnExistingFileIsReplacedOnlyAfterYes) {
    for (const ExportKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Open(kind);
        const std::string path = Path(std::string("old") + kind.ending);
        ASSERT_TRUE(WriteFileSafely(path, kOld));

        m_dialogs.QueueFile(path.c_str());
        m_dialogs.QueueAnswer(IDNO);
        m_dialogs.QueueCancel();
        Export();
        EXPECT_EQ(Contents(path), kOld);
        ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
        EXPECT_EQ(m_dialogs.MessageBoxes()[0].type, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        EXPECT_EQ(m_dialogs.FileDialogs().size(), 2u); // No shows the dialog again

        m_dialogs.Clear();
        m_dialogs.QueueFile(path.c_str());
        m_dialogs.QueueAnswer(IDYES);
        Export();
        EXPECT_TRUE(BeginsWith(Contents(path), kind.firstBytes));
        EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    }
}

TEST_F(FileDialogsTest, ANameWithoutAnEndingTakesTheChosenFiltersEnding) {
    for (const ExportKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Open(kind);
        const std::string bare = Path(std::string("bare-") + kind.name);
        m_dialogs.QueueFile(bare.c_str(), kind.filterIndex);
        Export();
        EXPECT_FALSE(std::filesystem::exists(bare));
        EXPECT_TRUE(BeginsWith(Contents(bare + kind.ending), kind.firstBytes));
        EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    }
}

TEST_F(FileDialogsTest, ANameWhoseEndingNamesNoExportFormIsTold) {
    for (const ExportKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Open(kind);
        const std::string other = Path(std::string("other-") + kind.name + ".dat");
        m_dialogs.QueueFile(other.c_str(), 2);
        Export();
        if (kind.endingPicksTheForm) {
            EXPECT_FALSE(std::filesystem::exists(other));
            EXPECT_EQ(m_dialogs.Texts(),
                      (std::vector<CString>{
                          "Nothing was exported: the file name must end in .txt or .csv."}));
        } else {
            // One form only: the bitmap goes under the name given.
            EXPECT_TRUE(BeginsWith(Contents(other), kind.firstBytes));
            EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
        }
    }
}

TEST_F(FileDialogsTest, OpenSaveAsExportAndWorkspaceDialogsStartInTheFolderUsedLast) {
    Open(kKinds[3]);
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("exports"));
    const std::string folder = Path("exports");
    m_dialogs.QueueFile((folder + "/page.txt").c_str());
    Export();
    for (const unsigned int command :
         {ResourceIds::ID_FILE_OPEN, ResourceIds::ID_FILE_SAVE_AS,
          ResourceIds::ID_FILE_SAVE_WORKSPACE_AS, ResourceIds::ID_FILE_OPEN_WORKSPACE}) {
        m_dialogs.QueueCancel();
        Frame().ExecuteCommand(command);
    }
    m_dialogs.QueueCancel();
    Export();

    const std::vector<RecordedFileDialog> requests = m_dialogs.FileDialogs();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].folder, "");
    for (std::size_t i = 1; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].folder, folder.c_str());
    }
    // Names and filters stay the program's own.
    EXPECT_EQ(requests[1].initialName, "*.wfm;*.mes;*.dat;*.psm;*.mth;*bus");
    EXPECT_EQ(requests[2].initialName, "*.dat");
    EXPECT_EQ(requests[3].initialName, "*.wrk");
}

} // namespace
