// CEdgeAnalyser: the digitizer of the bus window. It turns the signed 8-bit samples of
// one channel inside the analysis window into a logic trace, one byte per sample: 50
// while the line is high, 150 while it is low. Crossings of the mid level are found
// with a hysteresis of 4 counts; a crossing becomes an edge only when the signal swings
// from below 10 % to above 90 % of its amplitude (levels taken at the 5th and 95th
// percentile of the window); each edge is placed where the signal passes the rising or
// falling threshold (the mid level in automatic mode, the user's levels in manual mode).
//
// Where it differs from the first design, and why:
// - A line that idles at one level for more than 95 % of the window has both percentiles
//   in that level and its noise, and the 10 % and 90 % levels then sit in the noise: real
//   edges were refused at random (an SPI data line low most of the time read its bits as
//   1). Such a line is known by its two percentiles lying on one side of the mid level:
//   both above it, or both below it (a percentile at the mid level is on neither side).
//   Its idle level keeps the percentile of that side; the other level is the median of
//   the samples beyond the mid level on the other side. So a clean pulse is accepted
//   however long the line idles around it, and a few samples of overshoot or ringing move
//   neither level. A glitch that does not reach 10 % and 90 % of the real swing is still
//   refused while the real pulses hold more than half of the samples beyond the mid level,
//   for the median then lies at their level; a glitch that holds more than half of them
//   sets that level itself and is taken (idle at +50, two lows of 5 samples at -50 and a
//   glitch of 30 samples at -20 give 3 edges each way; with a glitch of 9 samples, 2).
//   The trigger is kept this narrow, and the levels away from the window's extremes,
//   because real lines overshoot and ring: taking the smallest and largest sample whenever
//   they spanned more than twice the percentile swing let one overshoot on each rail, or
//   ringing on two edges, put the 10 % and 90 % levels beyond a square wave's own levels,
//   and the window lost all its edges. A line with both levels in its percentiles keeps
//   the levels of the percentiles.
// - Each backward search of the edge passes stops at the crossing examined before it, the
//   first crossing's included: searching back to the window's start again would count the
//   low (high) level seen before an accepted first edge once more, so a later dip that
//   never reached 10 % (90 %) became an edge.
// - After an edge the passes go on at the next crossing of their own direction. An edge
//   can be accepted at a crossing of the other direction (a swing whose only sample
//   beyond 90 % is that crossing's own sample); stepping two crossings from there skipped
//   the next edge of the pass's direction, the last of the window included, and the trace
//   then ended at the wrong level.
// - A line with no transition, or with edges of one direction only, is written as the
//   level it holds (see DigitizeChannel and BuildLogicTrace) rather than left as it was,
//   so that a trace never shows the content of an earlier record.
//
// Units: samples are counts, 25 per division; zero levels are counts; volts per
// division and thresholds are microvolts. Indices are 0-based into the window.
// Threads: one thread at a time (the user-interface thread, under the analyse view's
// lock); every operation clears the lists it fills, so one instance serves both
// channels in turn.
#pragma once

#include "analysis/CWaveMeasure.h"

#include <vector>

using BYTE = unsigned char;

// The digitizer's threshold settings, as the analyse view holds them.
struct tagThresholdSettings {
    int nMode = 0;                   // 0 automatic, 1 manual; other values digitize nothing
    double dPositiveThreshold = 0.0; // magnitude of the rising threshold, microvolts
    double dNegativeThreshold = 0.0; // magnitude of the falling threshold, microvolts
    int nSign[2] = {1, 1};           // [0] falling, [1] rising threshold: 1 +, 0 -
};

class CEdgeAnalyser {
public:
    static constexpr BYTE kHigh = 50;
    static constexpr BYTE kLow = 150;

    virtual ~CEdgeAnalyser() = default;

    // Digitizes one channel of count samples into trace (count bytes): mid level,
    // crossings, levels, thresholds, edges, logic trace. A line without a transition
    // (or with only one edge) is written as the level it holds. False, with the trace
    // untouched, when the mode is neither automatic nor manual.
    bool DigitizeChannel(const signed char* samples, int count, int zero, float voltsPerDiv,
                         const tagThresholdSettings& thresholds, BYTE* trace);

    // (largest + smallest sample) / 2, truncated toward zero; 0 for no samples.
    static int MidLevel(const signed char* samples, int count);
    // Crossings of level with a hysteresis of 4 counts: for each sample more than 4
    // above (below) level while the line is not yet up (down), the last sample at or
    // below (at or above) level before it. Ascending, directions alternating.
    static void FindCrossings(const signed char* samples, int count, std::vector<int>& crossings,
                              int level);
    // Top (95th percentile) and base (5th percentile) of the window, microvolts, and its
    // smallest and largest sample. count > 0.
    void MeasureLevels(int zero, const signed char* samples, float voltsPerDiv, int count);
    // Rising and falling edges from m_arrCrossings, placed at the thresholds (counts). On
    // a line that idles the levels are those of its idle level and of its other samples
    // (see above); call MeasureLevels with the same samples first.
    void QualifyEdges(const signed char* samples, int count, int zero, std::vector<int>& rising,
                      std::vector<int>& falling, int risingThreshold, int fallingThreshold,
                      float voltsPerDiv) const;
    // Writes count bytes of trace from m_vecRising and m_vecFalling. A line with edges of
    // one direction only steps once, at its first edge. False, with the trace untouched,
    // when there is no edge or the first rising and falling edges coincide.
    bool BuildLogicTrace(int count, BYTE* trace) const;

    // Raises the capacity of the edge lists to n (the window length).
    void Reserve(int n);

    const std::vector<int>& Crossings() const { return m_arrCrossings; }
    const std::vector<int>& Rising() const { return m_vecRising; }
    const std::vector<int>& Falling() const { return m_vecFalling; }
    const CWaveMeasure& Levels() const { return m_levels; }

private:
    std::vector<int> m_arrCrossings; // crossings of the decision level, ascending
    std::vector<int> m_vecRising;    // accepted rising edges, ascending
    std::vector<int> m_vecFalling;   // accepted falling edges, ascending
    // The mid level: (largest + smallest sample) / 2, truncated toward zero.
    int RangeMid() const { return (m_nLargest + m_nSmallest) / 2; }

    CWaveMeasure m_levels; // sorted voltages, top and base
    int m_nSmallest = 0;   // the window's smallest sample, counts
    int m_nLargest = 0;    // its largest sample, counts
};
