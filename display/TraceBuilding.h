// The arithmetic of the waveform sheet's traces: where a sample byte of a channel or of
// the math trace lands on the sheet's logical screen (25 screen points per vertical
// division, 8 logical units per point, y upward from the centre line), the FFT math
// trace's spectrum values, and the math trace's pivot. Pure functions of their inputs;
// any thread.
#pragma once

#include <cstdint>
#include <span>

// The logical y of a scan-mode sample that the instrument has not acquired yet: below
// the visible screen.
inline constexpr int kScanGapY = -1550;
// Samples of the FFT math trace, and the value of a position that carries no bin.
inline constexpr int kSpectrumPoints = 2500;
inline constexpr std::uint8_t kSpectrumNoBin = 254;
// The lowest level, relative to the reference, that the spectrum shows (dB).
inline constexpr int kSpectrumFloor = -40;

// A channel sample: the byte plus the low byte of the channel's offset, modulo 256, read
// as a signed 8-bit count of points above the centre line, times 8. The byte 0xFF in
// scan mode (run state "Scan") is a gap: kScanGapY.
int ChannelSampleY(std::uint8_t sample, int offset, bool scanMode);

// A math sample of the modes 0 (CH1+CH2), 1 (CH1-CH2) and 2 (CH2-CH1): both bytes read as
// signed 8-bit values without channel offsets, combined with the math offset in int
// arithmetic (no 8-bit wrap), times 8. False for any other mode (no point).
bool MathSampleY(int mathMode, std::uint8_t ch1, std::uint8_t ch2, int mathOffset, int& y);

// The window type of the fixed-point FFT for the instrument's FFT window setting: Hanning
// (0), flat top (1), rectangular (2); any other setting takes no window.
int FftWindowType(int instrumentWindow);

// The FFT math trace's values, one byte per spectrum position (kSpectrumPoints of them):
// 100 is the reference level, each division of dbPerDiv dB is 20 units, 254 marks a
// position without a bin. `samples` is the source channel's record (only its first
// kSpectrumPoints bytes are used; a shorter record is padded with silence); each sample
// enters the transform as the signed count of points above the centre line that the
// sample coding gives (no channel offset, as in the math sums), so the byte 0 is silence.
// The plain design took 100 - byte with the byte unsigned: a signal below the centre
// line (bytes 0x80..0xFF) jumped by 256 counts at each crossing of the line, and a pure
// sine showed a comb of harmonics a few dB below its peak. Returns false and leaves `out`
// as it was when dbPerDiv is not positive (the instrument has not sent its FFT settings
// yet) or `out` is shorter than kSpectrumPoints.
bool BuildSpectrum(std::span<const std::uint8_t> samples, int instrumentWindow, int dbCenter,
                   int dbPerDiv, std::span<std::uint8_t> out);

// The logical y of a spectrum value.
inline int SpectrumValueY(std::uint8_t value) {
    return (100 - value) * 8;
}

// The math trace's pivot y for the zero levels of CH1 and CH2 (screen points): their sum
// (mode 0), differences (modes 1 and 2) or 0 (FFT, mode 3), times 8. False for any other
// mode.
bool MathPivotY(int mathMode, int zeroCh1, int zeroCh2, int& y);
