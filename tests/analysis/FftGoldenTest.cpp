/*
 * Holds the FFT code to a separate model that computes in 64 bits, with no tolerance on tables,
 * windowed samples or decibel levels. The model is itself checked first against known table rows
 * and small cases solved by hand, so that a mismatch can be blamed on the code. Generated inputs
 * then run through both sides for each of the four window types. Levels written out as literals
 * guard against the same mistake entering both.
 */
#include "analysis/FftSpectrum.h"
#include "tests/analysis/FftModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Samples = FftModel::Samples;
using Levels = FftModel::Levels;

constexpr int kAllTypes[] = {WIN_FLATTOP, WIN_RECTANGULAR, WIN_HANNING, WIN_TRIANGULAR};
// The model halves a power until it is at most 1024, so 30 halvings are enough for any power up to
// 1024 * 2^30 = 2^40.
constexpr int kMostHalvings = 30;

const FftModel& Model() {
    // Built on first use and then shared by the tests; being const, its tables cannot be changed
    // by one test for another.
    static const FftModel model;
    return model;
}

Levels CodeSpectrum(const Samples& in, int type) {
    Levels out{};
    // EXPECT, because a fatal ASSERT only works in functions that return void. The levels start
    // zeroed, so the returned array is defined even after a failure.
    EXPECT_EQ(FftSpectrum(out.data(), in.data(), type), 0);
    return out;
}

Samples Filled(std::int16_t value) {
    Samples in;
    in.fill(value);
    return in;
}

// A sine of `bin` cycles (not necessarily whole) over the 2048 samples.
Samples Sine(double bin, double amplitude, double phase) {
    Samples in{};
    for (int i = 0; i < FftModel::kPoints; ++i) {
        const double angle = 2.0 * std::numbers::pi * bin * i / FftModel::kPoints + phase;
        in[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(angle)));
    }
    return in;
}

// Random samples from the raw output of a seeded mt19937, which the standard fixes, so
// that the vectors are the same with every library: uniform in -255..255, or only the two
// extremes.
Samples Random(std::uint32_t seed, bool extremesOnly) {
    std::mt19937 generator(seed);
    Samples in{};
    for (std::int16_t& value : in) {
        const std::uint32_t draw = generator();
        // The remainder 0..510 less 255 reaches both ends: 0 gives -255 and 510 gives 255. The
        // cast makes the subtraction signed.
        value = static_cast<std::int16_t>(extremesOnly ? (draw % 2 == 0 ? 255 : -255)
                                                       : static_cast<int>(draw % 511) - 255);
    }
    return in;
}

struct GoldenInput {
    std::string name;
    Samples samples;
};

// Gives 49 inputs: zeros, 4 constants, 9 bins by 4 amplitudes, and 4 seeds in two kinds. No sample
// exceeds 255 in size, and the 32-bit check in the golden test holds only for what is listed here.
std::vector<GoldenInput> GoldenInputs() {
    std::vector<GoldenInput> inputs = {{"zeros", Filled(0)}};
    for (const std::int16_t value : {1, -1, 255, -255}) {
        inputs.push_back({"constant " + std::to_string(value), Filled(value)});
    }
    double phase = 0.0;
    for (const double bin : {1.0, 3.0, 64.0, 100.5, 333.25, 511.0, 512.0, 1000.0, 1023.0}) {
        for (const double amplitude : {1.0, 17.0, 128.0, 255.0}) {
            // A new phase for each sine varies its samples: at bin 512 with phase 0 they would
            // just repeat 0, A, 0, -A.
            phase += 0.37;
            inputs.push_back({"sine at bin " + testing::PrintToString(bin) + " of amplitude " +
                                  testing::PrintToString(amplitude),
                              Sine(bin, amplitude, phase)});
        }
    }
    for (const std::uint32_t seed : {1u, 2u, 3u, 20240611u}) {
        inputs.push_back({"random seed " + std::to_string(seed), Random(seed, false)});
        inputs.push_back({"random extremes seed " + std::to_string(seed), Random(seed, true)});
    }
    return inputs;
}

