#include "analysis/spectrum/SpectrumOrdinates.h"

#include "analysis/FftSpectrum.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(SpectrumOrdinates, ExactlyTheBinPositionsTakeBins) {
    int taking = 0;
    for (int i = 0; i < kSpectrumPositions; ++i) {
        taking += PositionTakesBin(i) ? 1 : 0;
    }
    EXPECT_EQ(taking, kFftBins);
    EXPECT_TRUE(PositionTakesBin(0));
    EXPECT_FALSE(PositionTakesBin(2498));
    for (int hundred = 0; hundred < kSpectrumPositions; hundred += 100) {
        for (int odd : {91, 93, 95, 97, 99}) {
            EXPECT_FALSE(PositionTakesBin(hundred + odd)) << hundred + odd;
        }
    }
    const std::array<std::pair<int, bool>, 8> cases = {{{3, true},
                                                        {4, false},
                                                        {9, true},
                                                        {90, true},
                                                        {92, true},
                                                        {98, true},
                                                        {2496, true},
                                                        {-1, false}}};
    for (const auto& [position, takes] : cases) {
        EXPECT_EQ(PositionTakesBin(position), takes) << position;
    }
}

TEST(SpectrumOrdinates, LevelsMapToPlotRowsAndClamp) {
    struct Case {
        int bin, reference, perDiv, y;
    };
    const Case cases[] = {
        {40, 40, 10, 100},  // the reference level on the middle line
        {50, 40, 10, 75},   // one division above
        {-70, 40, 10, 200}, // the -40 dB floor on the bottom line with 10 dB/div
        {-70, 40, 20, 150}, // two divisions below the middle with 20 dB/div
        {47, -20, 5, 0},    // far above the top clamps to 0
        {-1, 0, 3, 108},    // -25 / 3 truncates toward zero
        {30, 40, 0, 200},   // 0 dB/div counts as 1 and clamps, no division by zero
        // A damaged file's extremes: no overflow.
        {-70, std::numeric_limits<int>::min(), 1, 0},
        {-70, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 100},
        {40, -2'000'000'000, -1, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpectrumOrdinate(c.bin, c.reference, c.perDiv), c.y)
            << c.bin << " " << c.reference << " " << c.perDiv;
    }
}

TEST(SpectrumOrdinates, BinsFillTheTakingPositionsInOrder) {
    std::vector<std::int8_t> samples(3200);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int8_t>(i % 32 < 16 ? 60 : -60);
    }
    std::array<std::int16_t, kFftSize> input{};
    for (int i = 0; i < kFftSize; ++i) {
        input[i] = static_cast<std::int16_t>(100 - samples[i]);
    }
    std::array<std::int32_t, kFftBins> bins{};
    ASSERT_EQ(FftSpectrum(bins.data(), input.data(), WIN_HANNING), 0);

    const SpectrumOrdinates ordinates =
        ComputeSpectrumOrdinates(samples.data(), 3200, WIN_HANNING, 0, 10);
    int bin = 0;
    for (int i = 0; i < kSpectrumPositions; ++i) {
        if (PositionTakesBin(i)) {
            EXPECT_EQ(ordinates[i], SpectrumOrdinate(bins[bin++], 0, 10)) << i;
        } else {
            EXPECT_EQ(ordinates[i], kNoBin) << i;
        }
    }
}

TEST(SpectrumOrdinates, ShortAndMissingRecordsAreZeroPadded) {
    // A record of all zeros enters as the constant 100: power in bin 0 only.
    const std::vector<std::int8_t> zeros(2048, 0);
    const SpectrumOrdinates flat =
        ComputeSpectrumOrdinates(zeros.data(), 2048, WIN_RECTANGULAR, 0, 10);
    EXPECT_LT(flat[0], 100);
    EXPECT_EQ(flat[3], 200);

    // No samples (or none at all) is silence: every bin at -70 dB.
    for (const std::int8_t* data : {zeros.data(), static_cast<const std::int8_t*>(nullptr)}) {
        const SpectrumOrdinates silent = ComputeSpectrumOrdinates(data, 0, WIN_HANNING, -70, 10);
        EXPECT_EQ(silent[0], 100);
        EXPECT_EQ(silent[2496], 100);
    }
    // A window type the FFT does not know leaves the silent level.
    const SpectrumOrdinates unknown = ComputeSpectrumOrdinates(zeros.data(), 2048, 9, -70, 10);
    EXPECT_EQ(unknown[0], 100);

    // Ten samples: the rest of the input is 0, not 100 - 0.
    const SpectrumOrdinates tenSamples =
        ComputeSpectrumOrdinates(zeros.data(), 10, WIN_RECTANGULAR, 0, 10);
    EXPECT_NE(tenSamples, flat);
}

} // namespace
