/*
 * Checks the archive's byte format in both directions: storing tests compare the produced bytes
 * with literals, and loading tests feed bytes in and look at the values, at what remains and at
 * the cause of a failure. A default-constructed CArchive stores and hands out its bytes through
 * GetData; one built from bytes loads, and must be read in the order the values were stored.
 * StoreSample and LoadSample are a matched pair for the truncation test, and the sample's bytes
 * also feed the random-byte and flush tests.
 */
#include "platform/CArchive.h"

#include "platform/FileBytes.h"
#include "tests/platform/ArchiveTextReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace std::string_view_literals;

namespace {

// Takes a string_view so that the sv literals keep their zero bytes; a plain char pointer would
// end at the first one.
std::vector<std::uint8_t> Bytes(std::string_view raw) {
    return {raw.begin(), raw.end()};
}

// Gives each store function a new archive, so no class numbers or bytes carry over from one case
// to the next.
std::vector<std::uint8_t> Stored(const std::function<void(CArchive&)>& store) {
    CArchive archive;
    store(archive);
    return archive.GetData();
}

// Runs load and returns the cause of the CArchiveException it throws.
CArchiveException::Cause FailureOf(const std::function<void()>& load) {
    // Exceptions of other types pass through and fail the calling test.
    try {
        load();
    } catch (const CArchiveException& e) {
        return e.GetCause();
    }
    // The recorded failure matters because the value returned below is itself a cause that many
    // cases expect; without it, a load that wrongly succeeds would pass there.
    ADD_FAILURE() << "no CArchiveException";
    return CArchiveException::generic;
}

CString Text(std::string_view utf8) {
    return CString(utf8);
}

} // namespace

