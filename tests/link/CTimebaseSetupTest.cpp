/*
 * Drives CTimebaseSetup through its setters and compares what lands in g_wfmParam, and in the
 * formatted texts, with expected values. A time base arrives as a global index, is turned into a
 * position in the current model's list and also into nanoseconds per division. The window time
 * base then serves the trigger time: it scales picoseconds to a screen position and limits typed
 * entries. Because g_wfmParam is the shared state, the tests write its fields directly when they
 * need a scale that no setter call has produced.
 */
#include "link/CTimebaseSetup.h"

#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class CTimebaseSetupTest : public SettingsGroupTest {
protected:
    CTimebaseSetup timebase;
};

TEST_F(CTimebaseSetupTest, MainTimeBaseTakesTheValueOfTheChoice) {
    UseModel(kModel404);
    struct Case {
        int ui;
        float ns;
    };
    const Case cases[] = {
        {0, 4.0F}, {2, 20.0F}, {8, 2000.0F}, {17, 2000000.0F}, {30, 40000000000.0F}};
    // UseModel has to precede this loop, since GlobalOf looks the position up in the lists of the
    // current model. CalcTimeBase counts from 1, hence ui + 1: position 2 and CalcTimeBase(3) both
    // mean 20 ns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ui);
        timebase.SetTb(GlobalOf("TB", c.ui));
        EXPECT_EQ(timebase.GetTbIndex(), c.ui);
        EXPECT_EQ(g_wfmParam.nTimeBaseIndex, c.ui);
        EXPECT_FLOAT_EQ(g_wfmParam.fTimeDiv, c.ns);
        EXPECT_FLOAT_EQ(g_wfmParam.fTimeDiv, static_cast<float>(CalcTimeBase(c.ui + 1)));
    }
}

TEST_F(CTimebaseSetupTest, WindowTimeBaseSetsTheTimeScaleOfTheRecord) {
    UseModel(kModel404);
    timebase.SetWinTb(GlobalOf("WINTB", 9));
    EXPECT_EQ(timebase.GetWinTbIndex(), 9);
    EXPECT_EQ(g_wfmParam.nWinTimeBaseIndex, 9);
    EXPECT_FLOAT_EQ(g_wfmParam.fTrigTimeBase, 4000.0F); // "4us"
}

TEST_F(CTimebaseSetupTest, TimeBasesTheListLacksKeepTheirValues) {
    UseModel(kModel102); // shows 4 ns to 20 s: global 30 (40 s) is not in its lists
    timebase.SetTb(5);
    timebase.SetWinTb(6);
    // 30 lies just past this model's last entry, and the other values lie outside the list as
    // well. Index and nanoseconds must stay together at the earlier choice, 5 with 200 ns and 6
    // with 400 ns, because a change of just one would leave them contradicting each other.
    for (const int global : {30, -1, 31, 500}) {
        SCOPED_TRACE(global);
        timebase.SetTb(global);
        timebase.SetWinTb(global);
        EXPECT_EQ(g_wfmParam.nTimeBaseIndex, 5);
        EXPECT_FLOAT_EQ(g_wfmParam.fTimeDiv, 200.0F);
        EXPECT_EQ(g_wfmParam.nWinTimeBaseIndex, 6);
        EXPECT_FLOAT_EQ(g_wfmParam.fTrigTimeBase, 400.0F);
    }
}

TEST_F(CTimebaseSetupTest, TriggerTimeInFortiethsOfTheWindowDivision) {
    struct Case {
        float ps;
        float winTimeDiv; // ns
        int position;
        float seconds;
        const char* text;
    };
    // The position is time / window division * 40, cut toward zero. For the first row 2000000 ps
    // is 2000 ns, and 2000 / 1000 * 40 gives 80. The time itself is stored in seconds and keeps
    // its full value even where the position is cut to 0.
    const Case cases[] = {
        {2000000.0F, 1000.0F, 80, 0.000002F, "2.000 us"},
        {-1200000.0F, 40.0F, -1200, -0.0000012F, "-1.200 us"},
        {500.0F, 4.0F, 5, 5e-10F, "500.0 ps"},
        {0.0F, 20.0F, 0, 0.0F, "0.000 ms"},
        {1500.0F, 1000.0F, 0, 1.5e-9F, "1.500 ns"}, // 0.06 of a fortieth, truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_wfmParam.fTrigTimeBase = c.winTimeDiv;
        // A value that no case expects, so the rows with position 0 prove that the setter wrote
        // the field.
        g_wfmParam.nTrigTimePos = 12345;
        timebase.SetTrigTime(c.ps);
        EXPECT_EQ(g_wfmParam.nTrigTimePos, c.position);
        EXPECT_FLOAT_EQ(g_wfmParam.fTrigTime, c.seconds);
        EXPECT_EQ(timebase.GetTrigTimeText(), c.text);
    }
}

