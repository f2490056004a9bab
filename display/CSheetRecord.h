// CSheetRecord: the waveform sheet's copy of one record as the link left it in the shared
// state: the instrument's settings, the trace offsets, the point count and the CH1 and
// CH2 samples. The sheet builds its traces from the copy, so a sheet that builds later
// (one that was hidden when the record came) shows that whole record, whatever the link
// has written into the shared buffers since.
// User-interface thread; Take reads the shared state, under g_csLock.
#pragma once

#include "shared/tagWaveformParam.h"

#include <cstdint>
#include <span>
#include <vector>

class CSheetRecord {
public:
    // Copies the shared record for pointCount points per trace: the settings, the
    // offsets, and of each channel buffer that exists up to max(pointCount, the spectrum's
    // samples) samples, never more than it holds (g_DepthSize). The stores of the last
    // copy are reused. Throws std::bad_alloc when the copy cannot be stored.
    void Take(int pointCount);

    std::span<const std::uint8_t> CH1() const { return m_ch1; }
    std::span<const std::uint8_t> CH2() const { return m_ch2; }
    // Samples of the spectrum's source channel (0 CH1, 1 CH2; none for any other).
    std::span<const std::uint8_t> Source(int channel) const;

    tagWaveformParam m_param; // g_wfmParam
    int m_nPointCount = 0;    // points per channel trace
    int m_nCH1DexY = 0;       // g_CH1DexY
    int m_nCH2DexY = 0;       // g_CH2DexY
    int m_nMthDexY = 0;       // g_MthDexY

private:
    std::vector<std::uint8_t> m_ch1;
    std::vector<std::uint8_t> m_ch2;
};
