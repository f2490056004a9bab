/*
 * Holds one two-channel record, filled from the shared acquisition buffers or from a saved record,
 * and converts pixels to sample indices and times to pixels. SetDataLength fixes the capacity;
 * TakeShared and FromRecord then store at most that many samples and set the count, which the
 * cursor arithmetic uses as its upper limit.
 */
#include "bus/window/CBusInputData.h"

#include "shared/SharedState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

int ClampLength(int n) {
    return std::clamp(n, 0, CBusFileRecord::kMaxSamples);
}

} // namespace

CBusInputData::CBusInputData(int length) {
    SetDataLength(length);
}

bool CBusInputData::SetDataLength(int n) {
    n = ClampLength(n);
    std::lock_guard lock(g_csLock);
    const bool allocated = m_memory.Allocate({n, n});
    // A refused allocation leaves capacity and count at 0, so later copies and loops do nothing.
    m_nAllocLength = allocated ? n : 0;
    m_nLength = m_nAllocLength.load();
    return allocated;
}

std::int8_t* CBusInputData::Buffer(int channel) const {
    const auto run = m_memory.Run(channel);
    return run.empty() ? nullptr : reinterpret_cast<std::int8_t*>(run.data());
}

const std::int8_t* CBusInputData::Samples(int channel) const {
    return Buffer(channel);
}

void CBusInputData::TakeShared() {
    std::lock_guard lock(g_csLock);
    const int n = std::clamp(waveDataLen.load(), 0, m_nAllocLength.load());
    m_nLength = n;
    const unsigned char* sources[2] = {ADBufferCH1, ADBufferCH2};
    // With 4000 samples announced and a shared depth of 3000, 3000 are copied and the other 1000
    // become zeros.
    const int available = std::min(n, std::max(g_DepthSize.load(), 0));
    for (int ch = 0; ch < 2; ++ch) {
        std::int8_t* target = Buffer(ch);
        if (target == nullptr) {
            continue;
        }
        const int copied = sources[ch] != nullptr ? available : 0;
        if (copied > 0) {
            std::memcpy(target, sources[ch], static_cast<std::size_t>(copied));
        }
        // Clears the tail, or the whole channel when its source is null, so samples of the
        // previous record do not show through.
        std::fill(target + copied, target + n, std::int8_t{0});
    }
    m_fTimeBase = g_wfmParam.fTimeDiv;
    m_fVoltDiv[0] = static_cast<float>(g_wfmParam.llVoltDiv[0]);
    m_fVoltDiv[1] = static_cast<float>(g_wfmParam.llVoltDiv[1]);
}

void CBusInputData::ToRecord(CBusFileRecord::Input& input) const {
    input.fTimePerDiv = m_fTimeBase;
    input.fVoltsPerDiv[0] = m_fVoltDiv[0];
    input.fVoltsPerDiv[1] = m_fVoltDiv[1];
    const int n = Length();
    input.nCapacity = Capacity();
    // Channels are interleaved: sample i of CH1 sits at 2i and that of CH2 at 2i + 1.
    input.samples.assign(2 * static_cast<std::size_t>(n), 0);
    const std::int8_t* ch1 = Samples(0);
    const std::int8_t* ch2 = Samples(1);
    for (int i = 0; i < n && ch1 != nullptr && ch2 != nullptr; ++i) {
        input.samples[2 * static_cast<std::size_t>(i)] = ch1[i];
        input.samples[2 * static_cast<std::size_t>(i) + 1] = ch2[i];
    }
    input.crBack = m_crBack;
    input.crChannel[0] = m_crCH1;
    input.crChannel[1] = m_crCH2;
    input.ptCursor[0] = m_ptCursor[0];
    input.ptCursor[1] = m_ptCursor[1];
}

void CBusInputData::FromRecord(const CBusFileRecord::Input& input) {
    m_fTimeBase = input.fTimePerDiv;
    m_fVoltDiv[0] = input.fVoltsPerDiv[0];
    m_fVoltDiv[1] = input.fVoltsPerDiv[1];
    SetDataLength(input.nCapacity);
    const int n = std::min(static_cast<int>(input.samples.size() / 2), Capacity());
    // Set after SetDataLength, which makes the count equal to the capacity. Seven stored values
    // would give 3 samples per channel, the odd one being ignored.
    m_nLength = n;
    std::int8_t* ch1 = Buffer(0);
    std::int8_t* ch2 = Buffer(1);
    for (int i = 0; i < n && ch1 != nullptr && ch2 != nullptr; ++i) {
        ch1[i] = input.samples[2 * static_cast<std::size_t>(i)];
        ch2[i] = input.samples[2 * static_cast<std::size_t>(i) + 1];
    }
    m_crBack = input.crBack;
    m_crCH1 = input.crChannel[0];
    m_crCH2 = input.crChannel[1];
    m_ptCursor[0] = input.ptCursor[0];
    m_ptCursor[1] = input.ptCursor[1];
}

int CBusInputData::IndexAt(int x, float xScale) const {
    const int length = Length();
    // Written as a negated comparison so that a NaN scale is caught too.
    if (!(xScale > 0.0F)) {
        return length;
    }
    const double index = static_cast<double>(x) / static_cast<double>(xScale);
    if (!(index >= 0.0) || index > static_cast<double>(length)) {
        return length;
    }
    // Pixel 30 at 4 pixels per sample is 7.5, which gives sample 7.
    return static_cast<int>(index);
}

bool CBusInputData::ReachesEnd(int x, float xScale) const {
    if (!(xScale > 0.0F) || x < 0) {
        return false;
    }
    const double index = static_cast<double>(x) / static_cast<double>(xScale);
    // With 100 samples at 2 pixels each, pixels 200 and 201 qualify and 202 does not. The first
    // test also keeps the conversion to int within range.
    return index < static_cast<double>(Length()) + 1.0 && static_cast<int>(index) == Length();
}

int CBusInputData::XOfTime(double ns, float gridDx) const {
    if (!(m_fTimeBase > 0.0F) || !std::isfinite(ns)) {
        return 0;
    }
    // 500 ns at 1000 ns per division and 50 pixels per division gives pixel 25.
    const double x = ns / static_cast<double>(m_fTimeBase) * static_cast<double>(gridDx);
    // Converting a double outside the range of int is undefined, hence the limits.
    return static_cast<int>(std::clamp(x, -1.0e9, 1.0e9));
}
