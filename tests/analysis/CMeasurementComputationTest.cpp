/*
 * Runs CMeasurementComputation over synthetic sample records and checks both of its results, the
 * display texts and the raw values. A test builds the samples with Square or a loop, Record points
 * a MeasureRecord at them with the common scales, and Measure feeds that to a fresh computation
 * and returns everything in an Outcome. Texts are then compared through ExpectTexts, and whole
 * value blocks through Bits against ReferenceMeasure. The expected numbers follow from the scales:
 * 50 counts read as 2 V at 1 V per division, so a count is 40 mV, and a sample lasts 1 us.
 */
#include "analysis/CMeasurementComputation.h"

#include "tests/analysis/MeasurementReference.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<signed char>;
using Floats = std::array<float, 28>;

// 1 V per division, 100 us per division at 100 samples per division: 1 us a sample.
constexpr float kOneVolt = 1000000.0f;
// In nanoseconds, as kOneVolt is in microvolts; 100000 ns over the 100 samples of kDots gives 1000
// ns a sample, so a run of n samples is expected to read as n us.
constexpr float kTimePerDiv = 100000.0f;
constexpr int kDots = 100;

// A square wave of +-50 counts: runs of the given lengths, alternately low and high,
// starting low.
Samples Square(std::initializer_list<int> runs) {
    // Run lengths must not be negative, since a negative one would convert to a huge insert count.
    // A run of 0 adds no samples but still flips the level, so Square({0, 500}) starts high.
    Samples s;
    bool high = false;
    for (int run : runs) {
        s.insert(s.end(), run, static_cast<signed char>(high ? 50 : -50));
        high = !high;
    }
    return s;
}

// The record borrows the buffer of `s` and does not copy it, so `s` must live until the
// measurement is done. A temporary works only when Measure is called in the same full expression,
// as in Measure(Record(Square(...))).
MeasureRecord Record(const Samples& s, const char* runState = "Ready") {
    MeasureRecord r;
    r.samples = s.data();
    r.count = static_cast<int>(s.size());
    // With the zero level at 0 a count converts straight to a voltage: 50 counts x 40 mV = 2 V.
    r.zero = 0;
    r.voltsPerDiv = kOneVolt;
    r.timePerDiv = kTimePerDiv;
    r.waveDots = kDots;
    r.runState = runState;
    return r;
}

struct Outcome {
    bool measured;
    tagMeasureValue values;
    MeasureTexts texts;
};

// Each call uses its own computation object, so no result can depend on a record measured earlier.
Outcome Measure(const MeasureRecord& r) {
    CMeasurementComputation computation;
    // Zeroes the outcome first, so a value that the computation does not write reads as 0 and not
    // as garbage.
    Outcome o{};
    o.measured = computation.Measure(r, o.values, o.texts);
    return o;
}

// Expected texts by item; items not named are not checked.
using TextTable = std::map<MeasureItem, std::string>;

// Uses EXPECT and not ASSERT, so one run reports every differing item; `name` tells which record
// it came from.
void ExpectTexts(const MeasureTexts& texts, const TextTable& expected, const char* name) {
    for (const auto& [item, text] : expected) {
        EXPECT_EQ(texts[item].str(), text) << name << ", item " << item;
    }
}

// The texts that a square wave of +-50 counts at 1 V/div shows whatever its edges.
const TextTable kSquareVoltages = {
    {kItemVpp, "4.00 v"},         {kItemVrms, "2.00 v"},       {kItemVmin, "-2.00 v"},
    {kItemVmax, "2.00 v"},        {kItemVamp, "4.00 v"},       {kItemVtop, "2.00 v"},
    {kItemVbase, "-2.00 v"},      {kItemVover, "0.00 %"},      {kItemVpre, "0.00 %"},
    {kItemRiseTime, "1.000 us"},  {kItemFallTime, "1.000 us"}, {kItemRiseWidth, "1.000 us"},
    {kItemFallWidth, "1.000 us"}, {kItemSlewRate, "4.00 v"},
};

