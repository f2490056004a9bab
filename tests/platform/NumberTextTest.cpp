/*
 * Checks the conversion of leading numbers in C strings to int and double, including blanks,
 * signs, trailing text, missing digits and overflow. The last test switches the process locale to
 * show that the decimal point is still read.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>

TEST(NumberText, AtoiReadsTheLeadingInteger) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"  -17x", -17},
        {"+8", 8},
        {"2.50", 2},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AtoiC(c.text), c.value);
    }
    // A null pointer counts as text without a number.
    EXPECT_EQ(AtoiC(nullptr), 0);
}

TEST(NumberText, AtofReadsLikeTheCLibrary) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {" -2.25ms", -2.25}, {"1.2.3", 1.2}, {"+.5", 0.5}, {"x", 0.0}, {"", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(AtofC(c.text), c.value);
    }
}

TEST(NumberText, IgnoresTheProcessLocale) {
    // A locale with a decimal comma, when the machine has one; the C locale otherwise.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    // A parser that followed the locale would stop at the point and give 1. A failed EXPECT does
    // not leave the test, so the locale is restored either way.
    EXPECT_DOUBLE_EQ(AtofC("1.5"), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}
