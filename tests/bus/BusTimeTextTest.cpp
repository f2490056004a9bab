/*
 * Pins down how time and voltage texts are filtered and recognised by unit, and how times are
 * limited, truncated and scaled for display, with the edge cases of empty, negative, huge and NaN
 * input.
 */
#include "bus/BusTimeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BusTimeTextTest, NumericPartKeepsDigitsAndPoints) {
    EXPECT_EQ(NumericPart("4.7a"), CString("4.7"));
    EXPECT_EQ(NumericPart("a4b.c7"), CString("4.7")); // a pasted text loses every stray
    EXPECT_EQ(NumericPart("-12"), CString("12"));
    EXPECT_EQ(NumericPart(""), CString(""));
}

TEST(BusTimeTextTest, UnitLetterInEitherCase) {
    EXPECT_TRUE(EndsInUnit("4.7us", 's'));
    EXPECT_TRUE(EndsInUnit("1S", 's'));
    EXPECT_FALSE(EndsInUnit("4.7u", 's'));
    EXPECT_FALSE(EndsInUnit("", 's'));
    EXPECT_TRUE(EndsInUnit("-1.5V", 'v'));
    EXPECT_TRUE(EndsInUnit("0v", 'v'));
    EXPECT_FALSE(EndsInUnit("0s", 'v'));
}

TEST(BusTimeTextTest, TimesAreLimitedToTenDivisions) {
    // At 200 ns a division ten divisions last 2000 ns, so 5000 is cut and 1500 stays. A NaN
    // division sets no limit.
    EXPECT_DOUBLE_EQ(LimitToRecordSpan(5000, 200), 2000);
    EXPECT_DOUBLE_EQ(LimitToRecordSpan(1500, 200), 1500);
    EXPECT_DOUBLE_EQ(LimitToRecordSpan(1500, std::nanf("")), 1500);
    EXPECT_EQ(TruncatedNs(1999.9), 1999);
    // Values outside int stop at its ends, and NaN gives 0.
    EXPECT_EQ(TruncatedNs(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncatedNs(-1e30), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncatedNs(std::nan("")), 0);
}

TEST(BusTimeTextTest, CursorTimesTakeTheLargestUnitKeepingOne) {
    struct Case {
        double ns;
        double value;
        int unit;
    };
    // Units count up from 0 for ns in steps of 1000, so 1500 ns is 1.5 in unit 1. Times below 1
    // ns, negative ones included, read as 0 ns.
    for (const Case& c : {Case{1500, 1.5, 1}, Case{2.5e9, 2.5, 3}, Case{1e6, 1, 2},
                          Case{999, 999, 0}, Case{1, 1, 0}, Case{0.5, 0, 0}, Case{-20, 0, 0}}) {
        const ScaledTime scaled = ScaleTime(c.ns);
        EXPECT_DOUBLE_EQ(scaled.value, c.value) << c.ns;
        EXPECT_EQ(scaled.unit, c.unit) << c.ns;
    }
}

} // namespace
