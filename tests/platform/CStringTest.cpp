/*
 * Checks a text class's printf-style formatting, clamped substrings, character removal, joining
 * and comparison. The tests build their own texts and share nothing, except that one changes the
 * process-wide numeric locale and has to put it back.
 */
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CString, FormatsLikePrintf) {
    CString text;
    text.Format("%1.2f %s", 4.2, "ms");
    EXPECT_EQ(text, "4.20 ms");
    text.Format("%d", -12);
    EXPECT_EQ(text, "-12");
    // Far longer than a typical fixed formatting buffer, so a cut result would show in the length.
    text.Format("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(text.GetLength(), 5000);
}

TEST(CString, FormatUsesTheCLocaleWhateverTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    CString text;
    text.Format("%1.1f", 2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.5");
}

TEST(CString, SubTextsClampTheirCounts) {
    const CString text("2.00us");
    EXPECT_EQ(text.Left(4), "2.00");
    EXPECT_EQ(text.Left(-1), "");
    EXPECT_EQ(text.Left(99), "2.00us");
    EXPECT_EQ(text.Right(2), "us");
    EXPECT_EQ(text.Right(99), "2.00us");
    EXPECT_EQ(text.Mid(4), "us");
    EXPECT_EQ(text.Mid(1, 3), ".00");
    EXPECT_EQ(text.Mid(10, 3), "");
    EXPECT_EQ(text.GetAt(5), 's');
    // Index 6 is one past the last of six characters; reading there or before the start gives 0.
    EXPECT_EQ(text.GetAt(6), 0);
    EXPECT_EQ(text.GetAt(-1), 0);
    EXPECT_EQ(text.Find('u'), 4);
    EXPECT_EQ(text.Find('x'), -1);
}

TEST(CString, RemoveCountsAndDropsEveryOccurrence) {
    CString text(" 1 . 5 ms ");
    // The result is the number of characters removed: five blanks here, inner ones included.
    EXPECT_EQ(text.Remove(' '), 5);
    EXPECT_EQ(text, "1.5ms");
    EXPECT_EQ(text.Remove(' '), 0);
}

TEST(CString, ConcatenatesComparesAndConverts) {
    CString text("CH");
    text += '1';
    text += CString(" on");
    EXPECT_EQ(text + "!", "CH1 on!");
    EXPECT_EQ("[" + text, "[CH1 on");
    EXPECT_EQ(text.Compare("CH1 on"), 0);
    EXPECT_LT(text.Compare("CH2"), 0);
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_STREQ(static_cast<const char*>(text), "CH1 on");
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    text.Empty();
    EXPECT_EQ(text.GetLength(), 0);
}
