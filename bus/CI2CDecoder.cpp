/*
 * Turns a pair of sampled SCL and SDA traces into a list of labelled frames. Decode prepares the
 * levels, edge lists and run-length limits once, then loops: FindStart moves m_nPosition to the
 * clock's fall after a START, and DecodeFrame reads frames from there until a STOP, a repeated
 * START, a refusal, a failure or the end of the record. The checks share m_nPosition and m_frame,
 * and some move the position even when they fail, so FinishFrame saves and restores it. A failure
 * cuts off the frames of the current segment and leaves the earlier ones.
 */
#include "bus/CI2CDecoder.h"

#include <algorithm>

namespace {

const char* const kAddrLabel = "Addr:";
const char* const kDataLabel = "Data:";
const char* const kStopLabel = "Stop";

const char* const kNoStart = "没有满足的开始条件";
const char* const kNoBusSignal = "没有符合条件的总线信号";
const char* const kLowError = "低电平错误";
const char* const kHighError = "高电平错误";
const char* const kWaitError = "Wait低电平错误";

// Width added to a sampling window to draw a bit, samples.
constexpr int kBitDrawExtra = 20;

// Compares the two bits before the last one. In an 8-bit header these are bits 5 and 6, so a write
// header and a read header of the same address match. The five leading bits are left out because
// the caller has already classed both frames as kTenBit.
bool SameTenBitHeader(const tagBusFrame& saved, const tagBusFrame& frame) {
    const std::size_t s = frame.vecBits.size();
    if (saved.vecBits.empty() || saved.vecBits.size() != s || s < 3) {
        return false;
    }
    return saved.vecBits[s - 3].nLevel == frame.vecBits[s - 3].nLevel &&
           saved.vecBits[s - 2].nLevel == frame.vecBits[s - 2].nLevel;
}

} // namespace

CI2CDecoder::CI2CDecoder() : CI2CDecoder(8, "4.7us", "4.0us", "0.0ns", "0.0ns", "4.7us", "4.0us") {}

CI2CDecoder::CI2CDecoder(int bits, CString highPulseWidth, CString lowPulseWidth, CString startTime,
                         CString stopTime, CString startBuildTime, CString stopConditionTime)
    : CBusDecoder(bits, std::move(highPulseWidth), std::move(lowPulseWidth), std::move(startTime),
                  std::move(stopTime), std::move(startBuildTime), std::move(stopConditionTime)),
      m_strKeepTime("4.0us") {}

// The 10-bit pattern is tested first, since its leading 1 would otherwise make it kPlain. With
// eight bits, 11110010 gives kTenBit, 10100000 kPlain, 00001000 kHighSpeed, 00000010 kCbus,
// 00000001 kStartByte and 00000000 kGeneralCall. An empty frame also ends at kGeneralCall.
int CI2CDecoder::ClassifyAddress(const tagBusFrame& frame) {
    const int s = static_cast<int>(frame.vecBits.size());
    const auto bit = [&frame](int i) { return frame.vecBits[static_cast<std::size_t>(i)].nLevel; };
    if (s >= 5 && bit(0) == 1 && bit(1) == 1 && bit(2) == 1 && bit(3) == 1 && bit(4) == 0) {
        return kTenBit;
    }
    for (int i = 0; i <= s - 5; ++i) {
        if (bit(i) == 1) {
            return kPlain;
        }
    }
    if (s >= 4 && bit(s - 4) == 1) {
        return kHighSpeed;
    }
    if (s >= 2 && bit(s - 2) == 1) {
        return kCbus;
    }
    if (s >= 1 && bit(s - 1) == 1) {
        return kStartByte;
    }
    return kGeneralCall;
}

// Clears the state of the previous run and keeps the settings. m_savedFrame and m_nSavedRW keep
// old contents, but they are compared only while m_bRestartTenBit is set, which happens after the
// new run has reached a repeated START.
void CI2CDecoder::Reset() {
    m_nFrameCount = 0;
    m_nSdaEdgeIndex = 0;
    m_nPosition = 0;
    m_bTransactionOpen = false;
    m_bRestartTenBit = false;
    m_bSavedFrameValid = false;
    m_bClassifyPending = false;
    m_vecFrames.clear();
    m_strError.Empty();
    m_nStartHigh = m_nStartLow = m_nStopLow = m_nStopHigh = 0;
    m_nWindowStart = m_nWindowEnd = 0;
    m_nSegmentStart = -1;
    m_nSclHint = 0;
    m_nStopHint = 0;
    m_nPhaseHint = 0;
}

