/*
 * Cuts a window out of a two-channel record, turns it into logic traces and has the chosen bus
 * decoder read frames from them. SetStartIndex and SetEndIndex store the window as fractions;
 * Refresh converts these into indices for the record it is given, digitizes, then decodes. The
 * trace buffers must already be allocated for at least the window's length, otherwise Refresh
 * leaves neither traces nor frames. Frames are not copied: a pointer refers either to the
 * decoder's list or to a shared empty one. ToRecord and FromRecord carry the same settings to and
 * from the saved form.
 */
#include "bus/window/CBusAnalysis.h"

#include "platform/NumberText.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <cmath>

namespace {

// The radix names of the decode-type page, in either language, and their index.
struct tagRadixName {
    const char* text;
    int radix;
};
constexpr tagRadixName kRadixNames[] = {
    {"二进制", 0}, {"binary", 0},  {"八进制", 1},   {"octonary", 1},
    {"十进制", 2}, {"decimal", 2}, {"十六进制", 3}, {"hex", 3},
};

// Indexed by Language(), so that value must be 0 or 1.
constexpr const char* kHexName[2] = {"Hex", "十六进制"};

int ClampLength(int n) {
    return std::clamp(n, 0, CBusFileRecord::kMaxSamples);
}

// How near a whole number of samples length x fraction must come to be that number.
constexpr double kWholeSample = 1e-6;

// The index at a fraction of a record, truncated; a fraction made from an index of a record
// of this length gives that index back (index / length x length may fall just short of it).
int IndexOf(int length, double fraction) {
    // Length 1000 with fraction 0.9999 gives 999.9, which is 0.1 from 1000 and so truncates to
    // 999; only a product within kWholeSample of a whole number is rounded.
    const double exact = static_cast<double>(length) * fraction;
    const double nearest = std::round(exact);
    return static_cast<int>(std::abs(exact - nearest) < kWholeSample ? nearest : exact);
}

} // namespace

// Stands in when there is nothing decoded, so Frames() can dereference m_pFrames without a null
// test.
const std::vector<tagBusFrame> CBusAnalysis::kNoFrames;

// Both window fractions start at 0, so a Refresh before they are set finds an empty window and
// decodes nothing.
CBusAnalysis::CBusAnalysis(int length) : m_strRadixName(kHexName[Language()]) {
    AllocSampleBuffers(length);
}

// When memory is refused the allocated length becomes 0, which makes the size test in Refresh
// fail. The counts go to 0 because the old samples no longer apply, while frames and boxes stay
// until Refresh replaces them.
void CBusAnalysis::AllocSampleBuffers(int length) {
    length = ClampLength(length);
    m_bBuffers = m_memory.Allocate({length, length});
    m_nAllocLength = m_bBuffers ? length : 0;
    m_nCount[0] = m_nCount[1] = 0;
    m_bTracesShown = false;
}

// Memory and allocated length are left alone; clearing the flag is enough to make TraceBuffer
// return null and Refresh skip both of its steps.
void CBusAnalysis::ForgetSampleBuffers() {
    m_bBuffers = false;
    m_nCount[0] = m_nCount[1] = 0;
    m_bTracesShown = false;
    m_pFrames = &kNoFrames;
    m_boxes.clear();
}

void CBusAnalysis::SetStartIndex(unsigned int index, int recordLength) {
    // Index 500 of 2000 gives 0.25, index 2000 gives 1. The positive-length test comes first, so a
    // negative length is never converted to unsigned and a zero length never divides.
    m_dFracStart = recordLength > 0 && static_cast<unsigned int>(recordLength) > index
                       ? static_cast<double>(index) / static_cast<double>(recordLength)
                       : 1.0;
}

void CBusAnalysis::SetEndIndex(unsigned int index, int recordLength) {
    // The end is exclusive: index 1500 of 2000 gives 0.75, and with a start of 500 the window
    // holds 1000 samples, 500 to 1499.
    m_dFracEnd = recordLength > 0 && static_cast<unsigned int>(recordLength) > index
                     ? static_cast<double>(index) / static_cast<double>(recordLength)
                     : 1.0;
}

CBusDecoder* CBusAnalysis::DecoderOfBus() {
    if (m_strBusType == "I2C") {
        return &m_i2c;
    }
    if (m_strBusType == "SPI") {
        return &m_spi;
    }
    return nullptr;
}

