// The parameter block end to end: the simulated instrument of one model serves its
// configuration text and block over UDP on 127.0.0.1; the link downloads both, the key
// table loads the text, the reader turns the block into settings, and a block written
// back changes what the instrument sends.
#include "libs/carrowel/CCarrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/CDSOSetup.h"
#include "link/CInstrumentLink.h"
#include "link/CParamBlockReader.h"
#include "link/CParamControl.h"
#include "link/FrameCodec.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "shared/UnitText.h"
#include "tests/link/SimulatedLinkTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kModel = 8; // "Roroz-402"

// What the instrument is set to: every value differs from the simulator's defaults.
SimOptions ChosenSettings() {
    SimOptions options;
    options.model = kModel;
    options.depth = 20000;
    options.runState = "Ready";
    options.channels[0] = {"200mV", 0, "10X", 40, true};
    options.channels[1] = {"5V", 0, "1X", -35, true};
    options.timeDiv = "4ms";
    options.windowTimeDiv = "40us";
    options.triggerSource = "CH2";
    options.triggerLevel = 60;
    return options;
}

// The globals the test changes, as they were before it.
struct SavedGlobals {
    tagWaveformParam wfmParam = g_wfmParam;
    CUI_Sys_table uiTable = g_UISysTable;
    unsigned short connectType = g_nConnectType;
    unsigned int lanIp = g_nLANIP;
    unsigned short port = g_nPort;
    HWND mainWnd = g_hMainWnd;
    HWND leftWnd = g_hLeftWnd;
    float gridNum = g_GridNum;
};

class ParameterBlockEndToEndTest : public SimulatedLinkTest {
protected:
    void SetUp() override {
        SimulatedLinkTest::SetUp();
        g_hLeftWnd = FakeHandle(2);
        g_GridNum = 16.0f;
    }

    void TearDown() override {
        SimulatedLinkTest::TearDown();
        g_wfmParam = m_saved.wfmParam;
        g_UISysTable = m_saved.uiTable;
        g_nConnectType = m_saved.connectType;
        g_nLANIP = m_saved.lanIp;
        g_nPort = m_saved.port;
        g_hMainWnd = m_saved.mainWnd;
        g_hLeftWnd = m_saved.leftWnd;
        g_GridNum = m_saved.gridNum;
        g_bSend = 1;
        g_ReadWfm = 0;
        g_WaveTransOver = 1;
    }

    // What connect does: the configuration text into ADBufferConfig, loaded into the key
    // table; the block sized by it; the choice lists of the model.
    void LoadConfiguration() {
        DownloadConfiguration();
        std::string model = MachineTypeName(kModel).GetString();
        ASSERT_NE(g_UISysTable.ConfigueParam(model.data(), 0), 0);
    }

    // Reads the instrument's block and applies it, as the intake does for each block.
    void ReadAndApplyBlock() {
        ReadBlock();
        std::lock_guard lock(g_csLock);
        CParamBlockReader().ReadInto(m_model);
    }

    // Locks, reads both channels of the new record and waits for it (one notice).
    void ReadOneRecord() {
        const std::size_t before = SheetNotices();
        RequestOneRecord();
        ASSERT_TRUE(WaitFor([&] { return SheetNotices() == before + 1; }, kWaitLimit));
        ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    }

    SavedGlobals m_saved;
    CParamControl m_model;
};

