// The spectrum plot's ordinates: the channel's first samples go through the fixed-point FFT
// and the 1024 bin levels are spread over the plot's 2500 horizontal positions, each as a
// vertical plot coordinate 0..200 (0 at the top) or the mark kNoBin.
//
// Position i takes a bin when, within its group of ten, its digit is 0, 3, 6 or 9, except
// in the last group of each hundred, where the even digits take one; position 2498 takes
// none. That is 41 positions in each hundred less one: exactly 1024.
//
// Uses the FFT's static work arrays: user-interface thread only.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kSpectrumPositions = 2500;
inline constexpr std::uint8_t kNoBin = 254;
// Plot height in plot units; the middle line is at half of it.
inline constexpr int kSpectrumPlotHeight = 200;
// Levels further than this below the reference level are drawn as this, in dB.
inline constexpr int kSpectrumFloorDb = -40;

using SpectrumOrdinates = std::array<std::uint8_t, kSpectrumPositions>;

// Whether plot position i (0..2499) takes a bin.
bool PositionTakesBin(int i);

// The plot coordinate of a bin level in dB: the level relative to the reference level,
// floored at -40 dB, 25 units per division of dbPerDiv, clamped to 0..200. A dbPerDiv of 0
// (only from a damaged file) counts as 1 dB per division.
int SpectrumOrdinate(int binDb, int referenceDb, int dbPerDiv);

// The ordinates of the spectrum of count signed samples: sample i enters the FFT as
// 100 - s(i); positions past count (and past the FFT's 2048) enter as 0. A window type the
// FFT does not know leaves every bin at its silent level, -70 dB.
SpectrumOrdinates ComputeSpectrumOrdinates(const std::int8_t* samples, int count, int windowType,
                                           int referenceDb, int dbPerDiv);