// Success when the two arrays are equal; else the number of differing entries and the first.
template <typename Array>
testing::AssertionResult SameValues(const Array& code, const Array& model) {
    // Both arguments have one type and so one length, which keeps mismatch from running past the
    // model's end. Doubles are compared with == as well.
    const auto [codeAt, modelAt] = std::mismatch(code.begin(), code.end(), model.begin());
    if (codeAt == code.end()) {
        return testing::AssertionSuccess();
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        differing += code[i] != model[i] ? 1 : 0;
    }
    return testing::AssertionFailure()
           << differing << " entries differ, the first at " << codeAt - code.begin() << ": code "
           << *codeAt << ", model " << *modelAt;
}

struct WeightRow {
    int type;
    int index;
    std::int32_t value;
};

struct TwiddleRow {
    int k;
    std::int32_t cosine;
    std::int32_t minusSine;
    std::int32_t cosMinusSine;
};

// The model against known table entries and worked examples, so that it can be trusted
// where it and the code part.
TEST(FftModelTest, TablesHoldTheCheckRows) {
    const FftModel& model = Model();
    const WeightRow weights[] = {
        {WIN_FLATTOP, 0, 0},          {WIN_FLATTOP, 100, -3},    {WIN_FLATTOP, 256, -27},
        {WIN_FLATTOP, 435, -72},      {WIN_FLATTOP, 453, -72},   {WIN_FLATTOP, 512, -56},
        {WIN_FLATTOP, 768, 454},      {WIN_FLATTOP, 1023, 1023}, {WIN_FLATTOP, 1024, 1024},
        {WIN_FLATTOP, 1595, -72},     {WIN_FLATTOP, 1613, -72},  {WIN_FLATTOP, 2047, 0},
        {WIN_HANNING, 0, 0},          {WIN_HANNING, 100, 23},    {WIN_HANNING, 256, 150},
        {WIN_HANNING, 512, 512},      {WIN_HANNING, 768, 874},   {WIN_HANNING, 1023, 1023},
        {WIN_HANNING, 1024, 1023},    {WIN_HANNING, 2047, 0},    {WIN_TRIANGULAR, 1023, 1023},
        {WIN_TRIANGULAR, 1024, 1023}, {WIN_TRIANGULAR, 2047, 0},
    };
    // The flat top repeats after 2048 steps, so 435 mirrors 1613 and the peak of 1024 sits at
    // index 1024 alone. Hanning and triangle mirror about 1023.5: 1023 and 1024 both weigh 1023,
    // and 2047 weighs 0.
    for (const WeightRow& row : weights) {
        EXPECT_EQ(model.WindowWeight(row.type, row.index), row.value)
            << "type " << row.type << " index " << row.index;
    }

    // Eleven bits are reversed: bit 0 becomes bit 10, so 1 gives 1024, and 3 gives 1024 + 512 =
    // 1536.
    EXPECT_EQ(model.Reversed(1), 1024);
    EXPECT_EQ(model.Reversed(3), 1536);
    EXPECT_EQ(model.Reversed(2047), 2047);

    // The eighth turn included: there cos - sin is exactly 0.
    const TwiddleRow twiddles[] = {
        {0, 1024, 0, 1024}, {256, 724, -724, 0}, {512, 0, -1024, -1024}, {768, -724, -724, -1448}};
    // A full turn is 2048 steps, so 768 is 135 degrees: cos - sin is -1.41421, times 1024 is
    // -1448.15, and truncation toward zero gives -1448 where rounding down would give -1449.
    for (const TwiddleRow& row : twiddles) {
        SCOPED_TRACE(testing::Message() << "k " << row.k);
        EXPECT_EQ(model.Cosine(row.k), row.cosine);
        EXPECT_EQ(model.MinusSine(row.k), row.minusSine);
        EXPECT_EQ(model.CosMinusSine(row.k), row.cosMinusSine);
    }

    const std::pair<int, double> logs[] = {
        {0, 0.0}, {1, 0.30103}, {2, 0.477121}, {1023, 3.0103}, {1024, 3.010724}};
    // An entry is log10(p + 1), which keeps the entry for power 0 finite.
    for (const auto& [p, value] : logs) {
        EXPECT_EQ(model.LogOfPower(p), value) << "p " << p;
    }
    // Ten halvings stand for a factor of 1024. The product 0.30103 * 10 may differ from the
    // literal in its last bits, hence the looser comparison.
    EXPECT_DOUBLE_EQ(FftModel::LogOfHalvings(10), 3.0103);

    // Every truncation and rounding of the tables is decided far beyond the error of long
    // double.
    EXPECT_GT(model.DecisionMargin(), 1e-9L);
}

