/*
 * Loads key tables from text with VKTrans_Init and checks which names GetVKKeyPos then finds. A
 * text needs the header "KALVENN-KEYS 1" ahead of its keys, then one name and one position per
 * line. A non-zero return means the text was loaded; zero means it was refused, and then the keys
 * of an earlier load must be gone too. The tests of refusals and clearing therefore load a good
 * text first, since lookups in a table that was empty from the start would prove nothing.
 */
#include "libs/carrowel/CVKTable_Carrowel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kGoodText = "KALVENN-KEYS 1\n"
                              "CT-AUTOSET-KEY 12\n"
                              "CT-RS-KEY 13\n";

struct KeyPosition {
    const char* name;
    int position;
};

struct GoodCase {
    const char* name;
    const char* text;
    std::vector<KeyPosition> keys;
};

TEST(CVKTableCarrowelTest, LoadsGoodTexts) {
    const GoodCase cases[] = {
        {"plain",
         kGoodText,
         {{"CT-AUTOSET-KEY", 12}, {"CT-RS-KEY", 13}, {"CT-MENU-KEY", CVKTable_Carrowel::kNoKey}}},
        {"positions 0 and 255, two names on one position",
         "KALVENN-KEYS 1\nFIRST 0\nLAST 255\nALSO-LAST 255\n",
         {{"FIRST", 0}, {"LAST", 255}, {"ALSO-LAST", 255}}},
        {"CR LF endings, comments, blank lines, tabs, no final LF",
         "# keys of the Roroz-204\r\n\r\nKALVENN-KEYS 1\r\n \t\r\n#X 1\r\n\tF1-KEY\t7 \r\nF2-KEY 8",
         {{"F1-KEY", 7}, {"F2-KEY", 8}, {"X", CVKTable_Carrowel::kNoKey}}},
        {"header only", "KALVENN-KEYS 1\n", {{"CT-RS-KEY", CVKTable_Carrowel::kNoKey}}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVKTable_Carrowel table;
        EXPECT_NE(table.VKTrans_Init(c.text), 0);
        for (const KeyPosition& k : c.keys) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(table.GetVKKeyPos(k.name), k.position);
        }
    }
}

TEST(CVKTableCarrowelTest, EveryPositionFrom0To255Loads) {
    // The text stays well below the 10240 bytes the limit test uses: 15 for the header, then 10
    // lines of 8 bytes, 90 of 10 and 156 of 12, 2867 in all.
    std::string text = "KALVENN-KEYS 1\n";
    for (int position = 0; position <= 255; ++position) {
        text += "KEY-" + std::to_string(position) + " " + std::to_string(position) + "\n";
    }
    CVKTable_Carrowel table;
    ASSERT_NE(table.VKTrans_Init(text.c_str()), 0);
    for (int position = 0; position <= 255; ++position) {
        EXPECT_EQ(table.GetVKKeyPos("KEY-" + std::to_string(position)), position);
    }
}

struct BadCase {
    const char* name;
    const char* text;
};

