// CSPIDecoder: decodes SPI traffic from the CLK and DATA logic traces of the analysis
// window. A burst is a run of clock pulses after an idle clock (there is no chip
// select); each burst's phases are checked against the nominal widths and DATA is
// sampled at the clock edges that CPOL and CPHA select, giving one "Data:" frame per
// burst.
//
// At the end of the traces (the analysis window's end, whether the record's end or the
// stop cursor makes it), a burst that runs into it fails its phase check there and makes
// no frame; the bursts before it stay.
//
// Indices are 0-based samples of the traces given to Decode; times are nanoseconds.
// Threads: the user-interface thread calls everything. The two critical sections guard
// the high and low pulse-width texts only (their setters and the copies Decode takes);
// m_vecFrames and m_nFrameCount are read directly by the analyse view after Decode.
#pragma once

#include "bus/BusRecords.h"
#include "bus/CBusDecoder.h"
#include "platform/CCriticalSection.h"

#include <vector>

class CSPIDecoder : public CBusDecoder {
public:
    // The settings the analyse view starts with: 8 bits, high and low pulse "90ns",
    // start time "0.0us", stop time "0.0ns", build time "250ns", stop-condition time
    // "0.0ns", CPOL "0", CPHA "1".
    CSPIDecoder();
    CSPIDecoder(int bits, CString highPulseWidth, CString lowPulseWidth, CString startTime,
                CString stopTime, CString startBuildTime, CString stopConditionTime);
    ~CSPIDecoder() = default;

    void SetHighPulseWidth(CString text) override;
    void SetLowPulseWidth(CString text) override;
    int DecodeFrame(const BYTE* clk, int count, const BYTE* data) override;
    // 1 when the walk reached the end of the trace, 0 when it stopped before (in a normal
    // trace the final search for a further clock edge gives 0).
    int Decode(const BYTE* clk, int count, const BYTE* data) override;

    void SetCPOL(CString text) { m_strCPOL = std::move(text); } // "0" idle low, "1" idle high
    void SetCPHA(CString text) { m_strCPHA = std::move(text); } // "0" or "1"
    CString GetCPOL() const { return m_strCPOL; }
    CString GetCPHA() const { return m_strCPHA; }
    void SetLevelBase(int k) { m_nLevelBase = k; } // level base of the clock line

    std::vector<tagBusFrame> m_vecFrames; // the frames of the last Decode
    int m_nFrameCount = 0;                // "Data:" frames built by the last Decode

private:
    // The neighbourhood of the next rising (falling) clock edge after position; false
    // when there is none.
    bool FindRisingEdge(int position);
    bool FindFallingEdge(int position);
    // The search both use: before and after receive the last sample of the old level
    // and the first of the new.
    bool FindClockEdge(int position, bool rising, int& before, int& after);
    // Phase checks from the position; the position moves to the end of the phase, also
    // on failure, and to the end of the trace when the phase runs off it (a failure).
    bool CheckHighPulse();
    bool CheckLowPulse();
    bool CheckPhase(bool high);
    // The clock held its idle level (high or low) for the build time up to point.
    bool CheckIdle(int point, bool high) const;
    // The timing walk of one burst, then its data frame.
    void BuildDataFrame();
    // DATA level 1 or 0 by the mean over width samples from start (one sample at least).
    int SampleData(int start, int width) const;
    // One burst for an idle-low (idle-high) clock; 0 when the walk cannot go on.
    int DecodeBurstCpolLow();
    int DecodeBurstCpolHigh();
    // The clock level at or above (or at or below) its mid level.
    bool ClkAtOrAboveMid(int i) const { return Level(m_pClk[i]) >= m_nClkMid; }
    bool ClkAtOrBelowMid(int i) const { return Level(m_pClk[i]) <= m_nClkMid; }

    CString m_strCPOL = "0";
    CString m_strCPHA = "1";
    std::vector<int> m_vecClockEdges;
    int m_nFallHigh = 0; // last clock sample at or above the high threshold before a fall
    int m_nFallLow = 0;  // first at or below the low threshold at it
    int m_nRiseLow = 0;  // last at or below the low threshold before a rise
    int m_nRiseHigh = 0; // first at or above the high threshold at it
    int m_nClkMid = 0;
    int m_nDataMid = 0;
    int m_nLevelBase = 100;
    int m_nPosition = 0;         // the timing walk
    int m_nSamplingPosition = 0; // the data-sampling walk
    CCriticalSection m_csHighPulse;
    CCriticalSection m_csLowPulse;
    int m_nBitCounter = 0;

    // The decode under way.
    const BYTE* m_pClk = nullptr;
    const BYTE* m_pData = nullptr;
    int m_nCount = 0;
    int m_nCpol = 0;
    int m_nCpha = 0;
    double m_dHighPulse = 0.0; // ns
    double m_dLowPulse = 0.0;  // ns
    int m_nBuildSamples = 0;
    tagRunLengths m_highRuns; // high phases that fit the high pulse width
    tagRunLengths m_lowRuns;  // low phases that fit the low pulse width
    // Where the last edge searches from the two walks ended in the edge list.
    std::size_t m_nWalkHint = 0;
    std::size_t m_nSamplingHint = 0;
};
