/*
 * Checks voltage levels, cycle measurements and edge widths of a sampled record against results
 * found apart from the calculator: by a plain sort, by counting, or by hand. The level tests load
 * a record with LoadSorted and then ask for top and base by percentile; overshoot, preshoot and
 * the times at top and base build on these two levels, so they are calculated afterwards. Mean,
 * RMS, slope and widths are given the raw samples directly. Many floats are compared exactly, so
 * the helpers must keep their order of arithmetic.
 */
#include "analysis/CWaveMeasure.h"

#include "analysis/EdgeSpan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Samples = std::vector<signed char>;

// A sample's voltage as the calculator defines it, computed here on its own.
float Volts(int s, int zero, float voltsPerDiv) {
    // 25 counts make one division, so 75 counts above zero at 2 V per division are 6 V. Dividing
    // before multiplying fixes the rounding; swapping the two could break the exact comparisons.
    return static_cast<float>(s - zero) / 25.0f * voltsPerDiv;
}

// The levels by sorting every voltage, the plain way.
std::vector<float> SortedVolts(const Samples& s, int zero, float voltsPerDiv) {
    std::vector<float> v;
    for (signed char x : s) {
        v.push_back(Volts(x, zero, voltsPerDiv));
    }
    // Sorting voltages instead of counts keeps the order right for a negative scale, where the
    // largest count is the lowest voltage.
    std::sort(v.begin(), v.end());
    return v;
}

Samples RandomSamples(std::mt19937& rng, int n, int low, int high) {
    // The distribution draws int because the standard does not allow it for character types; low
    // and high must stay within -128..127 for the cast to keep the value.
    std::uniform_int_distribution<int> value(low, high);
    Samples s(n);
    for (signed char& x : s) {
        x = static_cast<signed char>(value(rng));
    }
    return s;
}

TEST(CWaveMeasureLevels, MatchTheSortedVoltagesAtThe5thAnd95thPercentile) {
    std::mt19937 rng(16);
    struct Case {
        int n;
        int zero;
        float voltsPerDiv;
        int low;
        int high;
    };
    const Case cases[] = {
        {1, 0, 1000000.0f, -128, 127},
        {19, 3, 5000.0f, -128, 127},
        {2500, -10, 2e6f, -128, 127},
        {2500, 0, -20000.0f, -60, 60},
        {3200, 32767, 1e18f, -128, 127},
        {4001, -32768, 0.0f, -128, 127},
        {100, 0, 1.0f, 5, 5},
    };
    for (const Case& c : cases) {
        const Samples s = RandomSamples(rng, c.n, c.low, c.high);
        const std::vector<float> sorted = SortedVolts(s, c.zero, c.voltsPerDiv);
        CWaveMeasure measure;
        measure.LoadSorted(c.zero, c.voltsPerDiv, s.data(), c.n);
        measure.CalcTop(c.n);
        measure.CalcBase(c.n);
        // Integer division rounds the margin down: 4001 samples give 20005 / 100 = 200, so top is
        // sorted[3800] and base sorted[200]. Below 20 samples the margin is 0 and the levels are
        // the highest and lowest voltage.
        const int p = c.n * 5 / 100;
        EXPECT_EQ(measure.GetTop(), sorted[c.n - p - 1]) << c.n << " " << c.voltsPerDiv;
        EXPECT_EQ(measure.GetBase(), sorted[p]) << c.n << " " << c.voltsPerDiv;
    }
}

TEST(CWaveMeasureLevels, RanksFollowThePercentileOfTheGivenCount) {
    // 2500 samples 0 .. 99 in 25 runs: rank 125 is value 5, rank 2374 value 94.
    Samples s;
    for (int i = 0; i < 2500; ++i) {
        s.push_back(static_cast<signed char>(i / 25));
    }
    CWaveMeasure measure;
    // At 25 V per division one count is 1 V, so the levels equal the sample values.
    measure.LoadSorted(0, 25.0f, s.data(), 2500);
    measure.CalcTop(2500);
    measure.CalcBase(2500);
    EXPECT_EQ(measure.GetTop(), 94.0f);
    EXPECT_EQ(measure.GetBase(), 5.0f);
    // A count of 19 has no margin: base and top are the 1st and 19th voltage.
    measure.CalcTop(19);
    measure.CalcBase(19);
    EXPECT_EQ(measure.GetTop(), 0.0f);
    EXPECT_EQ(measure.GetBase(), 0.0f);
}