// Codes: 1 bus type, 2 bits, 3 and 4 high and low pulse width (of the bus's decoder),
// 5 and 6 the roles of CH1 and CH2, 7 start-condition build time (of the bus's decoder),
// 8 stop-condition time and 9 keep time (I2C), 10 CPOL and 11 CPHA (SPI), 12 and 13 the
// analysis start and stop times (both decoders), 14 radix name, 15 address bits and 16
// address type (I2C), 17 to 19 the thresholds (the bus view's).
CBusAnalysis::ParamResult CBusAnalysis::SetParam(int code, const CString& value) {
    // Looked up before the switch, so pulse widths and the build time go to the bus type already
    // set. A new bus type has to be sent before the values meant for its decoder.
    CBusDecoder* decoder = DecoderOfBus();
    switch (code) {
    case 1:
        m_strBusType = value;
        break;
    case 2:
        m_nBits = AtoiC(value);
        // Both decoders get the bit count, so it still holds after the bus type changes.
        m_i2c.SetBits(m_nBits);
        m_spi.SetBits(m_nBits);
        break;
    case 3:
        if (decoder != nullptr) {
            decoder->SetHighPulseWidth(value);
        }
        break;
    case 4:
        if (decoder != nullptr) {
            decoder->SetLowPulseWidth(value);
        }
        break;
    case 5:
        m_strLine1 = value;
        break;
    case 6:
        m_strLine2 = value;
        break;
    case 7:
        if (decoder != nullptr) {
            decoder->SetStartBuildTime(value);
        }
        break;
    case 8:
        m_i2c.SetStopConditionTime(value);
        break;
    case 9:
        m_i2c.SetKeepTime(value);
        break;
    case 10:
        m_spi.SetCPOL(value);
        break;
    case 11:
        m_spi.SetCPHA(value);
        break;
    case 12:
        m_i2c.SetStartTime(value);
        m_spi.SetStartTime(value);
        break;
    case 13:
        m_i2c.SetStopTime(value);
        m_spi.SetStopTime(value);
        break;
    case 14:
        // The text is stored as received; the index moves only on a match in kRadixNames, where
        // "binary" gives 0.
        m_strRadixName = value;
        for (const tagRadixName& name : kRadixNames) {
            if (value == name.text) {
                m_nRadix = name.radix;
            }
        }
        break;
    case 15:
        m_i2c.SetAddressBits(AtoiC(value));
        break;
    case 16:
        m_i2c.SetAddressType(AtoiC(value));
        break;
    case 17:
    case 18:
    case 19:
        // Nothing is stored here; the caller has to pass the setting on.
        return ParamResult::ForwardToView;
    default:
        return ParamResult::Ignored;
    }
    return ParamResult::Changed;
}

// Null means either that the buffers were forgotten or that the channel's run is empty, so callers
// have one case to test.
BYTE* CBusAnalysis::TraceBuffer(int channel) const {
    if (!m_bBuffers) {
        return nullptr;
    }
    const auto run = m_memory.Run(channel);
    return run.empty() ? nullptr : run.data();
}

std::span<const BYTE> CBusAnalysis::Trace(int channel) const {
    const BYTE* trace = TraceBuffer(channel);
    // The count alone does not prove valid samples: FromRecord restores counts before anything has
    // been digitized, so the shown flag is needed too.
    if (trace == nullptr || !m_bTracesShown) {
        return {};
    }
    return {trace, static_cast<std::size_t>(m_nCount[channel])};
}

void CBusAnalysis::Refresh(const std::int8_t* ch1, const std::int8_t* ch2, int recordLength) {
    const int n = std::max(recordLength, 0);
    m_nStart = IndexOf(n, m_dFracStart);
    m_nEnd = IndexOf(n, m_dFracEnd);
    // Reads m_nStart and m_nEnd, so both must be updated first.
    const int count = WindowCount();
    // The last test matters for fractions restored from a record: one above 1 would put the end
    // past the input samples.
    const bool fits = m_bBuffers && count > 0 && count <= m_nAllocLength && m_nEnd <= n;
    // Cleared first, so a Refresh that cannot digitize hides the previous window's traces.
    m_bTracesShown = false;
    if (fits && ch1 != nullptr && ch2 != nullptr) {
        m_nCount[0] = m_nCount[1] = count;
        // The analyser's reservation is renewed only when the window length differs from the last
        // one reserved.
        if (count != m_nReservedLength) {
            m_edges.Reserve(count);
            m_nReservedLength = count;
        }
        // The inputs are advanced by the window's start, so trace index 0 is record sample
        // m_nStart.
        Digitize(ch1 + m_nStart, ch2 + m_nStart);
        m_bTracesShown = true;
    }
    // Reset before decoding because Decode returns early, without touching these, when the bus or
    // line roles do not match.
    m_pFrames = &kNoFrames;
    m_boxes.clear();
    if (fits && !m_bScanning) {
        Decode();
    }
}

