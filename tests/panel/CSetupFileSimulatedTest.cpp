// The setup file end to end: the simulated instrument serves its configuration text and
// its block over UDP on 127.0.0.1; a saved setup holds the instrument's block, and a
// loaded one reaches the instrument as CMD_WRITE_SYSPARAM and becomes its setting.
#include "panel/CSetupFile.h"

#include "link/ProtocolCodes.h"
#include "shared/SharedState.h"
#include "tests/link/SimulatedLinkTest.h"
#include "tests/panel/SetupFileTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

class SetupFileSimulatedTest : public SimulatedLinkTest {
protected:
    std::vector<std::uint8_t> Held() const {
        std::lock_guard lock(g_csLock);
        const auto* first = reinterpret_cast<const std::uint8_t*>(g_pSysParamBuffer);
        return {first, first + g_SysParamLen};
    }
    void Load(const std::string& name) {
        m_dialogs.QueueFile(m_folder.Path(name));
        m_file.LoadSetupFile();
    }

    CTestFolder m_folder;
    CRecordingDialogService m_dialogs;
    CSetupFile m_file{m_channel, [] { return true; }};

private:
    void TearDown() override {
        SimulatedLinkTest::TearDown();
        g_openFileFlag = 0;
        g_openFileName.Empty();
    }
};

TEST_F(SetupFileSimulatedTest, SavesTheInstrumentsBlockAndSendsALoadedSetupBack) {
    SimOptions options;
    options.runState = "Ready";
    Connect(options);
    DownloadConfiguration();
    ReadBlock();
    const std::vector<std::uint8_t> instrumentBlock = m_instrument->SysParamBlock();
    ASSERT_EQ(Held(), instrumentBlock);

    m_dialogs.QueueFile(m_folder.Path("scope"));
    m_file.SaveSetupFile();
    EXPECT_EQ(m_folder.Contents("scope.set"), SetupRecord(instrumentBlock));

    // The setup of the same model with other settings.
    SimOptions other = options;
    other.runState = "STOP";
    other.channels[0].voltsPerDiv = "200mV";
    const std::vector<std::uint8_t> setup = other.ToBlock(m_instrument->Layout());
    ASSERT_EQ(setup.size(), instrumentBlock.size());
    ASSERT_NE(setup, instrumentBlock);
    m_folder.Put("bench.set", SetupRecord(setup));
    Load("bench.set");
    ASSERT_TRUE(
        WaitFor([&] { return m_instrument->CommandCount(CMD_WRITE_SYSPARAM) == 1; }, kWaitLimit));
    EXPECT_EQ(m_instrument->LastSysParamWritten(), setup);
    EXPECT_EQ(m_instrument->Settings().runState, "STOP");
    EXPECT_EQ(m_instrument->Settings().channels[0].voltsPerDiv, "200mV");
    EXPECT_EQ(g_openFileName, m_folder.Path("bench.set"));

    // The next status read brings the setup back from the instrument.
    ReadBlock();
    EXPECT_EQ(Held(), setup);

    // A setup of another length is refused and never sent.
    m_folder.Put("short.set", SetupRecord(std::vector<std::uint8_t>(setup.size() - 1, 0)));
    Load("short.set");
    EXPECT_EQ(m_dialogs.Texts().size(), 1u);
    EXPECT_EQ(g_openFileName, m_folder.Path("bench.set"));
    ReadBlock();
    EXPECT_EQ(m_instrument->CommandCount(CMD_WRITE_SYSPARAM), 1);
    EXPECT_EQ(Held(), setup);
}

TEST_F(SetupFileSimulatedTest, LoadingWhileNotConnectedSendsNothing) {
    Connect(SimOptions{});
    DownloadConfiguration();
    ReadBlock();
    m_channel.StopSender();
    m_link.Stop();
    ASSERT_EQ(g_bRunThreadR, 0);

    std::vector<std::uint8_t> setup = m_instrument->SysParamBlock();
    setup.back() ^= 0x01;
    m_folder.Put("offline.set", SetupRecord(setup));
    Load("offline.set");
    EXPECT_EQ(Held(), setup);
    EXPECT_TRUE(m_dialogs.Texts().empty());
    EXPECT_EQ(m_channel.QueueLength(), 0u);
    EXPECT_EQ(m_instrument->CommandCount(CMD_WRITE_SYSPARAM), 0);
}

} // namespace