TEST(FftModelTest, WorkedCases) {
    const FftModel& model = Model();
    for (const int type : kAllTypes) {
        const Levels silent = model.Spectrum(Filled(0), type).levels;
        EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](int v) { return v == -70; }))
            << "type " << type;
    }

    // Bin 0 sums to 2048, a power of 2^22. Twelve halvings bring it to 1024, so the level is 10 *
    // (3.010724 + 12 * 0.30103) = 66.2, truncated to 66, less 70 = -4. The other bins cancel to 0.
    const Levels ones = model.Spectrum(Filled(1), WIN_RECTANGULAR).levels;
    EXPECT_EQ(ones[0], -4);
    EXPECT_TRUE(std::all_of(ones.begin() + 1, ones.end(), [](int v) { return v == -70; }));

    Samples impulse{};
    // A single 32 at index 0 reaches every bin unchanged. Its power of 1024 is the largest that is
    // looked up without halving: 10 * 3.010724 truncates to 30, less 70 = -40.
    impulse[0] = 32;
    const Levels flat = model.Spectrum(impulse, WIN_RECTANGULAR).levels;
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](int v) { return v == -40; }));
}

// Comparing the tables by themselves separates a wrong entry from wrong arithmetic: if this passes
// while the spectra differ, the cause lies in the calculation. The rectangular window has no
// table, and the model throws if asked for its weights.
TEST(FftGoldenTest, TablesAgreeEntryByEntry) {
    const FftModel& model = Model();
    const FftTables& tables = FftTables::Get();
    std::array<std::int32_t, kFftSize> flatTop{};
    std::array<std::int32_t, kFftSize> hanning{};
    std::array<std::int32_t, kFftSize> triangular{};
    // The element type must match that of the code's table, since SameValues deduces one type for
    // both arguments.
    std::array<std::int16_t, kFftSize> reversed{};
    for (int i = 0; i < kFftSize; ++i) {
        flatTop[i] = model.WindowWeight(WIN_FLATTOP, i);
        hanning[i] = model.WindowWeight(WIN_HANNING, i);
        triangular[i] = model.WindowWeight(WIN_TRIANGULAR, i);
        reversed[i] = static_cast<std::int16_t>(model.Reversed(i));
    }
    EXPECT_TRUE(SameValues(tables.flatTop, flatTop));
    EXPECT_TRUE(SameValues(tables.hanning, hanning));
    EXPECT_TRUE(SameValues(tables.triangular, triangular));
    EXPECT_TRUE(SameValues(tables.bitReverse, reversed));

    std::array<std::int32_t, kFftBins> cosine{};
    std::array<std::int32_t, kFftBins> minusSine{};
    std::array<std::int32_t, kFftBins> cosMinusSine{};
    for (int k = 0; k < kFftBins; ++k) {
        cosine[k] = model.Cosine(k);
        minusSine[k] = model.MinusSine(k);
        cosMinusSine[k] = model.CosMinusSine(k);
    }
    EXPECT_TRUE(SameValues(tables.cosine, cosine));
    EXPECT_TRUE(SameValues(tables.minusSine, minusSine));
    EXPECT_TRUE(SameValues(tables.cosMinusSine, cosMinusSine));

    std::array<double, kFftLargestPower + 1> logOfPower{};
    for (int p = 0; p <= kFftLargestPower; ++p) {
        logOfPower[p] = model.LogOfPower(p);
    }
    EXPECT_TRUE(SameValues(tables.logOfPower, logOfPower));
}

