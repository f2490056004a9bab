/*
 * Reads and writes the arithmetic record as a fixed sequence of fields, so Store and Load must
 * keep the same order. Load checks the counts against CapacityFits and the archive's remaining
 * bytes before it allocates.
 */
#include "analysis/arithmetic/CMthRecord.h"

#include "platform/CArchiveException.h"

#include <cstddef>

namespace {

// Pages that bytes occupy, a started page counting whole.
std::int64_t PagesOf(std::int64_t bytes) {
    // Rounds up: 4096 bytes take 1 page, 4097 take 2.
    return (bytes + CMthRecord::kPageBytes - 1) / CMthRecord::kPageBytes;
}

} // namespace

bool CMthRecord::CapacityFits(int capacity) {
    if (capacity < 0) {
        return false;
    }
    // 64 bits keep 8 * c from overflowing for large capacities. The limit is 1,048,576 samples:
    // 512 + 2048 pages make exactly 2560, and one sample more needs 2562.
    const std::int64_t c = capacity;
    return PagesOf(2 * c) + PagesOf(8 * c) <= kReservePages;
}

void CMthRecord::Store(CArchive& ar) const {
    ar << std::int32_t{m_rcFrame.left} << std::int32_t{m_rcFrame.top}
       << std::int32_t{m_rcFrame.right} << std::int32_t{m_rcFrame.bottom};
    ar << std::int32_t{m_nLength} << std::int32_t{m_nCapacity};
    // No byte count is written for the samples; Load derives it from n, so the vector must hold 2
    // x n.
    ar.Write(m_samples.data(), m_samples.size());
    ar << m_strInput1 << m_strInput2 << m_strOperation;
    ar << m_dTimeBase << m_dScale[0] << m_dScale[1] << m_dOutScale;
}

void CMthRecord::Load(CArchive& ar) {
    // Everything is read into a local record and moved over at the end, so an exception on the way
    // leaves this object unchanged.
    CMthRecord record;
    std::int32_t rect[4] = {};
    for (std::int32_t& side : rect) {
        ar >> side;
    }
    record.m_rcFrame = CRect(rect[0], rect[1], rect[2], rect[3]);
    std::int32_t n = 0;
    std::int32_t capacity = 0;
    ar >> n >> capacity;
    if (n < 0 || n > capacity || !CapacityFits(capacity)) {
        throw CArchiveException(CArchiveException::generic,
                                "arithmetic record: sample count or capacity out of range");
    }
    record.m_nLength = n;
    record.m_nCapacity = capacity;
    const std::size_t bytes = 2 * static_cast<std::size_t>(n);
    // Checked before the resize, so a short archive with a large n does not cause a large
    // allocation.
    if (bytes > ar.GetRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile, "arithmetic record: samples cut");
    }
    record.m_samples.resize(bytes);
    ar.Read(record.m_samples.data(), bytes);
    ar >> record.m_strInput1 >> record.m_strInput2 >> record.m_strOperation;
    ar >> record.m_dTimeBase >> record.m_dScale[0] >> record.m_dScale[1] >> record.m_dOutScale;
    *this = std::move(record);
}
