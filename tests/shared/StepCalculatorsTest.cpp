/*
 * Checks the functions that turn a step index, counted from 1, into a scale value for time,
 * frequency, decibels or volts, and the offset looked up for a volts-per-division value. Tables of
 * cases go through the calculators, and ExpectDecades adds the rule that three steps multiply by
 * ten. The plain calculators give 0 for an index they cannot serve. The Ex variants scale to a
 * unit and also write its column and text, which they leave untouched when the step is out of
 * range.
 */
#include "shared/StepCalculators.h"

#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>

namespace {

struct StepCase {
    int index;
    std::int64_t expected;
};

template <std::size_t N>
void ExpectSequence(const std::function<std::int64_t(int)>& calc, const StepCase (&cases)[N]) {
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        EXPECT_EQ(calc(c.index), c.expected);
    }
}

// Every third value is ten times the one three places before, up to the last index.
void ExpectDecades(const std::function<std::int64_t(int)>& calc, int lastIndex) {
    // The bound keeps index + 3 within the range; beyond it the calculators return 0 and the
    // comparison would fail.
    for (int index = 1; index + 3 <= lastIndex; ++index) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        EXPECT_EQ(calc(index + 3), 10 * calc(index));
    }
}

TEST(StepCalculatorsTest, TimeBaseInNanoseconds) {
    // Indices 1, 4, 7 and so on give 4 times a power of ten: 31 is 1 + 3 * 10, hence 4 * 10^10.
    // Index 56 is the last one, as 8 * 10^18 still lies below the int64 limit of about 9.22 *
    // 10^18.
    const StepCase cases[] = {
        {1, 4},
        {2, 8},
        {3, 20},
        {4, 40},
        {5, 80},
        {6, 200},
        {7, 400},
        {8, 800},
        {9, 2000},
        {31, 40'000'000'000},
        {56, 8'000'000'000'000'000'000},
        {57, 0}, // 2 x 10^19 does not fit in int64
        {0, 0},
        {-1, 0},
        {INT_MIN, 0},
        {INT_MAX, 0},
    };
    ExpectSequence(CalcTimeBase, cases);
    ExpectDecades(CalcTimeBase, 56);
}

TEST(StepCalculatorsTest, FrequencyBaseInMillihertz) {
    // The pattern is 250, 500, 1250 per decade. Index 51 would be 1250 * 10^16, more than int64
    // holds, so it gives 0.
    const StepCase cases[] = {
        {1, 250},
        {2, 500},
        {3, 1250},
        {4, 2500},
        {5, 5000},
        {6, 12500},
        {31, 2'500'000'000'000},
        {50, 5'000'000'000'000'000'000},
        {51, 0},
        {0, 0},
        {-7, 0},
        {INT_MAX, 0},
    };
    ExpectSequence(CalcFqBase, cases);
    ExpectDecades(CalcFqBase, 50);
}

TEST(StepCalculatorsTest, DbBase) {
    const StepCase cases[] = {
        {1, 1},  {2, 2}, {3, 5},  {4, 10},      {5, 20}, {57, 5'000'000'000'000'000'000},
        {58, 0}, {0, 0}, {-1, 0}, {INT_MAX, 0},
    };
    ExpectSequence([](int index) { return static_cast<std::int64_t>(CalcDbBase(index)); }, cases);
}

TEST(StepCalculatorsTest, VoltBaseTimesProbe) {
    struct VoltCase {
        int index;
        int probe;
        std::int64_t expected;
    };
    // A wrapped first value is carried into the later steps: 2 * 2^30 becomes -2^31, and the
    // second step is 2.5 times that, -5368709120, in 64 bits.
    const VoltCase cases[] = {
        {1, 1, 2},
        {2, 1, 5},
        {3, 1, 10},
        {4, 1, 20},
        {5, 1, 50},
        {6, 1, 100},
        {7, 1, 200},
        {8, 1, 500},
        {9, 1, 1000},
        {10, 1, 2000},
        {11, 1, 5000},
        {12, 1, 10000},
        {56, 1, 5'000'000'000'000'000'000},
        {57, 1, 0},
        {1, 10, 20},
        {2, 10, 50},
        {12, 1000, 10'000'000},
        {3, -1, -10},
        {INT_MAX, -1, 0},
        {1, 0, 0},
        {INT_MAX, 0, 0},
        // The first value is a 32-bit product: it wraps for the largest probe factors.
        {1, INT_MAX, -2},
        {2, INT_MAX, -5},
        {1, 1 << 30, INT_MIN},
        {2, 1 << 30, -5'368'709'120},
        {0, 1, 0},
        {-3, 10, 0},
    };
    for (const VoltCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " probe " << c.probe);
        EXPECT_EQ(CalcVoltBase(c.index, c.probe), c.expected);
    }
    ExpectDecades([](int index) { return CalcVoltBase(index, 1); }, 56);
}

struct UnitStepCase {
    int index;
    int probe;
    float value;
    // Position of the unit in its row of the mark table: s, ms, us, ns are 0 to 3, and kv, v, mv
    // are 0 to 2.
    int column;
    const char* text;
};

TEST(StepCalculatorsTest, TimeBaseExCarriesUnit) {
    const UnitStepCase cases[] = {
        {1, 0, 4.0f, 3, "ns"}, {2, 0, 8.0f, 3, "ns"},   {8, 0, 800.0f, 3, "ns"},
        {9, 0, 2.0f, 2, "us"}, {12, 0, 20.0f, 2, "us"}, {18, 0, 2.0f, 1, "ms"},
        {27, 0, 2.0f, 0, "s"}, {31, 0, 40.0f, 0, "s"},  {35, 0, 800.0f, 0, "s"},
    };
    for (const UnitStepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        int column = -9;
        CString text("old");
        EXPECT_FLOAT_EQ(CalcTimeBaseEx(c.index, column, text), c.value);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(text.str(), c.text);
    }
}

TEST(StepCalculatorsTest, VoltBaseExCarriesUnit) {
    // Each division by 1000 moves one column to the left. With a factor of 10000 the first step
    // stays at 20000 mv, while the second, 20000 * 2.5 = 50000, is scaled to 50 v.
    const UnitStepCase cases[] = {
        {1, 1, 2.0f, 2, "mv"},
        {2, 1, 5.0f, 2, "mv"},
        {8, 1, 500.0f, 2, "mv"},
        {9, 1, 1.0f, 1, "v"},
        {12, 1, 10.0f, 1, "v"},
        {19, 1, 2.0f, 0, "kv"},
        {26, 1, 500.0f, 0, "kv"},
        {1, 1000, 2.0f, 1, "v"},
        {2, 1000, 5.0f, 1, "v"},
        {10, 1000, 2.0f, 0, "kv"},
        {1, 10, 20.0f, 2, "mv"},
        {6, 10, 1.0f, 1, "v"},
        // Only a stretched or doubled value of 1000 and more is scaled, not the first one.
        {1, 10000, 20000.0f, 2, "mv"},
        {2, 10000, 50.0f, 1, "v"},
        {4, -1, -20.0f, 2, "mv"},
        {1, 0, 0.0f, 2, "mv"},
        {INT_MAX, 0, 0.0f, 2, "mv"},
    };
    for (const UnitStepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " probe " << c.probe);
        int column = -9;
        CString text("old");
        EXPECT_FLOAT_EQ(CalcVoltBaseEx(c.index, column, text, c.probe), c.value);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(text.str(), c.text);
    }
}

