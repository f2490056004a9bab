/*
 * Checks the fixed-point spectrum against values worked out by hand, a plain DFT in double
 * precision, and its own stages called one at a time. Spectrum wraps the call and its return
 * check; Sine and Filled build the input. ReferenceLevels weights the same samples through
 * WindowWeight before its DFT, so both paths start from one input. The tests go from the rounding
 * shift through the window to the whole transform, then to the limits of the sample range.
 */
#include "analysis/FftSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Samples = std::array<std::int16_t, kFftSize>;
using Levels = std::array<std::int32_t, kFftBins>;

constexpr int kAllTypes[] = {WIN_FLATTOP, WIN_RECTANGULAR, WIN_HANNING, WIN_TRIANGULAR};

// A non-void helper cannot use ASSERT_EQ, so a failed call is recorded and the caller goes on with
// zeroed or partial levels.
Levels Spectrum(const Samples& in, int type) {
    Levels out{};
    EXPECT_EQ(FftSpectrum(out.data(), in.data(), type), 0);
    return out;
}

// The window in double precision, from its definition rather than from the Q10 tables.
double WindowWeight(int type, int i) {
    const double angle = 2.0 * std::numbers::pi * i / kFftSize;
    switch (type) {
    case WIN_FLATTOP:
        return 0.21557895 - 0.41663158 * std::cos(angle) + 0.277263158 * std::cos(2 * angle) -
               0.083578947 * std::cos(3 * angle) + 0.006947368 * std::cos(4 * angle);
    case WIN_HANNING:
        // Dividing by 2047 makes both end samples zero and puts the peak between 1023 and 1024.
        // The flat-top divides by 2048 instead and peaks at exactly 1024.
        return 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (kFftSize - 1)));
    case WIN_TRIANGULAR:
        return (i < kFftBins ? i : kFftSize - 1 - i) / 1024.0;
    default:
        return 1.0;
    }
}

// 10 log10(|X[k]|^2) - 70 of the windowed samples by a plain DFT in double precision, for
// each of the lower 1024 bins.
std::vector<double> ReferenceLevels(const Samples& in, int type) {
    std::vector<std::complex<double>> unit(kFftSize);
    for (int n = 0; n < kFftSize; ++n) {
        unit[n] = std::polar(1.0, -2.0 * std::numbers::pi * n / kFftSize);
    }
    std::vector<double> windowed(kFftSize);
    for (int n = 0; n < kFftSize; ++n) {
        windowed[n] = in[n] * WindowWeight(type, n);
    }
    std::vector<double> levels(kFftBins);
    for (int k = 0; k < kFftBins; ++k) {
        std::complex<double> sum = 0.0;
        for (int n = 0; n < kFftSize; ++n) {
            // The factors repeat every 2048 steps, so k = 3, n = 1000 takes entry 3000 - 2048 =
            // 952. The largest product, 1023 x 2047, fits an int.
            sum += windowed[n] * unit[(k * n) % kFftSize];
        }
        // A bin whose sum is exactly zero becomes minus infinity here, so callers must pick bins
        // with power before comparing.
        levels[k] = 10.0 * std::log10(std::norm(sum)) - 70.0;
    }
    return levels;
}

Samples Sine(int bin, double amplitude, double phase) {
    Samples in{};
    for (int i = 0; i < kFftSize; ++i) {
        const double angle = 2.0 * std::numbers::pi * bin * i / kFftSize + phase;
        in[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(angle)));
    }
    return in;
}

Samples Filled(std::int16_t value) {
    Samples in;
    in.fill(value);
    return in;
}

struct ShiftCase {
    std::int32_t x;
    int s;
    std::int32_t expected;
};

TEST(RoundShiftRightTest, RoundsHalfAwayFromZero) {
    // -1536 / 1024 is -1.5 and must give -2, where adding 512 and shifting would give -1. A shift
    // of 0 has no half to add, and INT_MAX would overflow if the half were added in 32 bits.
    const ShiftCase cases[] = {
        {1536, 10, 2},
        {-1536, 10, -2},
        {-511, 10, 0},
        {512, 10, 1},
        {-512, 10, -1},
        {511, 10, 0},
        {0, 10, 0},
        {1535, 10, 1},
        {3, 1, 2},
        {-3, 1, -2},
        {7, 0, 7},
        {-7, 0, -7},
        {INT_MAX, 10, 2097152},
        {INT_MIN, 10, -2097152},
        {INT_MIN, 31, -1},
        {INT_MAX, 31, 1},
    };
    for (const ShiftCase& c : cases) {
        EXPECT_EQ(RoundShiftRight(c.x, c.s), c.expected) << c.x << " >> " << c.s;
    }
}

