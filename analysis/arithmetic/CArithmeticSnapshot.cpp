/*
 * Keeps one copied record with the settings needed to compute from it, and moves it to and from
 * the file record. Take, Apply and AllocBuffers replace the samples and lengths under g_csLock,
 * and each keeps the buffer at two blocks of m_nLength bytes. Channel and Inputs return views of
 * that buffer, so their spans must not be used after one of those calls.
 */
#include "analysis/arithmetic/CArithmeticSnapshot.h"

#include "shared/SharedState.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The largest capacity the reservation holds.
int FittingCapacity(int capacity) {
    // A negative request becomes 0, which fits, so the halving ends. A request of 1,500,000 is too
    // large and becomes 750,000.
    capacity = std::max(capacity, 0);
    while (!CMthRecord::CapacityFits(capacity)) {
        capacity /= 2;
    }
    return capacity;
}

void CopyShared(const unsigned char* source, int available, std::span<std::int8_t> target) {
    // A negative count must be turned away before the cast below, which would make it huge. On
    // return here the target keeps the zeros the caller put in it.
    if (source == nullptr || available <= 0) {
        return;
    }
    const std::size_t count = std::min(target.size(), static_cast<std::size_t>(available));
    std::memcpy(target.data(), source, count);
}

} // namespace

CArithmeticSnapshot::CArithmeticSnapshot(int capacity) {
    m_nCapacity = FittingCapacity(capacity);
    m_nLength = m_nCapacity;
    m_buffer.assign(2 * static_cast<std::size_t>(m_nLength), 0);
}

bool CArithmeticSnapshot::AllocBuffers(int capacity) {
    if (!CMthRecord::CapacityFits(capacity)) {
        return false;
    }
    std::lock_guard lock(g_csLock);
    m_nCapacity = capacity;
    // Only the length survives, not the samples: n = 1000 with a new capacity of 500 becomes n =
    // 500 with 1000 zero bytes.
    m_nLength = std::min(m_nLength, capacity);
    m_buffer.assign(2 * static_cast<std::size_t>(m_nLength), 0);
    return true;
}

void CArithmeticSnapshot::Take() {
    // One lock covers scales, time base, length and samples, so they are read together and belong
    // to one record.
    std::lock_guard lock(g_csLock);
    // The shared value is in thousandths of a millivolt: 5000 gives 5.0 mV per division.
    m_dScale[0] = static_cast<double>(g_wfmParam.llVoltDiv[0]) / 1000.0;
    m_dScale[1] = static_cast<double>(g_wfmParam.llVoltDiv[1]) / 1000.0;
    m_dTimeBase = g_wfmParam.fTimeDiv;
    m_nLength = std::clamp(waveDataLen.load(), 0, m_nCapacity);
    // Refilling with zeros first means that samples beyond the available depth read as 0, not as
    // leftovers of the previous record.
    m_buffer.assign(2 * static_cast<std::size_t>(m_nLength), 0);
    const auto n = static_cast<std::size_t>(m_nLength);
    const int available = g_DepthSize.load();
    CopyShared(ADBufferCH1, available, std::span(m_buffer).subspan(0, n));
    CopyShared(ADBufferCH2, available, std::span(m_buffer).subspan(n, n));
}

void CArithmeticSnapshot::Apply(const CMthRecord& record) {
    std::lock_guard lock(g_csLock);
    m_nCapacity = record.m_nCapacity;
    m_nLength = record.m_nLength;
    // The record must hold exactly 2 x n samples, because Channel slices the buffer by m_nLength.
    m_buffer = record.m_samples;
    m_strInput1 = record.m_strInput1;
    m_strInput2 = record.m_strInput2;
    m_strOperation = record.m_strOperation;
    m_dTimeBase = record.m_dTimeBase;
    m_dScale[0] = record.m_dScale[0];
    m_dScale[1] = record.m_dScale[1];
    m_dOutScale = record.m_dOutScale;
}

void CArithmeticSnapshot::Fill(CMthRecord& record) const {
    record.m_nLength = m_nLength;
    record.m_nCapacity = m_nCapacity;
    record.m_samples.assign(m_buffer.begin(), m_buffer.begin() + 2 * m_nLength);
    record.m_strInput1 = m_strInput1;
    record.m_strInput2 = m_strInput2;
    record.m_strOperation = m_strOperation;
    record.m_dTimeBase = m_dTimeBase;
    record.m_dScale[0] = m_dScale[0];
    record.m_dScale[1] = m_dScale[1];
    record.m_dOutScale = m_dOutScale;
}

std::span<const std::int8_t> CArithmeticSnapshot::Channel(int channel) const {
    const auto n = static_cast<std::size_t>(m_nLength);
    // Any channel other than 1 gives the CH1 block.
    return std::span<const std::int8_t>(m_buffer).subspan(channel == 1 ? n : 0, n);
}

double CArithmeticSnapshot::MaxScale() const {
    return m_dScale[0] >= m_dScale[1] ? m_dScale[0] : m_dScale[1];
}

// The channels are passed as spans, without copying samples; the texts are turned into channel
// numbers and an operation here, at each call.
ArithmeticInputs CArithmeticSnapshot::Inputs() const {
    ArithmeticInputs in;
    in.ch1 = Channel(0);
    in.ch2 = Channel(1);
    in.scale[0] = m_dScale[0];
    in.scale[1] = m_dScale[1];
    in.input1 = InputChannel(m_strInput1, 0);
    in.input2 = InputChannel(m_strInput2, 1);
    in.op = OperationFromText(m_strOperation);
    return in;
}
