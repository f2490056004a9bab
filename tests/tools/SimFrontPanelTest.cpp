/*
 * Checks how key presses on the simulated front panel change the settings and the menu. The panel
 * is built from a key table text; a test looks up a key's position by name, presses it with the
 * current settings and gets the new settings back. The panel remembers the open menu between
 * presses, while the settings travel through the caller, so a sequence of keys must hand the
 * result of one press to the next.
 */
#include "tools/instrument-sim/SimFrontPanel.h"

#include "tools/instrument-sim/SimParameterLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

const SimParameterLayout kLayout(SimParameterLayout::kDefaultModel);

// The position the default model's key table gives name.
int Position(SimFrontPanel& panel, const std::string& name) {
    // A name missing from the table fails the test without stopping it, so the caller goes on to
    // press -1.
    for (int position = 0; position < 256; ++position) {
        if (panel.KeyName(position) == name) {
            return position;
        }
    }
    ADD_FAILURE() << name << " is not in the key table";
    return -1;
}

struct KeyCase {
    const char* name;
    std::vector<const char*> keys; // pressed in this order
    // Applied to default settings to get the expected ones; an empty body means the keys must end
    // at the defaults.
    std::function<void(SimSettings&)> change;
    SimMenu menu;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name, where it
    // would otherwise dump the bytes of the struct.
    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class SimFrontPanelKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(SimFrontPanelKeyTest, KeysChangeTheSettingsAndTheMenu) {
    const KeyCase& c = GetParam();
    SimFrontPanel panel(kLayout.KeyProtocolText());
    SimSettings settings;
    SimSettings expected = settings;
    c.change(expected);
    for (const char* key : c.keys) {
        settings = panel.Press(Position(panel, key), settings);
    }
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(panel.Menu(), c.menu);
}

// The lambda at the end makes the case name part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, SimFrontPanelKeyTest,
    testing::Values(
        KeyCase{"RunStopStops",
                {"CT-RS-KEY"},
                [](SimSettings& s) { s.runState = "STOP"; },
                SimMenu::None},
        KeyCase{"RunStopTwiceRunsAgain",
                {"CT-RS-KEY", "CT-RS-KEY"},
                [](SimSettings&) {},
                SimMenu::None},
        KeyCase{"Ch1VoltsUp",
                {"VT-CH1-VBADD-KEY"},
                [](SimSettings& s) { s.channels[0].voltsPerDiv = "1V"; },
                SimMenu::CH1},
        KeyCase{"Ch2VoltsDown",
                {"VT-CH2-VBSUB-KEY"},
                [](SimSettings& s) { s.channels[1].voltsPerDiv = "500mV"; },
                SimMenu::CH2},
        KeyCase{"TimeDivUpAndDownTwice",
                {"HZ-TBADD-KEY", "HZ-TBSUB-KEY", "HZ-TBSUB-KEY"},
                [](SimSettings& s) { s.SetTimeDiv("80us"); }, // the window's with it
                SimMenu::Horizontal},
        KeyCase{"Ch2MenuShowsItsMenu", {"VT-CH2-MENU-KEY"}, [](SimSettings&) {}, SimMenu::CH2},
        KeyCase{"Ch1MenuAgainTurnsTheChannelOff",
                {"VT-CH1-MENU-KEY", "VT-CH1-MENU-KEY"},
                [](SimSettings& s) { s.channels[0].display = false; },
                SimMenu::CH1},
        KeyCase{"PositionsMoveAndReturn",
                {"VT-CH1-PADD-KEY", "VT-CH1-PADD-KEY", "VT-CH2-PSUB-KEY", "TG-PADD-KEY",
                 "TG-PADD-KEY", "TG-PZERO-KEY"},
                [](SimSettings& s) {
                    // One press moves a position by 5: two up give 10, one down gives -5. The
                    // trigger keys go up twice and then to zero, so they leave no difference.
                    s.channels[0].zeroLevel = 10;
                    s.channels[1].zeroLevel = -5;
                },
                SimMenu::None},
        KeyCase{
            "MenuOffHidesTheMenu", {"TG-MENU-KEY", "FN-0-KEY"}, [](SimSettings&) {}, SimMenu::None},
        KeyCase{"OtherKeysChangeNothing",
                {"MENU-DISPLAY-KEY", "FN-3-KEY"},
                [](SimSettings&) {},
                SimMenu::None}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(SimFrontPanelTest, VoltsPerDivStopsAtTheEndOfItsList) {
    SimFrontPanel panel(kLayout.KeyProtocolText());
    SimSettings settings;
    // Starts on the last choice, so a step up must stay there and not wrap round.
    settings.channels[0].voltsPerDiv = "10V";
    settings = panel.Press(Position(panel, "VT-CH1-VBADD-KEY"), settings);
    EXPECT_EQ(settings.channels[0].voltsPerDiv, "10V");
}

// With the zoom window off the window time/div is the main one; with it on the keys
// step the main time/div alone.
TEST(SimFrontPanelTest, TimeDivKeysMoveTheWindowTimeDivOnlyWithTheZoomWindowOff) {
    struct Case {
        int windowState;
        const char* windowTimeDiv;
    };
    // Both time/divs start at 200us; with the window on, its own must still be 200us after the
    // step.
    for (const Case& c : {Case{0, "400us"}, Case{1, "200us"}}) {
        SCOPED_TRACE(c.windowState);
        SimFrontPanel panel(kLayout.KeyProtocolText());
        SimSettings settings;
        settings.windowState = c.windowState;
        settings = panel.Press(Position(panel, "HZ-TBADD-KEY"), settings);
        EXPECT_EQ(settings.timeDiv, "400us");
        EXPECT_EQ(settings.windowTimeDiv, c.windowTimeDiv);
    }
}

TEST(SimFrontPanelTest, KeyTableLinesThatDoNotParseAreSkipped) {
    // BROKEN has no position and x is not a number, yet the good line before them still loads. The
    // header also looks like a name and a number, but must not become key 1.
    SimFrontPanel panel("KALVENN-KEYS 1\nCT-RS-KEY 22\nBROKEN\nHZ-MENU-KEY x\n");
    EXPECT_EQ(panel.KeyName(22), "CT-RS-KEY");
    EXPECT_EQ(panel.KeyName(1), "");
    SimSettings settings;
    EXPECT_EQ(panel.Press(99, settings), settings);
}

} // namespace