TEST(CMeasurementComputationTexts, SquareWavesChooseTheirCycleByTheNumberOfEdges) {
    struct Case {
        const char* name;
        Samples samples;
        TextTable texts;
    };
    // The uneven runs show which edges bound the cycle, since each choice gives another period.
    // Runs 100, 300, 200, 400, 600, 150 put edges at samples 100, 400, 600, 1000 and 1600; third
    // to fifth is 1000 samples with 400 high, hence 1.000 ms, 40 % and a mean of (400 - 600) x 50
    // / 1000 = -10 counts = -400 mV. Without the last run, second to fourth is 600 samples;
    // without the last two, first to third is 500.
    const Case cases[] = {
        {"five edges: third to fifth",
         Square({500, 500, 500, 500, 500, 500, 500}),
         {{kItemFrequency, "1.0000 kHz"},
          {kItemPeriod, "1.000 ms"},
          {kItemVavg, "-286 mv"},
          {kItemPosWidth, "500.0 us"},
          {kItemNegWidth, "500.0 us"},
          {kItemPosDuty, " 50 %"},
          {kItemNegDuty, " 50 %"},
          {kItemTopTime, "500.0 us"},
          {kItemBaseTime, "500.0 us"},
          {kItemCycleMean, "0.00 v"},
          {kItemCycleRms, "2.00 v"}}},
        {"five edges, uneven runs",
         Square({100, 300, 200, 400, 600, 150}),
         {{kItemFrequency, "1.0000 kHz"},
          {kItemPeriod, "1.000 ms"},
          {kItemPosWidth, "400.0 us"},
          {kItemNegWidth, "600.0 us"},
          {kItemPosDuty, " 40 %"},
          {kItemNegDuty, " 60 %"},
          {kItemTopTime, "400.0 us"},
          {kItemBaseTime, "600.0 us"},
          {kItemCycleMean, "-400 mv"}}},
        {"four edges: second to fourth",
         Square({100, 300, 200, 400, 600}),
         {{kItemFrequency, "1.6667 kHz"},
          {kItemPeriod, "600.0 us"},
          {kItemPosWidth, "400.0 us"},
          {kItemNegWidth, "200.0 us"},
          {kItemPosDuty, " 67 %"},
          {kItemNegDuty, " 33 %"}}},
        {"three edges: first to third",
         Square({100, 300, 200, 400}),
         {{kItemFrequency, "2.0000 kHz"},
          {kItemPeriod, "500.0 us"},
          {kItemPosWidth, "300.0 us"},
          {kItemNegWidth, "200.0 us"},
          {kItemPosDuty, " 60 %"},
          {kItemNegDuty, " 40 %"}}},
        {"two edges: one pulse width",
         Square({100, 300, 200}),
         {{kItemFrequency, "?"},
          {kItemPeriod, "?"},
          {kItemVavg, "0.00 v"},
          {kItemPosWidth, "300.0 us"},
          {kItemNegWidth, "?"},
          {kItemPosDuty, "?"},
          {kItemNegDuty, "?"},
          {kItemTopTime, "?"},
          {kItemBaseTime, "?"},
          {kItemCycleMean, "?"},
          {kItemCycleRms, "?"}}},
    };
    for (const Case& c : cases) {
        const Outcome o = Measure(Record(c.samples));
        EXPECT_TRUE(o.measured) << c.name;
        ExpectTexts(o.texts, c.texts, c.name);
        // The voltages are the same for all cases because each record reaches both levels and has
        // no spikes; edges jump from one level to the other between neighbouring samples, hence
        // the 1 us rise and fall times.
        ExpectTexts(o.texts, kSquareVoltages, c.name);
    }
}

