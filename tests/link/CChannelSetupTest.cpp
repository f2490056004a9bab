/*
 * Exercises one channel's vertical settings, which a bound group keeps in that channel's entries
 * of the shared snapshot g_wfmParam; the tests write inputs there directly or through setters and
 * check both sides. Tests that set list values choose a model first. With a nonzero fine count,
 * one family of models adds fiftieths of the coarse value and the other subtracts fiftieths of the
 * value below it, and the parser for typed text follows the same split. Volts per division are
 * held in microvolts with the probe factor already multiplied in.
 */
#include "link/CChannelSetup.h"

#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace {

constexpr int kProbeFactors[] = {1, 10, 100, 1000};

class CChannelSetupTest : public SettingsGroupTest {
protected:
    // Binds the group to entry 1 of the snapshot arrays, which is why nearly all expectations
    // below read index [1].
    void SetUp() override { channel.SetChannel(1); }

    // Sets the probe factor of CH2 through its probe position.
    void UseProbe(int factor) {
        // The position is the number of times ten divides the factor: 100 gives 10, then 1, so
        // position 2. Only powers of ten work. A failed ASSERT here ends this helper but not the
        // test that called it.
        int ui = 0;
        for (int f = factor; f > 1; f /= 10) {
            ++ui;
        }
        channel.SetProbe(GlobalOf("PROBE", ui));
        ASSERT_EQ(g_wfmParam.nProbeFactor[1], factor);
    }

    CChannelSetup channel;
};

TEST_F(CChannelSetupTest, IsDisplayedFoldsTheDisplayFlag) {
    struct Case {
        int show;
        int expected;
    };
    // Only 2 and 3 are folded to 1; 4 and -1 come through as they are. The snapshot keeps the raw
    // flag, so the folding has to happen on reading.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        channel.SetDisp(c.show);
        EXPECT_EQ(g_wfmParam.nShow[1], c.show);
        EXPECT_EQ(channel.IsDisplayed(), c.expected);
    }
}

TEST_F(CChannelSetupTest, BindingPicksTheChannelEntries) {
    // A second group bound to entry 0 lives beside the fixture's group on entry 1. The zeros
    // expected at [1] show that its writes do not spill into the other channel.
    CChannelSetup first;
    first.SetChannel(0);
    first.SetDisp(1);
    first.SetRPhase(1);
    first.SetPos(25);
    EXPECT_EQ(g_wfmParam.nShow[0], 1);
    EXPECT_EQ(g_wfmParam.nRPhase[0], 1);
    EXPECT_EQ(g_wfmParam.sZeroLevel[0], 25);
    EXPECT_EQ(g_wfmParam.nShow[1], 0);
    EXPECT_EQ(g_wfmParam.nRPhase[1], 0);
    EXPECT_EQ(g_wfmParam.sZeroLevel[1], 0);
    EXPECT_EQ(first.GetRPhase(), 1);
}

TEST_F(CChannelSetupTest, ChannelsOtherThanZeroAndOneKeepTheBinding) {
    for (const int n : {2, -1, 3}) {
        SCOPED_TRACE(n);
        channel.SetChannel(n);
        // Each round writes a different number (12, 9, 13), so a value left from the round before
        // cannot satisfy the check that entry 1 is still the bound one.
        channel.SetDisp(n + 10);
        EXPECT_EQ(g_wfmParam.nShow[1], n + 10);
    }
    EXPECT_EQ(g_wfmParam.nShow[0], 0);
    EXPECT_EQ(g_wfmParam.nShow[2], 0);
}

