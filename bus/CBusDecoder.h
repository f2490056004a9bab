// CBusDecoder: what the I2C and SPI decoders share. It holds the settings of both
// protocols (bits per data frame and six timing texts), declares the two decoding
// operations, and gives the rules both decoders follow: how a logic trace is read as
// levels, how a time text becomes a number of samples, how pulse widths are judged, and
// the edge-neighbourhood searches that locate a transition of a line.
//
// Traces: one byte per sample as the digitizer writes them (CEdgeAnalyser: 50 high, 150
// low); a byte b is read as the level 100 - b, so a line reads +50 high and -50 low.
// Sample indices are 0-based into the traces handed to Decode. Times are nanoseconds.
//
// Threads: one thread at a time (the user-interface thread in the program). A decoder
// is held and destroyed as its concrete type; the destructor is not virtual.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <cstddef>
#include <limits>
#include <vector>

using BYTE = unsigned char;

class CBusDecoder {
public:
    CBusDecoder(int bits, CString highPulseWidth, CString lowPulseWidth, CString startTime,
                CString stopTime, CString startBuildTime, CString stopConditionTime);
    CBusDecoder(const CBusDecoder&) = delete;
    CBusDecoder& operator=(const CBusDecoder&) = delete;

    virtual void SetBits(int bits);
    virtual void SetHighPulseWidth(CString text);    // nominal clock high phase
    virtual void SetLowPulseWidth(CString text);     // nominal clock low phase
    virtual void SetStartTime(CString text);         // stored only
    virtual void SetStopTime(CString text);          // stored only
    virtual void SetStartBuildTime(CString text);    // idle/setup time before a start
    virtual void SetStopConditionTime(CString text); // I2C STOP setup time
    virtual int GetBits() const;
    virtual CString GetHighPulseWidth() const;
    virtual CString GetLowPulseWidth() const;
    virtual CString GetStartTime() const;
    virtual CString GetStopTime() const;
    virtual CString GetStartBuildTime() const;
    virtual CString GetStopConditionTime() const;
    // Decode one transaction (I2C) or burst (SPI) from the current position, or the whole
    // trace into the frame list. clock and data are two traces of count samples each.
    // 1 on success, 0 when decoding stopped at an error.
    virtual int DecodeFrame(const BYTE* clock, int count, const BYTE* data) = 0;
    virtual int Decode(const BYTE* clock, int count, const BYTE* data) = 0;

    // Time per division, ns; set before each Decode.
    void SetTimeBase(float nsPerDiv) { m_fTimeBase = nsPerDiv; }
    // Samples per division of the record the next decodes read (a record read from a
    // file has its own); 0, the default, takes the link's WaveDots at each decode.
    void SetSamplesPerDivision(int samples) { m_nOwnWaveDots = samples; }
    // Two line scales stored for the caller (volts/div of the clock and the data line,
    // microvolts); decoding does not use them.
    void SetLineScales(float clockScale, float dataScale);
    float GetClockScale() const { return m_fClockScale; }
    float GetDataScale() const { return m_fDataScale; }

    // A time text in ns: a number followed by "ns", "us", "ms" or "s" (prefixes lower
    // case only; "S" is accepted for "s"). 0 when the text does not end in s or S.
    static double ParseTime(const CString& text);
    // The level of a trace byte: 100 - b.
    static int Level(BYTE b) { return 100 - static_cast<int>(b); }
    // (largest + smallest level) / 2 over count samples, truncated toward zero. A flat
    // trace has no transition to put a mid level between: its mid level is 0, halfway
    // between the high and low levels, so the line reads as the level it holds.
    static int MidLevel(const BYTE* trace, int count);
    // A run of samples, [nFirst, nEnd).
    struct tagRun {
        int nFirst = 0;
        int nEnd = 0;
    };
    // The mid level (as MidLevel) and the edges of one trace, in one pass: the indices
    // i >= 1 where the level crosses the mid level between samples i - 1 and i (i is the
    // first sample of the new level; a sample exactly at the mid level makes no edge),
    // ascending. With lowRuns, also the maximal runs of samples whose level is at or below
    // the mid level (the line is not high there), ascending. Returns the mid level.
    static int ReadLine(const BYTE* trace, int count, std::vector<int>& edges,
                        std::vector<tagRun>* lowRuns = nullptr);
    // Index of the first of runs (ascending, disjoint) that ends after from, or the number
    // of runs. hint is where the last search of the same runs ended: searches that move
    // forward walk on from it, others search the whole list; it is left at the result.
    static std::size_t RunAfter(const std::vector<tagRun>& runs, int from, std::size_t& hint);
    // The first index at or after from that lies in one of runs (ascending, disjoint), or
    // end when none does.
    static int FirstInRuns(const std::vector<tagRun>& runs, int from, int end);
    // The first index after i (i < count) whose byte differs from trace[i], or count.
    static int RunEnd(const BYTE* trace, int i, int count);
    // Nominal p ns accepts a measured t ns within p +- 40 %, bounds included.
    static bool PulseWidthFits(double t, double p) {
        const double margin = p * 40.0 / 100.0;
        return p - margin <= t && t <= p + margin;
    }
    // The clock-stretching rule: t >= 95 % of p.
    static bool WaitFits(double t, double p) { return t >= p - p * 5.0 / 100.0; }

protected:
    ~CBusDecoder() = default;