// Each sample is 7 counts, and 7 x 40 mV = 280 mV for every level; peak-to-peak and amplitude are
// 0. With no edge there is no cycle, so the items that need one show "?".
TEST(CMeasurementComputationTexts, ConstantRecordShowsItsLevelsAndNothingElse) {
    const Outcome o = Measure(Record(Samples(3000, 7)));
    ASSERT_TRUE(o.measured);
    ExpectTexts(o.texts,
                {{kItemVavg, "280 mv"},
                 {kItemVpp, "0.00 v"},
                 {kItemVrms, "280 mv"},
                 {kItemVmin, "280 mv"},
                 {kItemVmax, "280 mv"},
                 {kItemVamp, "0.00 v"},
                 {kItemVtop, "280 mv"},
                 {kItemVbase, "280 mv"}},
                "constant");
    for (MeasureItem item :
         {kItemFrequency, kItemPeriod, kItemRiseTime, kItemFallTime, kItemPosWidth, kItemNegWidth,
          kItemPosDuty, kItemNegDuty, kItemVover, kItemVpre, kItemTopTime, kItemBaseTime,
          kItemRiseWidth, kItemFallWidth, kItemCycleMean, kItemCycleRms, kItemSlewRate}) {
        EXPECT_EQ(o.texts[item].str(), "?") << item;
    }
    // An item shown as "?" is stored as 0, so the text and not the value tells an undefined result
    // from a measured zero.
    EXPECT_EQ(o.values.fOvershoot, 0.0f);
    EXPECT_EQ(o.values.fSlewRate, 0.0f);
}

TEST(CMeasurementComputationTexts, OvershootAndPreshootInPercentOfTheAmplitude) {
    // One sample 5 counts above the top and one 13 counts below the base of a +-50 square.
    Samples s = Square({500, 500, 500, 500, 500, 500});
    // Sample 700 lies in the first high run (500 to 999) and sample 1200 in the second low run
    // (1000 to 1499), so the spikes extend the levels outward and add no edge.
    s[700] = 55;
    s[1200] = -63;
    const Outcome o = Measure(Record(s));
    ASSERT_TRUE(o.measured);
    // The amplitude is 100 counts, so 5 and 13 counts are 5 % and 13 %. The extremes follow the
    // spikes (55 x 40 mV = 2.20 v, -63 x 40 mV = -2.52 v), while the amplitude stays at 4.00 v
    // because single samples must not move top and base.
    ExpectTexts(o.texts,
                {{kItemVover, "5.00 %"},
                 {kItemVpre, "13.00 %"},
                 {kItemVmax, "2.20 v"},
                 {kItemVmin, "-2.52 v"},
                 {kItemVpp, "4.72 v"},
                 {kItemVamp, "4.00 v"}},
                "spikes");
}

TEST(CMeasurementComputationTexts, SwingWithinThreeCountsOfMidHasNoEdges) {
    Samples s;
    for (int i = 0; i < 4000; ++i) {
        // Alternates every 500 samples between -3 and 3, which would be a regular square wave but
        // for its size; the 6 counts still give a peak-to-peak of 240 mV.
        s.push_back(static_cast<signed char>(i / 500 % 2 == 0 ? -3 : 3)); // mid 0
    }
    const Outcome o = Measure(Record(s));
    ASSERT_TRUE(o.measured);
    EXPECT_EQ(o.texts[kItemPeriod].str(), "?");
    EXPECT_EQ(o.texts[kItemPosWidth].str(), "?");
    EXPECT_EQ(o.texts[kItemRiseTime].str(), "?");
    EXPECT_EQ(o.texts[kItemVpp].str(), "240 mv");
}

