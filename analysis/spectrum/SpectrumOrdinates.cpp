/*
 * Turns samples into plot coordinates in one pass: shift the samples, run the FFT, then walk the
 * positions from left to right and hand out the bins in order.
 */
#include "analysis/spectrum/SpectrumOrdinates.h"

#include "analysis/FftSpectrum.h"

#include <algorithm>

bool PositionTakesBin(int i) {
    if (i < 0 || i >= kSpectrumPositions || i == 2498) {
        return false;
    }
    const int digit = i % 10;
    // Position 83 lies in the ninth group and takes a bin by its digit 3; position 93 lies in the
    // tenth, where an odd digit takes none.
    const bool lastGroupOfHundred = (i / 10 + 1) % 10 == 0;
    return lastGroupOfHundred ? digit % 2 == 0 : digit % 3 == 0;
}

int SpectrumOrdinate(int binDb, int referenceDb, int dbPerDiv) {
    // 64 bits: a damaged file may hold any reference level and dB per division.
    const std::int64_t perDiv = dbPerDiv == 0 ? 1 : dbPerDiv;
    const std::int64_t level =
        std::max<std::int64_t>(std::int64_t{binDb} - referenceDb, kSpectrumFloorDb);
    // A bin at 20 dB with reference 40 and 10 dB per division has level -20 and lands at 100 + 50
    // = 150.
    const std::int64_t y = kSpectrumPlotHeight / 2 - level * 25 / perDiv;
    return static_cast<int>(std::clamp<std::int64_t>(y, 0, kSpectrumPlotHeight));
}

SpectrumOrdinates ComputeSpectrumOrdinates(const std::int8_t* samples, int count, int windowType,
                                           int referenceDb, int dbPerDiv) {
    std::array<std::int16_t, kSpectrumPositions> input{};
    const int used = samples == nullptr ? 0 : std::clamp(count, 0, kSpectrumPositions);
    for (int i = 0; i < used; ++i) {
        // The result runs from -27 to 228, which is why the input needs 16 bits.
        input[i] = static_cast<std::int16_t>(100 - samples[i]);
    }
    std::array<std::int32_t, kFftBins> bins;
    bins.fill(kFftSilentLevel);
    FftSpectrum(bins.data(), input.data(), windowType);

    SpectrumOrdinates ordinates;
    int bin = 0;
    for (int i = 0; i < kSpectrumPositions; ++i) {
        if (PositionTakesBin(i) && bin < kFftBins) {
            ordinates[i] =
                static_cast<std::uint8_t>(SpectrumOrdinate(bins[bin++], referenceDb, dbPerDiv));
        } else {
            // The mark 254 lies above the highest coordinate, 200, so it cannot be mistaken for a
            // level.
            ordinates[i] = kNoBin;
        }
    }
    return ordinates;
}