    // Which samples a search accepts, for a line whose level base is k (the high
    // threshold is 140 - k, the low one 60 - k).
    enum class LevelTest { AtOrAboveHigh, AtOrBelowLow, BelowLow };
    // The bound of the backward scans after the first edge examined: the edge just
    // examined, except after one edge (edge index 0, or the first examined), where it is
    // a given value.
    enum class BoundRule { AfterEdgeZero, AfterFirstExamined };
    struct tagEdgeSearch {
        LevelTest back = LevelTest::AtOrAboveHigh;
        LevelTest forward = LevelTest::AtOrBelowLow;
        int k = 100;         // level base of the line
        int firstBound = -1; // backward scans stop above this index on the first edge
        BoundRule rule = BoundRule::AfterFirstExamined;
        int laterBound = 0; // the bound the rule gives after its edge
        bool onlyFirstEdge = false;
    };
    // Edge-neighbourhood search over edges[first ...] of trace (count samples): for each
    // edge e, the first sample from e backward (above the bound) that passes search.back
    // sets back, the first from e forward (below the next edge, or count) that passes
    // search.forward sets forward; it stops once both were found since the call began.
    // Indices not found keep their values. Returns the index one past the last edge
    // examined. Backward scans never pass the edge before e, which on a two-level trace
    // holds the same result and keeps every search linear.
    static std::size_t SearchEdges(const BYTE* trace, int count, const std::vector<int>& edges,
                                   std::size_t first, const tagEdgeSearch& search, int& back,
                                   int& forward);
    // Index of the first edge greater than (or, with orEqual, at least) position. hint is
    // where the last search of the same list ended: searches that move forward walk on
    // from it, others search the whole list; it is left at the result.
    static std::size_t FirstEdgeAfter(const std::vector<int>& edges, int position, bool orEqual,
                                      std::size_t& hint);

    // Run lengths in samples, nFirst ... nLast (none when nFirst > nLast).
    struct tagRunLengths {
        int nFirst = 0;
        int nLast = -1;
        bool Holds(int run) const { return nFirst <= run && run <= nLast; }
    };
    // The runs of 0 ... longest samples whose time t (RunTime) has least <= t <= most.
    // RunTime is monotone in the run, so they form one range; found once per decode, it
    // spares the phase checks a division each.
    tagRunLengths RunsLasting(double least, double most, int longest) const;
    // The runs that PulseWidthFits, and those that WaitFits, for nominal p ns.
    tagRunLengths FittingRuns(double p, int longest) const {
        const double margin = p * 40.0 / 100.0;
        return RunsLasting(p - margin, p + margin, longest);
    }
    // The runs from the lower bound of PulseWidthFits up, for nominal p ns.
    tagRunLengths LongRuns(double p, int longest) const {
        return RunsLasting(p - p * 40.0 / 100.0, std::numeric_limits<double>::infinity(), longest);
    }
    tagRunLengths WaitingRuns(double p, int longest) const {
        return RunsLasting(p - p * 5.0 / 100.0, std::numeric_limits<double>::infinity(), longest);
    }

    // Bits a frame is walked for: the setting within 0 .. kMaxFrameBits.
    static int FrameBits(int bits);
    static constexpr int kMaxFrameBits = 64;

    // Reads the samples per division once for the decode that begins: the caller's, else
    // the link's WaveDots.
    void TakeWaveDots();
    // Samples that a time of ns lasts, truncated toward zero; 0 without a time base.
    int SamplesOf(double ns) const;
    // ns that a run of samples lasts; 0 without samples per division.
    double RunTime(int samples) const {
        return m_nWaveDots <= 0 ? 0.0
                                : static_cast<double>(samples) * static_cast<double>(m_fTimeBase) /
                                      static_cast<double>(m_nWaveDots);
    }

    int m_nBits;
    CString m_strHighPulseWidth;
    CString m_strLowPulseWidth;
    CString m_strStartTime;
    CString m_strStopTime;
    CString m_strStartBuildTime;
    CString m_strStopConditionTime;
    float m_fTimeBase = 0.0F; // ns per division
    float m_fClockScale = 0.0F;
    float m_fDataScale = 0.0F;
    int m_nWaveDots = 0;    // samples per division, as read at the start of the decode
    int m_nOwnWaveDots = 0; // samples per division given by the caller, or 0
};
