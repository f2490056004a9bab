// CI2CDecoder: decodes I2C traffic from the SCL and SDA logic traces of the analysis
// window. It finds each START, checks the clock bit by bit against the nominal pulse
// widths, samples SDA at each rising SCL edge and produces "Addr:", "Data:" and "Stop"
// frames; it checks acknowledges, classifies the first address byte of a transaction and
// leaves out transactions whose address is not of the selected class.
//
// Where it differs from the first design, and why (each shown by a test beside it):
// - A repeated START is looked for after every byte, not only after one nobody
//   acknowledged: a register read (address, register, repeated START, address, data)
//   has an acknowledged byte before its repeated START, and was read as data.
// - A STOP needs SDA low when SCL rises. Otherwise the SDA fall of a repeated START (SDA
//   high at the rise, falling while SCL is high) passed as the STOP's edge, and every
//   register read showed a STOP in its middle.
// - A repeated START needs SDA high when SCL rises. Since one is looked for after
//   acknowledged bytes too, SDA low at the rise is the first bit of the next byte.
// - A failure or a refused address removes the frames since the last START or repeated
//   START, not the frames back to the last address frame: when the frame that fails is
//   itself the first address frame (not yet in the list), that walk removed the frames
//   of the earlier, complete transaction. Frames before a repeated START were complete
//   and stay (a register write followed by a failed read keeps the write).
// - An address the filter refuses, or an acknowledged CBUS address, ends its transaction
//   only: decoding goes on at the next START, so a filter shows every transaction of its
//   class in the window rather than those before the first of another class.
// - After the clock-stretching check the position never moves back before where the check
//   began: a stretched low phase just under the nominal width otherwise sent the next
//   low-phase check into the acknowledge's high phase, and decoding stopped.
// - The clock's low phase before a STOP or a repeated START may last any time from the
//   low pulse width less 40 % up; the STOP and repeated START checks then begin at the
//   clock's rise. Slaves stretch the clock after the last acknowledge as they do before
//   a byte: held to the +-40 % of a bit's low phase, a stretched low left the checks
//   inside the low phase, the STOP or repeated START went unseen, and the decoder read
//   a phantom data byte or stopped decoding. A shorter low phase is judged as before.
//
// At the end of the traces (the analysis window's end, whether the record's end or the
// stop cursor makes it): a clock phase that runs into it passes, so a frame cut by it is
// filled up with copies of its last sampled bit (its last sampling window read again). It
// stays, with the complete frames of its transaction, when its last bit (its
// acknowledge) reads 0; when it reads 1 it is a byte nobody acknowledged, followed by
// neither STOP nor repeated START, and the frames since the last START or repeated START
// go. A cut in the low phase after an acknowledge keeps the frames before it. Transactions
// ended before the cut stay.
//
// Indices are 0-based samples of the traces given to Decode; times are nanoseconds.
// Threads: one thread at a time (the user-interface thread in the program); no locks.
#pragma once

#include "bus/BusRecords.h"
#include "bus/CBusDecoder.h"

#include <vector>

class CI2CDecoder : public CBusDecoder {
public:
    // Address classes (the address type), in the order of the address-type page.
    enum AddressClass {
        kGeneralCall = 0,
        kStartByte = 1,
        kCbus = 2,
        kPlain = 3,
        kHighSpeed = 4,
        kTenBit = 5,
    };

    // The settings the analyse view starts with: 8 bits, high pulse "4.7us", low pulse
    // "4.0us", start and stop time "0.0ns", build time "4.7us", stop-condition time
    // "4.0us", keep time "4.0us", 7 address bits, plain addresses.
    CI2CDecoder();
    CI2CDecoder(int bits, CString highPulseWidth, CString lowPulseWidth, CString startTime,
                CString stopTime, CString startBuildTime, CString stopConditionTime);
    ~CI2CDecoder() = default;

    int DecodeFrame(const BYTE* scl, int count, const BYTE* sda) override;
    int Decode(const BYTE* scl, int count, const BYTE* sda) override;

    void SetKeepTime(CString text) { m_strKeepTime = std::move(text); } // START hold time
    CString GetKeepTime() const { return m_strKeepTime; }
    void SetAddressBits(int bits) { m_nAddressBits = bits; } // 7 or 10
    int GetAddressBits() const { return m_nAddressBits; }
    void SetAddressType(int type) { m_nAddressType = type; } // expected AddressClass
    int GetAddressType() const { return m_nAddressType; }
    void SetSdaLevelBase(int k) { m_nSdaLevelBase = k; }
    void SetSclLevelBase(int k) { m_nSclLevelBase = k; }

    // A copy of the frames of the last Decode.
    std::vector<tagBusFrame> GetResults() const { return m_vecFrames; }
    // The same frames without a copy; valid until the next Decode.
    const std::vector<tagBusFrame>& Results() const { return m_vecFrames; }
    int GetFrameCount() const { return m_nFrameCount; }
    // Why the last Decode stopped, or empty.
    CString GetErrorText() const { return m_strError; }

    // The class of an address frame from its first bits (bit 0 received first).
    static int ClassifyAddress(const tagBusFrame& frame);

private:
    // Per-call state of DecodeFrame.
    struct tagFrameWalk {
        bool rwKnown = false;
        int rw = 0;
        bool writePending = false;
        bool readPending = false;
        bool tenBitRepeat = false;
        int addressFrames = 0;
        bool acknowledged = false;
    };
    enum class Step { Next, Done, Failed };