// Returns 1 when the position reaches the end of the record, and 0 when no further START is found
// or a frame fails. Completed frames stay in the list either way, so 0 does not mean an empty
// result.
int CI2CDecoder::Decode(const BYTE* scl, int count, const BYTE* sda) {
    Reset();
    m_pScl = scl;
    m_pSda = sda;
    // A null trace or a negative count becomes length 0, which keeps the decoding loop from
    // running.
    m_nCount = (scl != nullptr && sda != nullptr) ? std::max(count, 0) : 0;
    TakeWaveDots();
    m_dHighPulse = ParseTime(m_strHighPulseWidth);
    m_dLowPulse = ParseTime(m_strLowPulseWidth);
    m_nLowSamples = SamplesOf(m_dLowPulse);
    m_highRuns = FittingRuns(m_dHighPulse, m_nCount);
    m_lowRuns = FittingRuns(m_dLowPulse, m_nCount);
    m_conditionLowRuns = LongRuns(m_dLowPulse, m_nCount);
    // CheckWait measures a run one sample longer than CheckPhase does, so its limit is one
    // greater.
    m_waitRuns = WaitingRuns(m_dLowPulse, m_nCount + 1);
    m_nBuildSamples = SamplesOf(ParseTime(m_strStartBuildTime));
    m_nKeepSamples = SamplesOf(ParseTime(m_strKeepTime));
    m_nStopSamples = SamplesOf(ParseTime(m_strStopConditionTime));
    m_nSdaMid = ReadLine(m_pSda, m_nCount, m_vecSdaEdges);
    m_nSclMid = ReadLine(m_pScl, m_nCount, m_vecSclEdges, &m_vecSclLowRuns);

    while (m_nPosition < m_nCount) {
        m_bNextIsAddress = true;
        // Only the first START of a transaction arms the class check. After a repeated START the
        // transaction is still open, so the filters other than kTenBit do not judge the second
        // address.
        if (m_nAddressType != kPlain && !m_bTransactionOpen) {
            m_bClassifyPending = true;
            m_bTransactionOpen = true;
        }
        if (!FindStart()) {
            return 0;
        }
        // Taken before the segment adds a frame: with three frames in the list this is 3, and a
        // later cut keeps frames 0 to 2.
        m_nSegmentStart = static_cast<std::ptrdiff_t>(m_vecFrames.size());
        if (DecodeFrame(scl, count, sda) == 0) {
            return 0;
        }
    }
    if (m_nFrameCount > 0) {
        --m_nFrameCount;
    }
    return 1;
}

bool CI2CDecoder::FindStart() {
    for (;;) {
        if (!LocateStart(m_nPosition)) {
            m_strError = kNoStart;
            return false;
        }
        if (m_nSdaEdgeIndex >= m_vecSdaEdges.size() && m_nPosition == 0) {
            m_strError = kNoBusSignal;
            return false;
        }
        // The build check changes nothing, while the keep check moves the position, so the keep
        // check runs only for a candidate that has passed the first.
        if (CheckStartBuild() && CheckStartKeep()) {
            return true;
        }
    }
}

// Reads the frames of one START segment. The result 1 lets Decode look for the next START, also
// after a refused address; 0 ends the whole decode. The walk state lives as long as the segment,
// so the direction taken from its first address applies to its data frames.
int CI2CDecoder::DecodeFrame(const BYTE* scl, int count, const BYTE* sda) {
    m_pScl = scl;
    m_pSda = sda;
    m_nCount = (scl != nullptr && sda != nullptr) ? std::max(count, 0) : 0;
    tagFrameWalk walk;
    for (;;) {
        if (m_nPosition >= m_nCount) {
            return 1;
        }
        walk.acknowledged = false;
        const int bits = StartFrame(walk);
        for (int i = 0; i < bits; ++i) {
            if (!ReadBit()) {
                return 0;
            }
        }
        // Copied before the acknowledge bit is added, so a later header, compared at the same
        // stage, has the same number of bits.
        if (!m_bSavedFrameValid) {
            m_savedFrame = m_frame;
            m_bSavedFrameValid = true;
        }
        if (m_frame.strLabel == kAddrLabel) {
            if (!CheckAddress(walk)) {
                return 1;
            }
        }
        // CheckAddress has used the flag by now; FinishFrame sets it again if this frame ends at a
        // repeated START.
        m_bRestartTenBit = false;
        // The acknowledge bit, the frame's last.
        if (!ReadBit()) {
            return 0;
        }
        walk.acknowledged = IsAck();
        const Step step = FinishFrame(walk);
        if (step == Step::Done) {
            return 1;
        }
        if (step == Step::Failed) {
            return 0;
        }
    }
}

