/*
 * Checks when CKeptText formats its number again: the formatters count their own calls, and each
 * step compares that count and the text after Take.
 */
#include "link/CKeptText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Set to 0 before each Take, so it reads 1 if that call formatted and 0 if the kept text was used.
int g_formattings = 0;

void FormatPlain(double number, CString& text) {
    ++g_formattings;
    text.Format("%g", number);
}

// The leading # shows in the text which formatter ran last.
void FormatTagged(double number, CString& text) {
    ++g_formattings;
    text.Format("#%g", number);
}

// The text is made again exactly when the number (bit for bit) or the formatter differs
// from those of the last formatting.
TEST(CKeptTextTest, FormatsOnlyWhenTheNumberOrTheFormatterChanged) {
    struct Step {
        double number;
        CKeptText::Formatter format;
        bool formatted;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the last number is kept, so going back to 1.5 formats again. 0.0 and -0.0 compare equal
    // but differ in their bits, so -0.0 is formatted; a NaN is unequal even to itself but has the
    // same bits, so its second Take is not.
    const Step steps[] = {
        {1.5, FormatPlain, true, "1.5"},   {1.5, FormatPlain, false, "1.5"},
        {2.5, FormatPlain, true, "2.5"},   {1.5, FormatPlain, true, "1.5"},
        {1.5, FormatTagged, true, "#1.5"}, {0.0, FormatPlain, true, "0"},
        {-0.0, FormatPlain, true, "-0"},   {nan, FormatPlain, true, "nan"},
        {nan, FormatPlain, false, "nan"},
    };
    CKeptText kept("start");
    EXPECT_EQ(kept.Text(), "start");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        g_formattings = 0;
        kept.Take(step.number, step.format);
        EXPECT_EQ(g_formattings, step.formatted ? 1 : 0);
        EXPECT_EQ(kept.Text(), step.text);
    }
}

TEST(CKeptTextTest, TheFirstNumberIsAlwaysFormatted) {
    // 0.0 is tried because it would match a stored number that merely starts at zero.
    for (const double number : {0.0, 1.0}) {
        CKeptText kept;
        g_formattings = 0;
        kept.Take(number, FormatPlain);
        EXPECT_EQ(g_formattings, 1);
    }
}

} // namespace
