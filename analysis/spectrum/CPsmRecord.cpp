/*
 * Carries the power-spectrum state between a live computation and an archive through one plain
 * value object. Of followed by Store takes a state out; Load followed by ApplyTo brings one back.
 * The channels lie interleaved here and in the file but apart in the computation, so Of and
 * ApplyTo convert between the two layouts. Store and Load must handle the same fields in the same
 * order and widths, because nothing between the fields would reveal a shift.
 */
#include "analysis/spectrum/CPsmRecord.h"

#include "platform/CArchiveException.h"

#include <cstddef>

namespace {

// Rounds up to whole pages: 4096 bytes give 1, 4097 give 2 and 0 gives 0.
std::int32_t PagesOf(int bytes) {
    return (bytes + CPsmRecord::kPageBytes - 1) / CPsmRecord::kPageBytes;
}

void Refuse(const char* what) {
    throw CArchiveException(CArchiveException::generic, what);
}

} // namespace

CPsmRecord CPsmRecord::Of(const CSpectrumComputation& computation, const CRect& rcFrame) {
    CPsmRecord record;
    record.m_rcFrame = rcFrame;
    record.m_nInput = computation.GetInput();
    record.m_nWindow = computation.GetWindow();
    record.m_nCount = computation.GetSampleCount();
    record.m_nBufferLength = computation.GetBufferLength();
    // Store writes this array's whole size while Load derives it from the count, so it must stay
    // exactly twice m_nCount.
    record.m_pairs.resize(2 * static_cast<std::size_t>(record.m_nCount));
    for (int i = 0; i < record.m_nCount; ++i) {
        record.m_pairs[2 * i] = computation.GetChannel(0)[i];
        record.m_pairs[2 * i + 1] = computation.GetChannel(1)[i];
    }
    record.m_signal = computation.GetSignalScales();
    record.m_spectrum = computation.GetSpectrumScales();
    return record;
}

void CPsmRecord::ApplyTo(CSpectrumComputation& computation) const {
    std::vector<std::int8_t> channels[2];
    for (std::vector<std::int8_t>& channel : channels) {
        channel.resize(static_cast<std::size_t>(m_nCount));
    }
    for (int i = 0; i < m_nCount; ++i) {
        channels[0][i] = m_pairs[2 * i];
        channels[1][i] = m_pairs[2 * i + 1];
    }
    // Must precede the copy: it zeroes both buffers, and CopySamples cuts the count to the length
    // set here.
    computation.AllocBuffers(m_nBufferLength);
    computation.CopySamples(channels[0].data(), channels[1].data(), m_nCount);
    computation.SetInput(m_nInput);
    // The window comes from m_nWindow alone; SetSpectrumScales below keeps the type set here and
    // ignores the one in m_spectrum.
    computation.SetWindow(m_nWindow);
    computation.SetSignalScales(m_signal);
    computation.SetSpectrumScales(m_spectrum);
    // A setter that changed something has already recomputed and cleared the stale mark; this
    // covers a record whose choices and scales all equal the current ones.
    computation.Update();
}

void CPsmRecord::Store(CArchive& ar) const {
    ar.WriteClass(kClassName, kSchema);
    ar << std::int32_t{m_rcFrame.left} << std::int32_t{m_rcFrame.top}
       << std::int32_t{m_rcFrame.right} << std::int32_t{m_rcFrame.bottom};
    ar << std::int32_t{m_nInput} << std::int32_t{m_nWindow} << std::int32_t{m_nCount}
       << std::int32_t{m_nBufferLength};
    ar.Write(m_pairs.data(), m_pairs.size());
    const std::int32_t pages = PagesOf(m_nBufferLength);
    // The CH2 run starts where the CH1 run ends: a 10240-byte buffer takes 3 pages and writes 3,
    // 0, 3, 3.
    ar << pages << std::int32_t{0} << pages << pages;
    ar << std::int32_t{m_signal.timeBaseIndex} << m_signal.nsPerDiv
       << std::int32_t{m_signal.probeIndex} << std::int32_t{m_signal.voltIndex}
       << std::int32_t{m_signal.mvPerDiv};
    ar << std::int32_t{m_spectrum.timeBaseIndex} << std::int32_t{m_spectrum.dbPerDiv}
       << m_spectrum.mhzPerDiv << std::int32_t{m_spectrum.referenceDb}
       << std::int32_t{m_spectrum.windowType};
}

void CPsmRecord::Load(CArchive& ar) {
    if (ar.ReadClass(kClassName) != kSchema) {
        throw CArchiveException(CArchiveException::badSchema, "power-spectrum record: schema");
    }
    // Everything is read into a local record, so an exception at any step leaves this object as it
    // was.
    CPsmRecord record;
    std::int32_t rect[4] = {};
    for (std::int32_t& side : rect) {
        ar >> side;
    }
    record.m_rcFrame = CRect(rect[0], rect[1], rect[2], rect[3]);
    std::int32_t input = 0;
    std::int32_t window = 0;
    std::int32_t count = 0;
    std::int32_t length = 0;
    ar >> input >> window >> count >> length;
    if (input < 0 || input > 1 || window < 0 || window > 2) {
        Refuse("power-spectrum record: input or window out of range");
    }
    // With count at least 0 and at most length, a negative length is refused too without a test of
    // its own.
    if (count < 0 || count > length || length > CSpectrumComputation::kMaxBufferBytes) {
        Refuse("power-spectrum record: sample count or buffer length out of range");
    }
    const std::size_t bytes = 2 * static_cast<std::size_t>(count);
    // Tested before the resize, so a count that the archive cannot back allocates nothing: 1000
    // samples need 2000 bytes left.
    if (bytes > ar.GetRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile, "power-spectrum record: samples cut");
    }
    record.m_nInput = input;
    record.m_nWindow = window;
    record.m_nCount = count;
    record.m_nBufferLength = length;
    record.m_pairs.resize(bytes);
    ar.Read(record.m_pairs.data(), bytes);
    std::int32_t runs[4] = {};
    // Read only to reach the scales behind them; Store derives these fields anew from the buffer
    // length.
    for (std::int32_t& field : runs) {
        ar >> field;
    }
    std::int32_t values[8] = {};
    // Slots 0 to 3 belong to the signal scales and 4 to 7 to the spectrum scales; the two floats
    // go straight into the record at their places in the stream.
    ar >> values[0] >> record.m_signal.nsPerDiv >> values[1] >> values[2] >> values[3];
    ar >> values[4] >> values[5] >> record.m_spectrum.mhzPerDiv >> values[6] >> values[7];
    if (values[7] < 0 || values[7] > 2) {
        Refuse("power-spectrum record: window type out of range");
    }
    record.m_signal.timeBaseIndex = values[0];
    record.m_signal.probeIndex = values[1];
    record.m_signal.voltIndex = values[2];
    record.m_signal.mvPerDiv = values[3];
    record.m_spectrum.timeBaseIndex = values[4];
    record.m_spectrum.dbPerDiv = values[5];
    record.m_spectrum.referenceDb = values[6];
    record.m_spectrum.windowType = values[7];
    *this = std::move(record);
}