TEST_F(CChannelSetupTest, UnboundGroupLeavesTheSnapshotAlone) {
    UseModel(kModel404);
    // Without a SetChannel call the group still works on values of its own: position 3 is 20 mV,
    // times probe factor 100 gives 2.0 V, and level 50 at 25 per division gives 2.00. None of it
    // may reach the snapshot.
    CChannelSetup unbound;
    unbound.SetDisp(1);
    unbound.SetRPhase(1);
    unbound.SetProbe(GlobalOf("PROBE", 2));
    unbound.SetVoltBase(GlobalOf("VBASE", 3), 0);
    unbound.SetPos(50);
    unbound.UpdateVoltText();
    EXPECT_EQ(unbound.IsDisplayed(), 1);
    EXPECT_EQ(unbound.GetProbeIndex(), 2);
    EXPECT_EQ(unbound.GetVoltText(), "2.0v");
    EXPECT_EQ(unbound.GetPosText(), "2.00");

    EXPECT_EQ(g_wfmParam.nShow[0], 0);
    EXPECT_EQ(g_wfmParam.nShow[1], 0);
    EXPECT_EQ(g_wfmParam.nRPhase[1], 0);
    EXPECT_EQ(g_wfmParam.nProbeFactor[1], 0);
    EXPECT_EQ(g_wfmParam.llVoltDiv[1], 0);
    EXPECT_EQ(g_wfmParam.sZeroLevel[1], 0);
    EXPECT_EQ(g_wfmParam.strVoltDiv[1], "");
}

TEST_F(CChannelSetupTest, RawValuesAndCoupling) {
    UseModel(kModel304);
    channel.SetBw20MHz(1);
    channel.SetFine(1);
    channel.SetRPhase(1);
    channel.SetCoup(GlobalOf("VCOUP", 2));
    EXPECT_EQ(channel.GetBw20MHz(), 1);
    EXPECT_EQ(channel.GetFine(), 1);
    EXPECT_EQ(channel.GetRPhase(), 1);
    EXPECT_EQ(g_wfmParam.nRPhase[1], 1);
    EXPECT_EQ(channel.GetCoupIndex(), 2);

    // Neither -1 nor 77 is in the coupling list, so the position 2 set above has to survive both.
    channel.SetCoup(-1);
    channel.SetCoup(77);
    EXPECT_EQ(channel.GetCoupIndex(), 2);
}

TEST_F(CChannelSetupTest, ProbePositionSetsAPowerOfTen) {
    UseModel(kModel304);
    for (int ui = 0; ui < 4; ++ui) {
        SCOPED_TRACE(ui);
        channel.SetProbe(GlobalOf("PROBE", ui));
        EXPECT_EQ(channel.GetProbeIndex(), ui);
        EXPECT_EQ(g_wfmParam.nProbeIndex[1], ui);
        EXPECT_EQ(g_wfmParam.nProbeFactor[1], kProbeFactors[ui]);
    }
    channel.SetProbe(GlobalOf("PROBE", 2));
    EXPECT_EQ(g_wfmParam.nProbeFactor[1], 100);
}

TEST_F(CChannelSetupTest, ProbeTheListLacksKeepsTheFactor) {
    UseModel(kModel304);
    channel.SetProbe(GlobalOf("PROBE", 1));
    // 10 and 1000 are valid factors but not valid list values: SetProbe takes a global index,
    // never the factor itself.
    for (const int global : {-1, 4, 10, 1000}) {
        SCOPED_TRACE(global);
        channel.SetProbe(global);
        EXPECT_EQ(g_wfmParam.nProbeIndex[1], 1);
        EXPECT_EQ(g_wfmParam.nProbeFactor[1], 10);
    }
}