TEST(CArchive, StoresNumbersLittleEndianInTheirOwnWidth) {
    struct Case {
        const char* name;
        std::function<void(CArchive&)> store;
        std::string_view bytes;
    };
    // The lowest byte comes first: 300 is 0x0000012C and is stored as 2C 01 00 00. Floating-point
    // values are stored as their IEEE bits in the same order, so 5.0f, 0x40A00000, becomes 00 00
    // A0 40.
    const Case cases[] = {
        {"int8", [](CArchive& ar) { ar << std::int8_t{-1}; }, "\xFF"sv},
        {"uint8", [](CArchive& ar) { ar << std::uint8_t{0xAB}; }, "\xAB"sv},
        {"int16", [](CArchive& ar) { ar << std::int16_t{-2}; }, "\xFE\xFF"sv},
        {"uint16", [](CArchive& ar) { ar << std::uint16_t{0x1234}; }, "\x34\x12"sv},
        {"int32", [](CArchive& ar) { ar << std::int32_t{300}; }, "\x2C\x01\x00\x00"sv},
        {"uint32", [](CArchive& ar) { ar << std::uint32_t{0xDEADBEEF}; }, "\xEF\xBE\xAD\xDE"sv},
        {"int64", [](CArchive& ar) { ar << std::int64_t{-2}; },
         "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv},
        {"int64 wide", [](CArchive& ar) { ar << std::int64_t{0x0102030405060708}; },
         "\x08\x07\x06\x05\x04\x03\x02\x01"sv},
        {"float 5", [](CArchive& ar) { ar << 5.0f; }, "\x00\x00\xA0\x40"sv},
        {"float 2000", [](CArchive& ar) { ar << 2000.0f; }, "\x00\x00\xFA\x44"sv},
        {"double 1", [](CArchive& ar) { ar << 1.0; }, "\x00\x00\x00\x00\x00\x00\xF0\x3F"sv},
        {"raw", [](CArchive& ar) { ar.Write("\x01\x00\x02", 3); }, "\x01\x00\x02"sv},
        {"raw none", [](CArchive& ar) { ar.Write(nullptr, 0); }, ""sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stored(c.store), Bytes(c.bytes));
    }
}

TEST(CArchive, NumbersRoundTripAtTheirLimits) {
    using Limits8 = std::numeric_limits<std::int8_t>;
    using Limits16 = std::numeric_limits<std::int16_t>;
    using Limits32 = std::numeric_limits<std::int32_t>;
    using Limits64 = std::numeric_limits<std::int64_t>;
    CArchive out;
    // No type or width is stored with a number, so the reads below must name the same types in the
    // same order. One wrong width would shift all values after it.
    out << Limits8::min() << Limits8::max() << std::uint8_t{255} << Limits16::min()
        << Limits16::max() << std::uint16_t{65535} << Limits32::min() << Limits32::max()
        << std::uint32_t{0xFFFFFFFF} << Limits64::min() << Limits64::max() << -0.0f
        << std::numeric_limits<float>::infinity() << 1.234f
        << std::numeric_limits<double>::quiet_NaN() << -1e300;
    CArchive in(out.GetData());
    std::int8_t i8a = 0, i8b = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16a = 0, i16b = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32a = 0, i32b = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64a = 0, i64b = 0;
    // The starting values differ from the expected ones, so a read that leaves its variable alone
    // is noticed.
    float negativeZero = 1, infinity = 0, plain = 0;
    double nan = 0, large = 0;
    in >> i8a >> i8b >> u8 >> i16a >> i16b >> u16 >> i32a >> i32b >> u32 >> i64a >> i64b >>
        negativeZero >> infinity >> plain >> nan >> large;
    EXPECT_EQ(i8a, Limits8::min());
    EXPECT_EQ(i8b, Limits8::max());
    EXPECT_EQ(u8, 255);
    EXPECT_EQ(i16a, Limits16::min());
    EXPECT_EQ(i16b, Limits16::max());
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(i32a, Limits32::min());
    EXPECT_EQ(i32b, Limits32::max());
    EXPECT_EQ(u32, 0xFFFFFFFFu);
    EXPECT_EQ(i64a, Limits64::min());
    EXPECT_EQ(i64b, Limits64::max());
    // -0.0f == 0.0f holds, so only signbit shows that the sign survived. NaN compares unequal to
    // itself and needs isnan for the same kind of reason.
    EXPECT_TRUE(negativeZero == 0.0f && std::signbit(negativeZero));
    EXPECT_EQ(infinity, std::numeric_limits<float>::infinity());
    EXPECT_EQ(plain, 1.234f);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(large, -1e300);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(CArchive, TextLengthTakesTheShortestForm) {
    struct Case {
        std::size_t length;
        std::string_view prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, FF announces a 16-bit length, and FF FF FF a
    // 32-bit one. 0xFFFE already takes the 32-bit form although it would fit in 16 bits, so 0xFFFD
    // is the last length of the middle form. For example, 255 becomes FF, then FF 00.
    const Case cases[] = {
        {0, "\x00"sv},
        {1, "\x01"sv},
        {254, "\xFE"sv},
        {255, "\xFF\xFF\x00"sv},
        {0xFFFD, "\xFF\xFD\xFF"sv},
        {0xFFFE, "\xFF\xFF\xFF\xFE\xFF\x00\x00"sv},
        {0x10000, "\xFF\xFF\xFF\x00\x00\x01\x00"sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // An ASCII filler has the same number of bytes in UTF-8 and GBK, so c.length is also the
        // stored length.
        const CString text(std::string(c.length, 'v'));
        const auto bytes = Stored([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()),
                  Bytes(c.prefix));
        EXPECT_EQ(std::string(bytes.begin() + c.prefix.size(), bytes.end()),
                  std::string(c.length, 'v'));

        CArchive in(bytes);
        // Starts non-empty so that loading the length 0 has to clear the old text.
        CString loaded("previous");
        in >> loaded;
        EXPECT_EQ(loaded, text);
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

TEST(CArchive, ReadsTheWideLengthFormsWhateverTheLength) {
    // Another writer may use a wider form than needed; the length still counts.
    CArchive in(Bytes("\xFF\x02\x00xy\xFF\xFF\xFF\x01\x00\x00\x00z"sv));
    CString first, second;
    in >> first >> second;
    EXPECT_EQ(first, "xy");
    EXPECT_EQ(second, "z");
}

TEST(CArchive, ChineseTextTravelsAsGbk) {
    struct Case {
        std::string_view utf8;
        std::string_view stored;
    };
    // The prefix counts GBK bytes, neither characters nor UTF-8 bytes: two Chinese characters of 2
    // bytes and 7 ASCII characters make 11, 0x0B, in the second case.
    const Case cases[] = {
        {"电压", "\x04\xB5\xE7\xD1\xB9"sv},
        {"电压 CH1 2V", "\x0B\xB5\xE7\xD1\xB9 CH1 2V"sv},
        {"保存改动到当前工作空间？",
         "\x18\xB1\xA3\xB4\xE6\xB8\xC4\xB6\xAF\xB5\xBD\xB5\xB1\xC7\xB0\xB9\xA4\xD7\xF7\xBF\xD5"
         "\xBC\xE4\xA3\xBF"sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Stored([&](CArchive& ar) { ar << Text(c.utf8); }), Bytes(c.stored));
        CArchive in(Bytes(c.stored));
        CString loaded;
        in >> loaded;
        EXPECT_EQ(loaded, Text(c.utf8));
    }
}

TEST(CArchive, TextGbkCannotHoldIsStoredWithQuestionMarks) {
    struct Case {
        std::string_view utf8;
        std::string_view stored;
    };
    // A well-formed character that GBK lacks costs one '?' for all its bytes, while malformed
    // input costs one for each byte. So the four bytes of U+1F600 give a single '?', but the
    // cut-off E7 94 gives two, and the stored length follows the replaced text.
    const Case cases[] = {
        {"p\xF0\x9F\x98\x80q", "\x03p?q"sv},       // U+1F600, outside GBK
        {"电\xF0\x9F\x98\x80", "\x03\xB5\xE7?"sv}, // next to a GBK character
        {"x\xC3y", "\x03x?y"sv},                   // lead byte without continuation
        {"\xE7\x94", "\x02??"sv},                  // character cut short
        {"\xFF\x80ok", "\x04??ok"sv},              // bytes that never start UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.utf8)));
        EXPECT_EQ(Stored([&](CArchive& ar) { ar << Text(c.utf8); }), Bytes(c.stored));
    }
}

TEST(CArchive, BytesThatAreNotGbkLoadAsQuestionMarks) {
    struct Case {
        std::string_view stored;
        std::string_view utf8;
    };
    // A byte that starts no character is replaced alone and reading resumes at the next byte, so
    // the blank after B5 survives. Pairs are tried first: in 81 80 80 FF, 81 80 is one character,
    // the second 80 is a euro sign and FF becomes '?'.
    const Case cases[] = {
        {"\x05p\xFF\xB5\xE7q"sv, "p?电q"},
        {"\x02p\xB5"sv, "p?"},      // lead byte at the end
        {"\x03\xB5 \x41"sv, "? A"}, // lead byte before a blank
        // 0x80 is the euro sign, one byte that grows to three.
        {"\x03\x80\xFFq"sv, "€?q"},
        {"\x07\x80\x80\x80\x80\x80\xB5 "sv, "€€€€€? "},
        {"\x04\x81\x80\x80\xFF"sv, "\xE4\xBA\x90€?"}, // 0x80 as the second byte of a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.stored)));
        CArchive in(Bytes(c.stored));
        CString loaded;
        in >> loaded;
        EXPECT_EQ(loaded, Text(c.utf8));
        // The prefix counts stored bytes, so the whole input is consumed even when the loaded text
        // is longer.
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

TEST(CArchive, TextsConvertAsThePlainWayConvertsThem) {
    // Random texts of ASCII, GBK pairs, 0x80 and broken bytes, read and written, against
    // the conversion piece by piece.
    std::mt19937 random(29);
    // Whole characters are mixed with halves that can join across a boundary: \xB5 followed by
    // \xE7\x94\xB5 reads as GBK with the pair B5 E7 in front. \xED\xA0\x80 is an encoded
    // surrogate, which is not well-formed UTF-8.
    const std::string_view pieces[] = {
        "a",           " ",        "\x80",         "\xB5\xE7", "\xA3\xA1",         "\xFF",
        "\xB5",        "\x81\x40", "\xE7\x94\xB5", "\xC3",     "\xF0\x9F\x98\x80", "\xE2\x82\xAC",
        "\xED\xA0\x80"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    // At most 40 pieces of at most 4 bytes make 160 bytes, below 255, so the length prefix stays
    // one byte. The skip of one byte and the cast of the size below both depend on this; longer
    // texts would need the wider forms.
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            text += pieces[piece(random)];
        }
        SCOPED_TRACE(testing::PrintToString(text));
        CArchive out;
        out << Text(text);
        const std::string gbk = PlainUtf8ToGbkReplacing(text);
        EXPECT_EQ(std::string(out.GetData().begin() + 1, out.GetData().end()), gbk);

        // The same random bytes are now taken as GBK, with a prefix written by hand so that the
        // loading side does not depend on the storing side.
        std::vector<std::uint8_t> stored{static_cast<std::uint8_t>(text.size())};
        stored.insert(stored.end(), text.begin(), text.end());
        CArchive in(stored);
        CString loaded;
        in >> loaded;
        EXPECT_EQ(loaded.str(), PlainGbkToUtf8Replacing(text));
    }
}

TEST(CArchive, ClassRecordComesOnceThenReferencesCountedAcrossTheArchive) {
    CArchive out;
    out.WriteClass("CPartTreeView", 3);
    out << std::int32_t{2} << std::uint8_t{0x11} << std::uint8_t{0x22};
    out << Text(" ") << std::int32_t{3};
    out << std::int32_t{1};
    out.WriteClass("CYTSheetView", 3);
    out << std::int32_t{1};
    out.WriteClass("CYTSheetView", 3);
    out.WriteClass("CPartTreeView", 3);
    // A first use writes FF FF, the schema, the name's length and the name, all numbers little
    // endian. Classes are numbered from 1 in order of first use, and a later use writes only
    // 0x8000 + number: CYTSheetView is number 2, hence 02 80, and CPartTreeView is 01 80. The
    // values stored in between take no number.
    const auto expected = Bytes("\xFF\xFF\x03\x00\x0D\x00"
                                "CPartTreeView"
                                "\x02\x00\x00\x00\x11\x22"
                                "\x01 \x03\x00\x00\x00"
                                "\x01\x00\x00\x00"
                                "\xFF\xFF\x03\x00\x0C\x00"
                                "CYTSheetView"
                                "\x01\x00\x00\x00"
                                "\x02\x80"
                                "\x01\x80"sv);
    EXPECT_EQ(out.GetData(), expected);

    CArchive in(expected);
    std::int32_t length = 0, count = 0, kind = 0, secondKind = 0;
    std::uint8_t block[2] = {};
    CString name;
    // Loading builds the same numbering from the records it meets, so the classes must be read in
    // stored order for the references to resolve.
    EXPECT_EQ(in.ReadClass("CPartTreeView"), 3);
    in >> length;
    in.Read(block, sizeof block);
    in >> name >> count >> kind;
    EXPECT_EQ(in.ReadClass("CYTSheetView"), 3);
    in >> secondKind;
    EXPECT_EQ(in.ReadClass("CYTSheetView"), 3);
    EXPECT_EQ(in.ReadClass("CPartTreeView"), 3);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(block[1], 0x22);
    EXPECT_EQ(name, " ");
    EXPECT_EQ(count, 3);
}

TEST(CArchive, HoldsClassesUpToTheLastNumberAReferenceCanName) {
    // 0x7FFE classes: the last one's reference is 0xFFFE, one below the new-class tag.
    constexpr int kLimit = 0x7FFE;
    const auto name = [](int n) { return "C" + std::to_string(n); };
    CArchive out;
    // Each class gets its own number as schema, so a reference resolved to the wrong class shows
    // up in the value read.
    for (int n = 1; n <= kLimit; ++n) {
        out.WriteClass(name(n), static_cast<std::uint16_t>(n));
    }
    // Marks where the full records end, to look at the two references alone.
    const std::size_t records = out.GetData().size();
    // The schema passed with a known class is not stored: the reference is just two bytes, 0x8000
    // + 0x7FFE = 0xFFFE, written FE FF.
    out.WriteClass(name(kLimit), 0);
    out.WriteClass(name(1), 0);
    EXPECT_EQ(
        std::vector<std::uint8_t>(out.GetData().begin() + static_cast<std::ptrdiff_t>(records),
                                  out.GetData().end()),
        Bytes("\xFE\xFF\x01\x80"sv));
    EXPECT_EQ(FailureOf([&] { out.WriteClass("COneTooMany", 1); }), CArchiveException::generic);
    // The refused class left nothing behind; the 4 bytes are the two references.
    EXPECT_EQ(out.GetData().size(), records + 4);

    CArchive in(out.GetData());
    for (int n = 1; n <= kLimit; ++n) {
        ASSERT_EQ(in.ReadClass(name(n)), n);
    }
    // Gives the schema of the first record, not the 0 passed when the reference was stored.
    EXPECT_EQ(in.ReadClass(name(kLimit)), kLimit);
    EXPECT_EQ(in.ReadClass(name(1)), 1);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(CArchive, ReadClassReturnsTheSchemaOfTheFirstRecord) {
    // The reference 01 80 carries no schema of its own, so the 7 must be remembered from the
    // record.
    CArchive in(Bytes("\xFF\xFF\x07\x00\x05\x00"
                      "CView"
                      "\x01\x80"sv));
    EXPECT_EQ(in.ReadClass("CView"), 7);
    EXPECT_EQ(in.ReadClass("CView"), 7);
}

TEST(CArchive, ForeignClassRecordsAreRefused) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::vector<std::string_view> reads; // the classes expected in turn; the last fails
        CArchiveException::Cause cause;
    };
    // The cause depends on how far the tag leads. A tag that leads to a class with another name
    // gives badClass. A tag that leads to no class gives generic: a reference to number 0 or to
    // one not yet read, or a tag without the top bit.
    const Case cases[] = {
        {"another class",
         "\xFF\xFF\x03\x00\x0C\x00"
         "CYTSheetView"sv,
         {"CPartTreeView"},
         CArchiveException::badClass},
        {"a name that only starts alike",
         "\xFF\xFF\x03\x00\x04\x00"
         "CPar"sv,
         {"CPartTreeView"},
         CArchiveException::badClass},
        {"reference to another class",
         "\xFF\xFF\x03\x00\x05\x00"
         "CView"
         "\x01\x80"sv,
         {"CView", "CPartTreeView"},
         CArchiveException::badClass},
        {"reference before any record", "\x01\x80"sv, {"CView"}, CArchiveException::generic},
        {"reference past the last class",
         "\xFF\xFF\x03\x00\x05\x00"
         "CView"
         "\x02\x80"sv,
         {"CView", "CView"},
         CArchiveException::generic},
        {"reference number 0", "\x00\x80"sv, {"CView"}, CArchiveException::generic},
        {"null tag", "\x00\x00"sv, {"CView"}, CArchiveException::generic},
        {"object tag", "\x01\x00"sv, {"CView"}, CArchiveException::generic},
        {"big object tag", "\xFF\x7F"sv, {"CView"}, CArchiveException::generic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(Bytes(c.bytes));
        // Reads the leading classes outside FailureOf, so a failure there ends the test instead of
        // passing for the expected one.
        for (std::size_t i = 0; i + 1 < c.reads.size(); ++i) {
            in.ReadClass(c.reads[i]);
        }
        EXPECT_EQ(FailureOf([&] { in.ReadClass(c.reads.back()); }), c.cause);
    }
}

TEST(CArchive, CallerMayRefuseASchema) {
    CArchive in(Bytes("\xFF\xFF\x09\x00\x05\x00"
                      "CView"sv));
    // ReadClass hands back whatever schema is stored; deciding which ones are acceptable is left
    // to its caller, which reports a refusal with the archive's own exception type.
    const auto load = [&] {
        if (in.ReadClass("CView") != 3) {
            throw CArchiveException(CArchiveException::badSchema, "schema 9");
        }
    };
    EXPECT_EQ(FailureOf(load), CArchiveException::badSchema);
}

namespace {

// A sample of every form, as a workspace mixes them.
void StoreSample(CArchive& ar) {
    // LoadSample must mirror this step for step, in order and in width. The 300-character text
    // brings in the 16-bit length form, the second CPartTreeView a class reference, and the empty
    // text at the end a lone zero byte.
    ar.WriteClass("CPartTreeView", 3);
    ar << std::int32_t{3};
    ar.Write("\x01\x02\x03", 3);
    ar << Text("电压") << Text(std::string(300, 'w')) << std::int16_t{-5} << 2000.0f << 0.5
       << std::int64_t{1} << std::uint8_t{9};
    ar.WriteClass("CYTSheetView", 3);
    ar.WriteClass("CPartTreeView", 3);
    ar << Text("");
}

void LoadSample(CArchive& ar) {
    ar.ReadClass("CPartTreeView");
    std::int32_t count = 0;
    ar >> count;
    // Must match the 3 bytes written by StoreSample; the count read before it is not used as a
    // size.
    std::uint8_t block[3];
    ar.Read(block, sizeof block);
    CString a, b, c;
    std::int16_t level = 0;
    float time = 0;
    double ratio = 0;
    std::int64_t volts = 0;
    std::uint8_t flag = 0;
    ar >> a >> b >> level >> time >> ratio >> volts >> flag;
    ar.ReadClass("CYTSheetView");
    ar.ReadClass("CPartTreeView");
    ar >> c;
}

} // namespace

TEST(CArchive, EveryTruncationEndsInEndOfFile) {
    CArchive out;
    StoreSample(out);
    const std::vector<std::uint8_t>& whole = out.GetData();
    // Cuts at each position, also inside prefixes, class names and numbers. Even the longest cut
    // lacks the zero byte of the final empty text, so none can load completely.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // An exact-size copy, so the sanitizers catch any read past the end.
        CArchive in(std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut));
        EXPECT_EQ(FailureOf([&] { LoadSample(in); }), CArchiveException::endOfFile);
    }
    // The uncut bytes must load, which shows that the failures above come from the cuts and not
    // from a mismatch between the two sample functions.
    CArchive in(whole);
    EXPECT_NO_THROW(LoadSample(in));
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(CArchive, LengthsBeyondTheDataFailAtOnce) {
    // The 32-bit form with length 0xFFFFFFFF, followed by only 93 bytes of text after the resize
    // to 100.
    std::vector<std::uint8_t> hugeText = Bytes("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv);
    hugeText.resize(100, 'x');
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::function<void(CArchive&)> load;
    };
    const auto loadText = [](CArchive& ar) {
        CString text;
        ar >> text;
    };
    // Each case claims more than is there, by one byte in the short text (5 claimed, 4 present)
    // and by about 4 GB in the first. The claimed length has to be checked against the remaining
    // bytes before it is used.
    const Case cases[] = {
        {"4 GB text", hugeText, loadText},
        {"64 KB text", Bytes("\xFF\xFD\xFFxyz"sv), loadText},
        {"short text", Bytes("\x05wxyz"sv), loadText},
        {"class name",
         Bytes("\xFF\xFF\x03\x00\xFF\xFF"
               "CPartTreeView"sv),
         [](CArchive& ar) { ar.ReadClass("CPartTreeView"); }},
        {"raw block", Bytes("abc"sv),
         [](CArchive& ar) {
             std::uint8_t byte;
             // With the largest size_t, a check that adds the size to the position would wrap
             // around; comparing with the bytes left does not.
             ar.Read(&byte, std::numeric_limits<std::size_t>::max());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(c.bytes);
        EXPECT_EQ(FailureOf([&] { c.load(in); }), CArchiveException::endOfFile);
    }
}

TEST(CArchive, UseAgainstItsDirectionIsRefused) {
    CArchive storing;
    CArchive loading(Bytes("\x01\x02\x03\x04"sv));
    std::int32_t value = 0;
    CString text;
    char byte = 0;
    // The first four read from a storing archive, the other five write to a loading one. Reading
    // from the empty storing archive must report generic and not endOfFile: the direction is
    // checked before the data.
    const std::function<void()> misuses[] = {
        [&] { storing >> value; },        [&] { storing >> text; },
        [&] { storing.Read(&byte, 1); },  [&] { storing.ReadClass("CView"); },
        [&] { loading << value; },        [&] { loading << text; },
        [&] { loading.Write(&byte, 1); }, [&] { loading.WriteClass("CView", 3); },
        [&] { loading.Flush("unused"); },
    };
    for (std::size_t i = 0; i < std::size(misuses); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FailureOf(misuses[i]), CArchiveException::generic);
    }
    // Refused calls have no effect: nothing was stored, and none of the 4 bytes was consumed.
    EXPECT_TRUE(storing.GetData().empty());
    EXPECT_EQ(loading.GetRemaining(), 4u);
}

TEST(CArchive, RandomBytesFailOnlyWithArchiveExceptions) {
    std::mt19937 random(20240611);
    // Readers are picked at random, so they often meet bytes that were meant for another type.
    const std::function<void(CArchive&)> readers[] = {
        [](CArchive& ar) { ar.ReadClass("CPartTreeView"); },
        [](CArchive& ar) {
            CString t;
            ar >> t;
        },
        [](CArchive& ar) {
            std::int32_t v;
            ar >> v;
        },
        [](CArchive& ar) {
            double v;
            ar >> v;
        },
        [](CArchive& ar) {
            std::uint8_t block[7];
            ar.Read(block, sizeof block);
        },
    };
    // The sample gives valid beginnings, while FF FF and FF start the tag and length forms that
    // are more than a plain value.
    std::vector<std::uint8_t> seeds[] = {Stored(StoreSample), {0xFF, 0xFF}, {0xFF}};
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::uint8_t> bytes = seeds[random() % std::size(seeds)];
        // Cuts or zero-fills to between 0 and 79 bytes, so that many inputs end inside a value.
        bytes.resize(random() % 80);
        // Starting at 0 to 3 leaves up to three leading bytes as they were, and about a third of
        // the rest is overwritten. Some inputs therefore get past the first tag before they go
        // wrong.
        for (std::size_t i = random() % 4; i < bytes.size(); ++i) {
            if (random() % 3 == 0) {
                bytes[i] = static_cast<std::uint8_t>(random());
            }
        }
        // An exact-size copy, so the sanitizers catch any read past the end.
        CArchive in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        // Reading through to the end and an archive exception are both fine; another exception
        // type would leave the try block and fail the test.
        try {
            for (int step = 0; step < 12; ++step) {
                readers[random() % std::size(readers)](in);
            }
        } catch (const CArchiveException&) {
        }
    }
}

TEST(CArchive, FlushReplacesTheFileWithTheStoredBytes) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kalvenn-archive-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "trace.wfm").string();
    CArchive out;
    StoreSample(out);
    ASSERT_TRUE(out.Flush(file));
    EXPECT_EQ(ReadWholeFile(file, 1 << 20), out.GetData());
    // A missing folder is reported by the return value, not by an exception, and Flush does not
    // create it.
    EXPECT_FALSE(out.Flush((dir / "missing" / "trace.wfm").string()));
    std::filesystem::remove_all(dir);
}