int CI2CDecoder::StartFrame(tagFrameWalk& walk) {
    m_frame = tagBusFrame();
    m_nClockCount = 0;
    int bits = 0;
    if (!m_bNextIsAddress) {
        m_frame.strLabel = kDataLabel;
        bits = FrameBits(GetBits());
    } else {
        m_frame.strLabel = kAddrLabel;
        // The following frame is data unless CheckAddress asks for another address frame.
        m_bNextIsAddress = false;
        if (m_nAddressType == kTenBit) {
            ++walk.addressFrames;
        }
        // A pending class check needs the eight-bit first byte whatever the address width.
        // Otherwise the address bits are followed by R/W, so 7 address bits give a request for 8.
        bits = m_bClassifyPending ? 8 : FrameBits(m_nAddressBits + 1);
    }
    m_frame.vecBits.reserve(static_cast<std::size_t>(bits) + 1);
    return bits;
}

bool CI2CDecoder::ReadBit() {
    // The window must be located while the position is still before the clock's rise.
    // CheckClockPulse moves the position past the high phase, and a search after it would find the
    // next bit's rise.
    LocateSamplePoint(m_nPosition);
    if (!CheckClockPulse()) {
        return false;
    }
    AppendBit();
    return true;
}

// Must run before the acknowledge bit is read, because the last bit in the frame is then still
// R/W.
bool CI2CDecoder::CheckAddress(tagFrameWalk& walk) {
    if (m_nAddressType != kPlain && m_nAddressType != kTenBit && m_bClassifyPending) {
        m_frame.nAddrType = ClassifyAddress(m_frame);
        m_bClassifyPending = false;
        if (m_frame.nAddrType != m_nAddressType) {
            Refuse();
            return false;
        }
    }
    if (m_nAddressType == kTenBit) {
        m_frame.nAddrType = ClassifyAddress(m_frame);
        m_bClassifyPending = false;
        // A new header is followed by a second address byte, so the next frame is labelled as an
        // address too. A matching header after a repeated START may go straight to data: with
        // 11110010 saved, 11110011 does so.
        if (m_frame.nAddrType == kTenBit) {
            if (m_bRestartTenBit && m_savedFrame.nAddrType == kTenBit &&
                SameTenBitHeader(m_savedFrame, m_frame)) {
                walk.tenBitRepeat = true;
            } else {
                // Saved again because nAddrType is known only now; the copy made in DecodeFrame
                // was not yet classed.
                m_savedFrame = m_frame;
                m_bNextIsAddress = true;
                m_bRestartTenBit = false;
            }
        } else if ((walk.tenBitRepeat && m_bRestartTenBit) || m_frame.nAddrType == kPlain ||
                   walk.addressFrames != 1) {
            m_bRestartTenBit = false;
        } else {
            Refuse();
            return false;
        }
    }
    // Only the first address frame of the segment carries R/W. The last bit of a second address
    // byte belongs to the address and must not replace walk.rw.
    if (!walk.rwKnown) {
        walk.rw = m_frame.vecBits.empty() ? 0 : m_frame.vecBits.back().nLevel;
        m_frame.nRW = walk.rw;
        if (m_nAddressType == kTenBit) {
            // A repeated header with the saved direction is followed by the second address byte
            // again; only a changed direction leads straight to data.
            if (!m_bRestartTenBit && !walk.tenBitRepeat) {
                m_nSavedRW = walk.rw;
            } else if (m_bRestartTenBit && walk.rw == m_nSavedRW) {
                m_bNextIsAddress = true;
            }
        }
        walk.rwKnown = true;
        if (m_nAddressType == kGeneralCall) {
            m_bNextIsAddress = true;
        }
    }
    return true;
}