TEST(FftApplyWindowTest, RoundsEachWeightedSample) {
    const FftTables& tables = FftTables::Get();
    const std::pair<int, const std::int32_t*> windows[] = {
        {WIN_FLATTOP, tables.flatTop.data()},
        {WIN_HANNING, tables.hanning.data()},
        {WIN_TRIANGULAR, tables.triangular.data()},
    };
    const Samples in = Sine(3, 255.0, 0.0);
    std::array<std::int32_t, kFftSize> out{};
    for (const auto& [type, weights] : windows) {
        ASSERT_EQ(FftApplyWindow(out.data(), in.data(), type), 0);
        for (int i = 0; i < kFftSize; ++i) {
            // The expected value uses the table's own weights, so this checks only the product and
            // its rounding. A product reaches at most 255 x 1024, and ASSERT stops at the first
            // bad index instead of reporting thousands.
            ASSERT_EQ(out[i], RoundShiftRight(in[i] * weights[i], 10))
                << "type " << type << " index " << i;
        }
    }
    ASSERT_EQ(FftApplyWindow(out.data(), in.data(), WIN_RECTANGULAR), 0);
    EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
}

TEST(FftApplyWindowTest, TriangleWeightsConstantInput) {
    const Samples in = Filled(255);
    std::array<std::int32_t, kFftSize> out{};
    ASSERT_EQ(FftApplyWindow(out.data(), in.data(), WIN_TRIANGULAR), 0);
    // 255 i / 1024 rounded: 0 up to i = 2, 1 from i = 3, 255 at the top.
    const std::pair<int, std::int32_t> rows[] = {{0, 0},      {2, 0},      {3, 1},    {512, 128},
                                                 {1023, 255}, {1024, 255}, {2044, 1}, {2045, 0}};
    // Index 512 is the tie: 255 x 512 / 1024 = 127.5 rounds away from zero to 128. Index 2044 has
    // weight 3, giving 0.75 and so 1.
    for (const auto& [index, value] : rows) {
        EXPECT_EQ(out[index], value) << "index " << index;
    }
}

TEST(FftSpectrumTest, UnknownTypeLeavesOutputUntouched) {
    const Samples in = Filled(1);
    for (const int type : {-1, 4, INT_MIN, INT_MAX}) {
        Levels out;
        // No level can be 12345, so a single write to the output would show.
        out.fill(12345);
        EXPECT_EQ(FftSpectrum(out.data(), in.data(), type), -1) << "type " << type;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int32_t v) { return v == 12345; }));

        std::array<std::int32_t, kFftSize> windowed;
        windowed.fill(777);
        EXPECT_EQ(FftApplyWindow(windowed.data(), in.data(), type), -1);
        EXPECT_TRUE(
            std::all_of(windowed.begin(), windowed.end(), [](std::int32_t v) { return v == 777; }));
    }
}

TEST(FftSpectrumTest, SilenceIsMinus70Everywhere) {
    for (const int type : kAllTypes) {
        const Levels out = Spectrum(Filled(0), type);
        // The logarithm is taken of the power plus one, so a power of 0 gives 0 and the level is
        // the bare offset.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int32_t v) { return v == -70; }))
            << "type " << type;
    }
}

TEST(FftSpectrumTest, ConstantOneHasOnlyDirectCurrent) {
    // Power 2048^2 halves twelve times to 1024: trunc(10 x (3.010724 + 3.61236)) - 70.
    const Levels out = Spectrum(Filled(1), WIN_RECTANGULAR);
    EXPECT_EQ(out[0], -4);
    // Only a power of exactly 0 gives -70; a power of 1 would already give trunc(3.0103) - 70 =
    // -67. The equal samples must therefore cancel without any rounding residue.
    EXPECT_TRUE(std::all_of(out.begin() + 1, out.end(), [](std::int32_t v) { return v == -70; }));
}

TEST(FftSpectrumTest, PowerOf1024IsLookedUpWithoutHalving) {
    // An impulse of 32 gives re = 32, im = 0 in every bin: trunc(10 x 3.010724) - 70.
    Samples in{};
    in[0] = 32;
    const Levels out = Spectrum(in, WIN_RECTANGULAR);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int32_t v) { return v == -40; }));
}

TEST(FftSpectrumTest, TriangularTypeTransformsTheTriangleWeightedSamples) {
    const Samples in = Sine(40, 250.0, 1.0);
    std::array<std::int32_t, kFftSize> weighted{};
    for (int i = 0; i < kFftSize; ++i) {
        const int weight = i < kFftBins ? i : kFftSize - 1 - i;
        weighted[i] = RoundShiftRight(in[i] * weight, 10);
    }
    Levels expected{};
    FftPowerDb(expected.data(), weighted.data());
    EXPECT_EQ(Spectrum(in, WIN_TRIANGULAR), expected);
    // Shows that this input tells the two windows apart; without it the equality above could hold
    // for a window that was never applied.
    EXPECT_NE(Spectrum(in, WIN_RECTANGULAR), expected);
}

class FftSineTest : public testing::TestWithParam<int> {};

