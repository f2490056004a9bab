/*
 * Checks the conversions between numbers and short texts with units by running tables of inputs
 * through one function at a time and comparing with literals. DataAnalyse works through its
 * arguments: it takes a value, overwrites it with the rounded value in a fitting unit and writes
 * the matching text. It signals input out of range by leaving both arguments alone, whereas the
 * functions that read bytes or text return 0 for input they cannot use. The tests share only
 * constants, so their order does not matter.
 */
#include "shared/UnitText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FormatCase {
    float value;
    int digits;
    // Selects the units together with digits, as row + digits - 1: row 0 with 4 digits is the time
    // row 3, row 3 with 3 digits is the dB row 5.
    int row;
    // One less than the unit column in which value is given: -1 means column 0, the row's largest
    // unit, so 345.6 in the volts row is in kilovolts.
    int column;
    const char* text;
    float rounded;
};

// Each factor of 1000 moves one column on until the integer part is no longer 0: 1.5e-7 s takes
// three steps and prints as 150.0 ns.
TEST(UnitTextTest, DataAnalyseFormatsWithUnit) {
    const FormatCase cases[] = {
        {0.0042f, 4, 0, -1, "4.200 ms", 4.2f},
        {-0.0125f, 3, 0, -1, "-12.5 v", -12.5f},
        {0.0f, 4, 0, -1, "0.000 ms", 0.0f},
        {0.0f, 3, 0, 3, "0.00 v", 0.0f}, // zero takes column 1 whatever the column
        {999.7f, 3, 0, -1, "1000 kv", 1000.0f},
        {2.5e-9f, 5, 0, -1, "2.5000 Hz", 2.5f},
        {345.6f, 3, 0, -1, "346 kv", 346.0f},
        {1.5e-7f, 4, 0, -1, "150.0 ns", 150.0f},
        {-3.0e-6f, 4, 0, -1, "-3.000 us", -3.0f},
        {12.345f, 3, 3, -1, "12.3 dB", 12.3f},
        {-0.5f, 3, 3, -1, "-500 mdB", -500.0f},
        {4.2f, 4, 0, 1, "4.200 us", 4.2f}, // the value is given in column 2
        {0.25f, 4, 0, 1, "250.0 ns", 250.0f},
        // More integer digits than significant digits: empty format, rounded to hundreds.
        {345.0f, 1, 2, -1, "", 300.0f},
        {1.2345678f, 8, 0, -1, "1.2345678 ", 1.2345678f},
        // Between 1 nV and 1 uV the volts row ends in its fifth text.
        {5.0e-10f, 3, 0, -1, "500 div", 500.0f},
        // Below the row's last unit the value keeps one integer digit there.
        {1.0e-15f, 4, 0, -1, "0.001 ps", 0.001f},
        {1.0e-13f, 3, 0, -1, "0.10 div", 0.1f},
        {-2.0e-16f, 5, 0, -1, "-0.0002 mHz", -0.0002f},
        {std::numeric_limits<float>::denorm_min(), 3, 0, -1, "0.00 div", 0.0f},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " digits " << c.digits << " row " << c.row);
        float value = c.value;
        // The old text shows that a valid call replaces it even when the result is empty.
        CString text("old");
        DataAnalyse(value, c.digits, text, c.row, c.column);
        EXPECT_EQ(text.str(), c.text);
        // Tolerates a few units in the last place, because a scaled and rounded float need not
        // equal the literal bit for bit.
        EXPECT_FLOAT_EQ(value, c.rounded);
    }
}

// Stricter than the table above: == accepts only the very float that the literal gives.
TEST(UnitTextTest, DataAnalyseExampleValuesAreExact) {
    float value = 0.0042f;
    CString text;
    DataAnalyse(value, 4, text, 0, -1);
    EXPECT_EQ(value, 4.2f);
    value = -0.0125f;
    DataAnalyse(value, 3, text, 0, -1);
    EXPECT_EQ(value, -12.5f);
}

// The cases sit just outside each limit, and the INT_MAX and INT_MIN ones also check that adding
// to row or column does not wrap back into the valid range.
TEST(UnitTextTest, DataAnalyseLeavesOutputsOutsideItsRange) {
    const FormatCase cases[] = {
        {1000.0f, 3, 0, -1, "", 0},    {-1000.0f, 3, 0, -1, "", 0},
        {1.0e30f, 4, 0, -1, "", 0},    {kInf, 4, 0, -1, "", 0},
        {-kInf, 4, 0, -1, "", 0},      {kNaN, 4, 0, -1, "", 0},
        {1.0f, 0, 0, -1, "", 0},  // digits below 1
        {1.0f, 9, 0, -1, "", 0},  // digits above 8
        {1.0f, 3, 6, -1, "", 0},  // unit row 8
        {1.0f, 1, -1, -1, "", 0}, // unit row -1
        {1.0f, 3, INT_MAX, -1, "", 0}, {1.0f, 3, INT_MIN, -1, "", 0},
        {1.0f, 3, 0, -2, "", 0}, // starting column -1
        {1.0f, 3, 0, 4, "", 0},  // starting column 5
        {0.0f, 3, 0, INT_MAX, "", 0},  {1.0f, 3, 0, INT_MIN, "", 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " digits " << c.digits << " row " << c.row
                                        << " column " << c.column);
        float value = c.value;
        CString text("old");
        DataAnalyse(value, c.digits, text, c.row, c.column);
        EXPECT_EQ(text.str(), "old");
        // Compares bytes because NaN is not equal to itself under ==.
        EXPECT_EQ(std::memcmp(&value, &c.value, sizeof value), 0);
    }
}

