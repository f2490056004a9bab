// The simulated instrument's screen: a 640 x 480 image of palette indexes (one byte per
// pixel, row by row from the top left) in the program's screen palette. It shows the run
// state and the time/div in the top bar, the graticule (10 x 8 divisions of 50 pixels)
// with each shown channel's trace and zero marker, both channels' volts/div in the bottom
// bar, and the menu of the last menu key at the right. Pure functions; any thread.
#pragma once

#include "tools/instrument-sim/SimFrontPanel.h"
#include "tools/instrument-sim/SimSettings.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct SimScreenContent {
    SimSettings settings;
    SimMenu menu = SimMenu::None;
    // Samples of CH1 and CH2 (counts, 25 per division) spread over the graticule's width;
    // an empty trace or a channel that is not shown is not drawn.
    std::array<std::vector<signed char>, 2> traces;
};

// Palette indexes the screen uses.
namespace SimScreenColour {
inline constexpr unsigned char kBackground = 0; // black
inline constexpr unsigned char kGrid = 126;     // grey 0x66
inline constexpr unsigned char kFrame = 130;    // grey 0xAA
inline constexpr unsigned char kText = 255;     // white
inline constexpr unsigned char kCH1 = 35;       // yellow
inline constexpr unsigned char kCH2 = 250;      // cyan
inline constexpr unsigned char kRunning = 30;   // green
inline constexpr unsigned char kStopped = 5;    // red
inline constexpr unsigned char kMenu = 145;     // dark cyan
} // namespace SimScreenColour

inline constexpr int kSimScreenWidth = 640;
inline constexpr int kSimScreenHeight = 480;
inline constexpr int kSimGraticuleLeft = 20;    // pixels
inline constexpr int kSimGraticuleTop = 40;     // pixels
inline constexpr int kSimGraticuleWidth = 500;  // 10 divisions
inline constexpr int kSimGraticuleHeight = 400; // 8 divisions

std::vector<unsigned char> DrawSimScreen(const SimScreenContent& content);

// The texts of the menu at the right, title first.
std::vector<std::string> SimMenuTexts(const SimScreenContent& content);
