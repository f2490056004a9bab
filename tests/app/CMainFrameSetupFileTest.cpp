// The setup-file commands of the main frame (menu, toolbar and the tree's "Save SetFile")
// reach the parameter tree; with the program connected to the simulated instrument on
// 127.0.0.1 a saved setup holds the instrument's block and a loaded one goes back to it.
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "framework/resources/ResourceIds.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeView.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/FileBytes.h"
#include "platform/qt/WindowMessageIds.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QAction>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace ResourceIds;

// Builds the bytes expected of a saved setup and also written as the file to load: the class
// header, the block's length as a 32-bit integer, then the block itself. A two-byte block gives
// the header, the number 2 and those two bytes.
std::vector<std::uint8_t> Record(const std::vector<std::uint8_t>& block) {
    CArchive archive;
    archive.WriteClass("CPartTreeView", 3);
    archive << static_cast<std::int32_t>(block.size());
    archive.Write(block.data(), block.size());
    return archive.GetData();
}

// Copies the block while holding g_csLock, so the comparison afterwards needs no lock. With no
// buffer yet the result is empty, which lets a waiting test simply poll again.
std::vector<std::uint8_t> HeldBlock() {
    std::lock_guard lock(g_csLock);
    if (g_pSysParamBuffer == nullptr) {
        return {};
    }
    const auto* first = reinterpret_cast<const std::uint8_t*>(g_pSysParamBuffer);
    return {first, first + g_SysParamLen};
}

class CMainFrameSetupFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_dir); }
    // The program exits first, while its instrument still answers; only then does the simulator
    // stop. A test that made no instrument leaves the pointer null.
    void TearDown() override {
        m_app.ExitInstance();
        if (m_instrument) {
            m_instrument->Stop();
        }
        // These globals outlive the fixture, so a file opened here would otherwise still be noted
        // in the next test of the same process.
        g_openFileFlag = 0;
        g_openFileName.Empty();
        std::filesystem::remove_all(m_dir);
    }

    // The action is found by its object name, the command id in decimal. Call this only after
    // InitInstance, since the main frame must exist.
    void Trigger(int id) { m_app.MainFrame()->findChild<QAction*>(QString::number(id))->trigger(); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    std::unique_ptr<CSimulatedInstrument> m_instrument;
    // The process id keeps test processes running at the same time out of each other's folder,
    // which TearDown deletes whole.
    std::filesystem::path m_dir = std::filesystem::temp_directory_path() /
                                  ("kalvenn-frame-setup-" + std::to_string(::getpid()));
};

TEST_F(CMainFrameSetupFileTest, CommandsReachTheParameterTree) {
    m_ini.Write("[Startup]\nhardwareCheck=0\n");
    ASSERT_TRUE(m_app.InitInstance());

    // The answer has to be queued before the command runs, because the dialog is asked for inside
    // Trigger.
    m_dialogs.QueueCancel();
    Trigger(ID_FILE_OPEN_SETUP);
    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, "Setup file(*.set)|*.set|全部文件(*.*)|*.*|");

    // Nothing has arrived from an instrument, so there is nothing to save: the toolbar's
    // button and the tree's context menu (which posts the command) both say so.
    const std::string nothing =
        "No instrument settings have arrived yet: there is nothing to save.";
    Trigger(ID_FILE_SAVE_SETUP);
    ASSERT_TRUE(CWindowService::Post(g_hMainWnd, WM_COMMAND, ID_FILE_SAVE_SETUP));
    // Trigger has already left its message; the posted command needs the event loop to run, hence
    // the wait for the second.
    EXPECT_TRUE(PumpUntil([&] { return m_dialogs.Texts().size() == 2; }, kWaitLimit));
    for (const CString& text : m_dialogs.Texts()) {
        EXPECT_EQ(text.str(), nothing);
    }
    // Still just the cancelled open dialog: a refused save asks for no file name.
    EXPECT_EQ(m_dialogs.FileDialogs().size(), 1u);
}

TEST_F(CMainFrameSetupFileTest, SavesTheInstrumentsSetupAndSendsALoadedOneBack) {
    SimOptions options;
    options.model = 8;
    m_instrument = std::make_unique<CSimulatedInstrument>(options);
    ASSERT_TRUE(m_instrument->Start()) << m_instrument->Error();
    ConnectAtStartTo(m_ini, m_instrument->Port());
    ASSERT_TRUE(m_app.InitInstance());
    const std::vector<std::uint8_t> instrumentBlock = m_instrument->SysParamBlock();
    ASSERT_TRUE(PumpUntil([&] { return HeldBlock() == instrumentBlock; }, kWaitLimit));
    ASSERT_TRUE(PumpUntil([&] { return m_app.MainFrame()->LinkControl().HasParameterBlock(); },
                          kWaitLimit));

    // The name is given without an extension; the file is then expected as scope.set.
    m_dialogs.QueueFile(CString(Path("scope")));
    Trigger(ID_FILE_SAVE_SETUP);
    EXPECT_EQ(ReadWholeFile(Path("scope.set"), 4096), Record(instrumentBlock));
    // The workspace stores the tree through Serialize, and must get the same record as the setup
    // file.
    CArchive workspace;
    m_app.MainFrame()->findChild<CPartTreeView*>()->Serialize(workspace);
    EXPECT_EQ(workspace.GetData(), Record(instrumentBlock));

    SimOptions other = options;
    other.runState = "STOP";
    const std::vector<std::uint8_t> setup = other.ToBlock(m_instrument->Layout());
    // Were the two blocks equal, the waits and comparisons below would pass without anything
    // having been loaded.
    ASSERT_NE(setup, instrumentBlock);
    const std::vector<std::uint8_t> file = Record(setup);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the command opens it.
    std::ofstream(Path("bench.set"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    m_dialogs.QueueFile(CString(Path("bench.set")));
    Trigger(ID_FILE_OPEN_SETUP);
    ASSERT_TRUE(
        WaitFor([&] { return m_instrument->CommandCount(CMD_WRITE_SYSPARAM) == 1; }, kWaitLimit));
    EXPECT_EQ(m_instrument->LastSysParamWritten(), setup);
    EXPECT_EQ(m_instrument->Settings().runState, "STOP");
    // The status poll reads the instrument's block back: it is the loaded setup now.
    EXPECT_TRUE(PumpUntil([&] { return HeldBlock() == setup; }, kWaitLimit));
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

} // namespace