// A refused record must replace every text with "?" but leave the caller's values alone. The
// preset 123 and "old" make both visible: 123 has to survive and "old" has to go.
TEST(CMeasurementComputationTexts, UnmeasurableRecordsShowQuestionMarksAndKeepTheValues) {
    const Samples s = Square({500, 500, 500, 500, 500, 500});
    struct Case {
        const char* name;
        MeasureRecord record;
    };
    std::vector<Case> cases;
    cases.push_back({"roll mode", Record(s, "Scan")});
    cases.push_back({"empty", Record(Samples{})});
    cases.push_back({"no samples", Record(s)});
    // Only the pointer is cleared; the count stays at 3000, so the null pointer alone must cause
    // the refusal.
    cases.back().record.samples = nullptr;
    cases.push_back({"time/div not a number", Record(s)});
    cases.back().record.timePerDiv = NAN;
    for (const Case& c : cases) {
        CMeasurementComputation computation;
        tagMeasureValue values{};
        values.fVpp = 123.0f;
        MeasureTexts texts;
        texts.fill("old");
        EXPECT_FALSE(computation.Measure(c.record, values, texts)) << c.name;
        EXPECT_EQ(values.fVpp, 123.0f) << c.name;
        for (const CString& text : texts) {
            EXPECT_EQ(text.str(), "?") << c.name;
        }
    }
    // "scan" in other letters is not roll mode.
    EXPECT_TRUE(Measure(Record(s, "scan")).measured);
}

// A record shorter than the grid (no samples per division) has no times but all its
// voltages; an unscaled record (volts/div 0) has its times, its cycle and voltages of 0,
// but no 10 % and 90 % levels. Whatever is not a number is stored as 0.
TEST(CMeasurementComputationTexts, ShortOrUnscaledRecordsShowWhatTheyDefine) {
    const Samples s = Square({500, 500, 500, 500, 500, 500, 500});
    const std::vector<MeasureItem> times = {
        kItemFrequency, kItemPeriod,    kItemRiseTime, kItemFallTime, kItemPosWidth,
        kItemNegWidth,  kItemPosDuty,   kItemNegDuty,  kItemTopTime,  kItemBaseTime,
        kItemRiseWidth, kItemFallWidth, kItemSlewRate};
    // With 0 samples per division a sample has no duration, so everything measured in time is
    // undefined. The edges are still found by sample index, which is why the cycle mean and cycle
    // RMS remain defined.
    MeasureRecord shortRecord = Record(s);
    shortRecord.waveDots = 0;
    const Outcome shortOne = Measure(shortRecord);
    ASSERT_TRUE(shortOne.measured);
    ExpectTexts(shortOne.texts,
                {{kItemVavg, "-286 mv"},
                 {kItemVpp, "4.00 v"},
                 {kItemVrms, "2.00 v"},
                 {kItemVmin, "-2.00 v"},
                 {kItemVmax, "2.00 v"},
                 {kItemVamp, "4.00 v"},
                 {kItemVtop, "2.00 v"},
                 {kItemVbase, "-2.00 v"},
                 {kItemVover, "0.00 %"},
                 {kItemVpre, "0.00 %"},
                 {kItemCycleMean, "0.00 v"},
                 {kItemCycleRms, "2.00 v"}},
                "WaveDots 0");
    for (MeasureItem item : times) {
        EXPECT_EQ(shortOne.texts[item].str(), "?") << "WaveDots 0, item " << item;
    }
    EXPECT_EQ(shortOne.values.fVpp, 4e6f);
    EXPECT_EQ(shortOne.values.fCycleRms, 2e6f);
    for (float time :
         {shortOne.values.fPeriod, shortOne.values.fFrequency, shortOne.values.fPosDuty,
          shortOne.values.fRiseTime, shortOne.values.fTopTime, shortOne.values.fSlewRate}) {
        EXPECT_EQ(time, 0.0f);
    }

    // The opposite case: the counts still show the edges, so period and duty survive, while a
    // scale of 0 turns every voltage into 0.
    MeasureRecord unscaled = Record(s);
    unscaled.voltsPerDiv = 0.0f;
    const Outcome flat = Measure(unscaled);
    ASSERT_TRUE(flat.measured);
    ExpectTexts(flat.texts,
                {{kItemFrequency, "1.0000 kHz"},
                 {kItemPeriod, "1.000 ms"},
                 {kItemPosWidth, "500.0 us"},
                 {kItemNegWidth, "500.0 us"},
                 {kItemPosDuty, " 50 %"},
                 {kItemNegDuty, " 50 %"},
                 {kItemTopTime, "1.000 ms"}, // every voltage is 0, so at the top and the base
                 {kItemBaseTime, "1.000 ms"},
                 {kItemCycleMean, "0.00 v"},
                 {kItemVavg, "0.00 v"},
                 {kItemVpp, "0.00 v"},
                 {kItemVmax, "0.00 v"},
                 {kItemVtop, "0.00 v"}},
                "volts/div 0");
    for (MeasureItem item : {kItemRiseTime, kItemFallTime, kItemRiseWidth, kItemFallWidth,
                             kItemVover, kItemVpre, kItemCycleRms, kItemSlewRate}) {
        EXPECT_EQ(flat.texts[item].str(), "?") << "volts/div 0, item " << item;
    }
    EXPECT_EQ(flat.values.fPeriod, 1e6f);
    EXPECT_EQ(flat.values.fFrequency, 1000.0f);
    EXPECT_EQ(flat.values.fPosDuty, 0.5f);
    for (float value : {flat.values.fVpp, flat.values.fRiseTime, flat.values.fFallWidth,
                        flat.values.fOvershoot, flat.values.fSlewRate}) {
        EXPECT_EQ(value, 0.0f);
    }
}

