// Reading the measurement window's value texts back into the numbers they show.
#include "analysis/MeasureTextNumbers.h"

#include "shared/UnitText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <random>

namespace {

TEST(MeasureTextNumbersTest, ATextReadsAsItsNumberInTheUnitOfItsField) {
    // Times read in nanoseconds, voltages in microvolts, frequencies in hertz and percentages as
    // fractions: "400.0 us" is 400000, "4.00 v" is 4000000 and " 50 %" is 0.5. Leading blanks are
    // accepted, but number and unit must be parted by exactly one space, and the case of the unit
    // counts: mHz and MHz differ by a factor of 1e9.
    const struct {
        int item;
        const char* text;
        std::optional<float> number;
    } cases[] = {
        {kItemFrequency, "2.5000 kHz", 2500.0f},
        {kItemFrequency, "12.345 MHz", 12345000.0f},
        {kItemFrequency, "500.00 mHz", 0.5f},
        {kItemPeriod, "400.0 us", 400000.0f},
        {kItemRiseTime, "1.500 s", 1.5e9f},
        {kItemFallTime, "250.0 ps", 0.25f},
        {kItemVpp, "4.00 v", 4000000.0f},
        {kItemVmin, "-1.41 v", -1410000.0f},
        {kItemVavg, "0.00 v", 0.0f},
        {kItemVtop, "-12.5 mv", -12500.0f},
        {kItemVbase, "1.20 kv", 1.2e9f},
        {kItemCycleRms, "350 uv", 350.0f},
        {kItemSlewRate, "2.00 mv", 2000.0f},
        {kItemPosDuty, " 50 %", 0.5f},
        {kItemVover, "2.25 %", 0.0225f},
        // No number: the absent value, a window that never measured, other forms.
        {kItemFrequency, "?", std::nullopt},
        {kItemVpp, "", std::nullopt},
        {kItemVpp, "   ", std::nullopt},
        {kItemVpp, "4.00v", std::nullopt},
        {kItemVpp, "4.00  v", std::nullopt},
        {kItemVpp, "4,00 v", std::nullopt},
        {kItemVpp, "4.00 V", std::nullopt},
        {kItemVpp, "4.00 s", std::nullopt},
        {kItemPeriod, "4.00 v", std::nullopt},
        {kItemPosDuty, "50 v", std::nullopt},
        {kItemVpp, "4.00 %", std::nullopt},
        {kItemVpp, "nan v", std::nullopt},
        {kItemVpp, "inf v", std::nullopt},
        {kItemVpp, "four v", std::nullopt},
        {kItemVpp, "4.00 v extra", std::nullopt},
        {-1, "4.00 v", std::nullopt},
        {kMeasureItemCount, "4.00 v", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> number = MeasureTextNumber(c.item, c.text);
        // Must stop the test on a mismatch, since the lines below dereference both optionals.
        ASSERT_EQ(number.has_value(), c.number.has_value());
        if (c.number) {
            EXPECT_FLOAT_EQ(*number, *c.number);
        }
    }
}

// The number reads in the C locale whatever the program's locale.
TEST(MeasureTextNumbersTest, TheNumberReadsTheSameUnderACommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the text its pointer
    // refers to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale";
    }
    const std::optional<float> number = MeasureTextNumber(kItemVpp, "4.50 v");
    // Restored before the assertions: a failed ASSERT returns at once and would leave the comma
    // locale set for the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_TRUE(number.has_value());
    EXPECT_FLOAT_EQ(*number, 4500000.0f);
}

// Each text the formatter writes for a voltage, a time or a frequency reads back within
// half a unit of its last digit.
TEST(MeasureTextNumbersTest, FormattedTextsReadBackWithinTheirDigits) {
    std::mt19937 random(46);
    // The exponent, not the value, is uniform, so each power of ten from 0.01 to 1e11 gets about
    // the same number of samples.
    std::uniform_real_distribution<double> exponent(-2.0, 11.0);
    const struct {
        int item;
        int digits;
    } kinds[] = {{kItemVpp, 3}, {kItemPeriod, 4}, {kItemFrequency, 5}};
    for (const auto& kind : kinds) {
        for (int i = 0; i < 2000; ++i) {
            const float value =
                static_cast<float>(std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1.0 : -1.0));
            float scaled = value / 1e9f;
            CString text;
            DataAnalyse(scaled, kind.digits, text, 0, -1);
            SCOPED_TRACE(text.GetString());
            const std::optional<float> number = MeasureTextNumber(kind.item, text);
            ASSERT_TRUE(number.has_value());
            // Half the last of `digits` significant digits, at most this share of the value.
            const double halfDigit = 0.5 * std::pow(10.0, 1 - kind.digits) * std::fabs(value);
            // With 3 digits the share is 0.005: a text of 1.00 may be off by 0.005, while 9.99
            // stays well inside the bound. The factor and the last term allow for float rounding
            // on the way.
            EXPECT_NEAR(*number, value, halfDigit * 1.0001 + std::fabs(value) * 1e-6);
        }
    }
}

TEST(MeasureTextNumbersTest, TheValuesOfAllTextsAreZeroWhereATextShowsNone) {
    MeasureTexts texts;
    // Starts from texts without a number, so only the fields set below can become nonzero.
    texts.fill("?");
    texts[kItemFrequency] = "1.0000 kHz";
    texts[kItemPosDuty] = " 25 %";
    texts[kItemVamp] = "garbled";
    const tagMeasureValue values = MeasureTextValues(texts);
    EXPECT_FLOAT_EQ(values.fFrequency, 1000.0f);
    EXPECT_FLOAT_EQ(values.fPosDuty, 0.25f);
    // The plain float field has no mark for a missing value, so an unreadable text and an absent
    // one both end as exactly 0.
    EXPECT_EQ(values.fVamp, 0.0f);
    EXPECT_EQ(values.fPeriod, 0.0f);
}

} // namespace
