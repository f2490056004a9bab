#include "bus/CEdgeAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <utility>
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

// On a line that idles, the far level is the median of the samples beyond the mid level. A
// glitch short of 10 % of the real swing is refused while the real pulses hold more than
// half of those samples; a glitch that holds more than half sets the far level and is taken
// (with 10 samples each, the lower of the two middle samples decides). The line idles at
// +50 with two lows of 5 samples at -50 and a glitch at -20 (the same upside down idles at
// -50).
TEST(CEdgeAnalyser, AGlitchIsRefusedWhileThePulsesHoldMoreThanHalfTheFarSamples) {
    struct Case {
        int glitch;        // samples
        std::size_t edges; // each way
    };
    for (const Case c : {Case{3, 2}, Case{9, 2}, Case{11, 3}, Case{30, 3}}) {
        for (const int sign : {1, -1}) {
            SCOPED_TRACE(testing::Message() << c.glitch << " samples, sign " << sign);
            const std::vector<signed char> samples = Runs({{50 * sign, 400},
                                                           {-50 * sign, 5},
                                                           {50 * sign, 400},
                                                           {-20 * sign, c.glitch},
                                                           {50 * sign, 400},
                                                           {-50 * sign, 5},
                                                           {50 * sign, 400}});
            CEdgeAnalyser analyser;
            std::vector<BYTE> trace(samples.size());
            analyser.DigitizeChannel(samples.data(), static_cast<int>(samples.size()), 0, kOneVolt,
                                     {}, trace.data());
            EXPECT_EQ(analyser.Rising().size(), c.edges);
            EXPECT_EQ(analyser.Falling().size(), c.edges);
        }
    }
}

// A two-level line of +-30 counts with +-2 counts of noise, stepping at the given samples
// (at once, from the level it starts at), and the edges those steps are.
struct tagLine {
    std::vector<signed char> samples;
    std::vector<int> rising;
    std::vector<int> falling;
};

tagLine Line(int count, bool startsHigh, const std::vector<int>& steps, unsigned seed) {
    constexpr int kRail = 30;
    tagLine line;
    std::mt19937 random(seed);
    bool high = startsHigh;
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
        if (next < steps.size() && steps[next] == i) {
            high = !high;
            (high ? line.rising : line.falling).push_back(i);
            ++next;
        }
        const int noise = static_cast<int>(random() % 5) - 2;
        line.samples.push_back(static_cast<signed char>((high ? kRail : -kRail) + noise));
    }
    return line;
}

// Steps every `every` samples from `first` up to count.
std::vector<int> Steps(int first, int every, int count) {
    std::vector<int> steps;
    for (int i = first; i < count; i += every) {
        steps.push_back(i);
    }
    return steps;
}

// Makes the sample at `at` lie `beyond` counts beyond the rail of its level.
void Spike(tagLine& line, int at, int beyond) {
    signed char& s = line.samples[static_cast<std::size_t>(at)];
    s = static_cast<signed char>(s > 0 ? 30 + beyond : -30 - beyond);
}

// Damped ringing after the step at `at`: a first peak of `percent` % of the 60-count swing
// beyond the new level, then lobes that die away within a dozen samples.
void Ring(tagLine& line, int at, int percent) {
    static constexpr int kShape[] = {100, 45, -20, -35, -10, 15, 12, 0, -6, -4, 0, 2};
    const bool up = std::binary_search(line.rising.begin(), line.rising.end(), at);
    for (int j = 0; j < static_cast<int>(std::size(kShape)); ++j) {
        const int swing = 60 * percent / 100 * kShape[j] / 100;
        signed char& s = line.samples[static_cast<std::size_t>(at + j)];
        s = static_cast<signed char>((up ? 30 : -30) + (up ? swing : -swing));
    }
}

