#include "bus/CEdgeAnalyser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kOneVolt = 1000000.0F; // microvolts per division

// The trace as text: 'H' for 50, 'L' for 150, '?' for anything else.
std::string Text(const std::vector<BYTE>& trace) {
    std::string text;
    for (const BYTE b : trace) {
        text += b == CEdgeAnalyser::kHigh ? 'H' : b == CEdgeAnalyser::kLow ? 'L' : '?';
    }
    return text;
}

// A signal of runs: each (level, samples).
std::vector<signed char> Runs(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<signed char> samples;
    for (const auto& [level, count] : runs) {
        samples.insert(samples.end(), static_cast<std::size_t>(count),
                       static_cast<signed char>(level));
    }
    return samples;
}

std::string DigitizeText(const std::vector<signed char>& samples,
                         tagThresholdSettings settings = {}, BYTE fill = 7) {
    CEdgeAnalyser analyser;
    std::vector<BYTE> trace(samples.size(), fill);
    analyser.DigitizeChannel(samples.data(), static_cast<int>(samples.size()), 0, kOneVolt,
                             settings, trace.data());
    return Text(trace);
}

// The crossings as the plain backward searches find them.
std::vector<int> ReferenceCrossings(const std::vector<signed char>& s, int level) {
    std::vector<int> crossings;
    bool up = false;
    bool down = false;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const int v = s[static_cast<std::size_t>(i)];
        if (v - level > 4 && !up) {
            for (int j = i; j >= 0; --j) {
                if (s[static_cast<std::size_t>(j)] <= level) {
                    crossings.push_back(j);
                    up = true;
                    down = false;
                    break;
                }
            }
        } else if (v - level < -4 && !down) {
            for (int j = i; j >= 0; --j) {
                if (s[static_cast<std::size_t>(j)] >= level) {
                    crossings.push_back(j);
                    down = true;
                    up = false;
                    break;
                }
            }
        }
    }
    return crossings;
}

TEST(CEdgeAnalyser, SquareWaveStartingLowEndingHigh) {
    EXPECT_EQ(DigitizeText(Runs({{0, 4}, {100, 3}, {0, 2}, {100, 3}})), "LLLLHHHLLHHH");
    EXPECT_EQ(DigitizeText(Runs({{100, 2}, {0, 3}, {100, 3}, {0, 2}})), "HHLLLHHHLL");
}

// Automatic mode places a rising edge at the first sample at or above the mid level after
// its crossing and a falling edge at the first at or below it.
TEST(CEdgeAnalyser, AutomaticEdgesAtTheMidLevel) {
    const std::vector<signed char> ramp = {0,   0,  0,  20, 40, 60, 80, 100, 100,
                                           100, 80, 60, 40, 20, 0,  0,  0};
    EXPECT_EQ(DigitizeText(ramp), "LLLLLHHHHHHHLLLLL");
}

// Manual thresholds: 0.5 V at 1 V/div is 12 counts; with a minus sign, -12 counts. A
// rising edge lies at the first sample at or above the rising threshold after its
// crossing, a falling edge at the last sample at or above the falling threshold before
// its crossing's sample, when that sample is below it.
TEST(CEdgeAnalyser, ManualThresholdsPlaceEdges) {
    const std::vector<signed char> ramp = {-30, -30, -20, -10, 0,   10,  20,  30,
                                           30,  20,  10,  0,   -10, -20, -30, -30};
    tagThresholdSettings manual;
    manual.nMode = 1;
    manual.dPositiveThreshold = 500000.0;
    manual.dNegativeThreshold = 500000.0;
    EXPECT_EQ(DigitizeText(ramp, manual), "LLLLLLHHHLLLLLLL");
    manual.nSign[1] = 0;
    manual.nSign[0] = 0;
    EXPECT_EQ(DigitizeText(ramp, manual), "LLHHHHHHHHHHHLLL");
}

TEST(CEdgeAnalyser, SwingShortOfTenOrNinetyPercentMakesNoEdge) {
    // The dip to 40 crosses the mid level but never comes below 10 % of the swing: no
    // falling edge there, and the line stays high through it.
    const std::vector<signed char> samples =
        Runs({{0, 40}, {100, 20}, {40, 3}, {100, 20}, {0, 40}});
    CEdgeAnalyser analyser;
    std::vector<BYTE> trace(samples.size());
    analyser.DigitizeChannel(samples.data(), static_cast<int>(samples.size()), 0, kOneVolt, {},
                             trace.data());
    EXPECT_EQ(analyser.Crossings().size(), 4U);
    EXPECT_EQ(analyser.Rising(), std::vector<int>{40});
    EXPECT_EQ(analyser.Falling(), std::vector<int>{83});
    EXPECT_EQ(Text(trace), std::string(40, 'L') + std::string(43, 'H') + std::string(40, 'L'));
}

// A line that holds one level, or steps once, is written as the levels it holds.
TEST(CEdgeAnalyser, FlatAndSingleStepLines) {
    EXPECT_EQ(DigitizeText(Runs({{100, 6}})), "HHHHHH");
    EXPECT_EQ(DigitizeText(Runs({{2, 6}})), "LLLLLL");
    EXPECT_EQ(DigitizeText(Runs({{0, 3}, {100, 3}})), "LLLHHH");
    EXPECT_EQ(DigitizeText(Runs({{100, 2}, {0, 4}})), "HHLLLL");
    CEdgeAnalyser analyser;
    const std::vector<signed char> flat = Runs({{60, 10}});
    std::vector<BYTE> trace(flat.size());
    analyser.DigitizeChannel(flat.data(), 10, 0, kOneVolt, {}, trace.data());
    EXPECT_TRUE(analyser.Crossings().empty());
    EXPECT_TRUE(analyser.Rising().empty());
    EXPECT_TRUE(analyser.Falling().empty());
}

TEST(CEdgeAnalyser, UnknownModeLeavesTraceUntouched) {
    tagThresholdSettings settings;
    settings.nMode = 2;
    EXPECT_EQ(DigitizeText(Runs({{0, 3}, {100, 3}}), settings), "??????");
}

// The one-pass crossing search agrees with the plain backward searches on noise and on
// noisy square waves.
TEST(CEdgeAnalyser, CrossingsMatchPlainSearch) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<signed char> samples(500);
        std::uniform_int_distribution<int> noise(-20, 20);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const int square = (round % 2 == 0) ? ((i / 37) % 2 == 0 ? 60 : -60) : 0;
            samples[i] = static_cast<signed char>(square + noise(random));
        }
        const int level = CEdgeAnalyser::MidLevel(samples.data(), 500);
        std::vector<int> crossings;
        CEdgeAnalyser::FindCrossings(samples.data(), 500, crossings, level);
        EXPECT_EQ(crossings, ReferenceCrossings(samples, level)) << round;
    }
}

TEST(CEdgeAnalyser, MidLevelTruncatesTowardZero) {
    const std::vector<signed char> samples = {-7, 2, 0};
    EXPECT_EQ(CEdgeAnalyser::MidLevel(samples.data(), 3), -2);
    EXPECT_EQ(CEdgeAnalyser::MidLevel(samples.data(), 0), 0);
}

} // namespace