TEST_F(CChannelSetupTest, PositionFollowsTheVoltsPerDivision) {
    struct Case {
        int value;
        std::int64_t voltDiv;
        short zero;
        std::int64_t position;
        const char* text;
    };
    // The level is cut to 16 bits, then position = voltDiv / 25 * level, with the division done
    // first in integers. For 61 at 100000 uV that is 4000 * 61 = 244000. The text is the level
    // over 25, 61 / 25 = 2.44, and does not depend on the volts per division.
    const Case cases[] = {
        {-50, 1000000, -50, -2000000, "-2.00"},
        {0, 1000000, 0, 0, "0.00"},
        {61, 100000, 61, 244000, "2.44"},
        {24, 2010, 24, 1920, "0.96"},      // 2010 / 25 truncates to 80 first
        {70000, 25, 4464, 4464, "178.56"}, // the low 16 bits
        {65526, 250, -10, -100, "-0.40"},  // a 2-byte -10
        {-32768, 1000000, -32768, -1310720000, "-1310.72"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Written directly so that odd values such as 2010, which are no coarse step, can be
        // tried; SetPos reads it at the moment of the call and does not follow later changes in
        // this test.
        g_wfmParam.llVoltDiv[1] = c.voltDiv;
        channel.SetPos(c.value);
        EXPECT_EQ(g_wfmParam.sZeroLevel[1], c.zero);
        EXPECT_EQ(g_wfmParam.llPosition[1], c.position);
        EXPECT_EQ(channel.GetPosText(), c.text);
    }
}

TEST_F(CChannelSetupTest, PositionThatWouldOverflowKeepsTheOldOne) {
    // A twenty-fifth of the largest 64-bit number times -50 is about twice what fits. Only the
    // position is held back; the level and its text still take the new value.
    g_wfmParam.llVoltDiv[1] = std::numeric_limits<std::int64_t>::max();
    g_wfmParam.llPosition[1] = 123;
    channel.SetPos(-50);
    EXPECT_EQ(g_wfmParam.llPosition[1], 123);
    EXPECT_EQ(g_wfmParam.sZeroLevel[1], -50);
    EXPECT_EQ(channel.GetPosText(), "-2.00");
}

TEST_F(CChannelSetupTest, CoarseVoltsPerDivisionWithEachProbeFactor) {
    // One model from each fine-step family: with a fine count of 0 both must give the same result.
    for (const int model : {kModel102, kModel304}) {
        SCOPED_TRACE(model);
        UseModel(model);
        for (const int probe : kProbeFactors) {
            SCOPED_TRACE(probe);
            UseProbe(probe);
            // Position 10 is 5 V, the last one model 102 shows, so these four exist in both
            // models' lists.
            for (const int ui : {0, 3, 8, 10}) {
                SCOPED_TRACE(ui);
                // Marker values tell a write from no write: the coarse setter must reset the fine
                // count from 9 to 0 but leave the text, which UpdateVoltText makes separately.
                g_wfmParam.strVoltDiv[1] = "kept";
                g_wfmParam.nVoltFine[1] = 9;
                channel.SetVoltBase(GlobalOf("VBASE", ui), 0);
                EXPECT_EQ(g_wfmParam.nVoltIndex[1], ui);
                EXPECT_EQ(g_wfmParam.nVoltFine[1], 0);
                // CalcVoltBase counts positions from 1, hence ui + 1, and its result times 1000 is
                // in microvolts: 50 mV is held as 50000.
                EXPECT_EQ(g_wfmParam.llVoltDiv[1], CalcVoltBase(ui + 1, probe) * 1000);
                EXPECT_EQ(g_wfmParam.strVoltDiv[1], "kept");
                EXPECT_FALSE(channel.TakeVoltIndexNotice());
            }
        }
    }
}

TEST_F(CChannelSetupTest, CoarseVoltsPerDivisionTheListLacksKeepsValuesAndLeavesANotice) {
    UseModel(kModel102); // shows 2 mV to 5 V: global 11 (10 V) is not in its list
    UseProbe(1);
    channel.SetVoltBase(GlobalOf("VBASE", 4), 0);
    for (const int global : {11, -1, 12, 100000}) {
        SCOPED_TRACE(global);
        channel.SetVoltBase(global, 0);
        EXPECT_EQ(g_wfmParam.nVoltIndex[1], 4);
        EXPECT_EQ(g_wfmParam.llVoltDiv[1], 50000);
        // Taking the notice also clears it, so the second call in the same round has to return
        // false, and each refused value must raise it anew.
        EXPECT_TRUE(channel.TakeVoltIndexNotice());
        EXPECT_FALSE(channel.TakeVoltIndexNotice());
    }
}

TEST_F(CChannelSetupTest, FineStepsAboveTheCoarseValue) {
    struct Case {
        int probe;
        std::int64_t voltDiv;
        const char* text;
    };
    // Coarse position 3 (20 mV) plus ten fiftieths of it.
    const Case cases[] = {{1, 24000, "24.0 mv"},
                          {10, 240000, "240 mv"},
                          {100, 2400000, "2.40 v"},
                          {1000, 24000000, "24.0 v"}};
    for (const int model : {kModel304, kModel402, kModel404, kModel504}) {
        SCOPED_TRACE(model);
        UseModel(model);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.probe);
            UseProbe(c.probe);
            // 20000 uV plus 10 * (20000 / 50) is 24000 uV. The coarse position stays 3, and this
            // path writes the text itself, without a call to UpdateVoltText.
            channel.SetVoltBase(GlobalOf("VBASE", 3), 10);
            EXPECT_EQ(g_wfmParam.nVoltIndex[1], 3);
            EXPECT_EQ(g_wfmParam.nVoltFine[1], 10);
            EXPECT_EQ(g_wfmParam.llVoltDiv[1], c.voltDiv);
            EXPECT_EQ(channel.GetVoltText(), c.text);
        }
    }
}