TEST_F(ParameterBlockEndToEndTest, SettingsArriveAndAWrittenBlockChangesTheInstrument) {
    Connect(ChosenSettings());
    LoadConfiguration();
    ASSERT_EQ(g_SysParamLen, SimParameterLayout(kModel).BlockBytes());
    // Twice, as the status poll does: the volts/div texts are those of the block before.
    ReadAndApplyBlock();
    ReadAndApplyBlock();
    {
        std::lock_guard lock(g_csLock);
        EXPECT_EQ(g_wfmParam.nControlType, kModel);
        EXPECT_EQ(g_wfmParam.nVoltIndex[0], 6);  // "200mV"
        EXPECT_EQ(g_wfmParam.nVoltIndex[1], 10); // "5V"
        EXPECT_EQ(g_wfmParam.nProbeFactor[0], 10);
        EXPECT_EQ(g_wfmParam.llVoltDiv[0], Assstring("200mV", 0, 10));
        EXPECT_EQ(g_wfmParam.llVoltDiv[1], Assstring("5V", 0, 1));
        EXPECT_EQ(g_wfmParam.strVoltDiv[0], "2.0v");
        EXPECT_EQ(g_wfmParam.strVoltDiv[1], "5.0v");
        EXPECT_EQ(g_wfmParam.nTimeBaseIndex, 18); // "4ms"
        EXPECT_FLOAT_EQ(g_wfmParam.fTimeDiv, 4000000.0f);
        EXPECT_EQ(g_wfmParam.nWinTimeBaseIndex, 12); // "40us"
        EXPECT_FLOAT_EQ(g_wfmParam.fTrigTimeBase, 40000.0f);
        EXPECT_EQ(g_wfmParam.strWinTimeBase, "40us");
        EXPECT_EQ(g_wfmParam.sZeroLevel[0], 40);
        EXPECT_EQ(g_wfmParam.sZeroLevel[1], -35);
        EXPECT_EQ(g_wfmParam.nTrigSource, 1);
        EXPECT_EQ(g_wfmParam.sTrigLevel, 60);
        EXPECT_EQ(g_wfmParam.strRunState, "Ready");
        EXPECT_EQ(m_model.m_Acquire.GetStoreDepthIndex(), 1); // "20K"
    }

    // The editors' way: new values into the block, the block to the instrument.
    std::vector<unsigned char> block(static_cast<std::size_t>(g_SysParamLen.load()));
    {
        std::lock_guard lock(g_csLock);
        CarrowelParam.PCParamToDSOdata("VERT-CH1-VB", 8, g_pSysParamBuffer);         // "1V"
        CarrowelParam.PCParamToDSOdata("ACQURIE-STORE-DEPTH", 2, g_pSysParamBuffer); // "40K"
        std::memcpy(block.data(), g_pSysParamBuffer, block.size());
    }
    Queue({.nCode = CMD_WRITE_SYSPARAM,
           .pData = block.data(),
           .nLen = static_cast<int>(block.size())});
    ASSERT_TRUE(WaitFor([&] { return m_instrument->SysParamBlock() == block; }, kWaitLimit));
    ReadAndApplyBlock();
    {
        std::lock_guard lock(g_csLock);
        EXPECT_EQ(g_wfmParam.nVoltIndex[0], 8);
        EXPECT_EQ(g_wfmParam.llVoltDiv[0], Assstring("1V", 0, 10));
        EXPECT_EQ(m_model.m_Acquire.GetStoreDepthIndex(), 2);
    }
    EXPECT_EQ(m_instrument->Settings().depth, 40000);
    EXPECT_EQ(m_instrument->Settings().channels[0].voltsPerDiv, "1V");

    // The instrument sends the longer record, CH1 at a fifth of its amplitude.
    ASSERT_EQ(MallocWaveDataBuf(40000, 2, 0.8f), 1);
    ReadOneRecord();
    std::lock_guard lock(g_csLock);
    EXPECT_EQ(waveDataLen, 32000);
    const std::uint32_t record = m_instrument->RecordNumber();
    const WaveformGenerator ch1 = m_instrument->Generator(0);
    const WaveformGenerator ch2 = m_instrument->Generator(1);
    EXPECT_EQ(ch1.Shape().amplitude, 20); // 100 counts at 200 mV/div
    int mismatches = 0;
    int highest = -128;
    for (int i = 0; i < 32000; ++i) {
        const auto sample = static_cast<signed char>(ADBufferCH1[i]);
        mismatches += sample != ch1.Sample(i, record);
        mismatches += static_cast<signed char>(ADBufferCH2[i]) != ch2.Sample(i, record);
        highest = std::max<int>(highest, sample);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(highest, 20);
}

} // namespace
