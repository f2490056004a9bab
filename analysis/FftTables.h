// The constant tables of the fixed-point FFT: window weights, bit reversal, Q10 twiddle
// factors and the two logarithm tables of the level conversion. They are computed once,
// on first use, and only read afterwards, so any thread may read them.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kFftSize = 2048;         // points of the transform
inline constexpr int kFftBins = kFftSize / 2; // levels it yields
inline constexpr int kFftOne = 1024;          // 1.0 in Q10
inline constexpr int kFftLargestPower = 1024; // largest power looked up directly
inline constexpr int kFftHalvingLimit = 64;   // more halvings than any 64-bit power needs

class FftTables {
public:
    // The tables, built by the first call (thread-safe).
    static const FftTables& Get();

    // Window weights in Q10 for i = 0..2047, each truncated toward zero.
    std::array<std::int32_t, kFftSize> flatTop;    // five cosine terms of 2 pi i / 2048
    std::array<std::int32_t, kFftSize> hanning;    // 512 (1 - cos(2 pi i / 2047))
    std::array<std::int32_t, kFftSize> triangular; // i below 1024, 2047 - i from 1024
    // The index with its 11 bits in reverse order.
    std::array<std::int16_t, kFftSize> bitReverse;
    // Twiddle factors in Q10 for k = 0..1023, each truncated toward zero from its exact
    // value; cosMinusSine is not the sum of the two truncated columns.
    std::array<std::int32_t, kFftBins> cosine;       // 1024 cos(2 pi k / 2048)
    std::array<std::int32_t, kFftBins> minusSine;    // -1024 sin(2 pi k / 2048)
    std::array<std::int32_t, kFftBins> cosMinusSine; // 1024 (cos - sin)(2 pi k / 2048)
    // log10(p + 1) rounded to six decimals, p = 0..1024.
    std::array<double, kFftLargestPower + 1> logOfPower;
    // 0.30103 j: log10 of 2^j for j halvings of a power.
    std::array<double, kFftHalvingLimit> logOfHalvings;

private:
    FftTables();
};
