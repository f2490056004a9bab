/*
 * Pins the lookup tables of the transform in three ways: selected rows, properties that hold along
 * a whole table such as symmetry or a constant step, and checksums over complete tables.
 * ExpectRows and ChecksumOf are templates because the tables differ in length and element type.
 * All tests read the one shared set that Tables() returns and change nothing in it, so they can
 * run in any order.
 */
#include "analysis/FftTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>

namespace {

struct Row {
    int index;
    std::int32_t value;
};

template <typename Table, std::size_t N> void ExpectRows(const Table& table, const Row (&rows)[N]) {
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "index " << row.index);
        EXPECT_EQ(table[row.index], row.value);
    }
}

// The sum of the entries and the sum of (index + 1) x entry: two numbers that change
// when any entry does.
struct Checksum {
    std::int64_t sum;
    std::int64_t weighted;

    bool operator==(const Checksum&) const = default;
};

template <typename Table> Checksum ChecksumOf(const Table& table) {
    Checksum checksum{0, 0};
    for (std::size_t i = 0; i < table.size(); ++i) {
        checksum.sum += table[i];
        // Counting from 1 lets entry 0 weigh in too, and the position factor exposes two swapped
        // entries, which the plain sum would miss. The cast comes first because a size_t times a
        // negative entry would be computed unsigned.
        checksum.weighted += static_cast<std::int64_t>(i + 1) * table[i];
    }
    return checksum;
}

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Checksum; a failure then shows both sums instead of raw bytes.
void PrintTo(const Checksum& c, std::ostream* os) {
    *os << "{" << c.sum << ", " << c.weighted << "}";
}

const FftTables& Tables() {
    return FftTables::Get();
}

TEST(FftTablesTest, FlatTopRows) {
    const Row rows[] = {{0, 0},     {100, -3},    {256, -27},   {435, -72}, {512, -56},
                        {768, 454}, {1023, 1023}, {1024, 1024}, {2047, 0},  {434, -71},
                        {454, -71}, {1594, -71},  {1614, -71}};
    ExpectRows(Tables().flatTop, rows);
    const auto& w = Tables().flatTop;
    const std::int32_t minimum = *std::min_element(w.begin(), w.end());
    EXPECT_EQ(minimum, -72);
    for (int i = 0; i < kFftSize; ++i) {
        // The two troughs mirror each other about 1024: 435 + 1613 and 453 + 1595 both make 2048.
        const bool inTrough = (i >= 435 && i <= 453) || (i >= 1595 && i <= 1613);
        EXPECT_EQ(w[i] == minimum, inTrough) << "index " << i;
    }
}

TEST(FftTablesTest, HanningRows) {
    const Row rows[] = {{0, 0},     {100, 23},    {256, 150},   {512, 512},
                        {768, 874}, {1023, 1023}, {1024, 1023}, {2047, 0}};
    ExpectRows(Tables().hanning, rows);
}

TEST(FftTablesTest, TriangularRisesThenFalls) {
    const Row rows[] = {{0, 0}, {1, 1}, {1023, 1023}, {1024, 1023}, {2046, 1}, {2047, 0}};
    ExpectRows(Tables().triangular, rows);
    for (int i = 1; i < kFftSize; ++i) {
        // The halves meet with 1023 twice, at 1023 and 1024, so the step there is 0 and the weight
        // never reaches 1024.
        const int step = i < kFftBins ? 1 : (i == kFftBins ? 0 : -1);
        EXPECT_EQ(Tables().triangular[i] - Tables().triangular[i - 1], step) << "index " << i;
    }
}

TEST(FftTablesTest, BitReversal) {
    const Row rows[] = {{0, 0}, {1, 1024}, {2, 512}, {3, 1536}, {1024, 1}, {2047, 2047}};
    ExpectRows(Tables().bitReverse, rows);
    for (int i = 0; i < kFftSize; ++i) {
        // Reversing twice must restore the index, which also proves that no index occurs twice.
        // For example 3, binary 00000000011, becomes 11000000000 = 1536 and back.
        EXPECT_EQ(Tables().bitReverse[Tables().bitReverse[i]], i) << "index " << i;
    }
}

