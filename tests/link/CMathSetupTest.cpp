/*
 * Checks how CMathSetup writes the math trace's settings into the shared g_wfmParam. List values
 * arrive as global indices and are stored as positions in the current model's list; the FFT
 * setters also derive the level offset, the dB scale and the frequency scale. These are worked out
 * at the moment of the call from values already in g_wfmParam, so the tests fill in volts per
 * division and the window time base first. Input outside a list leaves the earlier result in
 * place.
 */
#include "link/CMathSetup.h"

#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "shared/TextTables.h"
#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CMathSetupTest : public SettingsGroupTest {
protected:
    // Entry 2 of the per-trace arrays follows the two channels, 0 and 1. Each test starts with the
    // object bound to it.
    void SetUp() override { math.SetChannel(2); }

    CMathSetup math;
};

TEST_F(CMathSetupTest, BindsOnlyTheDisplayFlagAndTheZeroLevel) {
    UseModel(kModel404);
    // A value other than zero, so that a stray write to channel 0's volts per division would be
    // noticed below.
    g_wfmParam.llVoltDiv[0] = 1000000;
    math.SetDisp(3);
    math.SetPos(30);
    math.SetProbe(GlobalOf("PROBE", 2));
    math.SetVoltBase(GlobalOf("VBASE", 4), 0);
    math.SetRPhase(1);
    EXPECT_EQ(g_wfmParam.nShow[2], 3);
    // The flag is stored as given, 3, but is reported as 1.
    EXPECT_EQ(math.IsDisplayed(), 1);
    EXPECT_EQ(g_wfmParam.sZeroLevel[2], 30);

    // The probe, volt base and phase setters were called as well, yet nothing of theirs may appear
    // in the entries of the two channels.
    for (const int ch : {0, 1}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(g_wfmParam.nShow[ch], 0);
        EXPECT_EQ(g_wfmParam.sZeroLevel[ch], 0);
        EXPECT_EQ(g_wfmParam.llPosition[ch], 0);
        EXPECT_EQ(g_wfmParam.nProbeFactor[ch], 0);
        EXPECT_EQ(g_wfmParam.nProbeIndex[ch], 0);
        EXPECT_EQ(g_wfmParam.nVoltIndex[ch], 0);
        EXPECT_EQ(g_wfmParam.nRPhase[ch], 0);
    }
    EXPECT_EQ(g_wfmParam.llVoltDiv[0], 1000000);
    EXPECT_EQ(g_wfmParam.llVoltDiv[1], 0);
}

TEST_F(CMathSetupTest, TracesOutsideTheTableKeepTheBinding) {
    for (const int n : {3, -1}) {
        SCOPED_TRACE(n);
        math.SetChannel(n);
        // Writes 13 and then 9, so each round proves that its own value still lands in entry 2.
        math.SetDisp(n + 10);
        EXPECT_EQ(g_wfmParam.nShow[2], n + 10);
    }
}

TEST_F(CMathSetupTest, ListValuesAreModelPositions) {
    UseModel(kModel404);
    math.SetMode(GlobalOf("MTMODE", 3));
    math.SetFftWin(GlobalOf("FFTWIN", 2));
    math.SetFftFactor(GlobalOf("FFTFACTOR", 1));
    EXPECT_EQ(math.GetModeIndex(), 3);
    EXPECT_EQ(g_wfmParam.nMathMode, 3);
    EXPECT_EQ(math.GetFftWinIndex(), 2);
    EXPECT_EQ(g_wfmParam.nFFTWindow, 2);
    EXPECT_EQ(math.GetFftFactorIndex(), 1);

    // Neither index is in the lists, so each of the three positions set above must stay.
    for (const int global : {-1, 50}) {
        SCOPED_TRACE(global);
        math.SetMode(global);
        math.SetFftWin(global);
        math.SetFftFactor(global);
        EXPECT_EQ(math.GetModeIndex(), 3);
        EXPECT_EQ(math.GetFftWinIndex(), 2);
        EXPECT_EQ(math.GetFftFactorIndex(), 1);
    }
}