    void Reset();
    // Searches START conditions from the position until one passes its build and keep
    // checks; false, with the error text, when none is left.
    bool FindStart();
    // Begins the frame being built; returns its bits before the acknowledge.
    int StartFrame(tagFrameWalk& walk);
    // One clock pulse: its sampling window, its phase checks and the sampled SDA bit.
    bool ReadBit();
    // Classes, R/W and 10-bit bookkeeping of an address frame; false when the address
    // filter refuses the transaction.
    bool CheckAddress(tagFrameWalk& walk);
    // Acknowledge bookkeeping, then STOP, repeated START or the next frame.
    Step FinishFrame(tagFrameWalk& walk);

    // Searches; they set the neighbourhood indices below.
    bool LocateStart(int position);
    bool LocateSamplePoint(int position);
    void LocateStopEdge(int position);
    // Clock and condition checks from the position; see the .cpp.
    bool CheckLowPulse();
    bool CheckHighPulse();
    bool CheckLowBeforeCondition();
    bool CheckPhase(bool high, const tagRunLengths& fitting);
    // The first sample from the position on where SCL is no longer high (low).
    int PhaseEnd(bool high);
    bool CheckWait();
    bool CheckClockPulse();
    bool CheckStartBuild() const;
    // SCL high at every sample of first ... last (true when first > last), looked up in
    // the runs where it is not high: the START search costs the same for any build and
    // keep time.
    bool SclHighThroughout(int first, int last) const;
    bool CheckStartKeep();
    bool CheckStopCondition();
    bool CheckRestart();
    // Runs from the position to the end of the trace: the position becomes the end and
    // the frame being built takes the clock count.
    void ReachEnd();
    // Samples from the position up to and including the first SCL sample below its mid
    // level, or to the end of the trace.
    int HighRunFromPosition() const;
    void AppendBit();
    bool IsAck() const;
    void AppendCurrentFrame();
    // The address filter refuses the transaction: it is cut back and closed, and
    // decoding goes on with the next START.
    void Refuse();
    // Removes the frames decoded since the last START or repeated START.
    void CutBackToStart();
    // No transaction is open any more (after a STOP, a refusal or a failure).
    void EndTransaction();

    bool SdaHigh(int i) const { return Level(m_pSda[i]) > m_nSdaMid; }

    int m_nAddressBits = 7;
    int m_nStartHigh = 0;   // last SDA-high sample before the START fall
    int m_nStartLow = 0;    // first SDA-low sample after it
    int m_nStopLow = 0;     // last SDA-low sample before the STOP rise
    int m_nStopHigh = 0;    // first SDA-high sample at it
    int m_nWindowStart = 0; // last SCL-low sample before the sampling rise
    int m_nWindowEnd = 0;   // first SCL-high sample at it
    int m_nSdaMid = 0;
    int m_nSclMid = 0;
    std::vector<int> m_vecSdaEdges;
    std::vector<int> m_vecSclEdges;
    std::vector<tagRun> m_vecSclLowRuns; // runs where SCL is not high, ascending
    CString m_strKeepTime;
    int m_nPosition = 0; // current sample
    std::vector<tagBusFrame> m_vecFrames;
    int m_nClockCount = 0; // accepted SCL high pulses of the frame being built
    int m_nFrameCount = 0;
    std::size_t m_nSdaEdgeIndex = 0; // next SDA edge the START search examines
    int m_nSclLevelBase = 100;
    int m_nSdaLevelBase = 100;
    bool m_bNextIsAddress = true;
    int m_nAddressType = kPlain;
    bool m_bClassifyPending = false;
    bool m_bTransactionOpen = false;
    bool m_bRestartTenBit = false; // the last frame ended at a repeated START in 10-bit mode
    tagBusFrame m_savedFrame;
    bool m_bSavedFrameValid = false;
    int m_nSavedRW = 0;
    CString m_strError;

    // The decode under way: traces, their length, the nominal times (ns) and the frame
    // being built, and where in the frame list the frames since the last START or repeated
    // START begin (-1: none).
    const BYTE* m_pScl = nullptr;
    const BYTE* m_pSda = nullptr;
    int m_nCount = 0;
    double m_dHighPulse = 0.0;
    double m_dLowPulse = 0.0;
    int m_nBuildSamples = 0;
    int m_nKeepSamples = 0;
    int m_nStopSamples = 0;
    int m_nLowSamples = 0;
    tagRunLengths m_highRuns;         // high phases that fit the high pulse width
    tagRunLengths m_lowRuns;          // low phases that fit the low pulse width
    tagRunLengths m_conditionLowRuns; // low phases a STOP or repeated START may follow
    tagRunLengths m_waitRuns;         // low phases after an acknowledge that the wait rule takes
    tagBusFrame m_frame;
    std::ptrdiff_t m_nSegmentStart = -1;
    // Where the last sample-point and stop-edge searches ended in their edge lists.
    std::size_t m_nSclHint = 0;
    std::size_t m_nStopHint = 0;
    std::size_t m_nPhaseHint = 0; // where the last phase search ended in the SCL low runs
};