TEST(FftTablesTest, TwiddleRows) {
    const Row cosine[] = {{0, 1024}, {1, 1023}, {100, 976}, {256, 724}, {512, 0}, {1023, -1023}};
    const Row minusSine[] = {{0, 0}, {1, -3}, {100, -309}, {256, -724}, {512, -1024}, {1023, -3}};
    // Truncated from the exact cos - sin: at 6 the truncated columns would sum to 1005; at the
    // right angle the difference is exactly -1, where plain double arithmetic gives
    // -0.9999999999999999.
    const Row cosMinusSine[] = {{0, 1024}, {1, 1020},    {6, 1004},    {100, 666},
                                {256, 0},  {512, -1024}, {768, -1448}, {1023, -1027}};
    ExpectRows(Tables().cosine, cosine);
    ExpectRows(Tables().minusSine, minusSine);
    // At 6 the exact value is 1023.83 - 18.85 = 1004.98, hence 1004. The magnitude may exceed
    // 1024: at 768 it is 1024 times the square root of 2, truncated to 1448.
    ExpectRows(Tables().cosMinusSine, cosMinusSine);
}

// The checksums come from the defining formulas evaluated with 50 significant digits, so
// they hold every entry, not only the rows above.
TEST(FftTablesTest, EveryEntryMatchesExactComputation) {
    EXPECT_EQ(ChecksumOf(Tables().flatTop), (Checksum{452214, 463519350}));
    EXPECT_EQ(ChecksumOf(Tables().hanning), (Checksum{1047054, 1072706823}));
    EXPECT_EQ(ChecksumOf(Tables().cosine), (Checksum{1024, -216930504}));
    EXPECT_EQ(ChecksumOf(Tables().minusSine), (Checksum{-667044, -342193572}));
    EXPECT_EQ(ChecksumOf(Tables().cosMinusSine), (Checksum{-666256, -559274240}));

    std::array<std::int64_t, kFftLargestPower + 1> micro{};
    for (std::size_t p = 0; p < micro.size(); ++p) {
        // Scaling to whole millionths makes the sums exact integers, which adding the doubles
        // would not.
        micro[p] = std::llround(Tables().logOfPower[p] * 1e6);
    }
    EXPECT_EQ(ChecksumOf(micro), (Checksum{2642744613, 1469044080548}));
}

TEST(FftTablesTest, LogarithmsRoundedToSixDecimals) {
    const auto& log = Tables().logOfPower;
    EXPECT_EQ(log[0], 0.0);
    EXPECT_EQ(log[1], 0.30103);
    EXPECT_EQ(log[2], 0.477121);
    EXPECT_EQ(log[9], 1.0);
    EXPECT_EQ(log[1023], 3.0103);
    EXPECT_EQ(log[1024], 3.010724);
    for (int p = 0; p <= kFftLargestPower; ++p) {
        SCOPED_TRACE(testing::Message() << "p " << p);
        const double micro = log[p] * 1e6;
        // Rounding again must change nothing, so each entry has to be the double nearest to its
        // six-decimal value. The next check bounds its distance from the true logarithm by half a
        // unit, plus slack for double arithmetic.
        EXPECT_EQ(log[p], std::round(micro) / 1e6);
        EXPECT_LE(std::abs(log[p] - std::log10(p + 1.0)), 0.5e-6 + 1e-12);
    }
}

TEST(FftTablesTest, HalvingLogarithms) {
    const auto& halvings = Tables().logOfHalvings;
    EXPECT_EQ(halvings[0], 0.0);
    EXPECT_EQ(halvings[1], 0.30103);
    EXPECT_DOUBLE_EQ(halvings[10], 3.0103);
    for (int j = 0; j < kFftHalvingLimit; ++j) {
        // Equality is exact because the same product is formed here. It is j times the six-digit
        // constant, not a separately rounded logarithm of 2 to the power j.
        EXPECT_EQ(halvings[j], 0.30103 * j) << "j " << j;
    }
}

} // namespace
