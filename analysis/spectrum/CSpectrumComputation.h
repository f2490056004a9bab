// CSpectrumComputation: the power-spectrum window's own copies of the last CH1 and CH2
// records, the input channel and FFT window choices, the two plots' scales and the spectrum
// plot's ordinates, recomputed once per record or setting change (never in a paint).
//
// Each channel buffer holds the buffer length in bytes (at most kMaxBufferBytes); the
// sample count never exceeds it.
//
// User-interface thread only (the FFT's work arrays are static).
#pragma once

#include "analysis/spectrum/SpectrumOrdinates.h"

#include <cstdint>
#include <vector>

// The input plot's scales, as the instrument reports them with each record.
struct SignalScales {
    int timeBaseIndex = 17;
    float nsPerDiv = 250000000.0F;
    int probeIndex = 2;
    int voltIndex = 0;
    int mvPerDiv = 200;
    bool operator==(const SignalScales&) const = default;
};

// The spectrum plot's scales.
struct SpectrumScales {
    int timeBaseIndex = 10;
    int dbPerDiv = 1;
    float mhzPerDiv = 1250000000.0F;
    int referenceDb = 40;
    int windowType = 2; // the FFT window type
    bool operator==(const SpectrumScales&) const = default;
};

class CSpectrumComputation {
public:
    // Bytes each channel buffer may hold: 256 pages of 4096 bytes.
    static constexpr int kMaxBufferBytes = 256 * 4096;

    explicit CSpectrumComputation(int bufferLength);

    // Resizes both buffers to length bytes, clamped to 0..kMaxBufferBytes; the sample count
    // is clamped to the new length. The old contents are gone.
    void AllocBuffers(int length);
    // Copies min(count, buffer length) samples of each channel and takes them as the
    // record; recomputes the spectrum.
    void CopyRecord(const std::int8_t* ch1, const std::int8_t* ch2, int count);
    // The same copy without the computation (for a copy made under a lock): the spectrum
    // follows at the next Update or setting change.
    void CopySamples(const std::int8_t* ch1, const std::int8_t* ch2, int count);
    // Recomputes the spectrum when samples were copied since it was last computed.
    void Update();
    // Channel 0 (CH1) or 1 (CH2); any other index changes nothing. Recomputes on change.
    void SetInput(int index);
    // The window choice 0 flat-top, 1 rectangular, 2 Hanning, used as the FFT window type;
    // any other index changes nothing. Recomputes on change.
    void SetWindow(int index);
    void SetSignalScales(const SignalScales& scales);
    // Takes the scales; the window type stays the window choice. Recomputes on change.
    void SetSpectrumScales(const SpectrumScales& scales);

    int GetBufferLength() const { return static_cast<int>(m_buffers[0].size()); }
    int GetSampleCount() const { return m_nCount; }
    int GetInput() const { return m_nInput; }
    int GetWindow() const { return m_spectrum.windowType; }
    const std::vector<std::int8_t>& GetChannel(int index) const { return m_buffers[index]; }
    const SignalScales& GetSignalScales() const { return m_signal; }
    const SpectrumScales& GetSpectrumScales() const { return m_spectrum; }
    // The selected channel's samples: GetSampleCount() of them.
    const std::int8_t* GetInputSamples() const { return m_buffers[m_nInput].data(); }
    const SpectrumOrdinates& GetOrdinates() const { return m_ordinates; }

private:
    void Recompute();

    std::vector<std::int8_t> m_buffers[2];
    int m_nCount = 0;
    int m_nInput = 0;
    SignalScales m_signal;
    SpectrumScales m_spectrum;
    SpectrumOrdinates m_ordinates{};
    bool m_bStale = false; // samples were copied after the last computation
};
