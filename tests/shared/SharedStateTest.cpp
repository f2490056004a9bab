/*
 * Checks the values the shared globals hold when the library is loaded, the tables and file names
 * that go with them, and the copying of tagWaveformParam. The load check reads the globals before
 * anything has written them, using one helper that looks for zero bytes and one that compares
 * commands. The language check changes a global and puts it back, while the copy check works on
 * local records.
 */
#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

bool AllZero(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

bool SameCommand(const tagCommand& a, const tagCommand& b) {
    // Fields are compared one by one because padding, where there is any, has no defined value.
    // The spare words are checked in the first argument alone, against 0, so the order of the
    // arguments matters.
    return a.nCode == b.nCode && a.nParam == b.nParam && a.menu.group == b.menu.group &&
           a.menu.item == b.menu.item && a.nByte == b.nByte && a.llValue == b.llValue &&
           a.nChannel == b.nChannel && a.nReserved1 == b.nReserved1 && a.nFlag == b.nFlag &&
           a.pData == b.pData && a.nLen == b.nLen && a.nReserved2 == b.nReserved2 &&
           a.nReserved3 == b.nReserved3 && a.nSpare[0] == 0 && a.nSpare[1] == 0 && a.nSpare[2] == 0;
}

} // namespace

// Each test runs in a process of its own, so this sees the library as loaded.
TEST(SharedState, HoldsItsLoadValues) {
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(g_WaveTransOver, 1);
    EXPECT_EQ(g_DepthNo, -1);
    EXPECT_EQ(g_DepthSize, 0);
    // The length is preset to 3200 although the buffers are still null, so a positive waveDataLen
    // does not show that samples can be read.
    EXPECT_EQ(waveDataLen, 3200);
    EXPECT_EQ(WaveDots, 200);
    EXPECT_FLOAT_EQ(g_GridNum, 16.0f);
    EXPECT_EQ(g_ConfignameLen, 13);
    EXPECT_EQ(g_nPort, 9966);
    EXPECT_EQ(g_nLANIP, kFactoryLanIp);
    EXPECT_EQ(g_nLCDMode, LCD_MODE_1);
    EXPECT_EQ(g_nLanguage, 0u);
    EXPECT_EQ(g_nConnectType, 0);
    for (int shown : g_wfmShow) {
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(wndWidth, 3200);
    EXPECT_EQ(wndHeight, 1600);
    EXPECT_EQ(GraticuleWidth, 3200);
    EXPECT_EQ(GraticuleHeight, 1600);
    EXPECT_EQ(vwOrgX, 30);
    EXPECT_EQ(vwOrgY, 30);
    EXPECT_EQ(vwBaseWidth, 100);
    EXPECT_EQ(vwBaseHeight, 80);
    const int rates[8] = {1, 4, 5, 8, 10, 80, 100, 200};
    EXPECT_TRUE(std::equal(std::begin(rates), std::end(rates), WaveDotsRate));

    for (const tagCommand& command : CmdQueue) {
        EXPECT_TRUE(SameCommand(command, kIdleCommand));
    }
    // The loop above proves that the queue equals kIdleCommand and no more; these lines pin what
    // an idle command is.
    EXPECT_EQ(kIdleCommand.nParam, -1);
    EXPECT_EQ(kIdleCommand.nFlag, 1);
    EXPECT_EQ(kIdleCommand.llValue, -1);

    EXPECT_EQ(ADBufferCH1, nullptr);
    EXPECT_EQ(ADBufferCH2, nullptr);
    EXPECT_EQ(ADBufferMath, nullptr);
    EXPECT_EQ(ADBufferData, nullptr);
    EXPECT_EQ(g_pSysParamBuffer, nullptr);
    EXPECT_EQ(g_hMainWnd.load(), nullptr);
    EXPECT_TRUE(AllZero(ADBufferUI, sizeof ADBufferUI));
    EXPECT_TRUE(AllZero(ADBufferConfig, sizeof ADBufferConfig));
    EXPECT_TRUE(AllZero(ADBufferSysParam, sizeof ADBufferSysParam));
    EXPECT_TRUE(AllZero(ADBufferMenuParam, sizeof ADBufferMenuParam));
    EXPECT_TRUE(AllZero(&g_mesValue, sizeof g_mesValue));
    EXPECT_TRUE(AllZero(&g_option, sizeof g_option));
    // The braced list needs one pointer type for all entries, so a flag of another type cannot be
    // added here.
    for (auto* flag : {&g_bRunThreadR, &g_bTransfering, &g_bRespose, &g_ReadWfm, &g_CT, &g_bGetUI,
                       &UIDataPos, &g_updateNum, &g_bFileProcess, &g_bPrintProcess, &g_bPreview,
                       &g_openFileFlag, &g_bVKTable, &g_AcquireItemNum}) {
        EXPECT_EQ(*flag, 0);
    }
    EXPECT_EQ(g_wfmParam.llVoltDiv[0], 0);
    EXPECT_EQ(g_wfmParam.fTrigTimeBase, 0.0f);
    EXPECT_TRUE(g_wfmParam.strRunState.IsEmpty());
}

TEST(SharedState, FileNamesMatchTheirRequestLengths) {
    EXPECT_EQ(g_ConfigName, "/protocol.inf");
    // 13 and 16 count the leading slash and leave out the terminator; 13 is also the load value of
    // g_ConfignameLen.
    EXPECT_EQ(g_ConfigName.GetLength(), 13);
    EXPECT_EQ(g_VKConfigName, "/keyprotocol.inf");
    EXPECT_EQ(g_VKConfigName.GetLength(), 16);
    EXPECT_TRUE(g_openFileName.IsEmpty());
}

TEST(SharedState, MenuEntriesAndVoltScale) {
    EXPECT_EQ(Null_Menu.group, -1);
    EXPECT_EQ(Null_Menu.item, -1);
    EXPECT_EQ(cmdItem.group, 0);
    EXPECT_EQ(Trig_Video_Standard.group, 7);
    EXPECT_EQ(Trig_Video_Standard.item, 5);
    EXPECT_EQ(Measure_Op5.group, 13);
    EXPECT_EQ(Measure_Op5.item, 5);
    EXPECT_EQ(voltScaleParam[0], 2000);
    EXPECT_EQ(voltScaleParam[19], 5000000000LL);
    for (int i = 1; i < 20; ++i) {
        // The steps are 2 and 2.5, and multiplying by 10 first keeps the half in integer
        // arithmetic: 5000 * 10 / 2000 = 25 and 10000 * 10 / 5000 = 20.
        const std::int64_t ratio10 = voltScaleParam[i] * 10 / voltScaleParam[i - 1];
        EXPECT_TRUE(ratio10 == 20 || ratio10 == 25) << i;
    }
}

TEST(SharedState, LanguageNeverLeavesTheTwoRows) {
    const unsigned int saved = g_nLanguage;
    // Values past 1 select row 0, so the result can index a two-row table whatever g_nLanguage
    // holds.
    for (const auto& [value, row] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 0u}, {0xFFFFFFFFu, 0u}}) {
        g_nLanguage = value;
        EXPECT_EQ(Language(), row) << value;
    }
    g_nLanguage = saved;
}

