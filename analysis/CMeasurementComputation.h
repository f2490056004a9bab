// The 25 waveform parameters of one channel's record, as numbers (tagMeasureValue) and as
// the texts of the measurement grid: frequency, period, voltages, rise and fall times,
// pulse widths, duties, overshoots, cycle times and widths, cycle mean and RMS, slew rate.
// The measurement view copies the record and its scales under g_csLock, calls Measure,
// stores the numbers in g_mesValue when Measure says they were measured, and shows the
// texts (grid row = item + 2; the slew rate's text gets "/us" there unless it is "?").
//
// Every pass over the record is linear: the levels come from a count of each sample
// value, the mid-level crossings from the last index at or below (above) the mid level.
//
// Behaviour chosen where the plain design divides by zero:
// - A record without samples per division (waveDots 0, a record shorter than the grid)
//   has no times: period, frequency, pulse widths, duties, rise and fall times, top and
//   base times, edge widths and slew rate show "?". Its voltages, overshoot, preshoot and
//   cycle values are measured; the cycle mean shows when the record holds a whole cycle.
// - A record with volts/div 0 (before the first parameter block) has every voltage 0 and
//   no 10 %, 90 %, 1 % or 99 % level in counts: rise and fall times, edge widths and slew
//   rate show "?"; its times, cycle and voltages are measured.
// - A value the record does not define is stored as 0, as a flat record's overshoot and
//   preshoot and the slew rate without a rise are.
//
// Not thread-safe: one computation per view, called on the user-interface thread; it
// takes no lock (the caller holds g_csLock while its copy may change).
#pragma once

#include "analysis/CWaveMeasure.h"
#include "platform/CString.h"
#include "shared/FenwoldTypes.h"

#include <array>

// The measured items in grid order; item k shows in grid row k + 2.
enum MeasureItem : int {
    kItemFrequency,
    kItemPeriod,
    kItemVavg,
    kItemVpp,
    kItemVrms,
    kItemVmin,
    kItemVmax,
    kItemRiseTime,
    kItemFallTime,
    kItemPosWidth,
    kItemNegWidth,
    kItemPosDuty,
    kItemNegDuty,
    kItemVamp,
    kItemVtop,
    kItemVbase,
    kItemVover,
    kItemVpre,
    kItemTopTime,
    kItemBaseTime,
    kItemRiseWidth,
    kItemFallWidth,
    kItemCycleMean,
    kItemCycleRms,
    kItemSlewRate,
    kMeasureItemCount
};

// One record and the settings it was taken with, as the view copied them.
struct MeasureRecord {
    const signed char* samples = nullptr; // the view's copy, `count` samples
    int count = 0;                        // samples to measure
    int zero = 0;                         // zero level of the channel, counts
    float voltsPerDiv = 0;                // microvolts per division, probe included
    float timePerDiv = 0;                 // nanoseconds per division
    int waveDots = 0;                     // samples per horizontal division
    CString runState;                     // the instrument's run state; "Scan" in roll mode
};

// The value texts of the 25 items, indexed by MeasureItem.
using MeasureTexts = std::array<CString, kMeasureItemCount>;

class CMeasurementComputation {
public:
    // Measures `record` into `values` (every field; the reserved ones 0) and `texts`.
    // A text whose value is 1000 or more in thousands of its unit (1000 s, say) keeps
    // its earlier content; "?" stands for a value the record does not yield.
    // Returns false, leaving `values` alone and every text "?", when nothing can be
    // measured: roll mode ("Scan"), no samples, volts/div or time/div not finite. Throws
    // only std::bad_alloc (the list of mid-level crossings grows with the record), before
    // changing `values` or `texts`.
    bool Measure(const MeasureRecord& record, tagMeasureValue& values, MeasureTexts& texts);

private:
    CWaveMeasure m_measure;
};
