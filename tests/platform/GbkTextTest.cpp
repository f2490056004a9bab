#include "platform/GbkText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

TEST(GbkText, ConvertsKnownCharactersToTheirGbkBytes) {
    struct Case {
        std::string_view utf8;
        std::string_view gbk;
    };
    const Case cases[] = {
        {"电压", "\xB5\xE7\xD1\xB9"},
        {"示波器", "\xCA\xBE\xB2\xA8\xC6\xF7"},
        {"！", "\xA3\xA1"}, // full-width exclamation mark
        {"％", "\xA3\xA5"}, // full-width percent sign
        {"＝", "\xA3\xBD"}, // full-width equals sign
        {"≠", "\xA1\xD9"},
        {"×", "\xA1\xC1"},
        {"CH1电压", "CH1\xB5\xE7\xD1\xB9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToGbk(c.utf8), std::string(c.gbk));
        EXPECT_EQ(GbkToUtf8(c.gbk), std::string(c.utf8));
    }
}

TEST(GbkText, AsciiPassesUnchanged) {
    const std::string_view texts[] = {"", "Vorlen-Roroz", "\tCan not find printer.", "Format ",
                                      "%1.2f %s"};
    for (std::string_view text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utf8ToGbk(text), std::string(text));
        EXPECT_EQ(GbkToUtf8(text), std::string(text));
    }
}

TEST(GbkText, RoundTripsMixedText) {
    const std::string_view text = "设置为50％ Trigger Level 1000× ≠ 格式 ";
    const auto gbk = Utf8ToGbk(text);
    ASSERT_TRUE(gbk.has_value());
    EXPECT_LT(gbk->size(), text.size());
    EXPECT_EQ(GbkToUtf8(*gbk), std::string(text));
}

TEST(GbkText, RefusesInvalidUtf8) {
    const std::string_view texts[] = {
        "\xC3",           // lead byte without its continuation
        "\x80",           // continuation byte without a lead
        "\xFF",           // never valid in UTF-8
        "\xC0\xAF",       // overlong encoding of '/'
        "\xE7\x94",       // three-byte character cut short
        "ok\xED\xA0\x80", // encoded surrogate
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_EQ(Utf8ToGbk(text), std::nullopt);
    }
}

TEST(GbkText, RefusesCharactersThatGbkCannotHold) {
    EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80"), std::nullopt); // U+1F600
}

TEST(GbkText, TextsThatGrowThreefoldConvertWhole) {
    // 0x80 is the euro sign: one GBK byte, three UTF-8 bytes.
    const std::string euros(1000, '\x80');
    std::string utf8;
    for (int i = 0; i < 1000; ++i) {
        utf8 += "€";
    }
    EXPECT_EQ(GbkToUtf8(euros), utf8);
    EXPECT_EQ(GbkToUtf8Replacing(euros + "\xFF"), utf8 + "?");
    EXPECT_EQ(Utf8ToGbk(utf8), euros);
}

TEST(GbkText, RefusesInvalidGbk) {
    const std::string_view texts[] = {
        "\x81",     // lead byte at the end of the text
        "\xB5\x20", // lead byte followed by a blank
        "\xFF\xFF", // never a lead byte
        "CH1\xB5",  // character cut short after ASCII
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_EQ(GbkToUtf8(text), std::nullopt);
    }
}