TEST_F(CMathSetupTest, FftSourceSetsTheLevelOffsetOfItsVoltsPerDivision) {
    g_wfmParam.llVoltDiv[0] = 2000;
    g_wfmParam.llVoltDiv[1] = 1000000;
    struct Case {
        int source;
        int center;
    };
    // The offsets follow the volts per division in decibels: from 2000 to 1000000 is a factor of
    // 500, and 20 times log10 of 500 is about 54, the distance from -75 to -21.
    const Case cases[] = {{1, -21}, {0, -75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        math.SetFftSrc(c.source);
        EXPECT_EQ(math.GetFftSrc(), c.source);
        EXPECT_EQ(g_wfmParam.nFFTSource, c.source);
        EXPECT_EQ(g_wfmParam.nFFTdBCenter, c.center);
    }
    g_wfmParam.llVoltDiv[1] = 1500000; // not a 1-2-5 step
    // Changing the volts per division alone does not touch the offset; the source has to be set
    // again. A value without a step of its own gives 0.
    math.SetFftSrc(1);
    EXPECT_EQ(g_wfmParam.nFFTdBCenter, 0);
}

TEST_F(CMathSetupTest, FftSourcesOtherThanTheChannelsAreKept) {
    g_wfmParam.llVoltDiv[1] = 1000000;
    math.SetFftSrc(1);
    for (const int source : {2, -1, 1000}) {
        SCOPED_TRACE(source);
        math.SetFftSrc(source);
        EXPECT_EQ(g_wfmParam.nFFTSource, 1);
        EXPECT_EQ(g_wfmParam.nFFTdBCenter, -21);
    }
}

TEST_F(CMathSetupTest, FftScaleFromTheDbIndex) {
    UseModel(kModel404);
    struct Case {
        int index;
        int dBDiv;
        const char* text;
    };
    // The scale runs 1, 2, 5, 10, 20, and the text keeps three digits, so a decimal place goes
    // from 10 dB on.
    const Case cases[] = {{0, 1, "1.00 dB"},
                          {1, 2, "2.00 dB"},
                          {2, 5, "5.00 dB"},
                          {3, 10, "10.0 dB"},
                          {4, 20, "20.0 dB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        math.SetFftDb(c.index);
        EXPECT_EQ(g_wfmParam.nFFTdBIndex, c.index);
        EXPECT_EQ(g_wfmParam.nFFTdBDiv, c.dBDiv);
        EXPECT_EQ(g_wfmParam.strFFTdBDiv, c.text);
    }
}

TEST_F(CMathSetupTest, FftDbIndexOutsideTheTableKeepsTheDbScale) {
    UseModel(kModel404);
    math.SetFftDb(3);
    for (const int index : {5, -1, 1000}) {
        SCOPED_TRACE(index);
        math.SetFftDb(index);
        EXPECT_EQ(g_wfmParam.nFFTdBIndex, 3);
        EXPECT_EQ(g_wfmParam.nFFTdBDiv, 10);
        EXPECT_EQ(g_wfmParam.strFFTdBDiv, "10.0 dB");
    }
}

TEST_F(CMathSetupTest, FftFrequencyFromTheWindowTimeBase) {
    UseModel(kModel404);
    struct Case {
        int ui;
        float mHz;
        const char* text;
    };
    // The number is in millihertz and the text in a fitting unit: 5000000000 mHz is 5.00MHz, and
    // 250 mHz stays as it is.
    const Case cases[] = {
        {0, 2500000000000.0F, "2.50GHz"}, {8, 5000000000.0F, "5.00MHz"}, {30, 250.0F, "250mHz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ui);
        const int global = GlobalOf("WINTB", c.ui);
        // Set before SetFftDb, because that call also works out the frequency scale from this
        // position.
        g_wfmParam.nWinTimeBaseIndex = c.ui;
        math.SetFftDb(1);
        EXPECT_FLOAT_EQ(g_wfmParam.fFFTHzDiv, c.mHz);
        // A longer time base means a lower frequency, so both lookups count down from the global
        // index. The table starts at 0 and the step number at 1, hence 30 here and 31 there.
        EXPECT_FLOAT_EQ(g_wfmParam.fFFTHzDiv, static_cast<float>(CalcFqBase(31 - global)));
        EXPECT_EQ(g_wfmParam.strFFTHzDiv, c.text);
        EXPECT_EQ(g_wfmParam.strFFTHzDiv, strFqParam[1][30 - global]);
    }
}

TEST_F(CMathSetupTest, WindowTimeBaseOutsideItsListKeepsTheFrequencyScale) {
    UseModel(kModel102); // its window list ends at 20 s (position 29)
    g_wfmParam.nWinTimeBaseIndex = 8;
    // Position 8 gives 5.00MHz, the scale that has to survive the positions below.
    math.SetFftDb(0);
    for (const int ui : {30, -1, 1000}) {
        SCOPED_TRACE(ui);
        g_wfmParam.nWinTimeBaseIndex = ui;
        // The two halves are independent: dB index 2 still takes effect as 5 dB per division,
        // while the frequency keeps its last valid value. Position 30 is just one past the end of
        // this model's list.
        math.SetFftDb(2);
        EXPECT_EQ(g_wfmParam.nFFTdBDiv, 5);
        EXPECT_FLOAT_EQ(g_wfmParam.fFFTHzDiv, 5000000000.0F);
        EXPECT_EQ(g_wfmParam.strFFTHzDiv, "5.00MHz");
    }
}

} // namespace
