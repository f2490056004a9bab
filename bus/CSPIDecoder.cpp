/*
 * Decodes clocked serial data from a clock trace and a data trace into "Data:" frames. For each
 * burst, Decode finds the next clock edges and, depending on CPOL, checks the idle level before
 * the first one; then BuildDataFrame checks the pulse widths and samples the data. Two positions
 * run side by side: m_nPosition follows the timing, m_nSamplingPosition the sampled edges, and
 * they are brought together after each burst. Decode must run first, because it sets the levels,
 * run limits and clock mode the other methods rely on.
 */
#include "bus/CSPIDecoder.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <mutex>

namespace {

const char* const kDataLabel = "Data:";
// Width of a sampled bit as drawn, samples.
constexpr int kBitDrawWidth = 10;

} // namespace

CSPIDecoder::CSPIDecoder() : CSPIDecoder(8, "90ns", "90ns", "0.0us", "0.0ns", "250ns", "0.0ns") {}

CSPIDecoder::CSPIDecoder(int bits, CString highPulseWidth, CString lowPulseWidth, CString startTime,
                         CString stopTime, CString startBuildTime, CString stopConditionTime)
    : CBusDecoder(bits, std::move(highPulseWidth), std::move(lowPulseWidth), std::move(startTime),
                  std::move(stopTime), std::move(startBuildTime), std::move(stopConditionTime)) {}

// Takes the same lock under which Decode parses the text, so the string cannot change during
// parsing. The low width has its own lock, so a decode running meanwhile may combine a new value
// of one with the old value of the other.
void CSPIDecoder::SetHighPulseWidth(CString text) {
    std::lock_guard lock(m_csHighPulse);
    m_strHighPulseWidth = std::move(text);
}

void CSPIDecoder::SetLowPulseWidth(CString text) {
    std::lock_guard lock(m_csLowPulse);
    m_strLowPulseWidth = std::move(text);
}

int CSPIDecoder::Decode(const BYTE* clk, int count, const BYTE* data) {
    m_nFrameCount = 0;
    m_nPosition = 0;
    m_nSamplingPosition = 0;
    m_nRiseLow = m_nRiseHigh = m_nFallHigh = m_nFallLow = 0;
    m_nWalkHint = m_nSamplingHint = 0;
    m_vecClockEdges.clear();
    m_vecFrames.clear();
    m_pClk = clk;
    m_pData = data;
    m_nCount = (clk != nullptr && data != nullptr) ? std::max(count, 0) : 0;
    m_nClkMid = ReadLine(m_pClk, m_nCount, m_vecClockEdges);
    m_nDataMid = MidLevel(m_pData, m_nCount);
    m_nCpol = AtoiC(m_strCPOL);
    m_nCpha = AtoiC(m_strCPHA);
    TakeWaveDots();
    {
        std::lock_guard lock(m_csHighPulse);
        m_dHighPulse = ParseTime(m_strHighPulseWidth);
    }
    {
        std::lock_guard lock(m_csLowPulse);
        m_dLowPulse = ParseTime(m_strLowPulseWidth);
    }
    m_nBuildSamples = SamplesOf(ParseTime(m_strStartBuildTime));
    m_highRuns = FittingRuns(m_dHighPulse, m_nCount);
    m_lowRuns = FittingRuns(m_dLowPulse, m_nCount);
    // Any other clock mode ends the decode with an empty list, as the old frames are already gone.
    if ((m_nCpol != 0 && m_nCpol != 1) || (m_nCpha != 0 && m_nCpha != 1)) {
        return 0;
    }

    while (m_nPosition < m_nCount) {
        // Running out of edges gives 0, but the frames found so far stay.
        if (!FindRisingEdge(m_nPosition)) {
            m_nPosition = m_nCount;
            return 0;
        }
        if (!FindFallingEdge(m_nPosition)) {
            m_nSamplingPosition = m_nCount;
            return 0;
        }
        const int step = m_nCpol == 1 ? DecodeBurstCpolHigh() : DecodeBurstCpolLow();
        if (step == 0) {
            return 0;
        }
    }
    return 1;
}