class FftGoldenTypeTest : public testing::TestWithParam<int> {};

// The windowed samples and the levels of every golden input, bit for bit; on the way the
// model confirms that the input range keeps the stages within 32 bits and the halvings at
// or below 30.
TEST_P(FftGoldenTypeTest, MatchesTheModelBitForBit) {
    const int type = GetParam();
    for (const GoldenInput& input : GoldenInputs()) {
        SCOPED_TRACE(input.name);
        FftModel::Windowed windowed{};
        // Windowed samples are checked before levels, so a failure shows whether the window or the
        // transform differs. ASSERT stops here because the comparison needs a filled array.
        ASSERT_EQ(FftApplyWindow(windowed.data(), input.samples.data(), type), 0);
        EXPECT_TRUE(SameValues(windowed, Model().ApplyWindow(input.samples, type)));

        const FftModel::Result expected = Model().Spectrum(input.samples, type);
        EXPECT_TRUE(SameValues(CodeSpectrum(input.samples, type), expected.levels));
        EXPECT_TRUE(expected.fitsIn32Bits);
        // For the constant 255 with the rectangular window, bin 0 sums to 522240; its power, about
        // 2.7e11, takes 28 halvings to reach 1016.
        EXPECT_LE(expected.mostHalvings, kMostHalvings);
    }
}

std::string WindowName(const testing::TestParamInfo<int>& info) {
    // Indexed by the window type itself, so the names must stay in the order of the type values 0
    // to 3. The test framework needs them unique and free of spaces.
    static const char* const names[] = {"FlatTop", "Rectangular", "Hanning", "Triangular"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(AllWindows, FftGoldenTypeTest, testing::ValuesIn(kAllTypes), WindowName);

using FirstLevels = std::array<std::int32_t, 8>;

FirstLevels FirstOf(const Levels& levels) {
    FirstLevels first{};
    std::copy_n(levels.begin(), first.size(), first.begin());
    return first;
}

struct LiteralLevels {
    int type;
    FirstLevels sine;   // bins 0..7 of a sine at bin 3
    FirstLevels random; // bins 0..7 of uniform random samples
};

// Levels written down once, so that a change made alike to the code and to the model is
// caught too.
TEST(FftGoldenTest, LiteralLevels) {
    const LiteralLevels table[] = {
        {WIN_FLATTOP, {10, 19, 22, 22, 22, 19, 8, -12}, {-16, -10, -11, -14, -10, -8, -6, -4}},
        {WIN_RECTANGULAR, {-70, -41, -70, 36, -70, -36, -70, -52}, {12, 4, 5, -1, 3, -11, 0, 7}},
        {WIN_HANNING, {-45, -43, 24, 30, 24, -36, -49, -40}, {3, -11, 0, -5, -6, -14, -1, 3}},
        {WIN_TRIANGULAR, {5, -49, 22, 30, 22, -44, 3, -45}, {3, -13, 0, -7, -7, -14, -1, 2}},
    };
    const Samples sine = Sine(3.0, 200.0, 0.7);
    const Samples random = Random(20240611u, false);
    // The rectangular row can be checked by hand: a sine of amplitude 200 gives bin 3 a size near
    // 200 * 1024 = 204800, about 106 dB, less 70 = 36. Hanning puts half the peak's size into bins
    // 2 and 4, 6 dB lower: 24 beside 30.
    for (const LiteralLevels& row : table) {
        SCOPED_TRACE(testing::Message() << "type " << row.type);
        EXPECT_EQ(FirstOf(CodeSpectrum(sine, row.type)), row.sine);
        EXPECT_EQ(FirstOf(CodeSpectrum(random, row.type)), row.random);
        EXPECT_EQ(FirstOf(Model().Spectrum(sine, row.type).levels), row.sine);
        EXPECT_EQ(FirstOf(Model().Spectrum(random, row.type).levels), row.random);
    }
}

} // namespace
