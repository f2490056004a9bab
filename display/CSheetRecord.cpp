/*
 * Takes the settings, offsets and samples under a single hold of g_csLock, so that they belong
 * together.
 */
#include "display/CSheetRecord.h"

#include "display/TraceBuilding.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <mutex>

namespace {

void CopySamples(const unsigned char* buffer, std::size_t count, std::vector<std::uint8_t>& out) {
    // A missing channel buffer leaves no samples, so nothing of the previous copy remains.
    if (buffer == nullptr) {
        out.clear();
        return;
    }
    out.assign(buffer, buffer + count);
}

} // namespace

void CSheetRecord::Take(int pointCount) {
    std::lock_guard lock(g_csLock);
    m_param = g_wfmParam;
    m_nPointCount = std::max(pointCount, 0);
    m_nCH1DexY = g_CH1DexY;
    m_nCH2DexY = g_CH2DexY;
    m_nMthDexY = g_MthDexY;
    // A trace shorter than kSpectrumPoints still copies that many samples for the spectrum, as far
    // as the buffer depth allows; a negative depth counts as 0.
    const auto count = static_cast<std::size_t>(
        std::min(std::max(m_nPointCount, kSpectrumPoints), std::max(g_DepthSize.load(), 0)));
    CopySamples(ADBufferCH1, count, m_ch1);
    CopySamples(ADBufferCH2, count, m_ch2);
}

std::span<const std::uint8_t> CSheetRecord::Source(int channel) const {
    switch (channel) {
    case 0:
        return m_ch1;
    case 1:
        return m_ch2;
    default:
        return {};
    }
}