TEST_P(FftSineTest, PeakAtTheSineBinAtTheLevelOfADoubleTransform) {
    const int type = GetParam();
    for (const int bin : {5, 100, 517}) {
        SCOPED_TRACE(testing::Message() << "bin " << bin);
        const Samples in = Sine(bin, 200.0, 0.7);
        const Levels out = Spectrum(in, type);
        const std::vector<double> reference = ReferenceLevels(in, type);
        // Compares levels rather than positions, because neighbouring bins may truncate to the
        // same whole dB as the peak, above all under the flat-top window.
        EXPECT_EQ(out[bin], *std::max_element(out.begin(), out.end()));
        // Truncation alone can put the level almost 1 dB below the reference.
        EXPECT_NEAR(out[bin], reference[bin], 1.0);
        for (int i = 0; i < kFftBins; ++i) {
            // Windows spread a sine over nearby bins: the fourth cosine of the flat-top reaches 4
            // bins to each side. The 40 dB drop is asked for only beyond 8.
            if (std::abs(i - bin) > 8) {
                EXPECT_LT(out[i], out[bin] - 40) << "bin " << i;
            }
        }
    }
}

// Random samples over the whole range: every bin of 0 dB or more (a magnitude above 3000,
// where rounding in the stages weighs little) is the truncated level of the double
// transform, within 0.2 dB.
TEST_P(FftSineTest, MatchesADoubleTransformOnRandomSamples) {
    const int type = GetParam();
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> sample(-kFftInputLimit, kFftInputLimit);
    Samples in{};
    for (std::int16_t& value : in) {
        value = static_cast<std::int16_t>(sample(generator));
    }
    const Levels out = Spectrum(in, type);
    const std::vector<double> reference = ReferenceLevels(in, type);
    for (int i = 0; i < kFftBins; ++i) {
        if (reference[i] >= 0.0) {
            // The bounds are uneven because truncation only lowers a level. A reference of 20.9
            // accepts 19.7 to 21.1, so 20 or 21 passes.
            EXPECT_GE(out[i], reference[i] - 1.2) << "bin " << i;
            EXPECT_LE(out[i], reference[i] + 0.2) << "bin " << i;
        }
    }
}

std::string WindowName(const testing::TestParamInfo<int>& info) {
    // Indexed by the value of the window type, not by its place in kAllTypes, so the names must
    // stay in the order of the constants' values.
    static const char* const names[] = {"FlatTop", "Rectangular", "Hanning", "Triangular"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(AllWindows, FftSineTest, testing::ValuesIn(kAllTypes), WindowName);

// Square waves of full amplitude put the most power the input range allows into a bin.
TEST(FftSpectrumTest, FullScaleLevelsStayAtOrBelow47) {
    std::int32_t loudest = INT_MIN;
    for (const int type : kAllTypes) {
        for (const int bin : {0, 1, 171, 256, 512, 683, 1000, 1023}) {
            Samples in{};
            for (int i = 0; i < kFftSize; ++i) {
                const bool high = std::cos(2.0 * std::numbers::pi * bin * i / kFftSize) >= 0.0;
                in[i] = high ? kFftInputLimit : -kFftInputLimit;
            }
            const Levels out = Spectrum(in, type);
            loudest = std::max(loudest, *std::max_element(out.begin(), out.end()));
        }
    }
    EXPECT_LE(loudest, 47);
    // Bin 0 is a constant 255, which sums to 255 x 2048 = 522240 under the rectangular window:
    // 114.36 - 70 = 44.36 dB. That makes 44 the least the loudest level can be, and the upper
    // bound leaves over 2 dB for rounding in the stages.
    EXPECT_GE(loudest, 44);
}

// Samples outside -255..255 saturate in the transform instead of overflowing 32 bits.
TEST(FftSpectrumTest, OutOfRangeSamplesSaturate) {
    EXPECT_EQ(Spectrum(Filled(INT16_MAX), WIN_RECTANGULAR), Spectrum(Filled(255), WIN_RECTANGULAR));
    EXPECT_EQ(Spectrum(Filled(INT16_MIN), WIN_RECTANGULAR),
              Spectrum(Filled(-255), WIN_RECTANGULAR));

    // Alternating signs put the power at bin 1024, just past the last level. The output sees only
    // what a window spreads downward, while the stages still carry values of full size.
    Samples alternating{};
    for (int i = 0; i < kFftSize; ++i) {
        alternating[i] = i % 2 == 0 ? INT16_MAX : INT16_MIN;
    }
    for (const int type : kAllTypes) {
        const Levels out = Spectrum(alternating, type);
        EXPECT_LE(*std::max_element(out.begin(), out.end()), 47) << "type " << type;
    }

    std::array<std::int32_t, kFftSize> extreme{};
    std::array<std::int32_t, kFftSize> clamped{};
    for (int i = 0; i < kFftSize; ++i) {
        // These values go straight to FftPowerDb, past the window step, so the transform must
        // clamp by itself. INT32_MIN is included because its negation does not fit 32 bits.
        extreme[i] = i % 3 == 0 ? INT32_MIN : INT32_MAX;
        clamped[i] = i % 3 == 0 ? -255 : 255;
    }
    Levels fromExtreme{};
    Levels fromClamped{};
    FftPowerDb(fromExtreme.data(), extreme.data());
    FftPowerDb(fromClamped.data(), clamped.data());
    EXPECT_EQ(fromExtreme, fromClamped);
}

} // namespace