void CBusAnalysis::Digitize(const std::int8_t* ch1, const std::int8_t* ch2) {
    const auto* s1 = reinterpret_cast<const signed char*>(ch1);
    const auto* s2 = reinterpret_cast<const signed char*>(ch2);
    // Each channel has its own zero level and scale, while the thresholds are shared by both.
    m_edges.DigitizeChannel(s1, m_nCount[0], m_nZero[0], m_fVoltDiv[0], m_thresholds,
                            TraceBuffer(0));
    m_edges.DigitizeChannel(s2, m_nCount[1], m_nZero[1], m_fVoltDiv[1], m_thresholds,
                            TraceBuffer(1));
}

// Relies on Refresh having set the window and cleared the old results. The base levels, time base
// and scales are handed over before each decode because they are kept here and can change without
// the decoder being told.
void CBusAnalysis::Decode() {
    const BYTE* trace1 = TraceBuffer(0);
    const BYTE* trace2 = TraceBuffer(1);
    const int count = WindowCount();
    tagBoxSettings settings{m_nBits, m_nRadix, m_i2c.GetAddressBits(), m_i2c.GetAddressType()};
    if (m_strBusType == "I2C") {
        m_i2c.SetSdaLevelBase(m_nSdaLevelBase);
        m_i2c.SetSclLevelBase(m_nSclLevelBase);
        m_i2c.SetTimeBase(m_fTimeBase);
        m_i2c.SetSamplesPerDivision(m_nWaveDots);
        // The roles decide which trace is the clock. Decode takes the clock trace first and the
        // data trace second, but SetLineScales takes the data scale first: with SDA on CH1 the
        // scales go as CH1, CH2 and the traces as CH2, CH1.
        if (m_strLine1 == "SDA" && m_strLine2 == "SCL") {
            m_i2c.SetLineScales(m_fVoltDiv[0], m_fVoltDiv[1]);
            m_i2c.Decode(trace2, count, trace1);
        } else if (m_strLine1 == "SCL" && m_strLine2 == "SDA") {
            m_i2c.SetLineScales(m_fVoltDiv[1], m_fVoltDiv[0]);
            m_i2c.Decode(trace1, count, trace2);
        } else {
            // Two lines with the same role, or an unknown role, end here with the empty list that
            // Refresh set.
            return;
        }
        // This is the decoder's own list, so its next decode changes what the pointer shows; the
        // boxes are built from it at once.
        m_pFrames = &m_i2c.Results();
        m_boxes = I2CFrameBoxes(*m_pFrames, settings);
    } else if (m_strBusType == "SPI") {
        m_spi.SetLevelBase(m_nSpiLevelBase);
        m_spi.SetTimeBase(m_fTimeBase);
        m_spi.SetSamplesPerDivision(m_nWaveDots);
        // Same argument order as for I2C: data scale first, but clock trace first.
        if (m_strLine1 == "DATA" && m_strLine2 == "CLK") {
            m_spi.SetLineScales(m_fVoltDiv[0], m_fVoltDiv[1]);
            m_spi.Decode(trace2, count, trace1);
        } else if (m_strLine1 == "CLK" && m_strLine2 == "DATA") {
            m_spi.SetLineScales(m_fVoltDiv[1], m_fVoltDiv[0]);
            m_spi.Decode(trace1, count, trace2);
        } else {
            return;
        }
        m_pFrames = &m_spi.m_vecFrames;
        m_boxes = SPIFrameBoxes(*m_pFrames, settings);
    }
}