// Real lines overshoot and ring; a few samples far beyond the rails, or ringing edges, must
// not move the levels an edge has to reach: every step of these lines is an edge, at its
// own sample. The I2C-like lines idle high between bursts; where the bursts keep the line
// low for less than 5 % of the window both percentiles lie in the idle level, and the low
// level is then the median of the samples below the mid level, which a few undershoots,
// ringing or deeper pulses do not move either, even where the pulses are short enough that
// these make a good share of those samples.
TEST(CEdgeAnalyser, OvershootAndRingingKeepEveryEdge) {
    constexpr int kCount = 3200;
    const std::vector<int> square = Steps(160, 160, kCount); // 10 rising, 9 falling
    // SCL-like: a burst of nine clock pulses, then the line idles high.
    const std::vector<int> clock = Steps(400, 20, 400 + 18 * 20);
    // SDA-like: four bytes' worth of lows, 12.5 % of the window, or short lows, 3.75 %.
    const std::vector<int> busy = {200, 240, 900, 1020, 1500, 1580, 2400, 2560};
    const std::vector<int> sparse = {200, 230, 900, 930, 1500, 1530, 2400, 2430};
    // Eight pulses of 12 samples, 3 % of the window: few samples lie beyond the mid level,
    // so the five overshoots, the ringing of six edges or two deeper pulses are more than
    // the few most extreme of them, and a far level taken there would leave the other
    // pulses short of 10 %.
    std::vector<int> short12;
    for (int at = 200; at < kCount; at += 400) {
        short12.push_back(at);
        short12.push_back(at + 12);
    }
    std::vector<std::pair<int, int>> twoDeeper;
    for (const int low : {600, 1800}) {
        for (int at = low; at < low + 12; ++at) {
            twoDeeper.emplace_back(at, 30);
        }
    }
    const std::vector<std::pair<int, int>> fiveOfEight = {
        {200, 45}, {600, 45}, {1000, 45}, {1400, 45}, {1800, 45}};
    struct Case {
        const char* name;
        std::vector<int> steps;
        bool startsHigh;
        std::vector<std::pair<int, int>> spikes; // sample, counts beyond the rail
        std::vector<std::pair<int, int>> rings;  // step, percent of the swing
    };
    const Case cases[] = {
        {"square, clean", square, false, {}, {}},
        {"square, one above and one below by 36", square, false, {{1200, 36}, {1050, 36}}, {}},
        {"square, one below by 20", square, false, {{1700, 20}}, {}},
        {"square, three overshoots of 45 on rises",
         square,
         false,
         {{160, 45}, {1120, 45}, {3040, 45}},
         {}},
        {"square, two above and one below by 45",
         square,
         false,
         {{500, 45}, {2000, 45}, {2300, 45}},
         {}},
        {"square, 60 % ringing on two edges", square, false, {}, {{800, 60}, {1280, 60}}},
        {"square, 90 % ringing on four edges",
         square,
         false,
         {},
         {{160, 90}, {320, 90}, {1760, 90}, {2560, 90}}},
        {"square, 30 % ringing on every rise",
         square,
         false,
         {},
         {{160, 30},
          {480, 30},
          {800, 30},
          {1120, 30},
          {1440, 30},
          {1760, 30},
          {2080, 30},
          {2400, 30},
          {2720, 30},
          {3040, 30}}},
        {"square, 90 % ringing and overshoots of 45",
         square,
         false,
         {{700, 45}, {1350, 45}},
         {{480, 90}, {640, 90}}},
        {"SDA, busy, one 30 % undershoot", busy, true, {{900, 18}}, {}},
        {"SDA, busy, ringing 60 % and an overshoot of 40",
         busy,
         true,
         {{1020, 40}},
         {{1500, 60}, {2560, 60}}},
        {"SDA, sparse, one 30 % undershoot", sparse, true, {{900, 18}}, {}},
        {"SDA, sparse, three undershoots of 45",
         sparse,
         true,
         {{200, 45}, {900, 45}, {2400, 45}},
         {}},
        {"SDA, sparse, 90 % ringing on falls", sparse, true, {}, {{200, 90}, {1500, 90}}},
        {"SDA, sparse, an overshoot of 45 while idle", sparse, true, {{3000, 45}}, {}},
        {"SCL, burst, 60 % ringing on falls",
         clock,
         true,
         {},
         {{400, 60}, {440, 60}, {480, 60}, {720, 60}}},
        {"SCL, burst, overshoots of 45 on three rises",
         clock,
         true,
         {{420, 45}, {580, 45}, {740, 45}},
         {}},
        {"SDA, short lows, undershoots of 45 on five falls", short12, true, fiveOfEight, {}},
        {"SDA, short lows, 90 % ringing on six falls",
         short12,
         true,
         {},
         {{200, 90}, {600, 90}, {1000, 90}, {1400, 90}, {1800, 90}, {2200, 90}}},
        {"SDA, short lows, two of them 30 deeper", short12, true, twoDeeper, {}},
        {"idle low, short highs, overshoots of 45 on five rises", short12, false, fiveOfEight, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagLine line = Line(kCount, c.startsHigh, c.steps, 11);
        for (const auto& [at, beyond] : c.spikes) {
            Spike(line, at, beyond);
        }
        for (const auto& [at, percent] : c.rings) {
            Ring(line, at, percent);
        }
        CEdgeAnalyser analyser;
        std::vector<BYTE> trace(kCount);
        analyser.DigitizeChannel(line.samples.data(), kCount, 0, kOneVolt, {}, trace.data());
        EXPECT_EQ(analyser.Rising(), line.rising);
        EXPECT_EQ(analyser.Falling(), line.falling);
    }
}

// Where the idle-line rule starts: a line high for 95 of its 100 samples, with an overshoot
// to 80 (or 78) and two short lows to -40, between which it stays below 90 % of its
// percentile swing. The 5th percentile is 20, the transition sample after the second low.
// With the overshoot at 80 the mid level is 20 too: the percentiles do not both lie above
// it, and the 10 % and 90 % levels are those of the percentiles (21 and 29), which the
// short high stretch never reaches. At 78 the mid level is 19 and the line idles: the low
// level is that of the samples below the mid level, and every edge is kept. The same line
// upside down idles low.
TEST(CEdgeAnalyser, IdleRuleStartsWhereBothPercentilesPassTheMidLevel) {
    const int noise[] = {22, 26, 30, 24, 28, 30, 23, 27, 29, 25};
    struct Case {
        int overshoot;
        bool upsideDown;
        std::vector<int> rising; // of the line the right way up
        std::vector<int> falling;
    };
    const Case cases[] = {
        {80, false, {48}, {40}},
        {78, false, {42, 48}, {40, 45}},
        {80, true, {48}, {40}},
        {78, true, {42, 48}, {40, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.overshoot << (c.upsideDown ? " upside down" : ""));
        std::vector<signed char> samples;
        for (int i = 0; i < 100; ++i) {
            samples.push_back(static_cast<signed char>(noise[i % 10]));
        }
        samples[10] = static_cast<signed char>(c.overshoot);
        for (const int i : {40, 41, 45, 46, 47}) {
            samples[static_cast<std::size_t>(i)] = -40;
        }
        samples[42] = 25;
        samples[43] = 26;
        samples[44] = 25;
        samples[48] = 20;
        if (c.upsideDown) {
            for (signed char& v : samples) {
                v = static_cast<signed char>(-v);
            }
        }
        CEdgeAnalyser analyser;
        std::vector<BYTE> trace(samples.size());
        analyser.DigitizeChannel(samples.data(), 100, 0, kOneVolt, {}, trace.data());
        EXPECT_EQ(analyser.Rising(), c.upsideDown ? c.falling : c.rising);
        EXPECT_EQ(analyser.Falling(), c.upsideDown ? c.rising : c.falling);
    }
}

// A line that holds one level, or steps once, is written as the levels it holds.
TEST(CEdgeAnalyser, FlatAndSingleStepLines) {
    EXPECT_EQ(DigitizeText(Runs({{100, 6}})), "HHHHHH");
    EXPECT_EQ(DigitizeText(Runs({{2, 6}})), "LLLLLL");
    EXPECT_EQ(DigitizeText(Runs({{0, 3}, {100, 3}})), "LLLHHH");
    EXPECT_EQ(DigitizeText(Runs({{100, 2}, {0, 4}})), "HHLLLL");
    // The only sample beyond 10 % (90 %) is the window's first, behind the crossing: the
    // first backward search of each pass reaches it.
    EXPECT_EQ(DigitizeText({0, 50, 100, 100, 100, 100}), "LHHHHH");
    EXPECT_EQ(DigitizeText({100, 50, 0, 0, 0, 0}), "HLLLLL");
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
