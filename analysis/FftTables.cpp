#include "analysis/FftTables.h"

#include <cmath>
#include <numbers>

namespace {

// Coefficients of the flat-top window's cosine terms, from the constant one upward.
constexpr double kFlatTop0 = 0.21557895;
constexpr double kFlatTop1 = 0.41663158;
constexpr double kFlatTop2 = 0.277263158;
constexpr double kFlatTop3 = 0.083578947;
constexpr double kFlatTop4 = 0.006947368;
constexpr int kIndexBits = 11;
constexpr double kLogDecimals = 1e6;
constexpr double kLogOfTwo = 0.30103;

struct UnitPoint {
    double cos;
    double sin;
};

// The point at the angle 2 pi step / steps (steps a multiple of 4, step >= 0). The angle is
// reduced to the first quadrant before cos and sin are taken, so that the quarter turns
// come out exact: at a right angle cos - sin is exactly -1, where the unreduced angle
// would give -0.9999999999999999 and truncate to -1023 in Q10.
UnitPoint PointOnCircle(int step, int steps) {
    const int quarter = steps / 4;
    const int turn = step % steps;
    const double angle = 2.0 * std::numbers::pi * (turn % quarter) / steps;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    switch (turn / quarter) {
    case 0:
        return {c, s};
    case 1:
        return {-s, c};
    case 2:
        return {-c, -s};
    default:
        return {s, -c};
    }
}

// A value in Q10, truncated toward zero.
std::int32_t ToQ10(double value) {
    return static_cast<std::int32_t>(kFftOne * value);
}

std::int32_t FlatTopWeight(int i) {
    const auto harmonic = [i](int m) { return PointOnCircle(m * i, kFftSize).cos; };
    return ToQ10(kFlatTop0 - kFlatTop1 * harmonic(1) + kFlatTop2 * harmonic(2) -
                 kFlatTop3 * harmonic(3) + kFlatTop4 * harmonic(4));
}

std::int32_t HanningWeight(int i) {
    return ToQ10(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (kFftSize - 1))));
}

std::int16_t ReverseBits(int i) {
    int reversed = 0;
    for (int bit = 0; bit < kIndexBits; ++bit) {
        reversed = (reversed << 1) | ((i >> bit) & 1);
    }
    return static_cast<std::int16_t>(reversed);
}

} // namespace

static_assert(1 << kIndexBits == kFftSize);

const FftTables& FftTables::Get() {
    static const FftTables tables;
    return tables;
}

FftTables::FftTables() {
    for (int i = 0; i < kFftSize; ++i) {
        flatTop[i] = FlatTopWeight(i);
        hanning[i] = HanningWeight(i);
        triangular[i] = i < kFftBins ? i : kFftSize - 1 - i;
        bitReverse[i] = ReverseBits(i);
    }
    for (int k = 0; k < kFftBins; ++k) {
        const UnitPoint point = PointOnCircle(k, kFftSize);
        cosine[k] = ToQ10(point.cos);
        minusSine[k] = ToQ10(-point.sin);
        cosMinusSine[k] = ToQ10(point.cos - point.sin);
    }
    for (int p = 0; p <= kFftLargestPower; ++p) {
        logOfPower[p] = std::round(std::log10(p + 1.0) * kLogDecimals) / kLogDecimals;
    }
    for (int j = 0; j < kFftHalvingLimit; ++j) {
        logOfHalvings[j] = kLogOfTwo * j;
    }
}