// Ties move away from zero, so -2.5 gives -3. Results beyond int64 stop at its nearest end, and
// NaN gives 0.
TEST(UnitTextTest, RoundHalfAwayFromZero) {
    struct RoundCase {
        double x;
        std::int64_t expected;
    };
    const RoundCase cases[] = {
        {-2.5, -3},
        {2.4999, 2},
        {2.5, 3},
        {0.0, 0},
        {-0.4, 0},
        {-0.5, -1},
        {0x1p62, INT64_C(1) << 62},
        {1e300, INT64_MAX},
        {-1e300, INT64_MIN},
        {std::numeric_limits<double>::infinity(), INT64_MAX},
        {-std::numeric_limits<double>::infinity(), INT64_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        EXPECT_EQ(fenwold::round(c.x), c.expected);
    }
}

// The first byte is the lowest: 0x34, 0x12 gives 0x12 * 256 + 0x34 = 0x1234. With 8 bytes the top
// bit becomes the sign, and a count outside 0 to 8 gives 0.
TEST(UnitTextTest, CombineReadsLittleEndian) {
    struct CombineCase {
        unsigned char bytes[9];
        int count;
        std::int64_t expected;
    };
    const CombineCase cases[] = {
        {{0x34, 0x12}, 2, 0x1234},
        {{0x34, 0x12}, 0, 0},
        {{0x34, 0x12}, 1, 0x34},
        {{0x80}, 1, 0x80}, // bytes are unsigned
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 8, 0x0807060504030201},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 8, -1},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 8, INT64_MAX},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 0},
        {{1, 2}, -1, 0},
        {{1, 2}, INT_MIN, 0},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        char bytes[9];
        // Where plain char is signed, 0x80 arrives as -128, so this catches a sign extension in
        // Combine.
        std::memcpy(bytes, c.bytes, sizeof bytes);
        EXPECT_EQ(Combine(bytes, c.count), c.expected);
    }
    EXPECT_EQ(Combine(nullptr, 0), 0);
    EXPECT_EQ(Combine(nullptr, 4), 0);
}

// Kind 1 gives nanoseconds, and kind 0 gives microvolts times factor: 200mV with factor 10 is 200
// * 1000 * 10 = 2'000'000. The fraction is dropped before scaling, so 2.50us is 2000 and not 2500.
TEST(UnitTextTest, AssstringReadsUnitSuffix) {
    struct TextCase {
        const char* text;
        int kind;
        int factor;
        std::int64_t expected;
    };
    const TextCase cases[] = {
        {"500ns", 1, 1, 500},
        {"2.00us", 1, 1, 2000},
        {"2.50us", 1, 1, 2000},
        {"5ms", 1, 1, 5'000'000},
        {"10.0s", 1, 1, 10'000'000'000},
        {"1s", 1, 1, 1'000'000'000},
        {" 20 u s ", 1, 1, 20'000},
        {"-4ns", 1, 1, -4},
        {"ns", 1, 1, 0},
        {"abc", 1, 1, 0},
        {"200mV", 0, 10, 2'000'000},
        {"1.00V", 0, 1, 1'000'000},
        {"2V", 0, 1000, 2'000'000'000},
        {"500mV", 0, 0, 0},
        {"", 1, 1, 0},
        {"", 0, 1, 0},
        {"s", 1, 1, 0},
        {"500ns", 2, 1, 0},
        {"500ns", -1, 1, 0},
        // Beyond the int64 range.
        {"2000000000V", 0, 2'000'000'000, 0},
        {"2000000000V", 0, INT_MIN, 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" kind " << c.kind);
        EXPECT_EQ(Assstring(c.text, c.kind, c.factor), c.expected);
    }
}

// A lookup of fixed, case-sensitive names, not arithmetic: 512K stands for 400000, and 8K is
// unknown and gives 0. Spaces are ignored.
TEST(UnitTextTest, DepthString) {
    struct DepthCase {
        const char* text;
        int expected;
    };
    const DepthCase cases[] = {
        {"4K", 4000},   {"20K", 20000},      {"40K", 40000}, {"512K", 400000},
        {"1M", 800000}, {" 512 K ", 400000}, {"4k", 0},      {"2M", 0},
        {"8K", 0},      {"512", 0},          {"K", 0},       {"", 0},
        {"1m", 0},      {"abcK", 0},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(Ass_Depthstring(c.text), c.expected);
    }
}

} // namespace
