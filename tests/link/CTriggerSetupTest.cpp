/*
 * Checks how CTriggerSetup stores trigger settings, turns levels and times into texts, and parses
 * typed texts back into numbers. Received values go through the Set methods and are read back with
 * the getters or from g_wfmParam; typed entries go through the Parse methods, which return 0 on
 * refusal and otherwise rewrite the text to the value accepted. Levels depend on the source,
 * volts/div, zero level, position and inversion in g_wfmParam, so the tests fill those fields
 * before the call. The alternate trigger, the Swap methods, keeps separate values for channels 0
 * and 1. Much of the checking runs over tables of cases, with marker values such as -7 showing
 * that a refused call left its outputs alone.
 */
#include "link/CTriggerSetup.h"

#include "libs/halvenor/CUI_Sys_table.h"
#include "shared/SharedState.h"
#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A division has 25 points, so at this setting one point is worth 40 mV. Many expected levels
// below follow from that: 50 points are 2 V.
constexpr std::int64_t kOneVoltPerDiv = 1'000'000; // uV

// The lists of the tests are those of model 302; g_wfmParam is restored after each test.
class TriggerSetupTest : public SettingsGroupTest {
protected:
    // The copy must be taken before the reset, or TearDown would put back the blank block. The
    // reset also gives the tests their zeroes: volts/div, levels and source start at 0 unless a
    // test sets them. The test framework constructs m_trigger before it calls SetUp, so its
    // constructor runs ahead of this reset.
    void SetUp() override {
        m_saved = g_wfmParam;
        g_wfmParam = tagWaveformParam{};
        UseModel(kModel302);
    }
    void TearDown() override { g_wfmParam = m_saved; }

    // The result of the lookup is dereferenced at once, so key must name a list that exists.
    static const SegmentData& List(const char* key) { return *g_UISysTable.GetUISysData(key); }
    // A global index that list does not hold.
    static int UnheldGlobal(const SegmentData& list) {
        // Starts at 1000 and moves up until the lookup answers -1, so the result is proven to be
        // absent from the list instead of being assumed so.
        int global = 1000;
        while (g_UISysTable.GetUIIndex(global, list) != -1) {
            ++global;
        }
        return global;
    }

    // The framework builds a new fixture object for each test, so settings kept in this object do
    // not carry over. What it writes to g_wfmParam is undone by TearDown.
    CTriggerSetup m_trigger;

private:
    tagWaveformParam m_saved;
};

TEST_F(TriggerSetupTest, StartsWithTheInitialValues) {
    // The starting texts differ in form from what the setters produce: a hold time of 500 ns that
    // was set reads "500.0 ns", and a level of zero reads "0.00 v". A test can therefore tell an
    // untouched text from one that was set to the same quantity.
    EXPECT_EQ(m_trigger.GetHoldTimeText(), "500.00 ns");
    EXPECT_EQ(m_trigger.GetVPosText(), "0.0000 V");
    EXPECT_EQ(m_trigger.GetSlopeV1Text(), "0.0000 V");
    EXPECT_EQ(m_trigger.GetSlopeV2Text(), "0.0000 V");
    EXPECT_EQ(m_trigger.GetVideoLineText(), "1");
    EXPECT_EQ(m_trigger.GetPulseTimeText(), "1.00");
    EXPECT_EQ(m_trigger.GetSlopeTimeText(), "1.00");
    EXPECT_EQ(m_trigger.GetOvertimeTimeText(), "");
    EXPECT_EQ(m_trigger.GetFrequencyText(), "");
    EXPECT_EQ(m_trigger.GetVideoNeg(), 1);
    EXPECT_EQ(m_trigger.GetPulseWhenIndex(), 1);
    EXPECT_EQ(m_trigger.GetTypeIndex(), 0);
    EXPECT_EQ(m_trigger.GetSlopeWhenIndex(), 0);
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        // Of the alternate texts checked here, just the level starts with a value; the others are
        // empty until something is set.
        EXPECT_EQ(m_trigger.GetSwapVPosText(ch), "0.0000 V");
        EXPECT_EQ(m_trigger.GetSwapPulseTimeText(ch), "");
        EXPECT_EQ(m_trigger.GetSwapSlopeSet(ch), 0);
        EXPECT_EQ(m_trigger.GetSwapSlopeWhen(ch), 0);
        EXPECT_EQ(m_trigger.GetSwapSlopeV1Text(ch), "");
        EXPECT_EQ(m_trigger.GetSwapSlopeV2Text(ch), "");
        EXPECT_EQ(m_trigger.GetSwapSlopeTimeText(ch), "");
    }
}