// Settings of both decoders are written whichever bus is selected, so the unselected one's survive
// saving as well. Of the traces only the lengths are written, not the samples.
void CBusAnalysis::ToRecord(CBusFileRecord::Analyse& analyse) const {
    analyse.fTimePerDiv = m_fTimeBase;
    analyse.fVoltsPerDiv[0] = m_fVoltDiv[0];
    analyse.fVoltsPerDiv[1] = m_fVoltDiv[1];
    analyse.crBack = m_crBack;
    analyse.crTrace[0] = m_crCH1;
    analyse.crTrace[1] = m_crCH2;
    analyse.crTrace[2] = m_crRes1;
    analyse.crTrace[3] = m_crRes2;
    analyse.nEndIndex = m_nEnd;
    analyse.nStartIndex = m_nStart;
    analyse.nTraceLength[0] = m_nCount[0];
    analyse.nTraceLength[1] = m_nCount[1];
    analyse.nAllocLength = m_nAllocLength;
    analyse.dStartFraction = m_dFracStart;
    analyse.dEndFraction = m_dFracEnd;
    analyse.strBusType = m_strBusType;
    analyse.strLine[0] = m_strLine1;
    analyse.strLine[1] = m_strLine2;
    analyse.nBits = m_nBits;
    analyse.nRadix = m_nRadix;
    analyse.strRadixName = m_strRadixName;
    analyse.strI2CHighPulseWidth = m_i2c.GetHighPulseWidth();
    analyse.strI2CLowPulseWidth = m_i2c.GetLowPulseWidth();
    analyse.strI2CStartBuildTime = m_i2c.GetStartBuildTime();
    analyse.strI2CKeepTime = m_i2c.GetKeepTime();
    analyse.strI2CStopTime = m_i2c.GetStopConditionTime();
    analyse.nAddressBits = m_i2c.GetAddressBits();
    analyse.nAddressType = m_i2c.GetAddressType();
    analyse.nI2CDataLevelBase = m_nSdaLevelBase;
    analyse.nI2CClockLevelBase = m_nSclLevelBase;
    analyse.strCPHA = m_spi.GetCPHA();
    analyse.strCPOL = m_spi.GetCPOL();
    analyse.strSPIHighPulseWidth = m_spi.GetHighPulseWidth();
    analyse.strSPILowPulseWidth = m_spi.GetLowPulseWidth();
    analyse.strSPIStartBuildTime = m_spi.GetStartBuildTime();
    analyse.nSPILevelBase = m_nSpiLevelBase;
}

void CBusAnalysis::FromRecord(const CBusFileRecord::Analyse& analyse, int recordLength) {
    m_fTimeBase = analyse.fTimePerDiv;
    m_fVoltDiv[0] = analyse.fVoltsPerDiv[0];
    m_fVoltDiv[1] = analyse.fVoltsPerDiv[1];
    m_crBack = analyse.crBack;
    m_crCH1 = analyse.crTrace[0];
    m_crCH2 = analyse.crTrace[1];
    m_crRes1 = analyse.crTrace[2];
    m_crRes2 = analyse.crTrace[3];
    m_dFracStart = analyse.dStartFraction;
    m_dFracEnd = analyse.dEndFraction;
    m_strBusType = analyse.strBusType;
    m_strLine1 = analyse.strLine[0];
    m_strLine2 = analyse.strLine[1];
    m_nBits = analyse.nBits;
    m_nRadix = analyse.nRadix;
    m_strRadixName = analyse.strRadixName;
    m_nSdaLevelBase = analyse.nI2CDataLevelBase;
    m_nSclLevelBase = analyse.nI2CClockLevelBase;
    m_nSpiLevelBase = analyse.nSPILevelBase;
    // Sized from the loaded input rather than from the saved allocated length. It must come before
    // the counts are set, since it zeroes them and supplies the limit they are clamped to: a saved
    // 5000 with 2000 allocated becomes 2000.
    AllocSampleBuffers(recordLength);
    // These hold only until the next Refresh, which derives both indices again from the fractions.
    m_nEnd = analyse.nEndIndex;
    m_nStart = analyse.nStartIndex;
    m_nCount[0] = std::clamp(analyse.nTraceLength[0], 0, m_nAllocLength);
    m_nCount[1] = std::clamp(analyse.nTraceLength[1], 0, m_nAllocLength);
    m_i2c.SetBits(analyse.nBits);
    m_i2c.SetHighPulseWidth(analyse.strI2CHighPulseWidth);
    m_i2c.SetLowPulseWidth(analyse.strI2CLowPulseWidth);
    m_i2c.SetStartBuildTime(analyse.strI2CStartBuildTime);
    m_i2c.SetKeepTime(analyse.strI2CKeepTime);
    m_i2c.SetStopConditionTime(analyse.strI2CStopTime);
    m_i2c.SetAddressBits(analyse.nAddressBits);
    m_i2c.SetAddressType(analyse.nAddressType);
    m_spi.SetBits(analyse.nBits);
    m_spi.SetHighPulseWidth(analyse.strSPIHighPulseWidth);
    m_spi.SetLowPulseWidth(analyse.strSPILowPulseWidth);
    m_spi.SetStartBuildTime(analyse.strSPIStartBuildTime);
    m_spi.SetCPHA(analyse.strCPHA);
    m_spi.SetCPOL(analyse.strCPOL);
    // A loaded record is not a running scan; left set, the flag would keep Refresh from decoding
    // it.
    m_bScanning = false;
}