TEST_F(CChannelSetupTest, FineStepsBelowTheCoarseValue) {
    struct Case {
        int probe;
        std::int64_t voltDiv;
        const char* text;
    };
    // Coarse position 3 (20 mV) minus ten fiftieths of position 2 (10 mV).
    const Case cases[] = {{1, 18000, "18.0 mv"},
                          {10, 180000, "180 mv"},
                          {100, 1800000, "1.80 v"},
                          {1000, 18000000, "18.0 v"}};
    for (const int model : {kModel102, kModel302, kModel900}) {
        SCOPED_TRACE(model);
        UseModel(model);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.probe);
            UseProbe(c.probe);
            // 20000 uV minus 10 * (10000 / 50) is 18000 uV. The stored position becomes 2, one
            // below the requested 3, because the fiftieths are those of position 2.
            channel.SetVoltBase(GlobalOf("VBASE", 3), 10);
            EXPECT_EQ(g_wfmParam.nVoltIndex[1], 2);
            EXPECT_EQ(g_wfmParam.nVoltFine[1], 10);
            EXPECT_EQ(g_wfmParam.llVoltDiv[1], c.voltDiv);
            EXPECT_EQ(channel.GetVoltText(), c.text);
        }
    }
}

TEST_F(CChannelSetupTest, FineStepsBelowTheFirstValueUseItsOwnFiftieths) {
    UseModel(kModel302);
    UseProbe(1);
    // There is no position below the first, so its own value supplies the step: 2000 - 10 * (2000
    // / 50) = 1600 uV. The stored position still drops by one, to -1.
    channel.SetVoltBase(GlobalOf("VBASE", 0), 10); // 2 mV minus ten fiftieths of 2 mV
    EXPECT_EQ(g_wfmParam.nVoltIndex[1], -1);
    EXPECT_EQ(g_wfmParam.llVoltDiv[1], 1600);
    EXPECT_EQ(channel.GetVoltText(), "1.60 mv");
    // No volts/div position: the calculator is not asked and the text stays.
    channel.UpdateVoltText();
    EXPECT_EQ(channel.GetVoltText(), "1.60 mv");
}

TEST_F(CChannelSetupTest, FineStepsAreComputedIn64Bits) {
    UseModel(kModel900);
    UseProbe(1000);
    // 10 V x 1000 minus 30 fiftieths of 5 V x 1000: the step product is 3 x 10^9 uV.
    channel.SetVoltBase(GlobalOf("VBASE", 11), 30);
    // 10^10 - 3 * 10^9 uV. The subtracted product alone is beyond a 32-bit int, so widening only
    // the final result would be too late.
    EXPECT_EQ(g_wfmParam.llVoltDiv[1], 7000000000);
    EXPECT_EQ(channel.GetVoltText(), "7.00 kv");

    UseModel(kModel404);
    // The factor 1000 set under the earlier model still applies: 10^10 + 100 * (10^10 / 50) = 3 *
    // 10^10 uV.
    channel.SetVoltBase(GlobalOf("VBASE", 11), 100); // plus 100 fiftieths of 10 V x 1000
    EXPECT_EQ(g_wfmParam.llVoltDiv[1], 30000000000);
}