// These settings are taken as they come, with no list lookup and no range check. Pointers to
// member functions let one loop serve every setter and getter pair in the table.
TEST_F(TriggerSetupTest, RawSettersStoreTheValueUnchanged) {
    struct Case {
        const char* name;
        void (CTriggerSetup::*set)(int);
        int (CTriggerSetup::*get)() const;
    };
    const Case cases[] = {
        {"Mode", &CTriggerSetup::SetMode, &CTriggerSetup::GetMode},
        {"EdgeSlope", &CTriggerSetup::SetEdgeSlope, &CTriggerSetup::GetEdgeSlope},
        {"VideoNeg", &CTriggerSetup::SetVideoNeg, &CTriggerSetup::GetVideoNeg},
        {"PulseNeg", &CTriggerSetup::SetPulseNeg, &CTriggerSetup::GetPulseNeg},
        {"SlopeSet", &CTriggerSetup::SetSlopeSet, &CTriggerSetup::GetSlopeSet},
        {"SlopeWin", &CTriggerSetup::SetSlopeWin, &CTriggerSetup::GetSlopeWin},
        {"OvertimeNeg", &CTriggerSetup::SetOvertimeNeg, &CTriggerSetup::GetOvertimeNeg},
        {"VideoPal", &CTriggerSetup::SetVideoPal, &CTriggerSetup::GetVideoPal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 3 and -1 would expose clamping or a conversion to bool. Ending on 0 leaves the video
        // standard at 0, so the write of 1 after the loop is a real change.
        for (int value : {3, -1, 0}) {
            (m_trigger.*c.set)(value);
            EXPECT_EQ((m_trigger.*c.get)(), value);
        }
    }
    m_trigger.SetVideoPal(1);
    // The video standard also has to reach the shared block.
    EXPECT_EQ(g_wfmParam.nVideoStandard, 1);
}

// These setters receive a global index and store the position it has in the current model's list.
// A global index the list lacks changes nothing, so the last valid choice survives.
TEST_F(TriggerSetupTest, ListSettersStoreTheUiIndexAndKeepItForAnUnheldChoice) {
    struct Case {
        const char* key;
        void (CTriggerSetup::*set)(int);
        int (CTriggerSetup::*get)() const;
    };
    const Case cases[] = {
        {"TGTYPE", &CTriggerSetup::SetType, &CTriggerSetup::GetTypeIndex},
        {"TGCOUP", &CTriggerSetup::SetCoup, &CTriggerSetup::GetCoupIndex},
        {"TGSYN", &CTriggerSetup::SetVideoSyn, &CTriggerSetup::GetVideoSynIndex},
        {"TGWHEN", &CTriggerSetup::SetPulseWhen, &CTriggerSetup::GetPulseWhenIndex},
        {"TGWHEN", &CTriggerSetup::SetSlopeWhen, &CTriggerSetup::GetSlopeWhenIndex},
        {"TGSRC", &CTriggerSetup::SetSrc, &CTriggerSetup::GetEdgeSrc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const SegmentData& list = List(c.key);
        // An empty list would skip the loop below and leave the test expecting position -1.
        ASSERT_GT(list.count, 0);
        for (int ui = 0; ui < list.count; ++ui) {
            (m_trigger.*c.set)(GlobalOf(c.key, ui));
            EXPECT_EQ((m_trigger.*c.get)(), ui);
        }
        for (int unheld : {UnheldGlobal(list), -1}) {
            (m_trigger.*c.set)(unheld);
            // The loop above ended on the last position, so count - 1 is the value that must have
            // been kept.
            EXPECT_EQ((m_trigger.*c.get)(), list.count - 1);
        }
    }
}

TEST_F(TriggerSetupTest, SourceIsSharedByEveryTriggerType) {
    // The last entry is used because position 0 equals the reset value of nTrigSource and would
    // prove little.
    const int ui = List("TGSRC").count - 1;
    m_trigger.SetSrc(GlobalOf("TGSRC", ui));
    EXPECT_EQ(g_wfmParam.nTrigSource, ui);
    // One stored source answers for all five getters, so a change made for one trigger type shows
    // in the others too.
    for (int (CTriggerSetup::*get)() const :
         {&CTriggerSetup::GetEdgeSrc, &CTriggerSetup::GetVideoSrc, &CTriggerSetup::GetPulseSrc,
          &CTriggerSetup::GetSlopeSrc, &CTriggerSetup::GetOvertimeSrc}) {
        EXPECT_EQ((m_trigger.*get)(), ui);
    }
}

TEST_F(TriggerSetupTest, AlternateTypeIsRawWhileTheMainTypeIsAUiIndex) {
    // The same number 5 is given to both setters. The main type stores the position of global 5 in
    // the TGTYPE list, whereas the alternate type stores 5 itself, so the two getters must not be
    // compared or exchanged without a conversion.
    const int ui = g_UISysTable.GetUIIndex(5, List("TGTYPE"));
    // If the list lacked global 5, SetType would keep the old type and the comparison at the end
    // would mean nothing.
    ASSERT_GE(ui, 0);
    m_trigger.SetSwapType(5, 1);
    m_trigger.SetType(5);
    EXPECT_EQ(m_trigger.GetSwapType(1), 5);
    EXPECT_EQ(m_trigger.GetSwapType(0), 0);
    EXPECT_EQ(m_trigger.GetTypeIndex(), ui);
}

TEST_F(TriggerSetupTest, StateSetsTheRunStateText) {
    const SegmentData& list = List("TGSTATE");
    for (const char* state : {"STOP", "Ready", "Armed", "Astop", "Scan"}) {
        SCOPED_TRACE(state);
        int ui = 0;
        // Looks for the position by name, since the order of the list is not assumed. The bound is
        // tested before the name is read, which keeps the search inside the list when a name is
        // missing; the assertion after the loop then stops the test.
        while (ui < list.count && list.names[static_cast<std::size_t>(ui)] != state) {
            ++ui;
        }
        ASSERT_LT(ui, list.count);
        m_trigger.SetState(GlobalOf("TGSTATE", ui));
        EXPECT_EQ(g_wfmParam.strRunState, state);
        EXPECT_EQ(m_trigger.GetModeText(), state);
    }
}

TEST_F(TriggerSetupTest, StateOutsideTheListKeepsTheRunState) {
    // Set by hand so that a kept text can be told from an empty one.
    g_wfmParam.strRunState = "Scan";
    for (int global : {UnheldGlobal(List("TGSTATE")), -1, 255}) {
        SCOPED_TRACE(global);
        m_trigger.SetState(global);
        EXPECT_EQ(m_trigger.GetModeText(), "Scan");
    }
}

// For CH1 and CH2 the voltage is (level - zero level) * volts/div / 25, with the sign turned when
// that channel is inverted. Level 75 with zero level 25 at 1 V/div gives 50 * 40 mV, or 2 V. The
// external sources have a fixed value per point and need no volts/div.
TEST_F(TriggerSetupTest, TriggerLevelBecomesTheVoltageOfItsSource) {
    struct Case {
        const char* name;
        int source;
        short zero;
        std::int64_t voltsDiv;
        int rphase;
        int level;
        short points;
        const char* text;
    };
    const Case cases[] = {
        {"CH1, 50 points of 10^9 / 25", 0, 0, 1'000'000'000, 0, 50, 50, "2.00 kv"},
        {"CH1 inverted", 0, 0, 1'000'000'000, 1, 50, 50, "-2.00 kv"},
        {"CH1 above its zero level", 0, 25, kOneVoltPerDiv, 0, 75, 75, "2.00 v"},
        {"CH2 below its zero level", 1, 10, kOneVoltPerDiv, 0, 5, 5, "-200 mv"},
        {"EXT, 8 mV a point", 2, 0, 0, 0, 3, 3, "24.0 mv"},
        {"EXT/5, 40 mV a point", 3, 0, 0, 0, 3, 3, "120 mv"},
        {"EXT, 2-byte level of -10", 2, 0, 0, 0, 65526, -10, "-80.0 mv"},
        {"another source", 4, 0, 0, 0, 40, 40, "0.00 v"},
        {"a negative source", -1, 0, 0, 0, 40, 40, "0.00 v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_wfmParam.nTrigSource = c.source;
        // Both channels get the same values, so the source alone decides which one is used.
        g_wfmParam.sZeroLevel[0] = g_wfmParam.sZeroLevel[1] = c.zero;
        g_wfmParam.llVoltDiv[0] = g_wfmParam.llVoltDiv[1] = c.voltsDiv;
        g_wfmParam.nRPhase[0] = g_wfmParam.nRPhase[1] = c.rphase;
        m_trigger.SetVPos(c.level);
        EXPECT_EQ(g_wfmParam.sTrigLevel, c.points);
        EXPECT_EQ(m_trigger.GetVPosText(), c.text);
    }
}

TEST_F(TriggerSetupTest, InversionOfTheOtherChannelDoesNotTurnTheLevel) {
    g_wfmParam.nTrigSource = 0;
    g_wfmParam.llVoltDiv[0] = kOneVoltPerDiv;
    // CH2 is inverted while CH1 is the source, so the sign must stay positive.
    g_wfmParam.nRPhase[1] = 1;
    m_trigger.SetVPos(25);
    EXPECT_EQ(m_trigger.GetVPosText(), "1.00 v");
}

// The intake gives the same level with every block: its text must still follow what
// else it shows (the source's volts/div and zero level).
TEST_F(TriggerSetupTest, TheSameLevelFollowsTheVoltsPerDivisionAndZeroLevel) {
    struct Step {
        std::int64_t voltsDiv;
        short zero;
        const char* text;
    };
    // The level stays at 25 points throughout. Doubling the volts/div doubles the text to 2 V, and
    // raising the zero level to 25 brings the difference to 0. The repeated first row checks that
    // an unchanged call is harmless, and the last row that the text finds its way back.
    const Step steps[] = {{kOneVoltPerDiv, 0, "1.00 v"},
                          {kOneVoltPerDiv, 0, "1.00 v"},
                          {2 * kOneVoltPerDiv, 0, "2.00 v"},
                          {2 * kOneVoltPerDiv, 25, "0.00 v"},
                          {kOneVoltPerDiv, 0, "1.00 v"}};
    g_wfmParam.nTrigSource = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        g_wfmParam.llVoltDiv[0] = step.voltsDiv;
        g_wfmParam.sZeroLevel[0] = step.zero;
        m_trigger.SetVPos(25);
        m_trigger.SetSwapVPos(25, 0);
        // Unlike the two level setters above, the slope setter gets the zero level as an argument.
        m_trigger.SetSlopeV1(25, step.zero);
        EXPECT_EQ(m_trigger.GetVPosText(), step.text);
        EXPECT_EQ(m_trigger.GetSwapVPosText(0), step.text);
        EXPECT_EQ(m_trigger.GetSlopeV1Text(), step.text);
    }
}

TEST_F(TriggerSetupTest, AlternateLevelsUseTheirOwnChannel) {
    g_wfmParam.sZeroLevel[0] = 0;
    // CH2 differs from CH1 in zero level, scale and inversion, so a mix-up changes the result: 25
    // - (-25) is 50 points, at 4 mV each 200 mV, and inversion makes it -200 mV.
    g_wfmParam.sZeroLevel[1] = -25;
    g_wfmParam.llVoltDiv[0] = kOneVoltPerDiv;
    g_wfmParam.llVoltDiv[1] = 100'000;
    g_wfmParam.nRPhase[1] = 1;
    // The main source is external here; the alternate levels must go by the channel passed in, not
    // by this field.
    g_wfmParam.nTrigSource = 2;
    m_trigger.SetSwapVPos(50, 0);
    m_trigger.SetSwapVPos(25, 1);
    EXPECT_EQ(g_wfmParam.sSwapTrigLevel[0], 50);
    EXPECT_EQ(g_wfmParam.sSwapTrigLevel[1], 25);
    EXPECT_EQ(m_trigger.GetSwapVPosText(0), "2.00 v");
    EXPECT_EQ(m_trigger.GetSwapVPosText(1), "-200 mv");

    // A channel outside 0 and 1 must leave both stored levels alone, and its text reads as empty.
    const tagWaveformParam before = g_wfmParam;
    for (int ch : {2, -1}) {
        SCOPED_TRACE(ch);
        m_trigger.SetSwapVPos(10, ch);
        EXPECT_EQ(g_wfmParam.sSwapTrigLevel[0], before.sSwapTrigLevel[0]);
        EXPECT_EQ(g_wfmParam.sSwapTrigLevel[1], before.sSwapTrigLevel[1]);
        EXPECT_EQ(m_trigger.GetSwapVPosText(ch), "");
    }
    EXPECT_EQ(m_trigger.GetSwapVPosText(0), "2.00 v");
}

TEST_F(TriggerSetupTest, SlopeLevelsAreTheDifferenceToTheZeroLevel) {
    struct Case {
        const char* name;
        int source;
        int level;
        int zero;
        short difference;
        const char* text;
    };
    // The stored value is level - zero, and its text uses the scale of the current source. For CH2
    // at 10 mV/div a point is 0.4 mV, so -50 points are -20 mV. On the external inputs 50 points
    // give 400 mV at 8 mV each and 2 V at 40 mV each.
    const Case cases[] = {
        {"CH1", 0, 60, 10, 50, "2.00 v"},
        {"CH2", 1, 10, 60, -50, "-20.0 mv"},
        {"EXT", 2, 60, 10, 50, "400 mv"},
        {"EXT/5", 3, 60, 10, 50, "2.00 v"},
        {"another source", 5, 60, 10, 50, "0.00 v"},
        {"2-byte level of -1", 2, 65535, 0, -1, "-8.00 mv"},
    };
    g_wfmParam.llVoltDiv[0] = kOneVoltPerDiv;
    g_wfmParam.llVoltDiv[1] = 10'000;
    g_wfmParam.nRPhase[0] = g_wfmParam.nRPhase[1] = 1; // no inversion for slope levels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_wfmParam.nTrigSource = c.source;
        m_trigger.SetSlopeV1(c.level, c.zero);
        EXPECT_EQ(g_wfmParam.sSlopeV1, c.difference);
        EXPECT_EQ(m_trigger.GetSlopeV1Text(), c.text);
        // In the last row the level is 65535 + 25 = 65560, which as a 2-byte number is 24. That
        // equals -1 + 25, so the expectation holds across the wrap too.
        m_trigger.SetSlopeV2(c.level + 25, c.zero);
        EXPECT_EQ(g_wfmParam.sSlopeV2, static_cast<short>(c.difference + 25));
    }
    g_wfmParam.nTrigSource = 0;
    m_trigger.SetSlopeV2(35, 10);
    EXPECT_EQ(m_trigger.GetSlopeV2Text(), "1.00 v");
    // Still the text of the last table row: setting V2 must not touch V1, and a change of source
    // alone does not redo the text.
    EXPECT_EQ(m_trigger.GetSlopeV1Text(), "-8.00 mv");
}

TEST_F(TriggerSetupTest, TimesAndFrequencyBecomeTexts) {
    struct Case {
        const char* name;
        void (CTriggerSetup::*set)(float);
        CString (CTriggerSetup::*get)() const;
    };
    const Case cases[] = {
        {"HoldTime", &CTriggerSetup::SetHoldTime, &CTriggerSetup::GetHoldTimeText},
        {"PulseTime", &CTriggerSetup::SetPulseTime, &CTriggerSetup::GetPulseTimeText},
        {"SlopeTime", &CTriggerSetup::SetSlopeTime, &CTriggerSetup::GetSlopeTimeText},
        {"OvertimeTime", &CTriggerSetup::SetOvertimeTime, &CTriggerSetup::GetOvertimeTimeText},
    };
    // The setters take seconds. The third call in each round is too large for the formatter, and
    // the text of the second call has to remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (m_trigger.*c.set)(1.5e-3f);
        EXPECT_EQ((m_trigger.*c.get)(), "1.500 ms");
        (m_trigger.*c.set)(500e-9f);
        EXPECT_EQ((m_trigger.*c.get)(), "500.0 ns");
        (m_trigger.*c.set)(2000.0f); // beyond the formatter: the text stays
        EXPECT_EQ((m_trigger.*c.get)(), "500.0 ns");
    }
    // The argument is scaled by 10^9 to give Hz: 2.5e-9 shows as 2.5 Hz, and 0.0012345 as 1234500
    // Hz, or 1.2345 MHz.
    m_trigger.SetFrequency(2.5e-9f);
    EXPECT_EQ(m_trigger.GetFrequencyText(), "2.5000 Hz");
    m_trigger.SetFrequency(0.0012345f);
    EXPECT_EQ(m_trigger.GetFrequencyText(), "1.2345 MHz");
}

TEST_F(TriggerSetupTest, VideoLinesBecomeTexts) {
    m_trigger.SetVideoLine(625);
    EXPECT_EQ(m_trigger.GetVideoLineText(), "625");
    m_trigger.SetSwapVideoLine(12, 1);
    m_trigger.SetSwapVideoLine(7, 2);
    EXPECT_EQ(m_trigger.GetSwapVideoLineText(1), "12");
    EXPECT_EQ(m_trigger.GetSwapVideoLineText(0), "");
}

TEST_F(TriggerSetupTest, AlternateTriggerKeepsOneCopyPerChannel) {
    struct Case {
        const char* name;
        void (CTriggerSetup::*set)(int, int);
        int (CTriggerSetup::*get)(int) const;
    };
    const Case cases[] = {
        {"Type", &CTriggerSetup::SetSwapType, &CTriggerSetup::GetSwapType},
        {"Coup", &CTriggerSetup::SetSwapCoup, &CTriggerSetup::GetSwapCoup},
        {"EdgeSlope", &CTriggerSetup::SetSwapEdgeSlope, &CTriggerSetup::GetSwapEdgeSlope},
        {"VideoNeg", &CTriggerSetup::SetSwapVideoNeg, &CTriggerSetup::GetSwapVideoNeg},
        {"VideoPal", &CTriggerSetup::SetSwapVideoPal, &CTriggerSetup::GetSwapVideoPal},
        {"VideoSyn", &CTriggerSetup::SetSwapVideoSyn, &CTriggerSetup::GetSwapVideoSyn},
        {"PulseNeg", &CTriggerSetup::SetSwapPulseNeg, &CTriggerSetup::GetSwapPulseNeg},
        {"PulseWhen", &CTriggerSetup::SetSwapPulseWhen, &CTriggerSetup::GetSwapPulseWhen},
        {"OvertimeNeg", &CTriggerSetup::SetSwapOvertimeNeg, &CTriggerSetup::GetSwapOvertimeNeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (m_trigger.*c.set)(3, 0);
        (m_trigger.*c.set)(-1, 1);
        (m_trigger.*c.set)(9, 2);
        (m_trigger.*c.set)(9, -1);
        EXPECT_EQ((m_trigger.*c.get)(0), 3);
        EXPECT_EQ((m_trigger.*c.get)(1), -1);
        EXPECT_EQ((m_trigger.*c.get)(2), 0);
        EXPECT_EQ((m_trigger.*c.get)(-1), 0);
    }
    for (int ch : {0, 1, 2}) {
        m_trigger.SetSwapMode(4, ch); // no getter; must not write outside its pair
    }
}

TEST_F(TriggerSetupTest, AlternateTimesKeepOneTextPerChannel) {
    struct Case {
        const char* name;
        void (CTriggerSetup::*set)(float, int);
        CString (CTriggerSetup::*get)(int) const;
    };
    const Case cases[] = {
        {"PulseTime", &CTriggerSetup::SetSwapPulseTime, &CTriggerSetup::GetSwapPulseTimeText},
        {"OvertimeTime", &CTriggerSetup::SetSwapOvertimeTime,
         &CTriggerSetup::GetSwapOvertimeTimeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (m_trigger.*c.set)(1e-6f, 0);
        (m_trigger.*c.set)(1.0f, 1);
        (m_trigger.*c.set)(2.0f, 2);
        EXPECT_EQ((m_trigger.*c.get)(0), "1.000 us");
        EXPECT_EQ((m_trigger.*c.get)(1), "1.000 s");
        EXPECT_EQ((m_trigger.*c.get)(2), "");
    }
}

// One typed entry and what a time parser should make of it. For a refused entry, accepted is 0,
// picoseconds repeats the marker -7 and text repeats what was typed.
struct TimeCase {
    const char* typed;
    int accepted;
    std::int64_t picoseconds;
    const char* text;
};

// Runs each entry through a parser given as a callable, so parsers with an extra channel argument
// can share the same checks. The text is both input and output: it goes in as typed and comes back
// in display form.
void ExpectTimeCases(const std::vector<TimeCase>& cases,
                     const std::function<int(CString&, std::int64_t&)>& parse) {
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.typed);
        CString text = c.typed;
        std::int64_t value = -7;
        EXPECT_EQ(parse(text, value), c.accepted);
        EXPECT_EQ(value, c.picoseconds);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(TriggerSetupTest, HoldOffUsesTheFixedLimitsUntilLimitsArrive) {
    // With no limits received, entries are held between 500 ns and 10 s: 400 ns becomes 500 ns and
    // 20 s becomes 10 s.
    ExpectTimeCases(
        {
            {"400ns", 1, 500'000, "500.0 ns"},
            {"500ns", 1, 500'000, "500.0 ns"},
            {"1us", 1, 1'000'000, "1.000 us"},
            {"10s", 1, 10'000'000'000'000, "10.00 s"},
            {"20s", 1, 10'000'000'000'000, "10.00 s"},
            {"abc", 0, -7, "abc"},
        },
        [this](CString& text, std::int64_t& value) {
            return m_trigger.ParseHoldTime(text, value);
        });
}

TEST_F(TriggerSetupTest, HoldOffUsesTheLimitsReceivedWithTheirUnits) {
    // As texts, "1.000 us" and "500.0 ms": their leading numbers taken as 1 ns and 500 s
    // would let 800 ns and 2 s through. 1 us in ns rounds up as a float; a typed 1 us must
    // still pass.
    m_trigger.SetHoldTimeMin(1e-6f);
    m_trigger.SetHoldTimeMax(0.5f);
    // The received limits decide whether an entry is in range, but an entry outside them is
    // replaced by a fixed value: 800 ns is below 1 us and becomes 500 ns, and 2 s is above 500 ms
    // and becomes 10 s.
    ExpectTimeCases(
        {
            {"800ns", 1, 500'000, "500.0 ns"},
            {"1us", 1, 1'000'000, "1.000 us"},
            {"250ms", 1, 250'000'000'000, "250.0 ms"},
            {"500ms", 1, 500'000'000'000, "500.0 ms"},
            {"2s", 1, 10'000'000'000'000, "10.00 s"},
        },
        [this](CString& text, std::int64_t& value) {
            return m_trigger.ParseHoldTime(text, value);
        });

    // A received minimum may also lie below the fixed 500 ns. 100 ns, exactly on the limit, and
    // 200 ns then pass unchanged.
    m_trigger.SetHoldTimeMin(100e-9f);
    ExpectTimeCases({{"100ns", 1, 100'000, "100.0 ns"}, {"200ns", 1, 200'000, "200.0 ns"}},
                    [this](CString& text, std::int64_t& value) {
                        return m_trigger.ParseHoldTime(text, value);
                    });
}

TEST_F(TriggerSetupTest, EventTimesAreLimitedTo20nsAnd10s) {
    using Parse = std::function<int(CString&, std::int64_t&)>;
    struct Case {
        const char* name;
        Parse parse;
    };
    CTriggerSetup& t = m_trigger;
    // Each lambda reduces its parser to the two arguments ExpectTimeCases expects, and the
    // alternate ones fix the channel as well. They capture the trigger by reference, which holds
    // because the table does not outlive the test body.
    const Case cases[] = {
        {"Pulse", [&t](CString& s, std::int64_t& v) { return t.ParsePulseTime(s, v); }},
        {"Slope", [&t](CString& s, std::int64_t& v) { return t.ParseSlopeTime(s, v); }},
        {"Overtime", [&t](CString& s, std::int64_t& v) { return t.ParseOvertimeTime(s, v); }},
        {"SwapPulse CH1",
         [&t](CString& s, std::int64_t& v) { return t.ParseSwapPulseTime(s, v, 0); }},
        {"SwapSlope CH2",
         [&t](CString& s, std::int64_t& v) { return t.ParseSwapSlopeTime(s, v, 1); }},
        {"SwapOvertime CH2",
         [&t](CString& s, std::int64_t& v) { return t.ParseSwapOvertimeTime(s, v, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTimeCases(
            {
                {"1.5ms", 1, 1'500'000'000, "1.500 ms"},
                {"5ns", 1, 20'000, "20.00 ns"},
                {"20s", 1, 10'000'000'000'000, "10.00 s"},
                {"ks", 0, -7, "ks"},
            },
            c.parse);
    }
}

TEST_F(TriggerSetupTest, AlternateParsersRefuseAChannelOutsideThePair) {
    CString text = "1ms";
    std::int64_t time = -7;
    int line = -7;
    short level = -7;
    // Both channels get a scale so that a missing volts/div cannot be the cause of a refusal here.
    g_wfmParam.llVoltDiv[0] = g_wfmParam.llVoltDiv[1] = kOneVoltPerDiv;
    const tagWaveformParam before = g_wfmParam;
    for (int ch : {2, -1}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(m_trigger.ParseSwapPulseTime(text, time, ch), 0);
        EXPECT_EQ(m_trigger.ParseSwapSlopeTime(text, time, ch), 0);
        EXPECT_EQ(m_trigger.ParseSwapOvertimeTime(text, time, ch), 0);
        EXPECT_EQ(m_trigger.ParseSwapVideoLine(text, line, ch), 0);
        EXPECT_EQ(m_trigger.ParseSwapVPos(text, level, ch), 0);
        EXPECT_EQ(m_trigger.ParseSwapSlopeV1(text, level, ch), 0);
        EXPECT_EQ(m_trigger.ParseSwapSlopeV2(text, level, ch), 0);
    }
    // Checked once after all the calls, because text and outputs are reused throughout and any
    // single change would remain visible.
    EXPECT_EQ(text, "1ms");
    EXPECT_EQ(time, -7);
    EXPECT_EQ(line, -7);
    EXPECT_EQ(level, -7);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g_wfmParam.sSwapTrigLevel[i], before.sSwapTrigLevel[i]);
    }
    // Four slope levels, since each of the two channels has a V1 and a V2.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_wfmParam.sSwapSlopeLevel[i], before.sSwapSlopeLevel[i]);
    }
}

TEST_F(TriggerSetupTest, VideoLinesFollowTheirStandard) {
    struct Case {
        const char* typed;
        int standard;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {"700", 0, 525, "525"},
        {"700", 1, 625, "625"},
        {"12.7", 0, 12, "12"},
        {"abc", 1, 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_trigger.SetVideoPal(c.standard);
        m_trigger.SetSwapVideoPal(c.standard, 1);
        // Channel 0 gets the opposite standard, so a parser reading the wrong channel's copy would
        // limit 700 to the wrong number.
        m_trigger.SetSwapVideoPal(1 - c.standard, 0);
        // -1 selects the main parser here, and 1 the alternate parser for CH2.
        for (int ch : {-1, 1}) {
            CString text = c.typed;
            int line = 0;
            EXPECT_EQ(ch < 0 ? m_trigger.ParseVideoLine(text, line)
                             : m_trigger.ParseSwapVideoLine(text, line, ch),
                      1);
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(text, c.text);
        }
    }
    CString text = "700";
    int line = 0;
    // The last table row left the main trigger and CH2 at standard 1. A result of 525 therefore
    // has to come from channel 0's own setting.
    m_trigger.SetSwapVideoPal(0, 0);
    EXPECT_EQ(m_trigger.ParseSwapVideoLine(text, line, 0), 1);
    EXPECT_EQ(line, 525);
}

// One typed voltage and the screen points it should give for a trigger source. A refused case
// expects the marker -7 and the text as typed.
struct LevelCase {
    const char* name;
    int source;
    const char* typed;
    int accepted;
    short level;
    const char* text;
};

TEST_F(TriggerSetupTest, TypedTriggerLevelsBecomeScreenPointsOfTheirSource) {
    // Points are the limited voltage divided by the value of a point, cut toward zero: 123 mV / 40
    // mV gives 3, shown as 120 mV. The channels are limited to eight divisions less their
    // position, so -9 V on CH2 becomes -8 V - 0.5 V = -8.5 V, and -212.5 points are cut to -212.
    const LevelCase cases[] = {
        {"CH1, snapped to 40 mV", 0, "123mV", 1, 3, "120 mv"},
        {"CH1, eight divisions up", 0, "9V", 1, 200, "8.00 v"},
        {"CH2, eight divisions down less the position", 1, "-9V", 1, -212, "-8.50 v"},
        {"EXT, 8 mV steps", 2, "1.234V", 1, 154, "1.23 v"},
        {"EXT, 1.6 V at most", 2, "2V", 1, 200, "1.60 v"},
        {"EXT/5, 40 mV steps", 3, "1.234V", 1, 30, "1.20 v"},
        {"EXT/5, 8 V at most", 3, "-9V", 1, -200, "-8.00 v"},
        {"another source", 4, "1V", 0, -7, "1V"},
        {"a negative source", -1, "1V", 0, -7, "1V"},
        {"not a voltage", 0, "1Q", 0, -7, "1Q"},
    };
    g_wfmParam.llVoltDiv[0] = g_wfmParam.llVoltDiv[1] = kOneVoltPerDiv;
    g_wfmParam.llPosition[1] = 500'000;
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_wfmParam.nTrigSource = c.source;
        // The shared level starts at the same marker as the output, so one expected value covers
        // both, whether the entry is accepted or refused.
        g_wfmParam.sTrigLevel = -7;
        CString text = c.typed;
        short level = -7;
        EXPECT_EQ(m_trigger.ParseVPos(text, level), c.accepted);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(g_wfmParam.sTrigLevel, c.level);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(TriggerSetupTest, LevelParsersRefuseAChannelWithoutVoltsPerDivision) {
    // Before the first parameter block the volts/div of both channels is 0.
    CTriggerSetup& t = m_trigger;
    using Parse = std::function<int(CString&, short&)>;
    // All six level parsers, with the alternate ones tied to a channel. With 0 volts/div a point
    // has no voltage, so an entry such as 1 V cannot be turned into points.
    const Parse parsers[] = {
        [&t](CString& s, short& l) { return t.ParseVPos(s, l); },
        [&t](CString& s, short& l) { return t.ParseSlopeV1(s, l); },
        [&t](CString& s, short& l) { return t.ParseSlopeV2(s, l); },
        [&t](CString& s, short& l) { return t.ParseSwapVPos(s, l, 0); },
        [&t](CString& s, short& l) { return t.ParseSwapSlopeV1(s, l, 1); },
        [&t](CString& s, short& l) { return t.ParseSwapSlopeV2(s, l, 0); },
    };
    for (int source : {0, 1}) {
        g_wfmParam.nTrigSource = source;
        for (std::size_t i = 0; i < std::size(parsers); ++i) {
            SCOPED_TRACE(testing::Message() << "source " << source << ", parser " << i);
            CString text = "1V";
            short level = -7;
            EXPECT_EQ(parsers[i](text, level), 0);
            EXPECT_EQ(level, -7);
            EXPECT_EQ(text, "1V");
        }
    }
    // The shared levels must still hold the zeroes that SetUp gave them.
    EXPECT_EQ(g_wfmParam.sTrigLevel, 0);
    EXPECT_EQ(g_wfmParam.sSlopeV1, 0);
    EXPECT_EQ(g_wfmParam.sSlopeV2, 0);
}

TEST_F(TriggerSetupTest, ALevelBeyondSixteenBitsIsHeldAtItsEnd) {
    g_wfmParam.nTrigSource = 0;
    // The position of -1 V lifts the upper limit to 1000200 uV, so 1 V is not cut by the eight
    // divisions. It would be 1000000 points, far more than a short holds, and the level stops at
    // 32767 where a plain conversion would wrap.
    g_wfmParam.llVoltDiv[0] = 25; // 1 uV a point
    g_wfmParam.llPosition[0] = -1'000'000;
    CString text = "1V";
    short level = 0;
    EXPECT_EQ(m_trigger.ParseVPos(text, level), 1);
    EXPECT_EQ(level, 32767);
}

TEST_F(TriggerSetupTest, SlopeLevelsFollowTheModelsVoltsPerDivisionFamily) {
    struct Case {
        const char* name;
        int modelType;
        int source;
        const char* typed;
        int accepted;
        short level;
        const char* text;
    };
    // On CH1 and CH2 the model decides. One family holds slope levels at five divisions, so 7 V
    // becomes 5 V or 125 points; the other lets 7 V through as 175 points; a model in neither
    // family has the entry refused. The external sources ignore the model: 80 mV / 8 mV and 400 mV
    // / 40 mV are both 10 points.
    const Case cases[] = {
        {"fine steps below, seven divisions held at five", kModel302, 0, "7V", 1, 125, "5.00 v"},
        {"fine steps below, below five divisions", kModel900, 1, "-2V", 1, -50, "-2.00 v"},
        {"fine steps below, held at minus five", kModel102, 1, "-7V", 1, -125, "-5.00 v"},
        {"fine steps above, no hold at five", kModel402, 0, "7V", 1, 175, "7.00 v"},
        {"fine steps above, model 504", kModel504, 1, "-3V", 1, -75, "-3.00 v"},
        {"neither family", kModel104, 0, "2V", 0, -7, "2V"},
        {"model 10, neither family", 10, 1, "2V", 0, -7, "2V"},
        {"model index 13", 13, 0, "2V", 0, -7, "2V"},
        {"model index -1", -1, 0, "2V", 0, -7, "2V"},
        {"EXT on any model", kModel104, 2, "80mV", 1, 10, "80.0 mv"},
        {"EXT/5 on any model", 13, 3, "400mV", 1, 10, "400 mv"},
        {"another source", kModel302, 4, "1V", 0, -7, "1V"},
    };
    g_wfmParam.llVoltDiv[0] = g_wfmParam.llVoltDiv[1] = kOneVoltPerDiv;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to the field, so model indices such as 13 and -1 can be tried as well.
        g_wfmParam.nControlType = c.modelType;
        g_wfmParam.nTrigSource = c.source;
        g_wfmParam.sSlopeV1 = g_wfmParam.sSlopeV2 = -7;
        CString text = c.typed;
        short level = -7;
        EXPECT_EQ(m_trigger.ParseSlopeV1(text, level), c.accepted);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(g_wfmParam.sSlopeV1, c.level);
        // V2 must keep its marker while V1 is parsed; the second half checks the reverse.
        EXPECT_EQ(g_wfmParam.sSlopeV2, -7);
        EXPECT_EQ(text, c.text);

        // The first parse may have rewritten text, level and sSlopeV1, so all three are set back
        // before V2 is tried with the same entry.
        text = c.typed;
        level = -7;
        g_wfmParam.sSlopeV1 = -7;
        EXPECT_EQ(m_trigger.ParseSlopeV2(text, level), c.accepted);
        EXPECT_EQ(g_wfmParam.sSlopeV2, c.level);
        EXPECT_EQ(g_wfmParam.sSlopeV1, -7);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(TriggerSetupTest, AlternateLevelsGoToTheirChannelsFields) {
    struct Case {
        const char* name;
        int ch;
        int (CTriggerSetup::*parse)(CString&, short&, int);
        short* field;
    };
    // The four slope levels lie in one array, two per channel: V1 of a channel is at 2 * ch and V2
    // directly after it. The pointers refer to the global block itself, so they see what the
    // parser stores.
    const Case cases[] = {
        {"VPos CH1", 0, &CTriggerSetup::ParseSwapVPos, &g_wfmParam.sSwapTrigLevel[0]},
        {"VPos CH2", 1, &CTriggerSetup::ParseSwapVPos, &g_wfmParam.sSwapTrigLevel[1]},
        {"SlopeV1 CH1", 0, &CTriggerSetup::ParseSwapSlopeV1, &g_wfmParam.sSwapSlopeLevel[0]},
        {"SlopeV2 CH1", 0, &CTriggerSetup::ParseSwapSlopeV2, &g_wfmParam.sSwapSlopeLevel[1]},
        {"SlopeV1 CH2", 1, &CTriggerSetup::ParseSwapSlopeV1, &g_wfmParam.sSwapSlopeLevel[2]},
        {"SlopeV2 CH2", 1, &CTriggerSetup::ParseSwapSlopeV2, &g_wfmParam.sSwapSlopeLevel[3]},
    };
    g_wfmParam.llVoltDiv[0] = kOneVoltPerDiv;
    g_wfmParam.llVoltDiv[1] = 100'000;
    g_wfmParam.llPosition[1] = 300'000;
    g_wfmParam.nTrigSource = 2;          // the alternate levels do not follow the main source
    g_wfmParam.nControlType = kModel104; // nor the model's volts/div family
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because the count below relies on earlier results being gone.
        std::fill(std::begin(g_wfmParam.sSwapTrigLevel), std::end(g_wfmParam.sSwapTrigLevel), 0);
        std::fill(std::begin(g_wfmParam.sSwapSlopeLevel), std::end(g_wfmParam.sSwapSlopeLevel), 0);
        CString text = "2V";
        short level = 0;
        EXPECT_EQ((m_trigger.*c.parse)(text, level, c.ch), 1);
        // CH1: 2 V of 1 V/div; CH2: 800 mV less its 300 mV position, of 100 mV/div.
        const short expected = c.ch == 0 ? 50 : 125;
        EXPECT_EQ(level, expected);
        EXPECT_EQ(*c.field, expected);
        EXPECT_EQ(text, c.ch == 0 ? "2.00 v" : "500 mv");
        const auto isSet = [](short stored) { return stored != 0; };
        // Both expected levels differ from zero, so a count of exactly one nonzero entry shows
        // that the parser wrote its own field and none of the other five.
        EXPECT_EQ(std::count_if(std::begin(g_wfmParam.sSwapTrigLevel),
                                std::end(g_wfmParam.sSwapTrigLevel), isSet) +
                      std::count_if(std::begin(g_wfmParam.sSwapSlopeLevel),
                                    std::end(g_wfmParam.sSwapSlopeLevel), isSet),
                  1);
        // An alternate level must not leak into the main trigger level.
        EXPECT_EQ(g_wfmParam.sTrigLevel, 0);
    }
}

} // namespace