// DataAnalyse leaves its output alone from 1000 upward, so the period text keeps what the caller
// had. A sample lasts 10 s here and the cycle has 1000 samples, giving 1e13 ns. The frequency,
// 0.0001 Hz, is still below 1 in the last unit and prints as 0.1000 mHz.
TEST(CMeasurementComputationTexts, TimesOfAThousandSecondsOrMoreKeepTheirText) {
    const Samples s = Square({500, 500, 500, 500, 500, 500});
    MeasureRecord r = Record(s);
    r.timePerDiv = 1e12f; // 1000 s a division: the period is 10000 s
    CMeasurementComputation computation;
    tagMeasureValue values{};
    MeasureTexts texts;
    texts.fill("old");
    ASSERT_TRUE(computation.Measure(r, values, texts));
    EXPECT_EQ(values.fPeriod, 1e13f);
    EXPECT_EQ(texts[kItemPeriod].str(), "old");
    EXPECT_EQ(texts[kItemFrequency].str(), "0.1000 mHz");
    EXPECT_EQ(texts[kItemPosDuty].str(), " 50 %");
}

// Pins the units of the stored values: frequency in Hz, times in ns, voltages in uV and duty as a
// fraction (0.5, where the text says 50 %).
TEST(CMeasurementComputationValues, SquareWaveValuesInMicrovoltsAndNanoseconds) {
    const Outcome o = Measure(Record(Square({500, 500, 500, 500, 500, 500, 500})));
    ASSERT_TRUE(o.measured);
    const tagMeasureValue& v = o.values;
    EXPECT_EQ(v.fFrequency, 1000.0f);
    EXPECT_EQ(v.fPeriod, 1e6f);
    EXPECT_EQ(v.fVpp, 4e6f);
    EXPECT_EQ(v.fVtop, 2e6f);
    EXPECT_EQ(v.fVbase, -2e6f);
    EXPECT_EQ(v.fPosDuty, 0.5f);
    EXPECT_EQ(v.fRiseTime, 1000.0f);
    EXPECT_EQ(v.fSlewRate, 4e6f); // 4 V in 1 us
    EXPECT_EQ(v.fReserved[0], 0.0f);
}

// The cast compiles only while tagMeasureValue has exactly the size of 28 floats, so a field added
// there needs Floats changed too. The arrays compare element by element as floats, so a NaN in
// either result fails the match.
Floats Bits(const tagMeasureValue& v) {
    return std::bit_cast<Floats>(v);
}