TEST(CVKTableCarrowelTest, RefusesBadTextsWhole) {
    // 4294967309 is 2^32 + 13, so a number wrapped to 32 bits would pass for the valid 13. The
    // repeated name and the "?" follow good lines, so a loader that kept lines as it read them
    // would leave CT-RS-KEY behind.
    const BadCase cases[] = {
        {"empty text", ""},
        {"missing header", "CT-RS-KEY 13\n"},
        {"wrong version", "KALVENN-KEYS 2\nCT-RS-KEY 13\n"},
        {"header without version", "KALVENN-KEYS\nCT-RS-KEY 13\n"},
        {"header with junk", "KALVENN-KEYS 1 1\nCT-RS-KEY 13\n"},
        {"configuration header", "KALVENN-PARAMS 1\nCT-RS-KEY 13\n"},
        {"position 256", "KALVENN-KEYS 1\nCT-RS-KEY 256\n"},
        {"negative position", "KALVENN-KEYS 1\nCT-RS-KEY -1\n"},
        {"non-numeric position", "KALVENN-KEYS 1\nCT-RS-KEY thirteen\n"},
        {"hexadecimal position", "KALVENN-KEYS 1\nCT-RS-KEY 0x0D\n"},
        {"position beyond int", "KALVENN-KEYS 1\nCT-RS-KEY 4294967309\n"},
        {"missing position", "KALVENN-KEYS 1\nCT-RS-KEY\n"},
        {"trailing field", "KALVENN-KEYS 1\nCT-RS-KEY 13 14\n"},
        {"trailing letters", "KALVENN-KEYS 1\nCT-RS-KEY 13a\n"},
        {"lower-case name", "KALVENN-KEYS 1\nct-rs-key 13\n"},
        {"name with underscore", "KALVENN-KEYS 1\nCT_RS_KEY 13\n"},
        {"duplicate name", "KALVENN-KEYS 1\nCT-RS-KEY 13\nCT-AUTOSET-KEY 12\nCT-RS-KEY 14\n"},
        {"bad line among good ones", "KALVENN-KEYS 1\nCT-RS-KEY 13\n?\nCT-AUTOSET-KEY 12\n"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVKTable_Carrowel table;
        // Fills in both names looked up below, so the test fails if a refused text leaves the old
        // keys in place.
        ASSERT_NE(table.VKTrans_Init(kGoodText), 0);
        EXPECT_EQ(table.VKTrans_Init(c.text), 0);
        EXPECT_EQ(table.GetVKKeyPos("CT-RS-KEY"), CVKTable_Carrowel::kNoKey);
        EXPECT_EQ(table.GetVKKeyPos("CT-AUTOSET-KEY"), CVKTable_Carrowel::kNoKey);
    }
}

TEST(CVKTableCarrowelTest, NullTextIsRefused) {
    CVKTable_Carrowel table;
    ASSERT_NE(table.VKTrans_Init(kGoodText), 0);
    // Null counts as a refused text, not as a request to leave the table alone: the old keys go as
    // well.
    EXPECT_EQ(table.VKTrans_Init(nullptr), 0);
    EXPECT_EQ(table.GetVKKeyPos("CT-RS-KEY"), CVKTable_Carrowel::kNoKey);
}

TEST(CVKTableCarrowelTest, ReadsAtMostTheTextLimit) {
    constexpr std::size_t kLimit = 10240;
    // The limit's bytes without a zero byte: the header, a padding comment and a last
    // line "LAST-KEY 13" that ends at the last byte.
    const std::string head = "KALVENN-KEYS 1\n";
    const std::string last = "LAST-KEY 13\n";
    // The 2 stands for the "#" and the line feed around the dots: 15 + 1 + 10211 + 1 + 12 = 10240.
    std::string text =
        head + "#" + std::string(kLimit - head.size() - last.size() - 2, '.') + "\n" + last;
    ASSERT_EQ(text.size(), kLimit);
    // A std::string keeps a zero byte after its text, which would stop a reader that goes too far.
    // This copy has none, so a read past kLimit leaves the allocation, where a memory checker can
    // see it.
    auto exact = std::make_unique<char[]>(kLimit);
    std::memcpy(exact.get(), text.data(), kLimit);
    CVKTable_Carrowel table;
    EXPECT_NE(table.VKTrans_Init(exact.get()), 0);
    EXPECT_EQ(table.GetVKKeyPos("LAST-KEY"), 13);

    // Beyond the limit nothing is read.
    text += "NEXT-KEY 14\n";
    EXPECT_NE(table.VKTrans_Init(text.c_str()), 0);
    EXPECT_EQ(table.GetVKKeyPos("NEXT-KEY"), CVKTable_Carrowel::kNoKey);

    // A line cut by the limit would give a wrong position ("LAST-KEY 1" of "LAST-KEY 13"):
    // the text is refused.
    text.insert(kLimit - last.size(), "#\n");
    EXPECT_EQ(table.VKTrans_Init(text.c_str()), 0);
    EXPECT_EQ(table.GetVKKeyPos("LAST-KEY"), CVKTable_Carrowel::kNoKey);
}

TEST(CVKTableCarrowelTest, TableClearForgetsEveryKey) {
    CVKTable_Carrowel table;
    ASSERT_NE(table.VKTrans_Init(kGoodText), 0);
    table.TableClear();
    EXPECT_EQ(table.GetVKKeyPos("CT-AUTOSET-KEY"), CVKTable_Carrowel::kNoKey);
    EXPECT_EQ(table.GetVKKeyPos("CT-RS-KEY"), CVKTable_Carrowel::kNoKey);
}

TEST(CVKTableCarrowelTest, GlobalTableLoadsAndClears) {
    ASSERT_NE(g_VKTable.VKTrans_Init(kGoodText), 0);
    EXPECT_EQ(g_VKTable.GetVKKeyPos("CT-AUTOSET-KEY"), 12);
    // The object is shared by the whole process, so clearing it here also keeps these keys from
    // tests that run later.
    g_VKTable.TableClear();
    EXPECT_EQ(g_VKTable.GetVKKeyPos("CT-AUTOSET-KEY"), CVKTable_Carrowel::kNoKey);
}

} // namespace