TEST_F(CChannelSetupTest, FineStepsOutsideBothFamiliesChangeNothing) {
    for (const int model : {kModel104, kModel202, 3, 4, 7, 10, 13, -1}) {
        SCOPED_TRACE(model);
        UseModel(kModel304);
        UseProbe(1);
        channel.SetVoltBase(GlobalOf("VBASE", 5), 0);
        g_wfmParam.strVoltDiv[1] = "kept";
        // The model is switched directly in the snapshot after a known state was set up under
        // model 304, so a change seen below can only come from the fine-step call.
        g_wfmParam.nControlType = model;
        channel.SetVoltBase(GlobalOf("VBASE", 3), 10);
        EXPECT_EQ(g_wfmParam.nVoltIndex[1], 5);
        EXPECT_EQ(g_wfmParam.nVoltFine[1], 0);
        EXPECT_EQ(g_wfmParam.llVoltDiv[1], 100000);
        EXPECT_EQ(channel.GetVoltText(), "kept");
    }
}

TEST_F(CChannelSetupTest, FineStepsTheListLacksChangeNothing) {
    UseModel(kModel102);
    UseProbe(1);
    channel.SetVoltBase(GlobalOf("VBASE", 5), 0);
    g_wfmParam.strVoltDiv[1] = "kept";
    channel.SetVoltBase(11, 10);
    channel.SetVoltBase(-1, 10);
    EXPECT_EQ(g_wfmParam.nVoltIndex[1], 5);
    EXPECT_EQ(g_wfmParam.llVoltDiv[1], 100000);
    EXPECT_EQ(channel.GetVoltText(), "kept");
    // Unlike the coarse path with fine count 0, a refused fine step leaves no notice.
    EXPECT_FALSE(channel.TakeVoltIndexNotice());
}

TEST_F(CChannelSetupTest, VoltTextFromTheCalculator) {
    struct Case {
        int index;
        int probe;
        const char* text;
    };
    // The value is the coarse step times the probe factor: position 4 is 50 mV, times 100 gives
    // 5.0v. These texts have one decimal and no space before the unit, unlike the fine-step form
    // such as "24.0 mv". A factor of 0 is not refused and gives "0.0mv".
    const Case cases[] = {
        {3, 1, "20.0mv"},  {0, 1, "2.0mv"},  {8, 1, "1.0v"},   {11, 1, "10.0v"},
        {0, 1000, "2.0v"}, {8, 10, "10.0v"}, {4, 100, "5.0v"}, {0, 0, "0.0mv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_wfmParam.nVoltIndex[1] = c.index;
        g_wfmParam.nProbeFactor[1] = c.probe;
        channel.UpdateVoltText();
        EXPECT_EQ(g_wfmParam.strVoltDiv[1], c.text);
    }
}

TEST_F(CChannelSetupTest, VoltTextStaysWhereTheCalculatorHasNoValue) {
    struct Case {
        int index;
        int probe;
    };
    // The two int limits matter because a position turned into a number counted from 1 must not
    // wrap: max() + 1 does not fit an int.
    const Case cases[] = {{-1, 1},
                          {std::numeric_limits<int>::min(), 1},
                          {std::numeric_limits<int>::max(), 1},
                          {40, 1}}; // past kilovolts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        g_wfmParam.strVoltDiv[1] = "kept";
        g_wfmParam.nVoltIndex[1] = c.index;
        g_wfmParam.nProbeFactor[1] = c.probe;
        channel.UpdateVoltText();
        EXPECT_EQ(g_wfmParam.strVoltDiv[1], "kept");
    }
}

