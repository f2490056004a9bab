/*
 * Turns one record of signed 8-bit samples into level, timing and slope figures, each kept in a
 * field until it is computed again. LoadSorted reduces the record to a count per sample value, and
 * CalcTop and CalcBase read percentile voltages from those counts. Amplitude, overshoot, preshoot
 * and the times at top and base build on these two levels, so the levels must be computed first.
 * Edge widths, cycle RMS, cycle mean and slope take what they need as arguments. The samples
 * themselves are not kept, so callers pass them again.
 */
#include "analysis/CWaveMeasure.h"

#include "analysis/EdgeSpan.h"
#include "analysis/MeasureUnits.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kValueOffset = 128; // index of sample value v in a 256-entry table: v + 128

// The cast makes a negative sample usable as an index: -1 becomes 255, -128 becomes 128.
unsigned char Byte(signed char sample) {
    return static_cast<unsigned char>(sample);
}

// How many of samples[start .. end - 1] pass `test`.
int CountPassing(const SampleTest& test, const signed char* samples, int end, int start) {
    int count = 0;
    for (int i = start; i < end; ++i) {
        count += test[Byte(samples[i])] ? 1 : 0;
    }
    return count;
}

// Rank of the top and of the base level among n loaded values: n - floor(5n / 100) - 1
// and floor(5n / 100), the division truncating toward zero.
long long PercentileOffset(int n) {
    // Widened before the multiplication, because n * 5 would overflow an int for very long
    // records. For n = 250 the offset is 12, giving base rank 12 and top rank 237; below 20
    // samples it is 0, so the levels are the extremes.
    return static_cast<long long>(n) * 5 / 100;
}

} // namespace

void CWaveMeasure::LoadSorted(int zero, float voltsPerDiv, const signed char* samples, int n) {
    m_nSorted = n > 0 ? n : 0;
    m_sortedZero = zero;
    m_sortedVoltsPerDiv = voltsPerDiv;
    // Four tables counted in turn, so that a run of equal samples does not wait on the
    // same counter sample after sample.
    std::array<std::array<int, 256>, 4> counts{};
    int i = 0;
    for (; i + 4 <= m_nSorted; i += 4) {
        ++counts[0][Byte(samples[i])];
        ++counts[1][Byte(samples[i + 1])];
        ++counts[2][Byte(samples[i + 2])];
        ++counts[3][Byte(samples[i + 3])];
    }
    // Takes the up to three samples left over: of 10 samples, the loop above counts 8 and this one
    // 2.
    for (; i < m_nSorted; ++i) {
        ++counts[0][Byte(samples[i])];
    }
    // Merges the four tables and reorders them from byte order, where -1 sits at 255, to ascending
    // value order, which SortedAt relies on for its walk.
    for (int value = -128; value <= 127; ++value) {
        const unsigned char byte = static_cast<unsigned char>(value);
        m_sortedCounts[value + kValueOffset] =
            counts[0][byte] + counts[1][byte] + counts[2][byte] + counts[3][byte];
    }
}

float CWaveMeasure::SortedAt(long long rank) const {
    if (rank < 0 || rank >= m_nSorted) {
        throw std::out_of_range("CWaveMeasure: level rank outside the loaded record");
    }
    // The voltage grows with the sample value for a positive scale and falls with it for
    // a negative one; ranks count from the lowest voltage.
    const bool ascending = !(m_sortedVoltsPerDiv < 0.0f);
    long long seen = 0;
    for (int step = 0; step < 256; ++step) {
        const int index = ascending ? step : 255 - step;
        seen += m_sortedCounts[index];
        // The running count first exceeds the rank at the value holding it. With three samples of
        // -10 and five of 20, rank 2 gives -10 (2 < 3) and rank 3 gives 20 (3 < 8).
        if (rank < seen) {
            return SampleMicrovolts(index - kValueOffset, m_sortedZero, m_sortedVoltsPerDiv);
        }
    }
    throw std::out_of_range("CWaveMeasure: level rank outside the loaded record");
}

void CWaveMeasure::CalcTop(int n) {
    m_fTop = SortedAt(n - PercentileOffset(n) - 1);
}

void CWaveMeasure::CalcBase(int n) {
    m_fBase = SortedAt(PercentileOffset(n));
}

void CWaveMeasure::CalcAmplitude() {
    m_fAmplitude = m_fTop - m_fBase;
}

void CWaveMeasure::CalcOvershoot(float vmax) {
    CalcAmplitude();
    // With top 1000, base 0 and vmax 1100 the result is 0.1, a fraction and not a percentage.
    m_fOvershoot = m_fAmplitude != 0.0f ? (vmax - m_fTop) / m_fAmplitude : 0.0f;
}

void CWaveMeasure::CalcPreshoot(float vmin) {
    CalcAmplitude();
    m_fPreshoot = m_fAmplitude != 0.0f ? (m_fBase - vmin) / m_fAmplitude : 0.0f;
}

