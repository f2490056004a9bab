#include "display/TraceBuilding.h"

#include "analysis/FftSpectrum.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kUnitsPerPoint = 8;
constexpr int kSpectrumReference = 100;
constexpr int kSpectrumTop = 200;
constexpr int kLastSkippedPosition = 2498;

// Spectrum positions in the first nine decades of each hundred use a bin at 0, 3, 6 and
// 9 of the decade; in the last decade at the even places, except one position near the
// end, so that exactly 1024 bins are used.
bool InLastDecade(int i) {
    return i % 100 >= 90;
}

bool PositionUsesBin(int i) {
    if (!InLastDecade(i)) {
        return (i % 10) % 3 == 0;
    }
    return i % 2 == 0 && i != kLastSkippedPosition;
}

// The value of a used bin: the level above the reference, at most kSpectrumFloor below
// it, 20 units per division, clipped to the shown range.
std::uint8_t SpectrumValue(int level, int dbCenter, int dbPerDiv, bool lastDecade) {
    const int above = std::max(level - dbCenter, kSpectrumFloor);
    const int t = above * 20 / (2 * dbPerDiv);
    const int lowest = lastDecade ? kSpectrumReference : 80;
    if (lowest - t < 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(kSpectrumReference - t, kSpectrumTop));
}

} // namespace

int ChannelSampleY(std::uint8_t sample, int offset, bool scanMode) {
    const auto v = static_cast<std::int8_t>(static_cast<std::uint8_t>(sample + (offset & 0xFF)));
    if (v == -1 && scanMode) {
        return kScanGapY;
    }
    return v * kUnitsPerPoint;
}

bool MathSampleY(int mathMode, std::uint8_t ch1, std::uint8_t ch2, int mathOffset, int& y) {
    const int a = static_cast<std::int8_t>(ch1);
    const int b = static_cast<std::int8_t>(ch2);
    switch (mathMode) {
    case 0:
        y = (a + b + mathOffset) * kUnitsPerPoint;
        return true;
    case 1:
        y = (a - b + mathOffset) * kUnitsPerPoint;
        return true;
    case 2:
        y = (b - a + mathOffset) * kUnitsPerPoint;
        return true;
    default:
        return false;
    }
}

int FftWindowType(int instrumentWindow) {
    switch (instrumentWindow) {
    case 0:
        return WIN_HANNING;
    case 1:
        return WIN_FLATTOP;
    default:
        return WIN_RECTANGULAR;
    }
}

bool BuildSpectrum(std::span<const std::uint8_t> samples, int instrumentWindow, int dbCenter,
                   int dbPerDiv, std::span<std::uint8_t> out) {
    if (dbPerDiv <= 0 || out.size() < static_cast<std::size_t>(kSpectrumPoints)) {
        return false;
    }
    // The transform reads the first kFftSize values of its kSpectrumPoints-long input.
    static_assert(kSpectrumPoints >= kFftSize);
    std::array<std::int16_t, kSpectrumPoints> input{};
    const std::size_t used = std::min(samples.size(), input.size());
    for (std::size_t i = 0; i < used; ++i) {
        input[i] = static_cast<std::int8_t>(samples[i]);
    }
    std::array<std::int32_t, kFftBins> bins{};
    FftSpectrum(bins.data(), input.data(), FftWindowType(instrumentWindow));
    std::size_t k = 0;
    for (int i = 0; i < kSpectrumPoints; ++i) {
        if (!PositionUsesBin(i) || k >= bins.size()) {
            out[i] = kSpectrumNoBin;
            continue;
        }
        out[i] = SpectrumValue(bins[k++], dbCenter, dbPerDiv, InLastDecade(i));
    }
    return true;
}

bool MathPivotY(int mathMode, int zeroCh1, int zeroCh2, int& y) {
    switch (mathMode) {
    case 0:
        y = (zeroCh2 + zeroCh1) * kUnitsPerPoint;
        return true;
    case 1:
        y = (zeroCh1 - zeroCh2) * kUnitsPerPoint;
        return true;
    case 2:
        y = (zeroCh2 - zeroCh1) * kUnitsPerPoint;
        return true;
    case 3:
        y = 0;
        return true;
    default:
        return false;
    }
}
