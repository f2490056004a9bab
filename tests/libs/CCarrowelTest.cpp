/*
 * Checks CCarrowel, a table that maps text keys to places, each an offset and a length inside a
 * byte block. Trans_Init reads a whole text and either takes it or refuses it and leaves the table
 * empty. After a load, DSOdataToPCParam gives the place of a key and PCParamToDSOdata stores a
 * value at that place in a caller's block. Stamp tells readers whether the content has changed
 * since they last looked. Tables are local to their test except CarrowelParam, whose test clears
 * it again, so no loaded content passes from one test to the next.
 */
#include "libs/carrowel/CCarrowel.h"
#include "shared/UnitText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Place = std::pair<int, int>;
// The answer of DSOdataToPCParam for a key the table does not hold. A loaded offset is at least 0
// and a loaded length at least 1, so this pair cannot be mistaken for a real place.
constexpr Place kUndefined{-1, -1};

// A small valid text whose places all end inside the block: the last one covers bytes 40 to 47 of
// 256. UndefinedKeyOrNullBlockWritesNothing relies on TRIG-TYPE being absent here, so adding that
// key would break it.
const char* const kGoodText = "KALVENN-PARAMS 1\n"
                              "MODEL Roroz-204\n"
                              "BLOCK 256\n"
                              "CONTROL-TYPE 0 1\n"
                              "DISPLAY-FORMAT 1 1\n"
                              "VERT-CH1-VB 20 2\n"
                              "TRIG-HOLDTIME 40 8\n";

// A key with the place it must have after loading. An expected kUndefined states that the key must
// be absent, as for KEY, which stands only in a comment line of its text.
struct KeyPlace {
    const char* key;
    Place place;
};

// One accepted text with all that the table must report for it; name only labels a failure.
struct GoodCase {
    const char* name;
    const char* text;
    const char* model;
    int blockBytes;
    std::vector<KeyPlace> keys;
};