TEST(CWaveMeasureLevels, RankOutsideTheRecordThrowsAndKeepsTheLevels) {
    const Samples s = {10, 20};
    CWaveMeasure measure;
    measure.LoadSorted(0, 25.0f, s.data(), 2);
    measure.CalcTop(2);
    measure.CalcBase(2);
    // With a count of 0 both ranks miss: top asks for rank 0 - 0 - 1 = -1 and base for rank 0 of
    // an empty record.
    measure.LoadSorted(0, 25.0f, s.data(), 0);
    EXPECT_THROW(measure.CalcTop(0), std::out_of_range);
    EXPECT_THROW(measure.CalcBase(0), std::out_of_range);
    measure.LoadSorted(0, 25.0f, s.data(), 2);
    EXPECT_THROW(measure.CalcTop(3), std::out_of_range); // rank 2 of two values
    // -40 * 5 / 100 is rank -2. A count of -1 would not do, since -5 / 100 truncates to the valid
    // rank 0.
    EXPECT_THROW(measure.CalcBase(-40), std::out_of_range);
    // Neither the reloads nor the failed calls may disturb the levels from the first CalcTop and
    // CalcBase.
    EXPECT_EQ(measure.GetTop(), 20.0f);
    EXPECT_EQ(measure.GetBase(), 10.0f);
}

TEST(CWaveMeasureLevels, OvershootAndPreshootAreFractionsOfTheAmplitude) {
    // 100 samples: 10 at 0, 80 at 50, then one each at -5 and 60 and 8 at 25.
    Samples s(10, 0);
    s.insert(s.end(), 80, 50);
    s.insert(s.end(), {-5, 60});
    s.insert(s.end(), 8, 25);
    CWaveMeasure measure;
    measure.LoadSorted(0, 25.0f, s.data(), 100);
    // The margin is 5, so top is sorted[94] = 50 and base sorted[5] = 0; the single -5 and 60 do
    // not reach the levels. Overshoot is then (60 - 50) / 50 and preshoot (0 + 5) / 50.
    measure.CalcTop(100);
    measure.CalcBase(100);
    measure.CalcOvershoot(60.0f);
    measure.CalcPreshoot(-5.0f);
    EXPECT_EQ(measure.GetAmplitude(), 50.0f);
    EXPECT_FLOAT_EQ(measure.GetOvershoot(), 0.2f);
    EXPECT_FLOAT_EQ(measure.GetPreshoot(), 0.1f);
}

TEST(CWaveMeasureLevels, FlatRecordHasNoAmplitudeAndNoOvershoot) {
    const Samples s(50, 7);
    CWaveMeasure measure;
    measure.LoadSorted(2, 1000.0f, s.data(), 50);
    measure.CalcTop(50);
    measure.CalcBase(50);
    // 5 counts above zero are 200, equal to both levels. Plain division by the amplitude would be
    // 0 / 0, and NaN would fail the comparisons with 0.
    measure.CalcOvershoot(200.0f);
    measure.CalcPreshoot(200.0f);
    EXPECT_EQ(measure.GetTop(), 200.0f);
    EXPECT_EQ(measure.GetBase(), 200.0f);
    EXPECT_EQ(measure.GetAmplitude(), 0.0f);
    EXPECT_EQ(measure.GetOvershoot(), 0.0f);
    EXPECT_EQ(measure.GetPreshoot(), 0.0f);
}

