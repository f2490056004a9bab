/*
 * Checks the picture that the simulator draws from a screen content, which holds the settings, the
 * open menu and one trace per channel. The image has one byte per pixel, a colour number, so the
 * tests either look at single pixels or count the pixels of a colour. The menu's texts are checked
 * as a list of strings, without drawing.
 */
#include "tools/instrument-sim/SimScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace SimScreenColour;

std::size_t Count(const std::vector<unsigned char>& image, unsigned char colour) {
    return static_cast<std::size_t>(std::count(image.begin(), image.end(), colour));
}

// Rows lie one after another from the top without padding; x and y are not checked against the
// image's size.
unsigned char At(const std::vector<unsigned char>& image, int x, int y) {
    return image[static_cast<std::size_t>(y) * kSimScreenWidth + static_cast<std::size_t>(x)];
}

SimScreenContent WithTraces() {
    SimScreenContent content;
    // Flat traces as wide as the graticule, so the expected row is the same in any column.
    content.traces[0] = std::vector<signed char>(kSimGraticuleWidth, 25);
    content.traces[1] = std::vector<signed char>(kSimGraticuleWidth, -25);
    return content;
}

TEST(SimScreenTest, DrawsTheGraticuleAndBothTracesAtTheirLevels) {
    const std::vector<unsigned char> image = DrawSimScreen(WithTraces());
    ASSERT_EQ(image.size(), static_cast<std::size_t>(kSimScreenWidth) * kSimScreenHeight);
    EXPECT_EQ(At(image, kSimGraticuleLeft, kSimGraticuleTop + 10), kFrame);
    // 25 counts are one division of 50 pixels above and below the centre row 240.
    EXPECT_EQ(At(image, 200, 190), kCH1);
    EXPECT_EQ(At(image, 200, 290), kCH2);
    EXPECT_EQ(Count(image, kMenu), 0u);
}

TEST(SimScreenTest, HiddenChannelIsNotDrawn) {
    SimScreenContent content = WithTraces();
    content.settings.channels[1].display = false;
    const std::vector<unsigned char> image = DrawSimScreen(content);
    // Row 290 is where the hidden trace would have run.
    EXPECT_EQ(At(image, 203, 290), kBackground);
    EXPECT_GT(Count(image, kCH1), 0u);
}

TEST(SimScreenTest, MenuAndSettingsChangeTheImage) {
    // Each variant changes one thing in this content, so a difference in the image has a single
    // cause.
    const SimScreenContent plain = WithTraces();
    SimScreenContent withMenu = plain;
    withMenu.menu = SimMenu::CH1;
    SimScreenContent stopped = plain;
    stopped.settings.runState = "STOP";
    SimScreenContent coarser = plain;
    coarser.settings.timeDiv = "500us";

    const std::vector<unsigned char> image = DrawSimScreen(plain);
    EXPECT_GT(Count(DrawSimScreen(withMenu), kMenu), 0u);
    EXPECT_GT(Count(image, kRunning), 0u);
    EXPECT_EQ(Count(DrawSimScreen(stopped), kRunning), 0u);
    EXPECT_GT(Count(DrawSimScreen(stopped), kStopped), 0u);
    EXPECT_NE(DrawSimScreen(coarser), image);
}

TEST(SimScreenTest, MenuTextsFollowTheSettings) {
    SimScreenContent content;
    content.menu = SimMenu::CH2;
    content.settings.channels[1].voltsPerDiv = "2V";
    content.settings.channels[1].display = false;
    // The title comes first, then labels and values in pairs; 1X is the default probe, which the
    // test leaves alone.
    EXPECT_EQ(SimMenuTexts(content), (std::vector<std::string>{"CH2", "Volts/Div", "2V", "Probe",
                                                               "1X", "Display", "OFF"}));
    content.menu = SimMenu::None;
    EXPECT_TRUE(SimMenuTexts(content).empty());
}

} // namespace
