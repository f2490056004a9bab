// Level and cycle parameters of one record of signed 8-bit samples (25 counts a vertical
// division): the top and base levels at the 95th and 5th percentile of the record's
// voltages, amplitude, overshoot and preshoot, the time one cycle spends at its top and
// at its base, the widths of the first rising and falling edge between the 1 % and 99 %
// levels, the RMS and the mean of one cycle, and the slope of the first rise. Used by the
// measurement computation and by the bus window's digitizer (levels only).
//
// Units: voltages in microvolts, a sample s being (s - zero) / 25 x voltsPerDiv in single
// precision; times in nanoseconds, a span of k samples lasting k x timePerDiv / waveDots
// in single precision, waveDots being the samples per horizontal division (a time is 0
// when waveDots is 0 or less). Sample indices are 0-based.
//
// The record's voltages in ascending order are kept as the count of each of the 256
// sample values, so a level at a given rank costs a walk over 256 counts instead of a
// sort, and the object holds no memory that grows with the record.
//
// A plain value: no lock, no shared state; one thread at a time. Each result keeps its
// value until the operation that computes it runs again; all start at 0.
#pragma once

#include <array>
#include <span>

class CWaveMeasure {
public:
    // The record to measure: the voltages of samples[0 .. n - 1] in ascending order
    // (none when n is 0 or less).
    void LoadSorted(int zero, float voltsPerDiv, const signed char* samples, int n);

    // Top level := the loaded voltage at ascending rank n - floor(5n / 100) - 1, the 95th
    // percentile when n is the loaded count. Throws std::out_of_range, changing nothing,
    // when that rank is outside the loaded record (always for an empty one).
    void CalcTop(int n);
    // Base level := the loaded voltage at rank floor(5n / 100); throws as CalcTop.
    void CalcBase(int n);

    // Amplitude := top - base.
    void CalcAmplitude();
    // CalcAmplitude, then overshoot := (vmax - top) / amplitude, 0 when the amplitude is
    // 0 (a flat record). vmax in microvolts.
    void CalcOvershoot(float vmax);
    // CalcAmplitude, then preshoot := (base - vmin) / amplitude, 0 when it is 0.
    void CalcPreshoot(float vmin);

    // Time of the cycle samples[start .. end - 1] whose voltage is at or above the top
    // level (0 when start >= end).
    void CalcTimeAtTop(float timePerDiv, int waveDots, float voltsPerDiv, int zero,
                       const signed char* samples, int end, int start);
    // Time of the cycle at or below the base level.
    void CalcTimeAtBase(float timePerDiv, int waveDots, float voltsPerDiv, int zero,
                        const signed char* samples, int end, int start);

    // Width of the first rising edge from a sample at or below the low level
    // L = (T - B) / 100 + B + 1 to a sample at or above the high level
    // H = (T - B) x 99 / 100 + B - 1 (integer divisions truncating toward zero), T and B
    // being the top and base levels in counts, found by FindEdgeSpan over `edges` (the
    // mid-level crossings, ascending inside 0 .. n - 1) in samples[0 .. n - 1]; 0 when
    // no edge qualifies.
    void CalcRiseWidth(float timePerDiv, int waveDots, std::span<const int> edges,
                       const signed char* samples, int topCounts, int baseCounts, int n);
    // The same for the first falling edge, from a sample at or above H to one at or
    // below L.
    void CalcFallWidth(float timePerDiv, int waveDots, std::span<const int> edges,
                       const signed char* samples, int topCounts, int baseCounts, int n);

    // RMS of the cycle samples[start .. end - 1]: sqrt(sum of (s - zero)^2 / count) x
    // voltsPerDiv / 25, summed in order in single precision; 0 when start >= end.
    void CalcCycleRms(float voltsPerDiv, const signed char* samples, int end, int start, int zero);
    // Mean of the cycle: sum of (s - zero) / count x voltsPerDiv / 25; 0 when empty.
    void CalcCycleMean(float voltsPerDiv, const signed char* samples, int end, int start, int zero);

    // Slope of the first rise in microvolts per microsecond: 1000 x (Va - Vb) / riseTime,
    // Va and Vb being (s - zero) x voltsPerDiv / 25 of samples[pos] and samples[pos2] and
    // riseTime the rise time in nanoseconds; 0 when riseTime is not above 0.
    void CalcSlope(const signed char* samples, int pos, int zero, float voltsPerDiv, int pos2,
                   float riseTime);

    float GetTop() const { return m_fTop; }
    float GetBase() const { return m_fBase; }
    float GetAmplitude() const { return m_fAmplitude; }
    float GetOvershoot() const { return m_fOvershoot; }
    float GetPreshoot() const { return m_fPreshoot; }
    float GetTimeAtTop() const { return m_fTimeAtTop; }
    float GetTimeAtBase() const { return m_fTimeAtBase; }
    float GetRiseWidth() const { return m_fRiseWidth; }
    float GetFallWidth() const { return m_fFallWidth; }
    float GetCycleRms() const { return m_fCycleRms; }
    float GetCycleMean() const { return m_fCycleMean; }
    float GetSlope() const { return m_fSlope; }

private:
    float SortedAt(long long rank) const;

    float m_fTop = 0;        // microvolts
    float m_fBase = 0;       // microvolts
    float m_fOvershoot = 0;  // fraction of the amplitude
    float m_fPreshoot = 0;   // fraction of the amplitude
    float m_fAmplitude = 0;  // microvolts
    float m_fTimeAtTop = 0;  // nanoseconds
    float m_fTimeAtBase = 0; // nanoseconds
    float m_fRiseWidth = 0;  // nanoseconds
    float m_fFallWidth = 0;  // nanoseconds
    float m_fCycleRms = 0;   // microvolts
    float m_fCycleMean = 0;  // microvolts
    float m_fSlope = 0;      // microvolts per microsecond

    // The loaded record: how many samples had each value (indexed by value + 128), the
    // total, and the scale that turns a value into a voltage.
    std::array<int, 256> m_sortedCounts{};
    int m_nSorted = 0;
    int m_sortedZero = 0;
    float m_sortedVoltsPerDiv = 0;
};