TEST(CWaveMeasureCycle, TimesAtTopAndBaseCountTheCycleAgainstTheLevels) {
    std::mt19937 rng(7);
    const Samples s = RandomSamples(rng, 3000, -100, 100);
    const int zero = 4;
    const float volts = 40000.0f;
    CWaveMeasure measure;
    measure.LoadSorted(zero, volts, s.data(), 3000);
    measure.CalcTop(3000);
    measure.CalcBase(3000);
    struct Range {
        int start;
        int end;
    };
    // The last two ranges are empty, with start at end and past it, and must count nothing.
    for (const Range r : {Range{0, 3000}, Range{100, 1234}, Range{500, 500}, Range{9, 3}}) {
        std::vector<float> cycle;
        for (int i = r.start; i < r.end; ++i) {
            cycle.push_back(Volts(s[i], zero, volts));
        }
        // A sample exactly on a level counts as at it, so the calculator must round levels and
        // cycle samples alike.
        const auto atTop = std::count_if(cycle.begin(), cycle.end(),
                                         [&](float v) { return v >= measure.GetTop(); });
        const auto atBase = std::count_if(cycle.begin(), cycle.end(),
                                          [&](float v) { return v <= measure.GetBase(); });
        measure.CalcTimeAtTop(2000.0f, 250, volts, zero, s.data(), r.end, r.start);
        measure.CalcTimeAtBase(2000.0f, 250, volts, zero, s.data(), r.end, r.start);
        // 250 samples cover 2000 time units, so each counted sample adds 8.
        EXPECT_EQ(measure.GetTimeAtTop(), static_cast<float>(atTop) * 2000.0f / 250.0f);
        EXPECT_EQ(measure.GetTimeAtBase(), static_cast<float>(atBase) * 2000.0f / 250.0f);
    }
}

TEST(CWaveMeasureCycle, CycleAtTheTopCountsEverySampleAndNoDivisionsGiveNoTime) {
    const Samples s = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 90, 90};
    CWaveMeasure measure;
    measure.LoadSorted(0, 25.0f, s.data(), 23);
    // 23 * 5 / 100 is 1, so top is sorted[21], one of the three 90s. The cycle from 20 up to 23
    // holds just those: 3 * 100 / 10 = 30.
    measure.CalcTop(23);
    measure.CalcTimeAtTop(100.0f, 10, 25.0f, 0, s.data(), 23, 20);
    EXPECT_EQ(measure.GetTop(), 90.0f);
    EXPECT_EQ(measure.GetTimeAtTop(), 30.0f);
    // A divisor of 0 must give 0, not the infinity of 300 / 0.
    measure.CalcTimeAtTop(100.0f, 0, 25.0f, 0, s.data(), 23, 20);
    EXPECT_EQ(measure.GetTimeAtTop(), 0.0f);
}

TEST(CWaveMeasureCycle, MeanAndRmsOfTheCycle) {
    const Samples s = {10, 20, -30, 40};
    CWaveMeasure measure;
    // The end index comes before the start and is itself excluded: 10 and 20 average 15 counts,
    // and 15 / 25 * 25000 = 15000.
    measure.CalcCycleMean(25000.0f, s.data(), 2, 0, 0);
    EXPECT_EQ(measure.GetCycleMean(), 15000.0f);
    measure.CalcCycleRms(25.0f, s.data(), 4, 2, 10); // offsets -40 and 30
    EXPECT_FLOAT_EQ(measure.GetCycleRms(), std::sqrt(1250.0f));
    // An empty cycle (start at or past end) gives 0 for both, never 0 / 0.
    struct Span {
        int start;
        int end;
    };
    for (const Span span : {Span{2, 2}, Span{0, 0}, Span{4, 4}, Span{3, 1}}) {
        measure.CalcCycleMean(25000.0f, s.data(), span.end, span.start, 0);
        measure.CalcCycleRms(25000.0f, s.data(), span.end, span.start, 0);
        EXPECT_EQ(measure.GetCycleMean(), 0.0f) << span.start << ".." << span.end;
        EXPECT_EQ(measure.GetCycleRms(), 0.0f) << span.start << ".." << span.end;
    }
}

TEST(CWaveMeasureCycle, SlopeOfTheFirstRise) {
    const Samples s = {-25, 0, 25, 50};
    CWaveMeasure measure;
    // 75 counts = 3 divisions of 1 V in 500 ns: 6000 uV per ns = 6e6 uV/us.
    measure.CalcSlope(s.data(), 3, 0, 1000000.0f, 0, 500.0f);
    EXPECT_EQ(measure.GetSlope(), 6e6f);
    // Both indices are 0, so the rise is 0 as well; dividing it by a rise time of 0 or NaN would
    // give NaN, which equals nothing.
    for (float riseTime : {0.0f, -1.0f, NAN}) {
        measure.CalcSlope(s.data(), 0, 0, 1000000.0f, 0, riseTime);
        EXPECT_EQ(measure.GetSlope(), 0.0f) << riseTime;
    }
}