TEST_F(CTimebaseSetupTest, TriggerTimeWithoutWindowTimeBaseKeepsItsPosition) {
    // With a division of 0 there is no scale to divide by, so the position stays at 17 while
    // seconds and text are still updated.
    g_wfmParam.fTrigTimeBase = 0.0F;
    g_wfmParam.nTrigTimePos = 17;
    timebase.SetTrigTime(2000000.0F);
    EXPECT_EQ(g_wfmParam.nTrigTimePos, 17);
    EXPECT_FLOAT_EQ(g_wfmParam.fTrigTime, 0.000002F);
    EXPECT_EQ(timebase.GetTrigTimeText(), "2.000 us");
}

TEST_F(CTimebaseSetupTest, TriggerTimeBeyondTheIntRangeKeepsItsPosition) {
    g_wfmParam.fTrigTimeBase = 4.0F;
    g_wfmParam.nTrigTimePos = 17;
    // 10^18 ps is 10^15 ns; divided by 4 ns and multiplied by 40 it no longer fits the int
    // position.
    timebase.SetTrigTime(1e18F); // 10^16 fortieths
    EXPECT_EQ(g_wfmParam.nTrigTimePos, 17);
    EXPECT_FLOAT_EQ(g_wfmParam.fTrigTime, 1e6F);
    // 10^6 s is beyond the formatter: the text stays.
    EXPECT_EQ(timebase.GetTrigTimeText(), "");
}

TEST_F(CTimebaseSetupTest, WindowTextFollowsTheWindowTimeBaseInStatesZeroToTwo) {
    UseModel(kModel404);
    timebase.SetWinTb(GlobalOf("WINTB", 9));
    for (const int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        // The marker is put back for each state, so a text left over from the previous round
        // cannot pass as a fresh one.
        g_wfmParam.strWinTimeBase = "before";
        timebase.SetWinState(state);
        timebase.UpdateWinTbText();
        EXPECT_EQ(timebase.GetWinState(), state);
        EXPECT_EQ(g_wfmParam.strWinTimeBase, NameOf("WINTB", 9));
    }
}

TEST_F(CTimebaseSetupTest, WindowTextStaysInOtherStatesAndForPositionsOutsideTheList) {
    UseModel(kModel102);
    struct Case {
        int state;
        int position;
    };
    // The first two rows pair a valid position with a state outside 0 to 2, the others a valid
    // state with a bad position. 29 + 1 is the first position past the end of this model's list.
    const Case cases[] = {{3, 9}, {-1, 9}, {0, -1}, {1, 29 + 1}, {2, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SCOPED_TRACE(c.position);
        g_wfmParam.strWinTimeBase = "before";
        // Written directly because SetWinTb ignores choices its list lacks and would never store
        // such a position.
        g_wfmParam.nWinTimeBaseIndex = c.position;
        timebase.SetWinState(c.state);
        timebase.UpdateWinTbText();
        EXPECT_EQ(g_wfmParam.strWinTimeBase, "before");
    }
}

TEST_F(CTimebaseSetupTest, TypedTriggerTimeIsLimitedByTheWindowTimeBase) {
    g_wfmParam.fTrigTimeBase = 40.0F;
    CString text = "-3us";
    std::int64_t value = 0;
    EXPECT_NE(timebase.ParseTrigTimeText(text, value), 0);
    // Picoseconds: -3 us is cut to -160 ns, which is four window divisions of 40 ns. The text is
    // rewritten to match the limited value.
    EXPECT_EQ(value, -160000);
    EXPECT_EQ(text, "-160.0 ns");
}

TEST_F(CTimebaseSetupTest, RefusedTriggerTimeLeavesTextAndValue) {
    g_wfmParam.fTrigTimeBase = 40.0F;
    for (const char* typed : {"abc", "ks", "1e3s", ""}) {
        SCOPED_TRACE(typed);
        CString text = typed;
        std::int64_t value = 99;
        EXPECT_EQ(timebase.ParseTrigTimeText(text, value), 0);
        EXPECT_EQ(value, 99);
        EXPECT_EQ(text, typed);
    }
}

TEST_F(CTimebaseSetupTest, TriggerTimeWithoutWindowTimeBaseHasNoLimit) {
    g_wfmParam.fTrigTimeBase = 0.0F;
    // A number without a unit is read as seconds, so 2 becomes 2 * 10^12 ps.
    CString text = "2";
    std::int64_t value = 0;
    EXPECT_NE(timebase.ParseTrigTimeText(text, value), 0);
    EXPECT_EQ(value, 2000000000000);
}

} // namespace