TEST(CCarrowelTest, LoadsGoodTexts) {
    // The numbers sit on the edges of what is accepted. A place may end exactly with the block: 2
    // + 8 = 10 for LAST-8-BYTES and 1018 + 1 = 1019 for END-1. The zeros in "0010", "002" and "08"
    // would show an octal reading: the block would be 8 bytes, too small for the key, and "08" is
    // no octal number at all.
    const GoodCase cases[] = {
        {"plain",
         kGoodText,
         "Roroz-204",
         256,
         {{"CONTROL-TYPE", {0, 1}},
          {"DISPLAY-FORMAT", {1, 1}},
          {"VERT-CH1-VB", {20, 2}},
          {"TRIG-HOLDTIME", {40, 8}}}},
        {"CR LF endings, comments, blank lines, tabs, BLOCK before MODEL, no final LF",
         "# written for the Roroz-102\r\n"
         "\r\n"
         "KALVENN-PARAMS\t1\r\n"
         "   \t \r\n"
         "BLOCK 64\r\n"
         "MODEL Roroz-102\r\n"
         "#KEY 0 1 is not a key\r\n"
         "  TRIG-TYPE \t 3   1  \r\n"
         "\n"
         "HORIZ-TB 4 4",
         "Roroz-102",
         64,
         {{"TRIG-TYPE", {3, 1}}, {"HORIZ-TB", {4, 4}}, {"KEY", kUndefined}}},
        {"leading zeros are decimal, a key may end the block exactly",
         "KALVENN-PARAMS 01\nMODEL M\nBLOCK 0010\nLAST-8-BYTES 002 08\n",
         "M",
         10,
         {{"LAST-8-BYTES", {2, 8}}}},
        {"the largest block",
         "KALVENN-PARAMS 1\nMODEL Roroz-900\nBLOCK 1019\nEND-1 1018 1\n",
         "Roroz-900",
         1019,
         {{"END-1", {1018, 1}}}},
        {"a one-byte block and no keys",
         "KALVENN-PARAMS 1\nMODEL Roroz-900\nBLOCK 1\n",
         "Roroz-900",
         1,
         {{"CONTROL-TYPE", kUndefined}}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so a key left by an earlier text cannot make a later case
        // pass.
        CCarrowel table;
        EXPECT_NE(table.Trans_Init(c.text), 0);
        EXPECT_EQ(table.ModelName(), c.model);
        EXPECT_EQ(table.GetSysBufLen(), c.blockBytes);
        for (const KeyPlace& k : c.keys) {
            SCOPED_TRACE(k.key);
            EXPECT_EQ(table.DSOdataToPCParam(k.key), k.place);
        }
    }
}

// One refused text. It needs no expected values, because every refusal must leave the same empty
// table.
struct BadCase {
    const char* name;
    const char* text;
};

TEST(CCarrowelTest, RefusesBadTextsWhole) {
    // Each text breaks one rule where it can, so a failure points at that rule. With BLOCK 16, "K
    // 15 2" ends at 17, one byte too far, and "K 16 1" starts just past the last byte. The offset
    // 4294967296 is 2 to the power 32 and would become a valid 0 if it were cut to 32 bits. In the
    // names with escapes, the character after each escape is not a hexadecimal digit; otherwise
    // the compiler would take it into the escape.
    const BadCase cases[] = {
        {"empty text", ""},
        {"comments only", "# nothing\n\n"},
        {"missing header", "MODEL Roroz-204\nBLOCK 256\nCONTROL-TYPE 0 1\n"},
        {"header after a key", "MODEL Roroz-204\nBLOCK 256\nKALVENN-PARAMS 1\n"},
        {"wrong version", "KALVENN-PARAMS 2\nMODEL Roroz-204\nBLOCK 256\n"},
        {"version 0", "KALVENN-PARAMS 0\nMODEL Roroz-204\nBLOCK 256\n"},
        {"header without version", "KALVENN-PARAMS\nMODEL Roroz-204\nBLOCK 256\n"},
        {"header with junk", "KALVENN-PARAMS 1 x\nMODEL Roroz-204\nBLOCK 256\n"},
        {"lower-case header", "kalvenn-params 1\nMODEL Roroz-204\nBLOCK 256\n"},
        {"key-table header", "KALVENN-KEYS 1\nMODEL Roroz-204\nBLOCK 256\n"},
        {"header only", "KALVENN-PARAMS 1\n"},
        {"MODEL missing", "KALVENN-PARAMS 1\nBLOCK 256\nCONTROL-TYPE 0 1\n"},
        {"MODEL missing, no keys", "KALVENN-PARAMS 1\nBLOCK 256\n"},
        {"BLOCK missing", "KALVENN-PARAMS 1\nMODEL Roroz-204\nCONTROL-TYPE 0 1\n"},
        {"BLOCK missing, no keys", "KALVENN-PARAMS 1\nMODEL Roroz-204\n"},
        {"MODEL repeated", "KALVENN-PARAMS 1\nMODEL A\nMODEL A\nBLOCK 256\n"},
        {"BLOCK repeated", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 256\nBLOCK 256\n"},
        {"MODEL after keys", "KALVENN-PARAMS 1\nBLOCK 256\nCONTROL-TYPE 0 1\nMODEL A\n"},
        {"BLOCK after keys", "KALVENN-PARAMS 1\nMODEL A\nCONTROL-TYPE 0 1\nBLOCK 256\n"},
        {"MODEL without name", "KALVENN-PARAMS 1\nMODEL\nBLOCK 256\n"},
        {"MODEL with two names", "KALVENN-PARAMS 1\nMODEL Roroz 204\nBLOCK 256\n"},
        {"MODEL name with a control byte", "KALVENN-PARAMS 1\nMODEL Ro\x01roz\nBLOCK 256\n"},
        {"MODEL name not ASCII", "KALVENN-PARAMS 1\nMODEL Ror\xC3\xB6z\nBLOCK 256\n"},
        {"BLOCK 0", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 0\n"},
        {"BLOCK 1020", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 1020\n"},
        {"BLOCK negative", "KALVENN-PARAMS 1\nMODEL A\nBLOCK -256\n"},
        {"BLOCK not a number", "KALVENN-PARAMS 1\nMODEL A\nBLOCK many\n"},
        {"BLOCK hexadecimal", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 0x100\n"},
        {"BLOCK fraction", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 256.0\n"},
        {"BLOCK with a plus sign", "KALVENN-PARAMS 1\nMODEL A\nBLOCK +256\n"},
        {"BLOCK beyond int", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 99999999999999999999\n"},
        {"BLOCK without bytes", "KALVENN-PARAMS 1\nMODEL A\nBLOCK\n"},
        {"lower-case key", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 256\ntrig-type 0 1\n"},
        {"key with underscore", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 256\nTRIG_TYPE 0 1\n"},
        {"key with a dot", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 256\nTRIG.TYPE 0 1\n"},
        {"key not ASCII", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 256\nTRIG-\xC3\x9C 0 1\n"},
        {"comment not in the first column", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 256\n  # note\n"},
        {"offset + length beyond the block", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 15 2\n"},
        {"offset at the block's end", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 16 1\n"},
        {"offset beyond int", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 4294967296 1\n"},
        {"length 0", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 0\n"},
        {"length 9", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 9\n"},
        {"duplicate key", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 1\nJ 1 1\nK 2 1\n"},
        {"negative offset", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK -1 1\n"},
        {"negative zero offset", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK -0 1\n"},
        {"negative length", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 -1\n"},
        {"non-numeric offset", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK x 1\n"},
        {"non-numeric length", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 one\n"},
        {"trailing field", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 1 junk\n"},
        {"trailing letters", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 1x\n"},
        {"missing length", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0\n"},
        {"CR inside a line", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0\r1\n"},
        {"form feed as separator", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0\f1\n"},
        {"bad line among good ones", "KALVENN-PARAMS 1\nMODEL A\nBLOCK 16\nK 0 1\nBAD 0\nJ 1 1\n"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCarrowel table;
        // The table is filled first because a fresh one would pass the checks for emptiness below
        // even if a refused text left the old content alone.
        ASSERT_NE(table.Trans_Init(kGoodText), 0);
        EXPECT_EQ(table.Trans_Init(c.text), 0);
        EXPECT_EQ(table.GetSysBufLen(), 0);
        EXPECT_EQ(table.ModelName(), "");
        // CONTROL-TYPE comes from the good text and shows whether old content survived.
        EXPECT_EQ(table.DSOdataToPCParam("CONTROL-TYPE"), kUndefined);
        // K comes from the refused texts and shows whether lines read before the bad one were
        // kept. In the last case "K 0 1" is valid and stands before "BAD 0".
        EXPECT_EQ(table.DSOdataToPCParam("K"), kUndefined);
    }
}

TEST(CCarrowelTest, NullTextIsRefused) {
    CCarrowel table;
    // Loaded first, so that the test proves a null text empties the table as a malformed one does,
    // and is not just ignored.
    ASSERT_NE(table.Trans_Init(kGoodText), 0);
    EXPECT_EQ(table.Trans_Init(nullptr), 0);
    EXPECT_EQ(table.GetSysBufLen(), 0);
    EXPECT_EQ(table.DSOdataToPCParam("CONTROL-TYPE"), kUndefined);
}

// A text of exactly `size` bytes: the header, MODEL, BLOCK, and key lines K0, K1, ...
// padded with a comment so that its last line ends at the last byte. `keys` is the
// number of key lines.
std::string FullText(std::size_t size, int& keys) {
    // These three lines take 43 bytes and the closing comment at least 2, so size must be 45 or
    // more; below that the unsigned subtraction at the end would wrap around.
    std::string text = "KALVENN-PARAMS 1\nMODEL Roroz-204\nBLOCK 256\n";
    keys = 0;
    for (;;) {
        // The remainder keeps each offset below 200, inside the block of 256, however many keys
        // there are: K203 gets offset 3. Places may therefore repeat, but key names may not, since
        // a duplicate key makes the text invalid.
        const std::string line =
            "K" + std::to_string(keys) + " " + std::to_string(keys % 200) + " 1\n";
        // The 2 bytes are kept for the '#' and the LF of the closing comment, which must fit even
        // when no padding is left.
        if (text.size() + line.size() + 2 > size) {
            break;
        }
        text += line;
        ++keys;
    }
    // The length adds up to size: the text so far, 1 for '#', size - text.size() - 2 dots, and 1
    // for the LF.
    return text + "#" + std::string(size - text.size() - 2, '.') + "\n";
}

TEST(CCarrowelTest, ReadsAtMostTheTextLimit) {
    const std::size_t limit = CCarrowel::kMaxTextBytes;
    int keys = 0;
    // Exactly the limit and no zero byte: all of it is read, nothing beyond (an
    // allocation of exactly that size lets the sanitizers catch any byte read beyond).
    const std::string full = FullText(limit, keys);
    // Guards the test itself: with only a few keys, finding the last one would say little about a
    // text that fills the limit.
    ASSERT_GT(keys, 100);
    auto exact = std::make_unique<char[]>(limit);
    // Copies the characters without the string's closing zero, so only the limit can stop the
    // reader.
    std::memcpy(exact.get(), full.data(), limit);
    CCarrowel table;
    EXPECT_NE(table.Trans_Init(exact.get()), 0);
    // The last key stands closest to the limit, so it is the first to go missing if reading stops
    // early.
    const int last = keys - 1;
    EXPECT_EQ(table.DSOdataToPCParam("K" + std::to_string(last)), Place(last % 200, 1));

    // What follows the limit is never read, not even a bad line.
    const std::string longer = full + "BAD LINE\nK999999 0 1\n";
    // The byte just before the limit is the LF of the padding comment, so the part that is read is
    // complete and accepted.
    EXPECT_NE(table.Trans_Init(longer.c_str()), 0);
    EXPECT_EQ(table.DSOdataToPCParam("K999999"), kUndefined);

    // A text that fills the limit must end in LF there, or its last line could be cut
    // short: here the LF of "CUT 10 1" lies beyond the limit.
    const std::string cut = FullText(limit - 8, keys) + "CUT 10 1\n";
    EXPECT_EQ(table.Trans_Init(cut.c_str()), 0);
    EXPECT_EQ(table.GetSysBufLen(), 0);
}

TEST(CCarrowelTest, ValuesRoundTripThroughTheBlock) {
    // Lengths 1 to 8 are all covered, with at least one unused byte on each side of every place:
    // LEN-1 takes byte 1, LEN-2 bytes 3 and 4, LEN-8 bytes 36 to 43. A write that is one byte too
    // long or too early thus hits a byte that no key owns.
    const char* const text = "KALVENN-PARAMS 1\n"
                             "MODEL Roroz-204\n"
                             "BLOCK 48\n"
                             "LEN-1 1 1\n"
                             "LEN-2 3 2\n"
                             "LEN-3 6 3\n"
                             "LEN-4 10 4\n"
                             "LEN-5 15 5\n"
                             "LEN-6 21 6\n"
                             "LEN-7 28 7\n"
                             "LEN-8 36 8\n";
    // The values include the edges of a signed byte and of 64 bits, and many are too wide for the
    // short places. Storing keeps the low bytes: -300000 in LEN-2 leaves 0x6C20.
    const std::int64_t values[] = {0,
                                   1,
                                   -1,
                                   0x7F,
                                   0x80,
                                   -128,
                                   0x1234,
                                   -300000,
                                   0x0102030405060708,
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    // A pattern that differs from the 0x00 and 0xFF bytes that zero and small negative numbers
    // produce, so a stray write of those shows. The cast is needed because 0xA5 does not fit a
    // signed char.
    constexpr char kFill = static_cast<char>(0xA5);
    CCarrowel table;
    ASSERT_NE(table.Trans_Init(text), 0);
    const int size = table.GetSysBufLen();
    ASSERT_EQ(size, 48);
    for (int length = 1; length <= 8; ++length) {
        const std::string key = "LEN-" + std::to_string(length);
        const auto [offset, keyLength] = table.DSOdataToPCParam(key);
        ASSERT_EQ(keyLength, length);
        for (const std::int64_t value : values) {
            SCOPED_TRACE(testing::Message() << key << " value " << value);
            // A fresh block for each value, so bytes stored for the previous one cannot pass for
            // this one's.
            std::vector<char> block(size, kFill);
            EXPECT_EQ(table.PCParamToDSOdata(key, value, block.data()), 1);
            // The mask keeps the low length bytes, 0xFFFF for length 2. Length 8 has its own
            // branch because shifting a 64-bit number by 64 is undefined in C++.
            const std::uint64_t mask =
                length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
            // Only the stored value is masked, not the result of Combine, so -1 in LEN-1 must read
            // back as 255 and not as a sign-extended -1.
            EXPECT_EQ(static_cast<std::uint64_t>(Combine(block.data() + offset, length)),
                      static_cast<std::uint64_t>(value) & mask);
            for (int i = 0; i < size; ++i) {
                if (i < offset || i >= offset + length) {
                    ASSERT_EQ(block[i], kFill) << "byte " << i;
                }
            }
        }
    }
}

TEST(CCarrowelTest, StoresLeastSignificantByteFirst) {
    CCarrowel table;
    ASSERT_NE(table.Trans_Init("KALVENN-PARAMS 1\nMODEL A\nBLOCK 10\nK 1 8\nS 0 1\n"), 0);
    std::vector<char> block(10, 0);
    ASSERT_EQ(table.PCParamToDSOdata("K", 0x0102030405060708, block.data()), 1);
    ASSERT_EQ(table.PCParamToDSOdata("S", -2, block.data()), 1);
    // S puts the low byte of -2, 0xFE, at offset 0. K fills bytes 1 to 8 from 08 down to 01, and
    // byte 9 belongs to no key and stays 0. The character literal avoids a narrowing error where
    // char is signed.
    const std::vector<char> expected = {'\xFE', 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(block, expected);
}

TEST(CCarrowelTest, UndefinedKeyOrNullBlockWritesNothing) {
    CCarrowel table;
    ASSERT_NE(table.Trans_Init(kGoodText), 0);
    std::vector<char> block(table.GetSysBufLen(), 0x11);
    const std::vector<char> before = block;
    EXPECT_EQ(table.PCParamToDSOdata("TRIG-TYPE", 5, block.data()), 0);
    EXPECT_EQ(table.PCParamToDSOdata("", 5, block.data()), 0);
    EXPECT_EQ(table.PCParamToDSOdata("control-type", 5, block.data()), 0);
    EXPECT_EQ(block, before);
    // The key is defined here, so the null block alone must cause the 0.
    EXPECT_EQ(table.PCParamToDSOdata("CONTROL-TYPE", 5, nullptr), 0);
    EXPECT_EQ(table.DSOdataToPCParam("TRIG-TYPE"), kUndefined);
}

TEST(CCarrowelTest, TableClearUndefinesEveryKey) {
    CCarrowel table;
    ASSERT_NE(table.Trans_Init(kGoodText), 0);
    table.TableClear();
    EXPECT_EQ(table.GetSysBufLen(), 0);
    EXPECT_EQ(table.ModelName(), "");
    // The size is written out because GetSysBufLen gives 0 after the clear; 256 bytes still cover
    // the places the keys had before.
    std::vector<char> block(256, 0x22);
    const std::vector<char> before = block;
    for (const char* key : {"CONTROL-TYPE", "DISPLAY-FORMAT", "VERT-CH1-VB", "TRIG-HOLDTIME"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(table.DSOdataToPCParam(key), kUndefined);
        EXPECT_EQ(table.PCParamToDSOdata(key, 1, block.data()), 0);
    }
    EXPECT_EQ(block, before);
}

TEST(CCarrowelTest, ANewTextReplacesTheOldTable) {
    CCarrowel table;
    ASSERT_NE(table.Trans_Init(kGoodText), 0);
    // The second text shares no key with the first, so a merge of the two tables would show as a
    // surviving CONTROL-TYPE.
    ASSERT_NE(table.Trans_Init("KALVENN-PARAMS 1\nMODEL Roroz-102\nBLOCK 8\nTRIG-TYPE 2 1\n"), 0);
    EXPECT_EQ(table.ModelName(), "Roroz-102");
    EXPECT_EQ(table.GetSysBufLen(), 8);
    EXPECT_EQ(table.DSOdataToPCParam("TRIG-TYPE"), Place(2, 1));
    EXPECT_EQ(table.DSOdataToPCParam("CONTROL-TYPE"), kUndefined);
}

TEST(CCarrowelTest, GlobalTableLoadsAndClears) {
    ASSERT_NE(CarrowelParam.Trans_Init(kGoodText), 0);
    EXPECT_EQ(CarrowelParam.DSOdataToPCParam("VERT-CH1-VB"), Place(20, 2));
    // CarrowelParam outlives the test, so it is emptied for any test that runs later in the same
    // process.
    CarrowelParam.TableClear();
    EXPECT_EQ(CarrowelParam.DSOdataToPCParam("VERT-CH1-VB"), kUndefined);
}

// A reader keeps what it found in a table while the stamp stays: every change of the
// content gives a new stamp, even to the same content; a copy carries its table's.
TEST(CCarrowelTest, EachChangeOfTheTableGivesANewStamp) {
    CCarrowel table;
    std::vector<std::uint64_t> stamps = {table.Stamp()};
    // The steps run in this order on one table, each starting from what the step before left. An
    // ASSERT inside a lambda returns from that lambda only, so the loop goes on to check the
    // stamp.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"loaded", [&] { ASSERT_NE(table.Trans_Init(kGoodText), 0); }},
        {"the same text again", [&] { ASSERT_NE(table.Trans_Init(kGoodText), 0); }},
        {"a refused text", [&] { ASSERT_EQ(table.Trans_Init("KALVENN-PARAMS 1\n"), 0); }},
        {"cleared", [&] { table.TableClear(); }},
        {"cleared again", [&] { table.TableClear(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_NE(table.Stamp(), 0u);
        // The new stamp is compared with all earlier ones, not just the last: going back to an old
        // stamp would make a reader trust what it found in different content.
        EXPECT_EQ(std::count(stamps.begin(), stamps.end(), table.Stamp()), 0);
        stamps.push_back(table.Stamp());
    }
    CCarrowel other;
    // A counter kept separately in each table would fail here, since a new table would start with
    // the stamp the first one started with. Stamps must differ between tables too.
    EXPECT_EQ(std::count(stamps.begin(), stamps.end(), other.Stamp()), 0);
    ASSERT_NE(table.Trans_Init(kGoodText), 0);
    other = table;
    EXPECT_EQ(other.Stamp(), table.Stamp());
}

} // namespace