CI2CDecoder::Step CI2CDecoder::FinishFrame(tagFrameWalk& walk) {
    const bool address = m_frame.strLabel == kAddrLabel;
    if (address) {
        // Armed at each address frame so that the direction branches below mark one data frame:
        // for a write the first acknowledged one, for a read the first one, acknowledged or not.
        walk.writePending = true;
        walk.readPending = true;
        if (m_nAddressType == kCbus && walk.acknowledged) {
            Refuse();
            return Step::Done;
        }
    } else if (walk.rw == 0) {
        if (walk.acknowledged && walk.writePending) {
            m_frame.nWriteAck = 1;
            walk.writePending = false;
        }
    } else if (walk.rw == 1 && walk.readPending) {
        m_frame.nReadAck = walk.acknowledged ? 1 : 0;
        walk.readPending = false;
    }

    m_frame.nBitCount = m_nClockCount;
    // The STOP and repeated START checks move past the low phase even when they find nothing.
    // Without restoring the position, the next check would start in the wrong clock phase.
    const int remembered = m_nPosition;
    if (CheckStopCondition()) {
        AppendCurrentFrame();
        ++m_nFrameCount;
        tagBusFrame stop;
        stop.strLabel = kStopLabel;
        stop.nBitCount = 1;
        stop.vecBits.push_back(tagBusBit{1, m_nStopHigh - m_nStopLow, m_nStopLow});
        m_vecFrames.push_back(std::move(stop));
        EndTransaction();
        return Step::Done;
    }
    m_nPosition = remembered;
    if (CheckRestart()) {
        if (m_nAddressType == kTenBit) {
            m_bRestartTenBit = true;
        }
        AppendCurrentFrame();
        return Step::Done;
    }
    m_nPosition = remembered;
    // Reached only when neither STOP nor repeated START follows, so the unacknowledged last byte
    // of a read does not end up here. A CBUS address is exempt because it is expected to go
    // unacknowledged.
    if (!walk.acknowledged && !(m_nAddressType == kCbus && address)) {
        CutBackToStart();
        EndTransaction();
        return Step::Failed;
    }
    if (!CheckWait()) {
        CutBackToStart();
        EndTransaction();
        m_strError = kWaitError;
        return Step::Failed;
    }
    // CheckWait ran into the end of the record: the frame is kept, but no further one is begun.
    if (m_nPosition == m_nCount) {
        m_frame.nBitCount = m_nClockCount;
        AppendCurrentFrame();
        return Step::Done;
    }
    AppendCurrentFrame();
    ++m_nFrameCount;
    return Step::Next;
}

bool CI2CDecoder::LocateStart(int position) {
    std::size_t first = m_nSdaEdgeIndex;
    while (first < m_vecSdaEdges.size() && m_vecSdaEdges[first] < position) {
        ++first;
    }
    m_nSdaEdgeIndex = first;
    if (first >= m_vecSdaEdges.size()) {
        return false;
    }
    // Both sides start out at the edge itself. The search looks for a fall, with a high level
    // behind the edge and a low level ahead.
    m_nStartHigh = m_nStartLow = m_vecSdaEdges[first];
    tagEdgeSearch search;
    search.back = LevelTest::AtOrAboveHigh;
    search.forward = LevelTest::BelowLow;
    search.k = m_nSdaLevelBase;
    search.firstBound = -1;
    search.rule = BoundRule::AfterEdgeZero;
    search.laterBound = 0;
    m_nSdaEdgeIndex =
        SearchEdges(m_pSda, m_nCount, m_vecSdaEdges, first, search, m_nStartHigh, m_nStartLow);
    return true;
}

bool CI2CDecoder::LocateSamplePoint(int position) {
    // Without SCL edges the previous window stays as it was, and AppendBit clamps it.
    if (m_vecSclEdges.empty()) {
        return false;
    }
    const std::size_t first = FirstEdgeAfter(m_vecSclEdges, position, false, m_nSclHint);
    tagEdgeSearch search;
    search.back = LevelTest::AtOrBelowLow;
    search.forward = LevelTest::AtOrAboveHigh;
    search.k = m_nSclLevelBase;
    search.firstBound = -1;
    search.rule = BoundRule::AfterFirstExamined;
    search.laterBound = position;
    SearchEdges(m_pScl, m_nCount, m_vecSclEdges, first, search, m_nWindowStart, m_nWindowEnd);
    return true;
}

void CI2CDecoder::LocateStopEdge(int position) {
    const std::size_t first = FirstEdgeAfter(m_vecSdaEdges, position, true, m_nStopHint);
    tagEdgeSearch search;
    search.back = LevelTest::AtOrBelowLow;
    search.forward = LevelTest::AtOrAboveHigh;
    search.k = m_nSdaLevelBase;
    search.firstBound = -1;
    search.onlyFirstEdge = true;
    SearchEdges(m_pSda, m_nCount, m_vecSdaEdges, first, search, m_nStopLow, m_nStopHigh);
}

void CI2CDecoder::ReachEnd() {
    m_nPosition = m_nCount;
    m_frame.nBitCount = m_nClockCount;
}

