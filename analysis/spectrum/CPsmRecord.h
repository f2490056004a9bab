// CPsmRecord: the power-spectrum window's record - the whole of its .psm file, and its entry
// in a workspace file (after the tag 4). Little-endian, no padding, n = the sample count:
//   the class record of "CPowerSpectrumView" (schema 3; inside a workspace the archive's
//   short reference), the frame's rectangle (four int32), the input index (int32, 0 CH1,
//   1 CH2), the window index (int32, 0 flat-top, 1 rectangular, 2 Hanning), n (int32), the
//   buffer length (int32, bytes per channel), n pairs of bytes (CH1 sample i, CH2 sample i),
//   the page count and first page of the CH1 buffer and of the CH2 buffer (four int32,
//   written for the record's buffer length, not used by a reader), the input plot's
//   time-base index (int32), ns per division (float32), probe index, volts/div index and mV
//   per division (int32 each), and the spectrum plot's time-base index, dB per division
//   (int32 each), mHz per division (float32), reference level in dB and FFT window type
//   (int32 each). A file is 112 + 2n bytes.
// Loading reads the whole record into this object and refuses (archive error) a negative
// n, an n above the buffer length, a buffer length above the window's buffers, and an
// input index, window index or window type out of range; nothing changes unless the record
// is sound.
//
// User-interface thread only.
#pragma once

#include "analysis/spectrum/CSpectrumComputation.h"
#include "platform/CArchive.h"
#include "platform/CRect.h"

#include <cstdint>
#include <vector>

class CPsmRecord {
public:
    static constexpr const char* kClassName = "CPowerSpectrumView";
    static constexpr std::uint16_t kSchema = 3;
    static constexpr int kPageBytes = 4096;

    // The record of a computation's state inside a frame at rcFrame.
    static CPsmRecord Of(const CSpectrumComputation& computation, const CRect& rcFrame);
    // Puts the record's buffers, samples, choices and scales into computation.
    void ApplyTo(CSpectrumComputation& computation) const;

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    CRect m_rcFrame;
    int m_nInput = 0;
    int m_nWindow = 2;
    int m_nCount = 0;
    int m_nBufferLength = 0;
    std::vector<std::int8_t> m_pairs; // 2n: CH1 sample i, CH2 sample i
    SignalScales m_signal;
    SpectrumScales m_spectrum;
};