// The intake asks for the text with every parameter block: it must follow each change of
// what it shows and any other writer of the text, also at the position it was made for.
TEST_F(CChannelSetupTest, VoltTextFollowsEachChangeSinceItWasMade) {
    UseModel(kModel402);
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* text; // after UpdateVoltText
    };
    // The steps build on each other, since each starts from the state the previous one left;
    // reordering them changes the expected texts. An ASSERT inside a change ends only that lambda,
    // not the loop.
    const Step steps[] = {
        {"first",
         [&] {
             UseProbe(1);
             g_wfmParam.nVoltIndex[1] = 3;
         },
         "20.0mv"},
        {"nothing changed", [] {}, "20.0mv"},
        {"text written elsewhere", [] { g_wfmParam.strVoltDiv[1] = "other"; }, "20.0mv"},
        {"position", [] { g_wfmParam.nVoltIndex[1] = 4; }, "50.0mv"},
        {"probe factor", [&] { UseProbe(100); }, "5.0v"},
        {"a fine step's text at the same position",
         [&] {
             // 5 V plus ten fiftieths is 6 V, with position and probe factor unchanged. Comparing
             // only those two would miss that the text was replaced.
             channel.SetVoltBase(GlobalOf("VBASE", 4), 10);
             ASSERT_EQ(g_wfmParam.nVoltIndex[1], 4);
             ASSERT_NE(g_wfmParam.strVoltDiv[1], "5.0v");
         },
         "5.0v"},
        {"bound to CH1 at the same position",
         [&] {
             // CH1 gets the same position and factor as CH2, so only the binding differs; the text
             // must still be made for CH1's own entry.
             g_wfmParam.nVoltIndex[0] = 4;
             g_wfmParam.nProbeFactor[0] = 100;
             channel.SetChannel(0);
         },
         "5.0v"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        channel.UpdateVoltText();
        EXPECT_EQ(channel.GetVoltText(), step.text);
    }
}

// One typed text and what ParseVoltText gives back: index is the coarse position plus 1, or 0 for
// the first value, and text is the typed text rewritten in normal form.
struct ParseCase {
    const char* typed;
    int probe;
    int index;
    int fine;
    const char* text;
};

