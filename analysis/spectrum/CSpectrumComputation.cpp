/*
 * Keeps the ordinates in step with the samples and settings. Copying samples only sets m_bStale,
 * and Update does the FFT later, whereas a setter that alters the result recomputes at once and so
 * also takes in samples still waiting. Both channels share one sample count, which every change of
 * buffer or samples clamps to the buffer length.
 */
#include "analysis/spectrum/CSpectrumComputation.h"

#include <algorithm>
#include <cstring>

CSpectrumComputation::CSpectrumComputation(int bufferLength) {
    AllocBuffers(bufferLength);
    // Takes the zeroed buffers as a full-length record, so there are ordinates before the first
    // copy.
    m_nCount = GetBufferLength();
    Recompute();
}

void CSpectrumComputation::AllocBuffers(int length) {
    const auto bytes = static_cast<std::size_t>(std::clamp(length, 0, kMaxBufferBytes));
    for (std::vector<std::int8_t>& buffer : m_buffers) {
        buffer.assign(bytes, 0);
    }
    m_nCount = std::min(m_nCount, GetBufferLength());
    m_bStale = true;
}

void CSpectrumComputation::CopyRecord(const std::int8_t* ch1, const std::int8_t* ch2, int count) {
    CopySamples(ch1, ch2, count);
    Update();
}

void CSpectrumComputation::CopySamples(const std::int8_t* ch1, const std::int8_t* ch2, int count) {
    m_nCount = std::clamp(count, 0, GetBufferLength());
    const std::int8_t* sources[2] = {ch1, ch2};
    for (int channel = 0; channel < 2; ++channel) {
        // A null source leaves that channel's old samples in place, though the new count applies
        // to it as well.
        if (sources[channel] != nullptr && m_nCount > 0) {
            std::memcpy(m_buffers[channel].data(), sources[channel],
                        static_cast<std::size_t>(m_nCount));
        }
    }
    m_bStale = true;
}

void CSpectrumComputation::Update() {
    if (m_bStale) {
        Recompute();
    }
}

void CSpectrumComputation::SetInput(int index) {
    if ((index == 0 || index == 1) && index != m_nInput) {
        m_nInput = index;
        Recompute();
    }
}

void CSpectrumComputation::SetWindow(int index) {
    if (index >= 0 && index <= 2 && index != m_spectrum.windowType) {
        m_spectrum.windowType = index;
        Recompute();
    }
}

void CSpectrumComputation::SetSignalScales(const SignalScales& scales) {
    // These scales do not enter the ordinates, so nothing is recomputed.
    m_signal = scales;
}

void CSpectrumComputation::SetSpectrumScales(const SpectrumScales& scales) {
    SpectrumScales next = scales;
    // Carrying the current window type over before the comparison keeps a differing type in scales
    // from counting as a change.
    next.windowType = m_spectrum.windowType;
    if (!(next == m_spectrum)) {
        m_spectrum = next;
        Recompute();
    }
}

void CSpectrumComputation::Recompute() {
    m_bStale = false;
    m_ordinates = ComputeSpectrumOrdinates(GetInputSamples(), m_nCount, m_spectrum.windowType,
                                           m_spectrum.referenceDb, m_spectrum.dbPerDiv);
}