// Records of many shapes: square waves with random runs, noisy sines, random walks and
// plain noise, on random scales; the computation must give the plain measurement's
// numbers bit for bit.
TEST(CMeasurementComputationValues, MatchThePlainMeasurementOnRandomRecords) {
    // The fixed seed makes the run repeatable with a given standard library. Adding, removing or
    // reordering a draw changes all records after it.
    std::mt19937 rng(1616);
    std::uniform_int_distribution<int> shape(0, 3);
    std::uniform_int_distribution<int> length(1, 6000);
    std::uniform_int_distribution<int> noise(-6, 6);
    // Indexed by round % 5, while time/div goes by round % 2 and the samples per division by round
    // % 3; any 30 rounds in a row therefore meet every combination, the negative scale included.
    const float scales[] = {1000000.0f, 5000.0f, -20000.0f, 3e9f, 1.0f};
    for (int round = 0; round < 300; ++round) {
        const int n = length(rng);
        const int zero = std::uniform_int_distribution<int>(-40, 40)(rng);
        Samples s(n);
        const int kind = shape(rng);
        int level = round % 2 == 0 ? 0 : 90; // square waves start low or high
        for (int i = 0; i < n; ++i) {
            int x = 0;
            switch (kind) {
            case 0:
                // Flips the level about once in 300 samples, so records of up to 6000 samples
                // range from no edge at all to about twenty.
                if (rng() % 300 == 0) {
                    level = level == 0 ? 90 : 0;
                }
                x = level - 45 + noise(rng) / 3;
                break;
            case 1:
                // The period grows with the round from 50 to 349 samples, so short records may
                // hold less than one cycle and long ones many.
                x = static_cast<int>(
                        std::lround(100.0 * std::sin(2.0 * std::numbers::pi * i / (50 + round)))) +
                    noise(rng);
                break;
            case 2:
                level = std::clamp(level + noise(rng), -128, 127);
                x = level;
                break;
            default:
                // Multiples of 20 from -120 to 120, which jump across the middle from one sample
                // to the next.
                x = noise(rng) * 20;
                break;
            }
            s[i] = static_cast<signed char>(std::clamp(x, -128, 127));
        }
        MeasureRecord r = Record(s);
        r.zero = zero;
        r.voltsPerDiv = scales[round % 5];
        r.timePerDiv = round % 2 ? 2000.0f : 3.3e7f;
        r.waveDots = round % 3 ? 100 : 25;
        const Outcome o = Measure(r);
        ASSERT_TRUE(o.measured);
        EXPECT_EQ(Bits(o.values), Bits(ReferenceMeasure(s.data(), n, zero, r.voltsPerDiv,
                                                        r.timePerDiv, r.waveDots)))
            << "round " << round << " kind " << kind;
    }
}

TEST(CMeasurementComputationValues, NoisySineMeasuresItsPeriodExactly) {
    // A sine of 100 counts and 1000 samples a period with noise that repeats each period.
    std::mt19937 rng(3);
    // Drawn once and reused through i % 1000, so the noise shifts an edge by the same amount in
    // each period and the distance between matching edges stays 1000 samples.
    std::array<int, 1000> noise{};
    for (int& x : noise) {
        // The cast comes before the subtraction because rng() is unsigned and 0 - 1 would wrap;
        // the results are -1, 0 and 1.
        x = static_cast<int>(rng() % 3) - 1;
    }
    Samples s;
    for (int i = 0; i < 7000; ++i) {
        const double phase = 2.0 * std::numbers::pi * i / 1000.0;
        s.push_back(
            static_cast<signed char>(std::lround(100.0 * std::sin(phase)) + noise[i % 1000]));
    }
    const Outcome o = Measure(Record(s));
    ASSERT_TRUE(o.measured);
    EXPECT_EQ(Bits(o.values),
              Bits(ReferenceMeasure(s.data(), 7000, 0, kOneVolt, kTimePerDiv, kDots)));
    ExpectTexts(o.texts,
                {{kItemFrequency, "1.0000 kHz"},
                 {kItemPeriod, "1.000 ms"},
                 {kItemPosDuty, " 50 %"},
                 {kItemNegDuty, " 50 %"}},
                "noisy sine");
}

} // namespace
