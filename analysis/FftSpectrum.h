// The fixed-point power spectrum shared by the tabular spectrum list, the spectrum plot
// and the waveform sheet's math trace: 2048 signed samples, weighted by a window, go
// through a 2048-point radix-2 decimation-in-time FFT in 32-bit integers with Q10
// twiddles; each of the lower 1024 bins becomes a level of about
// 10 log10(re^2 + im^2) - 70 in whole decibels, found through logarithm tables.
//
// The work arrays are static: the routines are not reentrant. They are meant for the
// user-interface thread only.
//
// Samples are meant to lie within -255..255: within that range no 32-bit product or sum
// of the transform overflows and no level exceeds 47 dB. The transform clamps its input
// to that range, so values outside it saturate instead of overflowing.
#pragma once

#include "analysis/FftTables.h"

#include <cstdint>

// Window types.
inline constexpr int WIN_FLATTOP = 0;
inline constexpr int WIN_RECTANGULAR = 1; // no weighting
inline constexpr int WIN_HANNING = 2;
inline constexpr int WIN_TRIANGULAR = 3;

// Largest sample magnitude the transform is made for.
inline constexpr std::int32_t kFftInputLimit = 255;
// Level of a bin without power, in dB.
inline constexpr std::int32_t kFftSilentLevel = -70;

// Levels in dB of the lower 1024 bins of the first 2048 samples of `in`, weighted with
// the window `type`. Returns 0, or -1 without writing `out` for a type outside 0..3.
int FftSpectrum(std::int32_t out[kFftBins], const std::int16_t in[kFftSize], int type);

// Weights the first 2048 samples of `in` into `out`: unchanged for WIN_RECTANGULAR, else
// RoundShiftRight(in[i] x w[i], 10) with the window's Q10 weight. Returns 0, or -1
// without writing for a type outside 0..3.
int FftApplyWindow(std::int32_t out[kFftSize], const std::int16_t in[kFftSize], int type);

// x / 2^s rounded half away from zero, for s = 0..31; defined for every x.
std::int32_t RoundShiftRight(std::int32_t x, int s);

// The transform of the 2048 windowed values `x` (each clamped to -255..255) and the level
// in dB of each of its lower 1024 bins.
void FftPowerDb(std::int32_t out[kFftBins], const std::int32_t x[kFftSize]);
