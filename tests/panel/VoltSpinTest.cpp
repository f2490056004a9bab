/*
 * Checks SpinVoltText, which moves a voltage text one step along a list of entries, or by a
 * fraction of an entry when fine is set. Both tests run a table of cases, each on a fresh
 * VoltSpinState, and look at the return value, the rewritten text and spinOffset.
 */
#include "panel/VoltSpin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kNames = {"2mV", "5mV", "10mV", "20mV", "50mV", "100mV"};

TEST(VoltSpinTest, StepsCoarseAlongTheListAndFineByAFiftieth) {
    struct Case {
        const char* name;
        const char* text;
        int fine;
        int delta;
        int probe;
        int base;
        const char* expected;
        int offset;
    };
    // A fine step is a fiftieth of an entry, times the probe factor: 10mV / 50 gives 10.2, and
    // 100mV / 50 * 10 gives 120. Going down from 10mV takes the step of 5mV, 0.1, hence 9.90 and
    // offset -1.
    const Case cases[] = {
        {"coarse up from entry base + 1", "10mV", 0, 1, 1, 1, "20.0 mv", 1},
        {"coarse down from entry base + 1", "10mV", 0, -1, 1, 1, "5.00 mv", -1},
        {"fine up on an entry uses its own step", "10mV", 1, 1, 1, 1, "10.2 mv", 0},
        {"fine down on an entry uses the step below", "10mV", 1, -1, 1, 1, "9.90 mv", -1},
        {"fine between entries", "12mV", 1, 1, 1, 1, "12.2 mv", 0},
        {"fine with a probe factor", "100mV", 1, 1, 10, 1, "120 mv", 0},
        {"delta 0 only rewrites the text", "10mV", 0, 0, 1, 1, "10.0 mv", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoltSpinState state{c.text, 0};
        ASSERT_TRUE(SpinVoltText(state, kNames, c.fine, c.delta, c.probe, c.base));
        EXPECT_EQ(state.text.str(), c.expected);
        EXPECT_EQ(state.spinOffset, c.offset);
    }
}

TEST(VoltSpinTest, EndsOfTheListAndUnreadableTextsChangeNothing) {
    struct Case {
        const char* name;
        const char* text;
        int delta;
    };
    const Case cases[] = {
        {"up at the last entry", "100mV", 1},
        {"down at the first entry", "2mV", -1},
        {"empty", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 3 tells an untouched offset from one reset to 0.
        VoltSpinState state{c.text, 3};
        EXPECT_FALSE(SpinVoltText(state, kNames, 0, c.delta, 1, 1));
        EXPECT_EQ(state.text.str(), c.text);
        EXPECT_EQ(state.spinOffset, 3);
    }
    // With no entries there is nothing to step to, even for a readable text.
    VoltSpinState state{"10mV", 0};
    EXPECT_FALSE(SpinVoltText(state, {}, 0, 1, 1, 1));
}

} // namespace