TEST(tagWaveformParam, CopyTakesEveryField) {
    tagWaveformParam source;
    source.nShow[2] = 1;
    source.sZeroLevel[1] = -40;
    // 5000000000 needs more than 32 bits; a copy through a 32-bit int would give 705032704.
    source.llVoltDiv[1] = 5000000000LL;
    source.strVoltDiv[1] = "5.00V";
    source.fTrigTimeBase = 2000.0f;
    source.strRunState = "Scan";
    source.sSwapSlopeLevel[3] = 12;
    source.nControlType = 12;

    tagWaveformParam copy;
    copy = source;
    EXPECT_EQ(copy.nShow[2], 1);
    EXPECT_EQ(copy.sZeroLevel[1], -40);
    EXPECT_EQ(copy.llVoltDiv[1], 5000000000LL);
    EXPECT_EQ(copy.strVoltDiv[1], "5.00V");
    EXPECT_EQ(copy.fTrigTimeBase, 2000.0f);
    EXPECT_EQ(copy.strRunState, "Scan");
    EXPECT_EQ(copy.sSwapSlopeLevel[3], 12);
    EXPECT_EQ(copy.nControlType, 12);

    // Self-assignment must keep the text; an operator that released it before copying would lose
    // it.
    tagWaveformParam& self = copy;
    copy = self;
    EXPECT_EQ(copy.strRunState, "Scan");
    EXPECT_EQ(copy.llVoltDiv[1], 5000000000LL);
}