void CWaveMeasure::CalcTimeAtTop(float timePerDiv, int waveDots, float voltsPerDiv, int zero,
                                 const signed char* samples, int end, int start) {
    const float top = m_fTop;
    // Converts with the same function as SortedAt, so samples exactly at the top level count,
    // provided zero and voltsPerDiv match those given to LoadSorted.
    const SampleTest atTop = MakeSampleTest(
        [&](int value) { return SampleMicrovolts(value, zero, voltsPerDiv) >= top; });
    m_fTimeAtTop = SpanNanoseconds(CountPassing(atTop, samples, end, start), timePerDiv, waveDots);
}

void CWaveMeasure::CalcTimeAtBase(float timePerDiv, int waveDots, float voltsPerDiv, int zero,
                                  const signed char* samples, int end, int start) {
    const float base = m_fBase;
    const SampleTest atBase = MakeSampleTest(
        [&](int value) { return SampleMicrovolts(value, zero, voltsPerDiv) <= base; });
    m_fTimeAtBase =
        SpanNanoseconds(CountPassing(atBase, samples, end, start), timePerDiv, waveDots);
}

namespace {

// The 1 % and 99 % levels in counts between base and top counts, one count inside.
struct EdgeWidthLevels {
    int low;
    int high;
};

EdgeWidthLevels WidthLevels(int topCounts, int baseCounts) {
    const int swing = topCounts - baseCounts;
    // Top 60 and base -40 give low = 1 - 40 + 1 = -38 and high = 99 - 40 - 1 = 58. The product
    // needs a swing small enough for int; the levels Measure passes are clamped to 2^20 either
    // way, which keeps it in range.
    return {swing / 100 + baseCounts + 1, swing * 99 / 100 + baseCounts - 1};
}

} // namespace

void CWaveMeasure::CalcRiseWidth(float timePerDiv, int waveDots, std::span<const int> edges,
                                 const signed char* samples, int topCounts, int baseCounts, int n) {
    const EdgeWidthLevels levels = WidthLevels(topCounts, baseCounts);
    const EdgeSpan rise =
        FindEdgeSpan(edges, samples, n, MakeSampleTest([&](int v) { return v <= levels.low; }),
                     MakeSampleTest([&](int v) { return v >= levels.high; }));
    m_fRiseWidth = SpanNanoseconds(rise.end - rise.start, timePerDiv, waveDots);
}

void CWaveMeasure::CalcFallWidth(float timePerDiv, int waveDots, std::span<const int> edges,
                                 const signed char* samples, int topCounts, int baseCounts, int n) {
    const EdgeWidthLevels levels = WidthLevels(topCounts, baseCounts);
    const EdgeSpan fall =
        FindEdgeSpan(edges, samples, n, MakeSampleTest([&](int v) { return v >= levels.high; }),
                     MakeSampleTest([&](int v) { return v <= levels.low; }));
    m_fFallWidth = SpanNanoseconds(fall.end - fall.start, timePerDiv, waveDots);
}

void CWaveMeasure::CalcCycleRms(float voltsPerDiv, const signed char* samples, int end, int start,
                                int zero) {
    // Measure passes start and end both 0 when it found no cycle; returning here avoids dividing 0
    // by 0.
    if (start >= end) {
        m_fCycleRms = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (int i = start; i < end; ++i) {
        const float offset = static_cast<float>(samples[i] - zero);
        sum += offset * offset;
    }
    m_fCycleRms = std::sqrt(sum / static_cast<float>(end - start)) * voltsPerDiv / 25.0f;
}

void CWaveMeasure::CalcCycleMean(float voltsPerDiv, const signed char* samples, int end, int start,
                                 int zero) {
    if (start >= end) {
        m_fCycleMean = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (int i = start; i < end; ++i) {
        sum += static_cast<float>(samples[i] - zero);
    }
    // Offsets 10, 20 and 30 at 50 microvolts per division give 20 * 50 / 25 = 40.
    m_fCycleMean = sum / static_cast<float>(end - start) * voltsPerDiv / 25.0f;
}

void CWaveMeasure::CalcSlope(const signed char* samples, int pos, int zero, float voltsPerDiv,
                             int pos2, float riseTime) {
    // Written as a negation so that NaN also yields 0. It returns before samples is read, so the
    // positions need not be valid without a rise.
    if (!(riseTime > 0.0f)) {
        m_fSlope = 0.0f;
        return;
    }
    const float va = static_cast<float>(samples[pos] - zero) * voltsPerDiv / 25.0f;
    const float vb = static_cast<float>(samples[pos2] - zero) * voltsPerDiv / 25.0f;
    // pos is the end of the rise and pos2 its start, so a rise is positive. The factor 1000 turns
    // nanoseconds into microseconds: 8000 microvolts in 400 ns give 20000.
    m_fSlope = 1000.0f * (va - vb) / riseTime;
}