TEST_F(CChannelSetupTest, TypedVoltsPerDivisionAboveCoarseValues) {
    // Here an exact coarse value is reached as the fiftieth step of the one before, so 20 mV gives
    // index 3 with fine 50, not index 4 with fine 0.
    const ParseCase cases[] = {
        {"24mV", 1, 4, 10, "24.0 mv"},     // 20 mV + 10 x 400 uV
        {"20mV", 1, 3, 50, "20.0 mv"},     // 10 mV + 50 x 200 uV
        {"2mV", 1, 0, 0, "2.00 mv"},       // the first value
        {"1mV", 1, 0, 0, "2.00 mv"},       // clamped to the first value
        {"3mV", 1, 1, 25, "3.00 mv"},      // 2 mV + 25 x 40 uV
        {"240mV", 10, 4, 10, "240 mv"},    // probe 10
        {"2.4V", 100, 4, 10, "2.40 v"},    // probe 100
        {"24V", 1000, 4, 10, "24.0 v"},    // probe 1000
        {"100V", 1, 11, 50, "10.0 v"},     // clamped to the last value
        {"2kV", 1000, 9, 50, "2.00 kv"},   // 1 V x 1000 + 50 x 20 mV x 1000
        {"20kV", 1000, 11, 50, "10.0 kv"}, // clamped at 10 V x 1000
    };
    UseModel(kModel402);
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.typed);
        UseProbe(c.probe);
        CString text = c.typed;
        // The marker -7 is no valid result, so an output that was not written shows up at once.
        int index = -7;
        int fine = -7;
        EXPECT_NE(channel.ParseVoltText(text, index, fine), 0);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(fine, c.fine);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(CChannelSetupTest, TypedVoltsPerDivisionBelowCoarseValues) {
    // This family counts down from the next coarse value up: 4 mV starts from 5 mV at position 1,
    // hence index 2, and takes off 25 steps of 2 mV / 50. An exact coarse value needs no fine
    // steps.
    const ParseCase cases[] = {
        {"18mV", 1, 4, 10, "18.0 mv"},  // 20 mV - 10 x 200 uV
        {"20mV", 1, 4, 0, "20.0 mv"},   // exactly a coarse value
        {"2mV", 1, 0, 0, "2.00 mv"},    // the first value
        {"4mV", 1, 2, 25, "4.00 mv"},   // 5 mV - 25 x 40 uV
        {"180mV", 10, 4, 10, "180 mv"}, // probe 10
        {"1.8V", 100, 4, 10, "1.80 v"}, // probe 100
        {"18V", 1000, 4, 10, "18.0 v"}, // probe 1000
        {"9V", 1, 12, 10, "9.00 v"},    // 10 V - 10 x 100 mV
    };
    UseModel(kModel900);
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.typed);
        UseProbe(c.probe);
        CString text = c.typed;
        int index = -7;
        int fine = -7;
        EXPECT_NE(channel.ParseVoltText(text, index, fine), 0);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(fine, c.fine);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(CChannelSetupTest, TypedVoltsPerDivisionMatchTheSetterOfTheFamily) {
    // What the parser gives, written back as coarse position index - 1 with the fine
    // count, comes back as the typed volts/div.
    struct Case {
        int model;
        const char* typed;
        std::int64_t voltDiv;
    };
    // 7 mV takes a different route in each family: 5 mV + 20 * 100 uV gives index 2 and fine 20,
    // while 10 mV - 30 * 100 uV gives index 3 and fine 30. The first coarse value is not among the
    // cases, since its index 0 minus 1 names no position.
    const Case cases[] = {{kModel402, "24mV", 24000},
                          {kModel302, "18mV", 18000},
                          {kModel402, "7mV", 7000},
                          {kModel302, "7mV", 7000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UseModel(c.model);
        UseProbe(1);
        CString text = c.typed;
        int index = 0;
        int fine = 0;
        ASSERT_NE(channel.ParseVoltText(text, index, fine), 0);
        channel.SetVoltBase(GlobalOf("VBASE", index - 1), fine);
        EXPECT_EQ(g_wfmParam.llVoltDiv[1], c.voltDiv);
    }
}

TEST_F(CChannelSetupTest, TypedVoltsPerDivisionRefusedLeaveEverything) {
    struct Case {
        const char* name;
        int model;
        int probe; // 0: the factor before any probe value arrived
        const char* typed;
    };
    const Case cases[] = {
        {"neither family", kModel104, 1, "20mV"}, {"model index past the table", 13, 1, "20mV"},
        {"negative model index", -1, 1, "20mV"},  {"no probe factor", kModel402, 0, "20mV"},
        {"not a number", kModel402, 1, "abc"},    {"unit prefix alone", kModel302, 1, "mV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // UseModel is given only models 0 to 12; the two outside that range are written to the
        // snapshot afterwards.
        UseModel(c.model < 0 || c.model > 12 ? kModel402 : c.model);
        g_wfmParam.nControlType = c.model;
        // Set directly because UseProbe cannot produce 0: it would choose position 0, which means
        // factor 1.
        g_wfmParam.nProbeFactor[1] = c.probe;
        CString text = c.typed;
        int index = -7;
        int fine = -7;
        EXPECT_EQ(channel.ParseVoltText(text, index, fine), 0);
        EXPECT_EQ(index, -7);
        EXPECT_EQ(fine, -7);
        EXPECT_EQ(text, c.typed);
    }
}

TEST_F(CChannelSetupTest, TypedPosition) {
    g_wfmParam.llVoltDiv[1] = 100000;
    g_wfmParam.nProbeFactor[1] = 1;
    CString text = "2.47";
    std::int64_t value = 0;
    EXPECT_NE(channel.ParsePosText(text, value), 0);
    // 2.47 * 25 = 61.75 is cut to 61, and the text is rewritten to the position really set, 61 /
    // 25 = 2.44.
    EXPECT_EQ(value, 61);
    EXPECT_EQ(text, "2.44");

    text = "x";
    value = 5;
    EXPECT_EQ(channel.ParsePosText(text, value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(text, "x");
}

} // namespace