// A record with one rising and one falling edge around mid 50 between 0 and 100 counts;
// levels 0 and 100 give the 1 % and 99 % levels 2 and 98.
struct WidthCase {
    const char* name;
    Samples samples;
    std::vector<int> edges;
    int riseCounts;
    int fallCounts;
};

TEST(CWaveMeasureWidths, EdgeWidthsBetweenOneAndNinetyNinePercent) {
    const WidthCase cases[] = {
        {"ramps", {0, 2, 3, 50, 97, 98, 100, 100, 98, 50, 2, 0}, {3, 9}, 4, 2},
        {"levels themselves count", {2, 98, 2}, {0, 1}, 1, 1},
        {"one edge looks back to 0 and on to the end", {0, 40, 40, 40, 40, 99}, {3}, 5, 0},
        {"no edges", {0, 100, 0}, {}, 0, 0},
        {"never reaches the high level", {0, 10, 60, 97, 97}, {1}, 0, 0},
    };
    for (const WidthCase& c : cases) {
        CWaveMeasure measure;
        const int n = static_cast<int>(c.samples.size());
        // The arguments 10 and 1 make each sample worth 10 time units. In the ramps case the rise
        // runs from index 1 (value 2) to index 5 (value 98), 4 samples, and the fall from index 8
        // to 10.
        measure.CalcRiseWidth(10.0f, 1, c.edges, c.samples.data(), 100, 0, n);
        measure.CalcFallWidth(10.0f, 1, c.edges, c.samples.data(), 100, 0, n);
        EXPECT_EQ(measure.GetRiseWidth(), 10.0f * static_cast<float>(c.riseCounts)) << c.name;
        EXPECT_EQ(measure.GetFallWidth(), 10.0f * static_cast<float>(c.fallCounts)) << c.name;
    }
}

TEST(EdgeSpanWalk, StartsCarryOverAndBackwardLimitsFollowThePreviousEdge) {
    // The filler value 5 passes neither test, so only a 0 can start a span and only a 9 can end
    // one.
    const SampleTest low = MakeSampleTest([](int v) { return v <= 0; });
    const SampleTest high = MakeSampleTest([](int v) { return v >= 9; });
    struct Case {
        const char* name;
        Samples samples;
        std::vector<int> edges;
        EdgeSpan expected;
    };
    const Case cases[] = {
        // The low sample before edge 0 pairs with a high one after edge 2.
        {"carried start", {0, 5, 5, 5, 5, 5, 5, 9}, {1, 3, 5}, {true, 0, 7}},
        // Edge 1 searches back to index 1 only: index 0 is left to edge 0.
        {"second edge stops above 0", {0, 5, 0, 9}, {1, 2}, {true, 2, 3}},
        // Edge 2 searches back to edges[1] + 1 = 4: the low at 3 is not its own.
        {"later edges stop above the previous one", {5, 5, 5, 0, 5, 5, 9}, {1, 3, 5}, {true, 3, 6}},
        {"a high before any low is no end", {9, 5, 5, 0, 5}, {1, 2}, {}},
        {"forward search ends at the next edge", {0, 5, 5, 9}, {0, 2}, {true, 0, 3}},
    };
    for (const Case& c : cases) {
        // A later start replaces an earlier one: in {0, 5, 0, 9} the span starts at 2, although
        // index 0 is low too. A low with no high after it leaves the default EdgeSpan.
        const EdgeSpan span =
            FindEdgeSpan(c.edges, c.samples.data(), static_cast<int>(c.samples.size()), low, high);
        EXPECT_EQ(span.found, c.expected.found) << c.name;
        EXPECT_EQ(span.start, c.expected.start) << c.name;
        EXPECT_EQ(span.end, c.expected.end) << c.name;
    }
}

} // namespace