int CSPIDecoder::DecodeBurstCpolLow() {
    // Adjacent samples 99 and 100 give point 99, the last one before the rise.
    if (!CheckIdle((m_nRiseLow + m_nRiseHigh) / 2, false)) {
        // Without enough idle time this rise does not begin a burst, so both positions skip to the
        // fall and the search goes on. If the position is already there, skipping would repeat the
        // same step for ever, and 0 ends the decode.
        if (m_nPosition != m_nFallLow) {
            m_nPosition = m_nSamplingPosition = m_nFallLow;
            return 1;
        }
        return 0;
    }
    // Only the timing position moves to the rise. The sampling position stays behind it, so the
    // first rise can still be sampled.
    m_nPosition = m_nRiseHigh;
    BuildDataFrame();
    // The sampling walk may end behind the burst's first edge (a frame of no bits): the
    // walk goes on after that edge, so that it always moves forward.
    m_nPosition = std::max(m_nPosition, m_nRiseHigh);
    return m_nPosition == 0 ? 0 : 1;
}

int CSPIDecoder::DecodeBurstCpolHigh() {
    if (!CheckIdle((m_nFallHigh + m_nFallLow) / 2, true)) {
        if (m_nPosition != m_nRiseHigh) {
            m_nPosition = m_nSamplingPosition = m_nRiseHigh;
            return 1;
        }
        return 0;
    }
    m_nPosition = m_nFallLow;
    BuildDataFrame();
    m_nPosition = std::max(m_nPosition, m_nFallLow);
    return m_nPosition == 0 ? 0 : 1;
}

// Checks pulse widths only and stores no frame. The phase away from the idle level comes first in
// each bit.
int CSPIDecoder::DecodeFrame(const BYTE* clk, int count, const BYTE* data) {
    m_pClk = clk;
    m_pData = data;
    m_nCount = (clk != nullptr && data != nullptr) ? std::max(count, 0) : 0;
    m_nBitCounter = 0;
    if (m_nPosition >= m_nCount) {
        return 1;
    }
    if (m_nCpol != 0 && m_nCpol != 1) {
        return 0;
    }
    const bool idleLow = m_nCpol == 0;
    const int bits = FrameBits(GetBits());
    for (int bit = 0; bit < bits; ++bit) {
        if (!(idleLow ? CheckHighPulse() : CheckLowPulse())) {
            return 0;
        }
        // The phase after the last bit is not checked, since the clock may rest there for any
        // length. Eight bits mean eight active phases and seven between them.
        if (bit + 1 < bits && !(idleLow ? CheckLowPulse() : CheckHighPulse())) {
            return 0;
        }
        ++m_nBitCounter;
    }
    return 1;
}

// The burst's timing walk; when it passes, DATA is sampled at the clock edges that CPOL
// and CPHA select. A failed walk makes no frame, and sampling goes on from where the
// walk stopped.
void CSPIDecoder::BuildDataFrame() {
    if (DecodeFrame(m_pClk, m_nCount, m_pData) == 0) {
        m_nSamplingPosition = m_nPosition;
        return;
    }
    m_nBitCounter = 0;
    // CPOL and CPHA equal, modes 0 and 3, sample at the rise; modes 1 and 2 sample at the fall.
    const bool rising = m_nCpol == m_nCpha;
    tagBusFrame frame;
    frame.strLabel = kDataLabel;
    const int bits = FrameBits(GetBits());
    frame.vecBits.reserve(static_cast<std::size_t>(bits));
    bool visitedAll = true;
    for (int bit = 0; bit < bits; ++bit) {
        if (m_nSamplingPosition >= m_nCount) {
            continue;
        }
        if (!(rising ? FindRisingEdge(m_nSamplingPosition)
                     : FindFallingEdge(m_nSamplingPosition))) {
            // No edge is left: the frame keeps the bits it has, and both positions at the end stop
            // the loop in Decode.
            m_nSamplingPosition = m_nPosition = m_nCount;
            visitedAll = false;
            break;
        }
        const int start = rising ? m_nRiseLow : m_nFallHigh;
        const int end = rising ? m_nRiseHigh : m_nFallLow;
        frame.vecBits.push_back(
            tagBusBit{SampleData(start, std::max(end - start, 0)), kBitDrawWidth, start});
        m_nSamplingPosition = end;
        ++m_nBitCounter;
    }
    if (visitedAll) {
        m_nPosition = m_nSamplingPosition;
    }
    frame.nBitCount = m_nBitCounter;
    m_vecFrames.push_back(std::move(frame));
    ++m_nFrameCount;
}

