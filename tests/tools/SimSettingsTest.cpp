/*
 * Checks how the simulator's settings are turned into a parameter block and back. Check returns an
 * empty text when the settings can be laid out; ToBlock builds a whole block, StoreIn writes the
 * settings into an existing one, and WithBlock returns a copy of the settings updated from a
 * block. Named choices such as volts/div are stored as indexes into the program's name lists, and
 * levels, counts and times as raw numbers. The last test covers the volts/div worked out from a
 * channel's choice and fine count.
 */
#include "tools/instrument-sim/SimSettings.h"

#include "libs/halvenor/CUI_Sys_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Settings that differ from the defaults in every field the block carries.
SimSettings ChangedSettings() {
    SimSettings s;
    s.depth = 20000;
    s.menuDisplay = false;
    s.runState = "STOP";
    // The order is volts/div, fine count, probe, zero level and display.
    s.channels[0] = {"2V", 200, "10X", -40, false};
    s.channels[1] = {"20mV", 0, "1000X", 75, true};
    s.timeDiv = "4ms";
    s.windowTimeDiv = "40us";
    // Above 127, so the value would come back as -126 if its byte were read as signed.
    s.windowState = 130;
    s.triggerTime = -123456789;
    s.triggerSource = "EXT/5";
    s.triggerType = "PULSE";
    s.triggerLevel = -300;
    return s;
}

TEST(SimSettingsTest, DefaultsAndChangedSettingsCanBeLaidOut) {
    EXPECT_EQ(SimSettings().Check(), "");
    EXPECT_EQ(ChangedSettings().Check(), "");
}

// A freshly started instrument has its zoom window off: the window time/div is the main
// time/div, in the settings and in the block the program reads.
TEST(SimSettingsTest, AFreshInstrumentsWindowTimeDivIsItsMainTimeDiv) {
    const SimSettings fresh;
    EXPECT_EQ(fresh.windowTimeDiv, fresh.timeDiv);
    const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
    const Bytes block = fresh.ToBlock(layout);
    const std::optional<std::int64_t> main = layout.Read(block, "HORIZ-TB");
    const std::optional<std::int64_t> window = layout.Read(block, "HORIZ-WIN-TB");
    // Both values are dereferenced below, so the test must stop here if either is missing.
    ASSERT_TRUE(main.has_value() && window.has_value());
    // The main and the window time/div have separate name lists, so the names behind the two
    // indexes are compared and not the indexes themselves.
    const std::vector<std::string> mainNames = CUI_Sys_table::GlobalNames("TB", 0);
    const std::vector<std::string> windowNames = CUI_Sys_table::GlobalNames("WINTB", 0);
    // Guards the subscripts below; a negative index becomes a huge one in the cast and fails here
    // as well.
    ASSERT_LT(static_cast<std::size_t>(*main), mainNames.size());
    ASSERT_LT(static_cast<std::size_t>(*window), windowNames.size());
    EXPECT_EQ(windowNames[static_cast<std::size_t>(*window)],
              mainNames[static_cast<std::size_t>(*main)]);
}

struct BadCase {
    const char* name;
    std::function<void(SimSettings&)> spoil;
    // Text that the message from Check must contain: the bad value, the name of the list or the
    // field concerned.
    const char* mentions;
};