TEST(StepCalculatorsTest, ExOutOfRangeLeavesUnitAlone) {
    struct OutCase {
        int index;
        int probe; // 0 for the time sequence
        bool time;
    };
    // Index 36 would be 2000 s and volt index 27 would be 1000 kv, one step beyond what the
    // largest unit covers; 18 with a factor of 1000 reaches the same 1000 kv.
    const OutCase cases[] = {
        {0, 0, true},       {-5, 0, true},       {INT_MIN, 0, true},   {36, 0, true},
        {INT_MAX, 0, true}, {0, 1, false},       {-1, 1000, false},    {27, 1, false},
        {18, 1000, false},  {INT_MAX, 1, false}, {INT_MAX, -1, false},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " probe " << c.probe);
        int column = 42;
        CString text("old");
        const float value = c.time ? CalcTimeBaseEx(c.index, column, text)
                                   : CalcVoltBaseEx(c.index, column, text, c.probe);
        // A result of 0 alone does not mean out of range: a factor of 0 also gives 0, but with the
        // unit written.
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(column, 42);
        EXPECT_EQ(text.str(), "old");
    }
}

TEST(StepCalculatorsTest, FFTdBCenterPairsWithVoltScale) {
    // Each offset follows the voltage ratio in decibels, rounded: a step of 2 adds 6 and one of
    // 2.5 adds 8, so going from 2000 to 5000 uV moves it from -75 to -67.
    const int offsets[] = {-75, -67, -61, -55, -47, -41, -35, -27, -21, -15,
                           -7,  -1,  5,   13,  19,  25,  33,  39,  45,  53};
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        SCOPED_TRACE(testing::Message() << voltScaleParam[i] << " uV");
        EXPECT_EQ(CalcFFTdBcenter(voltScaleParam[i]), offsets[i]);
    }
    EXPECT_EQ(CalcFFTdBcenter(2000), -75);
    EXPECT_EQ(CalcFFTdBcenter(1000000), -21);
    EXPECT_EQ(CalcFFTdBcenter(5000000000), 53);
}

TEST(StepCalculatorsTest, FFTdBCenterIsZeroOffTheTable) {
    // The lookup needs an exact match, so 1999 fails beside 2000. No offset in the table is 0,
    // which keeps the result 0 distinct from a hit.
    const std::int64_t others[] = {1500000, 0, -2000, 1999, 10'000'000'000, INT64_MIN, INT64_MAX};
    for (const std::int64_t voltsDiv : others) {
        SCOPED_TRACE(testing::Message() << voltsDiv << " uV");
        EXPECT_EQ(CalcFFTdBcenter(voltsDiv), 0);
    }
}

} // namespace
