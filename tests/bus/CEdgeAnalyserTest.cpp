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
// its crossing's sample, when that sample is below it. Index 1 of the sign flags belongs
// to the positive (rising) threshold, index 0 to the negative (falling) one.
TEST(CEdgeAnalyser, ManualThresholdsPlaceEdges) {
    const std::vector<signed char> ramp = {-30, -30, -20, -10, 0,   10,  20,  30,
                                           30,  20,  10,  0,   -10, -20, -30, -30};
    struct Case {
        int risingSign;
        int fallingSign;
        const char* trace;
    };
    for (const Case c : {Case{1, 1, "LLLLLLHHHLLLLLLL"}, Case{0, 0, "LLHHHHHHHHHHHLLL"},
                         Case{1, 0, "LLLLLLHHHHHHHLLL"}, Case{0, 1, "LLHHHHHHHLLLLLLL"}}) {
        tagThresholdSettings manual;
        manual.nMode = 1;
        manual.dPositiveThreshold = 500000.0;
        manual.dNegativeThreshold = 500000.0;
        manual.nSign[1] = c.risingSign;
        manual.nSign[0] = c.fallingSign;
        EXPECT_EQ(DigitizeText(ramp, manual), c.trace) << c.risingSign << c.fallingSign;
    }
}

// The first edge's backward search must not reach back to the window's start for the
// second: the low level before the first rise would count again for the dip.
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

// The levels of a swing: 0 to 100 gives a 10 % level of 10 and a 90 % level of 90. A dip
// from high (a bump from low) makes edges when it reaches the level, a count short of it
// none; a rise that stops between 80 % and 90 % makes none.
TEST(CEdgeAnalyser, SwingMustReachTenAndNinetyPercent) {
    struct Case {
        int level;
        bool dip; // a dip in a high stretch, else a bump in a low stretch
        bool edges;
    };
    for (const Case c : {Case{10, true, true}, Case{11, true, false}, Case{90, false, true},
                         Case{89, false, false}, Case{85, false, false}}) {
        SCOPED_TRACE(c.level);
        const int around = c.dip ? 100 : 0;
        const char plain = c.dip ? 'H' : 'L';
        const char outside = c.dip ? 'L' : 'H';
        const char swing = c.edges ? outside : plain;
        const std::string expected = std::string(40, outside) + std::string(40, plain) +
                                     std::string(3, swing) + std::string(40, plain) +
                                     std::string(40, outside);
        EXPECT_EQ(DigitizeText(Runs({{100 - around, 40},
                                     {around, 40},
                                     {c.level, 3},
                                     {around, 40},
                                     {100 - around, 40}})),
                  expected);
    }
}

// The smallest input where stepping two crossings after an edge goes wrong: each pulse's
// only sample above 90 % is its falling crossing's own sample, so the rising edge is
// accepted there; the next rising crossing must still be examined, the last one too.
TEST(CEdgeAnalyser, PulsesPeakingOnTheirFallingCrossing) {
    std::vector<signed char> samples = Runs({{60, 20}, {-60, 6}});
    for (const int v : {-5, 20, 40, 47, 50}) {
        samples.push_back(static_cast<signed char>(v));
    }
    const std::vector<signed char> middle = Runs({{-60, 6}});
    samples.insert(samples.end(), middle.begin(), middle.end());
    for (const int v : {-5, 20, 40, 47, 55}) {
        samples.push_back(static_cast<signed char>(v));
    }
    const std::vector<signed char> tail = Runs({{-60, 6}, {60, 20}});
    samples.insert(samples.end(), tail.begin(), tail.end());
    ASSERT_EQ(samples.size(), 68U);
    CEdgeAnalyser analyser;
    std::vector<BYTE> trace(samples.size());
    analyser.DigitizeChannel(samples.data(), 68, 0, kOneVolt, {}, trace.data());
    EXPECT_EQ(analyser.Crossings(), (std::vector<int>{19, 26, 30, 37, 41, 47}));
    EXPECT_EQ(analyser.Rising(), (std::vector<int>{26, 37, 48}));
    EXPECT_EQ(analyser.Falling(), (std::vector<int>{20, 31, 42}));
    EXPECT_EQ(Text(trace), std::string(20, 'H') + std::string(6, 'L') + std::string(5, 'H') +
                               std::string(6, 'L') + std::string(5, 'H') + std::string(6, 'L') +
                               std::string(20, 'H'));
}

// A line that idles at one level with a little noise, with short pulses of the full swing:
// the percentiles lie in the idle noise, yet every pulse keeps both its edges however long
// the idle (the low stretch between the two pulses never reaches the noise's lowest
// value). A glitch that crosses the mid level but not 10 % of the real swing still makes
// no edge.
TEST(CEdgeAnalyser, IdleLinesKeepTheirEdges) {
    for (const int idle : {100, 5000, 200000}) {
        for (const bool idleLow : {true, false}) {
            SCOPED_TRACE(testing::Message() << idle << (idleLow ? " low" : " high"));
            const int sign = idleLow ? 1 : -1;
            const int noise[] = {-60, -59, -61, -62, -58};
            std::vector<signed char> samples;
            const auto idleRun = [&](int length) {
                for (int i = 0; i < length; ++i) {
                    samples.push_back(static_cast<signed char>(sign * noise[i % 5]));
                }
            };
            const auto run = [&](int level, int length) {
                samples.insert(samples.end(), static_cast<std::size_t>(length),
                               static_cast<signed char>(sign * level));
            };
            idleRun(idle);
            run(60, 5);
            for (const int v : {-60, -59, -60, -59, -60}) {
                run(v, 1);
            }
            run(60, 5);
            idleRun(idle);
            run(-25, 3); // the glitch
            idleRun(idle);
            const std::string rest = idleLow ? "L" : "H";
            const std::string pulse = idleLow ? "HHHHH" : "LLLLL";
            std::string expected;
            for (int i = 0; i < idle; ++i) {
                expected += rest;
            }
            const std::string idleText = expected;
            expected += pulse + rest + rest + rest + rest + rest + pulse + idleText + rest + rest +
                        rest + idleText;
            EXPECT_EQ(DigitizeText(samples), expected);
        }
    }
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