bool CSPIDecoder::FindRisingEdge(int position) {
    return FindClockEdge(position, true, m_nRiseLow, m_nRiseHigh);
}

bool CSPIDecoder::FindFallingEdge(int position) {
    return FindClockEdge(position, false, m_nFallHigh, m_nFallLow);
}

bool CSPIDecoder::FindClockEdge(int position, bool rising, int& before, int& after) {
    // Each walk has its own search hint, because the sampling walk starts behind the timing walk.
    std::size_t& hint = position == m_nSamplingPosition ? m_nSamplingHint : m_nWalkHint;
    const std::size_t first = FirstEdgeAfter(m_vecClockEdges, position, false, hint);
    if (first >= m_vecClockEdges.size()) {
        return false;
    }
    before = after = m_vecClockEdges[first];
    tagEdgeSearch search;
    search.back = rising ? LevelTest::AtOrBelowLow : LevelTest::AtOrAboveHigh;
    search.forward = rising ? LevelTest::AtOrAboveHigh : LevelTest::AtOrBelowLow;
    search.k = m_nLevelBase;
    search.firstBound = position - 1;
    search.rule = rising ? BoundRule::AfterFirstExamined : BoundRule::AfterEdgeZero;
    search.laterBound = position;
    SearchEdges(m_pClk, m_nCount, m_vecClockEdges, first, search, before, after);
    return true;
}

bool CSPIDecoder::CheckHighPulse() {
    return CheckPhase(true);
}

bool CSPIDecoder::CheckLowPulse() {
    return CheckPhase(false);
}

bool CSPIDecoder::CheckPhase(bool high) {
    int i = m_nPosition;
    // A sample exactly at the middle level belongs to either phase, so it does not end a run.
    while (i < m_nCount && (high ? ClkAtOrAboveMid(i) : ClkAtOrBelowMid(i))) {
        i = RunEnd(m_pClk, i, m_nCount);
    }
    // A phase that reaches the end of the record fails, so a burst cut there makes no frame.
    if (i >= m_nCount) {
        m_nPosition = m_nCount;
        return false;
    }
    const int run = i - m_nPosition;
    // The position moves on even when the width does not fit; BuildDataFrame resumes sampling from
    // there.
    m_nPosition = i;
    return (high ? m_highRuns : m_lowRuns).Holds(run);
}

bool CSPIDecoder::CheckIdle(int point, bool high) const {
    const int n = m_nBuildSamples;
    // Keeps point - i above 0. With n = 25 and point 100, samples 76 to 100 are tested; with n = 0
    // none are.
    if (!(point > n) || point >= m_nCount) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!(high ? ClkAtOrAboveMid(point - i) : ClkAtOrBelowMid(point - i))) {
            return false;
        }
    }
    return true;
}

int CSPIDecoder::SampleData(int start, int width) const {
    if (m_nCount <= 0) {
        return 0;
    }
    const int first = std::clamp(start, 0, m_nCount - 1);
    // At least one sample is read: an edge from 99 to 100 has width 1 and reads sample 99 alone. A
    // mean equal to the middle level gives 1.
    const int end = std::clamp(first + std::max(width, 1), first + 1, m_nCount);
    int sum = 0;
    for (int i = first; i < end; ++i) {
        sum += Level(m_pData[i]);
    }
    return sum / (end - first) >= m_nDataMid ? 1 : 0;
}
