// A shared record for the arithmetic tests: CH1 and CH2 buffers of depth samples (zero
// until a test fills them through Ch1 and Ch2), the announced record length, the channel
// scales and the time base. The shared state it replaces, the language included, comes
// back when it is destroyed.
#pragma once

#include "shared/SharedState.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CSharedRecordFixture {
public:
    // uv1, uv2: CH1 and CH2 volts per division in microvolts; timeDiv: ns per division.
    CSharedRecordFixture(int depth, int length, std::int64_t uv1 = 500000,
                         std::int64_t uv2 = 2000000, float timeDiv = 500)
        : m_ch1(static_cast<std::size_t>(depth)), m_ch2(static_cast<std::size_t>(depth)) {
        std::lock_guard lock(g_csLock);
        m_saved = {ADBufferCH1,        ADBufferCH2, g_DepthSize.load(),
                   waveDataLen.load(), g_wfmParam,  g_nLanguage};
        ADBufferCH1 = m_ch1.data();
        ADBufferCH2 = m_ch2.data();
        g_DepthSize = depth;
        waveDataLen = length;
        g_wfmParam.llVoltDiv[0] = uv1;
        g_wfmParam.llVoltDiv[1] = uv2;
        g_wfmParam.fTimeDiv = timeDiv;
    }
    ~CSharedRecordFixture() {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = m_saved.ch1;
        ADBufferCH2 = m_saved.ch2;
        g_DepthSize = m_saved.depth;
        waveDataLen = m_saved.length;
        g_wfmParam = m_saved.param;
        g_nLanguage = m_saved.language;
    }
    CSharedRecordFixture(const CSharedRecordFixture&) = delete;
    CSharedRecordFixture& operator=(const CSharedRecordFixture&) = delete;

    // The channels' buffers; fill them before the window copies them.
    std::vector<unsigned char>& Ch1() { return m_ch1; }
    std::vector<unsigned char>& Ch2() { return m_ch2; }
    // Sets CH1 sample i to a(i) and CH2 sample i to b(i), as signed counts.
    template <typename A, typename B> void Fill(A a, B b) {
        for (std::size_t i = 0; i < m_ch1.size(); ++i) {
            m_ch1[i] = static_cast<unsigned char>(static_cast<std::int8_t>(a(static_cast<int>(i))));
            m_ch2[i] = static_cast<unsigned char>(static_cast<std::int8_t>(b(static_cast<int>(i))));
        }
    }

private:
    struct Saved {
        unsigned char* ch1;
        unsigned char* ch2;
        int depth;
        int length;
        tagWaveformParam param;
        unsigned int language;
    };
    std::vector<unsigned char> m_ch1;
    std::vector<unsigned char> m_ch2;
    Saved m_saved{};
};
