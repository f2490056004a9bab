// The intake end to end: the simulated instrument serves its configuration text and
// block over UDP on 127.0.0.1; the intake configures the lists itself and takes the
// block in.
#include "panel/CParamIntake.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/LinkMessages.h"
#include "shared/SharedState.h"
#include "tests/link/SimulatedLinkTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

class CCaptionHost : public IIntakeHost {
public:
    void SetViewsDataLength(int, float) override {}
    void OnParamChanged() override {}
    void PostDisconnect() override { ++disconnects; }
    void SetRootCaption(const CString& caption) override { rootCaption = caption.str(); }
    void ShowMessage(const CString&) override { ++messages; }

    std::string rootCaption;
    int disconnects = 0;
    int messages = 0;
};

class ParamIntakeSimulatedTest : public SimulatedLinkTest {
protected:
    void TearDown() override {
        SimulatedLinkTest::TearDown();
        g_wfmParam = m_savedParam;
        g_UISysTable = m_savedTable;
        g_bSend = 1;
        g_ReadWfm = 0;
        g_WaveTransOver = 1;
    }

    tagWaveformParam m_savedParam = g_wfmParam;
    CUI_Sys_table m_savedTable = g_UISysTable;
    CParamControl m_model;
    CCaptionHost m_host;
    CParamIntake m_intake{m_model, m_host};
};

TEST_F(ParamIntakeSimulatedTest, BlockFromTheInstrumentBecomesSettings) {
    SimOptions options;
    options.model = 9; // "Roroz-404"
    options.runState = "Ready";
    options.channels[0] = {"200mV", 0, "10X", 40, true};
    options.triggerSource = "CH2";
    Connect(options);
    DownloadConfiguration();
    ReadBlock();
    m_intake.OnSysParamReceived();

    std::lock_guard lock(g_csLock);
    EXPECT_EQ(m_host.rootCaption, "Roroz-404");
    EXPECT_EQ(g_UISysTable.ConfiguredModel(), "Roroz-404");
    EXPECT_EQ(g_wfmParam.nControlType, 9);
    EXPECT_EQ(g_wfmParam.nVoltIndex[0], 6); // "200mV"
    EXPECT_EQ(g_wfmParam.nProbeFactor[0], 10);
    EXPECT_EQ(g_wfmParam.sZeroLevel[0], 40);
    EXPECT_EQ(g_wfmParam.nTrigSource, 1);
    EXPECT_EQ(g_wfmParam.strRunState, "Ready");
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(m_host.messages, 0);
    EXPECT_EQ(m_host.disconnects, 0);
}

} // namespace