TEST(SimSettingsTest, CheckNamesWhatCannotBeLaidOut) {
    // Each case spoils one field of the default settings. Names must match exactly, so "stop" and
    // "Edge" are refused. The numbers lie just outside their range: 256 for a byte, 32768 and
    // -32769 for 16 signed bits, and -1 for a state that cannot be negative.
    const BadCase cases[] = {
        {"volts/div", [](SimSettings& s) { s.channels[1].voltsPerDiv = "7V"; }, "7V"},
        {"probe", [](SimSettings& s) { s.channels[0].probe = "2X"; }, "PROBE"},
        {"time/div", [](SimSettings& s) { s.timeDiv = "1ms"; }, "TB"},
        {"window time/div", [](SimSettings& s) { s.windowTimeDiv = ""; }, "WINTB"},
        {"run state", [](SimSettings& s) { s.runState = "stop"; }, "TGSTATE"},
        {"trigger source", [](SimSettings& s) { s.triggerSource = "CH3"; }, "TGSRC"},
        {"trigger type", [](SimSettings& s) { s.triggerType = "Edge"; }, "TGTYPE"},
        {"depth", [](SimSettings& s) { s.depth = 5000; }, "4000, 20000, 40000, 400000, 800000"},
        {"fine count", [](SimSettings& s) { s.channels[0].fine = 256; }, "fine"},
        {"zero level", [](SimSettings& s) { s.channels[1].zeroLevel = 32768; }, "zero level"},
        {"trigger level", [](SimSettings& s) { s.triggerLevel = -32769; }, "trigger level"},
        {"window state", [](SimSettings& s) { s.windowState = -1; }, "window state"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimSettings settings;
        c.spoil(settings);
        EXPECT_NE(settings.Check().find(c.mentions), std::string::npos) << settings.Check();
    }
}

struct HeldValue {
    const char* key;
    std::int64_t value;
};

TEST(SimSettingsTest, TheBlockHoldsGlobalIndexesAndRawValues) {
    const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
    const Bytes block = ChangedSettings().ToBlock(layout);
    ASSERT_EQ(block.size(), static_cast<std::size_t>(layout.BlockBytes()));
    // A choice is stored as its position in a list counted from 0. The fine flag follows from the
    // fine count: 1 for CH1 with 200, 0 for CH2 with 0.
    const HeldValue values[] = {
        {"CONTROL-TYPE", 8},
        {"ACQURIE-STORE-DEPTH", 1}, // "20K"
        {"CONTROL-DISP-MENU", 0},
        {"TRIG-STATE", 0},  // "STOP"
        {"VERT-CH1-VB", 9}, // "2V"
        {"VERT-CH1-CNT-FINE", 200},
        {"VERT-CH1-FINE", 1},
        {"VERT-CH1-PROBE", 1}, // "10X"
        {"VERT-CH1-POS", -40},
        {"VERT-CH1-DISP", 0},
        {"VERT-CH2-VB", 3}, // "20mV"
        {"VERT-CH2-FINE", 0},
        {"VERT-CH2-PROBE", 3}, // "1000X"
        {"VERT-CH2-POS", 75},
        {"HORIZ-TB", 18},     // "4ms"
        {"HORIZ-WIN-TB", 12}, // "40us"
        {"HORIZ-WIN-STATE", 130},
        {"HORIZ-TRIGTIME", -123456789},
        {"TRIG-SRC", 3},  // "EXT/5"
        {"TRIG-TYPE", 2}, // "PULSE"
        {"TRIG-VPOS", -300},
        // Keys that no setting covers.
        {"DISPLAY-PERSIST", 0},    // "AUTO"
        {"ACQURIE-AVG-CNT", 2},    // "16"
        {"MEASURE-ITEM1", 1},      // "FREQUENCY"
        {"MEASURE-ITEM2-SRC", 1},  // "CH2"
        {"TRIG-HOLDTIME", 500000}, // 500 ns
        {"TRIG-HOLDTIME-MAX", 10000000000000},
        {"TRIG-SWAP-CH2-VIDEO-PAL", 1},
        {"TRIG-SWAP-CH1-SLOPE-V2", -25},
    };
    for (const HeldValue& v : values) {
        EXPECT_EQ(layout.Read(block, v.key), v.value) << v.key;
    }
}

TEST(SimSettingsTest, EveryModelsBlockGivesTheSettingsBack) {
    const SimSettings changed = ChangedSettings();
    for (int model = 0; model < SimParameterLayout::kModelCount; ++model) {
        SCOPED_TRACE(model);
        const SimParameterLayout layout(model);
        // Runs in both directions, because a setting the block failed to carry would keep its old
        // value and show up in one of the two comparisons. It also means that the keys behind the
        // settings must exist in every model, even in those that leave other keys out.
        EXPECT_EQ(SimSettings().WithBlock(layout, changed.ToBlock(layout)), changed);
        EXPECT_EQ(changed.WithBlock(layout, SimSettings().ToBlock(layout)), SimSettings());
    }
}

TEST(SimSettingsTest, StoreInKeepsTheKeysNoSettingCovers) {
    const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
    Bytes block = SimSettings().ToBlock(layout);
    // No setting covers this key, so StoreIn must leave the 99 in place; building the block anew
    // with ToBlock would not keep it.
    layout.Write(block, "DISPLAY-CONTRAST", 99);
    ChangedSettings().StoreIn(layout, block);
    EXPECT_EQ(layout.Read(block, "DISPLAY-CONTRAST"), 99);
    EXPECT_EQ(SimSettings().WithBlock(layout, block), ChangedSettings());
}

TEST(SimSettingsTest, ValuesNamingNoChoiceLeaveTheirSettings) {
    const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
    Bytes block = SimSettings().ToBlock(layout);
    // An index outside its list must leave the setting as it was, without spoiling the rest of the
    // block: the good zero level written last still gets through.
    layout.Write(block, "ACQURIE-STORE-DEPTH", 5); // one past "1M"
    layout.Write(block, "VERT-CH1-VB", 12);        // one past "10V"
    layout.Write(block, "VERT-CH2-PROBE", -1);
    layout.Write(block, "TRIG-STATE", 7);
    layout.Write(block, "HORIZ-TB", 200);
    layout.Write(block, "VERT-CH2-POS", -7); // a raw value is taken as it is
    SimSettings expected;
    expected.channels[1].zeroLevel = -7;
    EXPECT_EQ(SimSettings().WithBlock(layout, block), expected);
}

TEST(SimSettingsTest, ABlockTooShortLeavesEverySetting) {
    const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
    const Bytes block = ChangedSettings().ToBlock(layout);
    // The first 10 bytes must not change any setting, even though Read alone would still give a
    // key that fits, such as CONTROL-TYPE at the front.
    EXPECT_EQ(SimSettings().WithBlock(layout, std::span(block).first(10)), SimSettings());
    EXPECT_EQ(SimSettings().WithBlock(layout, {}), SimSettings());
}

struct VoltsCase {
    int model;
    const char* voltsPerDiv;
    int fine;
    std::int64_t microvolts;
};

TEST(SimSettingsTest, VoltsPerDivFollowsTheModelsFineSteps) {
    // The result is in microvolts. Family B adds: a fiftieth of 500 mV is 10000, so 10 of them
    // give 600000, and 49 fiftieths of 10 V give 19800000. Family A subtracts fiftieths of the
    // next lower choice: 200 mV gives 4000 each, so 500000 - 40000 is 460000. For 2mV a fiftieth
    // is 40, so 10 leave 1600, while 255 would give -8200 and is held at 1.
    const VoltsCase cases[] = {
        {8, "500mV", 0, 500000},  // coarse
        {8, "500mV", 10, 600000}, // family B: 10 fiftieths of 500 mV above
        {11, "10V", 49, 19800000},
        {5, "500mV", 10, 460000}, // family A: 10 fiftieths of 200 mV below
        {12, "2mV", 10, 1600},    // the first step: fiftieths of itself
        {0, "2mV", 255, 1},       // never below 1 uV
        {2, "500mV", 10, 500000}, // neither family: the coarse value
        {8, "7V", 0, 0},          // no such choice
    };
    for (const VoltsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.voltsPerDiv << " " << c.fine);
        SimSettings settings;
        // The probe is 10X, yet the expected values carry no factor of ten: the result is the
        // volts/div before the probe is taken into account.
        settings.channels[1] = {c.voltsPerDiv, c.fine, "10X", 0, true};
        EXPECT_EQ(settings.VoltsPerDiv(1, c.model), c.microvolts);
    }
    // The defaults differ, 500 mV for CH1 and 1 V for CH2, so the result shows which channel was
    // used.
    EXPECT_EQ(SimSettings().VoltsPerDiv(0, 8), 500000);
    EXPECT_EQ(SimSettings().VoltsPerDiv(7, 8), 1000000); // any other channel is CH2
}

} // namespace
