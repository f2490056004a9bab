// The intake end to end: the simulated instrument serves its configuration text and
// block over UDP on 127.0.0.1; the intake configures the lists itself and takes the
// block in.
#include "panel/CParamIntake.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/LinkMessages.h"
#include "panel/CParamEditor.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "tests/link/SimulatedLinkTest.h"
#include "tools/instrument-sim/SimCommandLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

// The property dialog's side of parameter editing: nothing is shown.
class CNoDialogHost : public IParamEditHost {
public:
    CPropertyFields& PropertyFields() override { return fields; }
    int RunPropertyDialog() override { return IDCANCEL; }
    void ShowMessage(const CString&) override {}

    CPropertyFields fields;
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

// The simulator's own settings, at its defaults and as its command line sets them, reach
// the program as the simulator shows them: the property dialog offers contrast and grid
// brightness in the instrument's levels with the instrument's value among them, and the
// window time/div that sheets and the spectrum read is the time/div on the simulator's
// screen ("M" and its time/div).
class SimulatorSettingsTest : public ParamIntakeSimulatedTest,
                              public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(SimulatorSettingsTest, DialogAndReadoutsAgreeWithTheSimulator) {
    std::vector<std::string> arguments = GetParam();
    arguments.insert(arguments.begin(), "kalvenn-instrument-sim");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    SimOptions options;
    bool help = false;
    ASSERT_EQ(ParseSimArguments(static_cast<int>(argv.size()), argv.data(), options, help), "");
    Connect(options);
    DownloadConfiguration();
    ReadBlock();
    m_intake.OnSysParamReceived();

    const SimSettings settings = m_instrument->Settings();
    const std::vector<unsigned char> block = m_instrument->SysParamBlock();
    CNoDialogHost host;
    CParamEditor editor(m_model, m_channel, host);
    std::lock_guard lock(g_csLock);
    struct Row {
        int index;
        const char* key;
        int preset;
    };
    for (const Row& row : {Row{6, "DISPLAY-CONTRAST", m_model.m_Display.GetContrast()},
                           Row{8, "DISPLAY-GRID-BRIGHT", m_model.m_Display.GetGridBright()}}) {
        SCOPED_TRACE(row.key);
        CPropertyFields fields;
        fields.m_nRow = row.index;
        const std::optional<std::vector<CString>> choices = editor.Choices(fields);
        ASSERT_TRUE(choices.has_value());
        EXPECT_EQ(choices->size(), 16u); // 0 .. 15
        ASSERT_GE(row.preset, 0);
        ASSERT_LT(row.preset, static_cast<int>(choices->size()));
        const std::optional<std::int64_t> held = m_instrument->Layout().Read(block, row.key);
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ((*choices)[static_cast<std::size_t>(row.preset)].str(), std::to_string(*held));
    }
    EXPECT_EQ(settings.windowTimeDiv, settings.timeDiv);
    EXPECT_EQ(g_wfmParam.strWinTimeBase.str(), settings.timeDiv);
    EXPECT_GT(g_wfmParam.fTimeDiv, 0.0f);
    EXPECT_EQ(g_wfmParam.fTrigTimeBase, g_wfmParam.fTimeDiv);
}

INSTANTIATE_TEST_SUITE_P(Simulator, SimulatorSettingsTest,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"--timebase", "80us"},
                                         std::vector<std::string>{"--timebase", "4ms"}));

} // namespace