// Returns the position itself when the phase asked for is not present there, which gives a length
// of 0. With SCL low in samples 100 to 139, a high phase from 60 ends at 100, a low phase from 100
// ends at 140, and a low phase from 60 ends at 60.
int CI2CDecoder::PhaseEnd(bool high) {
    const std::size_t run = RunAfter(m_vecSclLowRuns, m_nPosition, m_nPhaseHint);
    if (run == m_vecSclLowRuns.size()) {
        return high ? m_nCount : m_nPosition;
    }
    const tagRun& low = m_vecSclLowRuns[run];
    if (high) {
        return std::max(low.nFirst, m_nPosition);
    }
    return low.nFirst <= m_nPosition ? low.nEnd : m_nPosition;
}

// A low (high) phase from the position: passes when its run is one of fitting and moves
// the position to the first sample of the next phase; a high phase counts a clock pulse.
bool CI2CDecoder::CheckPhase(bool high, const tagRunLengths& fitting) {
    const int end = PhaseEnd(high);
    // The length of a phase cut by the record's end is unknown, so it is not tested, and it does
    // not count as a clock pulse.
    if (end >= m_nCount) {
        ReachEnd();
        return true;
    }
    // On failure the position stays where the phase began.
    if (!fitting.Holds(end - m_nPosition)) {
        return false;
    }
    m_nPosition = end;
    m_nClockCount += high ? 1 : 0;
    return true;
}

bool CI2CDecoder::CheckLowPulse() {
    return CheckPhase(false, m_lowRuns);
}

bool CI2CDecoder::CheckHighPulse() {
    return CheckPhase(true, m_highRuns);
}

// The low phase before a STOP or a repeated START, which a slave may stretch: at least
// the low pulse width less 40 %, and as long as it likes.
bool CI2CDecoder::CheckLowBeforeCondition() {
    return CheckPhase(false, m_conditionLowRuns);
}

// Clock low after an acknowledge (the slave may stretch it): at least 95 % of the low
// pulse width. The position then moves on so that the next low-phase check sees a low
// phase of the nominal width, but never back before where this check began.
bool CI2CDecoder::CheckWait() {
    const int end = PhaseEnd(false);
    if (end >= m_nCount) {
        ReachEnd();
        return true;
    }
    const int run = end - m_nPosition + 1;
    if (!m_waitRuns.Holds(run)) {
        return false;
    }
    // With a nominal low of 40 samples, position 200 and end 260, run is 61 and the position moves
    // to 221, leaving 39 low samples for the next check. A run of 38 moves nothing.
    m_nPosition += std::max(0, run - m_nLowSamples);
    return true;
}

bool CI2CDecoder::CheckClockPulse() {
    if (!CheckLowPulse()) {
        m_strError = kLowError;
    } else if (!CheckHighPulse()) {
        m_strError = kHighError;
    } else {
        return true;
    }
    CutBackToStart();
    EndTransaction();
    return false;
}

// SCL high for the build time up to the sample before the START.
bool CI2CDecoder::CheckStartBuild() const {
    const int n = m_nBuildSamples;
    // Keeps the first sample looked up above 0. With n = 47 and the START at 200, samples 154 to
    // 200 must be high; n = 0 gives an empty range, which passes.
    if (!(m_nStartHigh > n) || m_nStartHigh >= m_nCount) {
        return false;
    }
    return SclHighThroughout(m_nStartHigh - n + 1, m_nStartHigh);
}

// SCL still high for the keep time after the START; the position then moves to the
// clock's fall.
bool CI2CDecoder::CheckStartKeep() {
    const int n = m_nKeepSamples;
    if (m_nStartLow + n >= m_nCount) {
        m_nPosition = m_nPosition == m_nStartLow ? 0 : m_nStartLow;
        return false;
    }
    if (!SclHighThroughout(m_nStartLow, m_nStartLow + n - 1)) {
        return false;
    }
    // If the clock never falls again, the position is held at the last sample, inside the record.
    m_nPosition = std::min(FirstInRuns(m_vecSclLowRuns, m_nStartLow + n, m_nCount), m_nCount - 1);
    return true;
}

bool CI2CDecoder::SclHighThroughout(int first, int last) const {
    return first > last || FirstInRuns(m_vecSclLowRuns, first, m_nCount) > last;
}

int CI2CDecoder::HighRunFromPosition() const {
    int i = m_nPosition;
    while (i < m_nCount && Level(m_pScl[i]) >= m_nSclMid) {
        i = RunEnd(m_pScl, i, m_nCount);
    }
    return i < m_nCount ? i - m_nPosition + 1 : m_nCount - m_nPosition;
}

