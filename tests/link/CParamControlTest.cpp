/*
 * Tests the groups of a CParamControl together: they write to the shared g_wfmParam, so what one
 * group sets another can read, and some setters use values that others stored before. The tests
 * check which trace each group writes to, what the setters give when called in the order of a
 * block, and that arbitrary input cannot push a position out of its list. GlobalOf turns a
 * position in the selected model's list into the global value that the setters take.
 */
#include "link/CParamControl.h"

#include "shared/SharedState.h"
#include "tests/link/SettingsTestSupport.h"

#include "libs/halvenor/CUI_Sys_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <random>

namespace {

using CParamControlTest = SettingsGroupTest;

TEST_F(CParamControlTest, BindsChannelsAndMathToTheirTraces) {
    CParamControl control;
    control.m_Channel[0].SetDisp(1);
    // Traces 0 and 1 are the channels and trace 2 is math, in both arrays. Each gets its own value
    // so that a swapped trace shows.
    control.m_Channel[1].SetDisp(2);
    control.m_Math.SetDisp(3);
    control.m_Channel[0].SetPos(-25);
    control.m_Channel[1].SetPos(50);
    control.m_Math.SetPos(75);
    EXPECT_EQ(g_wfmParam.nShow[0], 1);
    EXPECT_EQ(g_wfmParam.nShow[1], 2);
    EXPECT_EQ(g_wfmParam.nShow[2], 3);
    EXPECT_EQ(g_wfmParam.sZeroLevel[0], -25);
    EXPECT_EQ(g_wfmParam.sZeroLevel[1], 50);
    EXPECT_EQ(g_wfmParam.sZeroLevel[2], 75);
}

TEST_F(CParamControlTest, GroupsShareTheSnapshot) {
    CParamControl control;
    control.m_Sender.SetControlType(kModel402);
    control.m_Display.SetFormat(1);
    control.m_Control.SetMenuId(7);
    EXPECT_EQ(g_wfmParam.nControlType, kModel402);
    EXPECT_EQ(control.m_Sender.GetFormat(), 1);
    EXPECT_EQ(control.m_Display.GetFormat(), 1);
    EXPECT_EQ(control.m_Control.GetMenuId(), 7);
}

TEST_F(CParamControlTest, BlockInTheIntakesOrder) {
    CParamControl control;
    control.m_Sender.SetControlType(kModel402);
    UseModel(kModel402);
    // The order matters: the texts come first and show the volts/div of the previous block, the
    // probe factor is set before the volts/div it multiplies, and the positions are converted
    // before the new volts/div arrive.
    control.m_Channel[0].UpdateVoltText();
    control.m_Channel[1].UpdateVoltText();
    control.m_Channel[0].SetProbe(GlobalOf("PROBE", 1));
    control.m_Channel[1].SetProbe(GlobalOf("PROBE", 0));
    control.m_Channel[0].SetPos(50);
    control.m_Channel[1].SetPos(-25);
    control.m_Channel[0].SetVoltBase(GlobalOf("VBASE", 5), 0); // 100 mV x 10
    // Step 3 is 20 mV and ten fiftieths of it add 4 mV, so channel 2 ends at 24000. With a fine
    // count the setter also writes the text, which is why "24.0 mv" is there without another
    // update.
    control.m_Channel[1].SetVoltBase(GlobalOf("VBASE", 3), 10);
    control.m_Math.SetFftSrc(0);
    control.m_Timebase.SetWinTb(GlobalOf("WINTB", 8));
    control.m_Math.SetFftDb(2);
    control.m_Timebase.SetTrigTime(4000000.0F);
    control.m_Timebase.SetWinState(0);
    control.m_Timebase.UpdateWinTbText();

    // Positions use the volts/div of the previous block (none yet).
    EXPECT_EQ(g_wfmParam.llPosition[0], 0);
    EXPECT_EQ(g_wfmParam.llVoltDiv[0], 1000000);
    EXPECT_EQ(g_wfmParam.llVoltDiv[1], 24000);
    EXPECT_EQ(control.m_Channel[1].GetVoltText(), "24.0 mv");
    EXPECT_EQ(g_wfmParam.nFFTdBCenter, -21);
    EXPECT_EQ(g_wfmParam.nFFTdBDiv, 5);
    EXPECT_EQ(g_wfmParam.strFFTHzDiv, "5.00MHz");
    EXPECT_EQ(g_wfmParam.nTrigTimePos, 80);
    EXPECT_EQ(g_wfmParam.strWinTimeBase, "2us");

    // The next block formats the volts/div of this one.
    control.m_Channel[0].UpdateVoltText();
    // The volts/div are known now: 50 is two divisions of 25, and at 1000000 per division that
    // makes 2000000.
    control.m_Channel[0].SetPos(50);
    EXPECT_EQ(control.m_Channel[0].GetVoltText(), "1.0v");
    EXPECT_EQ(g_wfmParam.llPosition[0], 2000000);
}

// True when ui is a position of the configured model's list of key.
bool InList(const char* key, int ui) {
    return ui >= 0 && ui < g_UISysTable.GetUISysData(key)->count;
}

TEST_F(CParamControlTest, HostileValuesKeepEveryPositionInsideItsList) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> anyInt(std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max());
    // Small values hit list entries and the edges around them, which draws from the whole int
    // range hardly ever do.
    std::uniform_int_distribution<int> small(-3, 40);
    const char* const texts[] = {"", "-", "1e9V", "99999999999kV", "0", "-5mV", "..", "2.5.5V"};
    for (const int model : {kModel102, kModel202, kModel304, kModel404, kModel900}) {
        SCOPED_TRACE(model);
        UseModel(model);
        CParamControl control;
        for (int round = 0; round < 2000; ++round) {
            // a is small on even rounds and b on every third, so both are small on every sixth.
            // The channel alternates with the rounds too, so the first channel gets the small a
            // and the second the arbitrary one.
            const int a = round % 2 == 0 ? small(random) : anyInt(random);
            const int b = round % 3 == 0 ? small(random) : anyInt(random);
            control.m_Display.SetPersist(a);
            control.m_Acquire.SetType(a);
            control.m_Acquire.SetAvgCnt(b);
            control.m_Acquire.SetStoreDepth(a);
            CChannelSetup& channel = control.m_Channel[round % 2];
            channel.SetCoup(a);
            channel.SetProbe(b);
            channel.SetPos(a);
            // The remainder keeps the sign of b, so the fine count runs from -199 to 199.
            channel.SetVoltBase(a, b % 200);
            channel.UpdateVoltText();
            channel.TakeVoltIndexNotice();
            control.m_Math.SetMode(a);
            control.m_Math.SetFftSrc(b);
            control.m_Math.SetFftWin(a);
            control.m_Math.SetFftFactor(b);
            control.m_Timebase.SetTb(a);
            control.m_Timebase.SetWinTb(b);
            control.m_Timebase.SetTrigTime(static_cast<float>(a) * 1e6F);
            control.m_Timebase.SetWinState(b % 4);
            control.m_Timebase.UpdateWinTbText();
            control.m_Math.SetFftDb(b);
            control.m_Measure[round % 8].SetItemSrc(a);
            control.m_Measure[round % 8].SetItem(b);

            CString text = texts[round % std::size(texts)];
            int index = 0;
            int fine = 0;
            std::int64_t value = 0;
            // Results are not compared here; the parsers only have to get through malformed and
            // oversized texts.
            channel.ParseVoltText(text, index, fine);
            channel.ParsePosText(text, value);
            control.m_Timebase.ParseTrigTimeText(text, value);
        }
        EXPECT_TRUE(InList("PERSIST", control.m_Display.GetPersistIndex()));
        EXPECT_TRUE(InList("ACTYPE", control.m_Acquire.GetTypeIndex()));
        EXPECT_TRUE(InList("ACAVG", control.m_Acquire.GetAvgIndex()));
        EXPECT_TRUE(InList("ACDEPTH", control.m_Acquire.GetStoreDepthIndex()));
        EXPECT_TRUE(InList("TB", control.m_Timebase.GetTbIndex()));
        EXPECT_TRUE(InList("WINTB", control.m_Timebase.GetWinTbIndex()));
        EXPECT_TRUE(InList("MTMODE", control.m_Math.GetModeIndex()));
        EXPECT_TRUE(InList("FFTWIN", control.m_Math.GetFftWinIndex()));
        EXPECT_TRUE(InList("FFTFACTOR", control.m_Math.GetFftFactorIndex()));
        EXPECT_GE(g_wfmParam.nFFTdBIndex, 0);
        EXPECT_LE(g_wfmParam.nFFTdBIndex, 4);
        for (const int ch : {0, 1}) {
            SCOPED_TRACE(ch);
            EXPECT_TRUE(InList("VCOUP", control.m_Channel[ch].GetCoupIndex()));
            EXPECT_TRUE(InList("PROBE", control.m_Channel[ch].GetProbeIndex()));
            // Unlike the list positions, this index may be -1. The two list checks together accept
            // -1 up to count - 1: -1 passes as 0 in the first, the last entry passes in the
            // second.
            EXPECT_GE(g_wfmParam.nVoltIndex[ch], -1);
            EXPECT_TRUE(InList("VBASE", g_wfmParam.nVoltIndex[ch] + 1) ||
                        InList("VBASE", g_wfmParam.nVoltIndex[ch]));
        }
        // A position that fits this model's lists may lie outside the next model's, so each model
        // starts from a fresh state.
        g_wfmParam = tagWaveformParam{};
    }
}

} // namespace