// A STOP: SDA low when SCL rises, then rising while SCL is still high, at least the
// stop-condition time after the clock's rise. The position then moves to the SDA rise.
bool CI2CDecoder::CheckStopCondition() {
    // The result is not needed: after a low phase that is too short the position is still in it,
    // the run below is 1, and no SDA rise can be found in that one sample.
    CheckLowBeforeCondition();
    const int c = HighRunFromPosition();
    // The length test comes first because at the end of the record c is 0 and the position is no
    // longer a valid index.
    if (c <= 0 || SdaHigh(m_nPosition)) {
        return false;
    }
    const int end = m_nPosition + c;
    int i = m_nPosition;
    while (i < end && !SdaHigh(i)) {
        ++i;
    }
    if (i >= end) {
        return false;
    }
    LocateStopEdge(m_nPosition);
    // The comparison is strict: with the clock's rise at 500 and a stop time of 40 samples, the
    // last low SDA sample must be 541 or later.
    if (m_nStopLow <= m_nPosition + c && m_nPosition < m_nStopLow - m_nStopSamples) {
        m_nPosition = m_nStopHigh;
        return true;
    }
    return false;
}

// A repeated START: a clock low phase, then SDA high when SCL rises and falling while
// SCL is still high. The position stays at the clock's rise, where the START search
// goes on.
bool CI2CDecoder::CheckRestart() {
    if (!CheckLowBeforeCondition() || m_nPosition >= m_nCount) {
        return false;
    }
    const int c = HighRunFromPosition();
    if (!SdaHigh(m_nPosition)) {
        return false;
    }
    // c includes the first low SCL sample, so the loop stops one before it. With the rise at 100
    // and the fall at 140, c is 41 and the last sample tested is 139; an SDA change after the
    // clock's fall is ordinary data.
    for (int i = m_nPosition + 1; i <= m_nPosition + c - 2; ++i) {
        if (!SdaHigh(i)) {
            return true;
        }
    }
    return false;
}

// The sampling window, clamped to the record.
void CI2CDecoder::AppendBit() {
    // An empty record would give std::clamp a lower bound above its upper one.
    if (m_nCount <= 0) {
        return;
    }
    const int start = std::clamp(m_nWindowStart, 0, m_nCount - 1);
    const int end = std::clamp(m_nWindowEnd, start + 1, m_nCount);
    int high = 0;
    for (int i = start; i < end; ++i) {
        high += SdaHigh(i) ? 1 : 0;
    }
    const int low = (end - start) - high;
    // A majority decides and a tie reads as 1: one low and one high sample give 1.
    m_frame.vecBits.push_back(tagBusBit{high >= low ? 1 : 0, (end - start) + kBitDrawExtra, start});
}

// Judges the window left by the last ReadBit by its mean rather than by majority. A mean equal to
// the middle level counts as acknowledged, and an empty window does not.
bool CI2CDecoder::IsAck() const {
    const int start = std::max(m_nWindowStart, 0);
    const int end = std::min(m_nWindowEnd, m_nCount);
    if (end <= start) {
        return false;
    }
    int sum = 0;
    for (int i = start; i < end; ++i) {
        sum += Level(m_pSda[i]);
    }
    return sum / (end - start) <= m_nSdaMid;
}

void CI2CDecoder::AppendCurrentFrame() {
    m_vecFrames.push_back(std::move(m_frame));
    // The moved-from frame is replaced, so that later code starts from defined contents.
    m_frame = tagBusFrame();
}

void CI2CDecoder::Refuse() {
    // The cut must come before EndTransaction, which sets m_nSegmentStart to -1 and so would turn
    // the cut into nothing.
    CutBackToStart();
    EndTransaction();
}

void CI2CDecoder::CutBackToStart() {
    // An index equal to the list size means that the segment has added no frame yet, so nothing is
    // removed.
    if (m_nSegmentStart >= 0 && m_nSegmentStart < static_cast<std::ptrdiff_t>(m_vecFrames.size())) {
        m_vecFrames.resize(static_cast<std::size_t>(m_nSegmentStart));
    }
}

void CI2CDecoder::EndTransaction() {
    // Closing the transaction makes the next START arm the class check again.
    m_bTransactionOpen = false;
    m_bRestartTenBit = false;
    m_bSavedFrameValid = false;
    m_nSegmentStart = -1;
}
