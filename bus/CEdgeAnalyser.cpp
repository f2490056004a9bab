#include "bus/CEdgeAnalyser.h"

#include "analysis/ColumnRuns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kHysteresis = 4; // counts

// The count of a level in microvolts on a channel, truncated toward zero; the zero
// level itself when the volts per division is not positive.
int CountsOf(double microvolts, float voltsPerDiv, int zero) {
    if (!(voltsPerDiv > 0.0F)) {
        return zero;
    }
    const double counts = microvolts * 25.0 / static_cast<double>(voltsPerDiv) + zero;
    constexpr double kLimit = 1.0e9;
    if (!(counts > -kLimit && counts < kLimit)) {
        return counts > 0.0 ? static_cast<int>(kLimit) : -static_cast<int>(kLimit);
    }
    return static_cast<int>(counts);
}

// Searches of the samples s[from .. to - 1] for one above (with up) or below limit;
// sixteen samples are compared at once where the processor has SSE2.
template <bool up> struct Beyond {
    const signed char* s;
    int limit;

    // No sample can pass, or every sample does.
    bool None() const { return up ? limit >= 127 : limit <= -128; }
    bool All() const { return up ? limit < -128 : limit > 127; }
    bool Holds(signed char v) const { return up ? v > limit : v < limit; }
#if defined(__SSE2__)
    // Bit k set when sample at + k passes.
    int Mask(int at) const {
        const __m128i bounds = _mm_set1_epi8(static_cast<signed char>(limit));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
        return _mm_movemask_epi8(up ? _mm_cmpgt_epi8(v, bounds) : _mm_cmpgt_epi8(bounds, v));
    }
#endif

    // The first index that passes, or to.
    int First(int from, int to) const {
        if (None() || from >= to) {
            return to;
        }
        if (All()) {
            return from;
        }
        int i = from;
#if defined(__SSE2__)
        for (; i + 16 <= to; i += 16) {
            if (const int mask = Mask(i); mask != 0) {
                return i + std::countr_zero(static_cast<unsigned>(mask));
            }
        }
#endif
        while (i < to && !Holds(s[i])) {
            ++i;
        }
        return i;
    }
    // The last index that passes, or from - 1.
    int Last(int from, int to) const {
        if (None() || from >= to) {
            return from - 1;
        }
        if (All()) {
            return to - 1;
        }
        int j = to;
#if defined(__SSE2__)
        for (; j - 16 >= from; j -= 16) {
            if (const int mask = Mask(j - 16); mask != 0) {
                return j - 16 + 31 - std::countl_zero(static_cast<unsigned>(mask));
            }
        }
#endif
        while (j > from && !Holds(s[j - 1])) {
            --j;
        }
        return j - 1;
    }
};

// The median (the lower one of an even count) of the samples above (with up) or below
// level; level itself when there is none.
template <bool up> int MedianBeyond(const signed char* samples, int count, int level) {
    std::array<int, 256> counts{}; // samples of each value + 128
    int total = 0;
    const Beyond<up> beyond{samples, level};
    for (int i = beyond.First(0, count); i < count; i = beyond.First(i + 1, count)) {
        ++counts[static_cast<std::size_t>(samples[i] + 128)];
        ++total;
    }
    int rank = (total - 1) / 2; // from the low end
    for (int value = -128; value < 128; ++value) {
        rank -= counts[static_cast<std::size_t>(value + 128)];
        if (rank < 0) {
            return value;
        }
    }
    return level;
}

void Fill(BYTE* trace, int from, int to, BYTE value) {
    if (to > from) {
        std::memset(trace + from, value, static_cast<std::size_t>(to - from));
    }
}

// One pass of QualifyEdges: edges where the signal goes from the `from` side of its
// amplitude to the `to` side, placed at threshold. A rising pass looks back for a
// sample <= low and forward for one >= high; the falling pass mirrors it. Each backward
// search stops at the crossing examined before it (the first at the window's start).
template <bool rising> struct EdgePass {
    const signed char* s;
    int n;
    const std::vector<int>& c;
    int low;       // L, counts
    int high;      // H, counts
    int threshold; // counts

    // A sample on the side the swing leaves (<= low rising, >= high falling) and on the
    // side it reaches.
    Beyond<!rising> Before() const { return {s, rising ? low + 1 : high - 1}; }
    Beyond<rising> After() const { return {s, rising ? high - 1 : low + 1}; }

    // Whether crossing at goes the way of this pass. A rising crossing is the last sample
    // at or below the level before one above it, so the sample after it is higher; a
    // falling one mirrors it.
    bool OwnDirection(int at) const {
        const bool rises = at + 1 < n && s[at + 1] > s[at];
        return rises == rising;
    }

    void Run(std::vector<int>& edges) const {
        const std::size_t k = c.size();
        bool beforeSeen = false;
        bool afterSeen = false;
        int limit = -1;
        std::size_t i = 0;
        while (i < k) {
            for (int j = c[i]; !beforeSeen && j > limit; --j) {
                beforeSeen = Before().Holds(s[j]);
            }
            limit = c[i];
            if (!beforeSeen) {
                ++i;
                continue;
            }
            const int next = i + 1 < k ? c[i + 1] : n;
            afterSeen = afterSeen || After().First(c[i], next) < next;
            if (!(beforeSeen && afterSeen)) {
                ++i;
                continue;
            }
            beforeSeen = false;
            afterSeen = false;
            const int previous = i > 0 ? c[i - 1] : 0;
            const int edge = Place(c[i], previous, next);
            if (edge < 0) {
                ++i;
                continue;
            }
            edges.push_back(edge);
            // Past the next crossing of this pass's direction. An edge accepted at a
            // crossing of the other direction (its swing peaked on that crossing's own
            // sample) lies before it, and the next crossing is already one of ours.
            i += OwnDirection(c[i]) ? 2 : 1;
        }
    }

    // The sample where the signal passes the threshold near crossing at, searched back
    // to previous (inclusive) or forward below next; -1 when it does not.
    int Place(int at, int previous, int next) const {
        const int v = s[at];
        if (v == threshold) {
            return at;
        }
        // Before the threshold in the direction of the edge: search forward.
        if (rising ? v < threshold : v > threshold) {
            const int j = Beyond<rising>{s, rising ? threshold - 1 : threshold + 1}.First(at, next);
            return j < next ? j : -1;
        }
        const int j =
            Beyond<!rising>{s, rising ? threshold + 1 : threshold - 1}.Last(previous, at + 1);
        return j >= previous ? j : -1;
    }
};

} // namespace

int CEdgeAnalyser::MidLevel(const signed char* samples, int count) {
    if (count <= 0) {
        return 0;
    }
    int largest = samples[0];
    int smallest = samples[0];
    for (int i = 1; i < count; ++i) {
        largest = std::max(largest, static_cast<int>(samples[i]));
        smallest = std::min(smallest, static_cast<int>(samples[i]));
    }
    return (largest + smallest) / 2;
}

// Until the first crossing, the backward search of each qualifying sample finds the last
// sample at or below (at or above) the level so far, kept while walking. After it the
// line is up or down: nothing happens until a sample beyond the hysteresis on the other
// side, and the backward search from there stops before the sample that set the state,
// which lies on the level's own side. So every sample is looked at about once.
void CEdgeAnalyser::FindCrossings(const signed char* samples, int count,
                                  std::vector<int>& crossings, int level) {
    crossings.clear();
    int lastAtOrBelow = -1;
    int lastAtOrAbove = -1;
    int i = 0;
    bool up = false;
    for (; i < count; ++i) {
        const int v = samples[i];
        if (v <= level) {
            lastAtOrBelow = i;
        }
        if (v >= level) {
            lastAtOrAbove = i;
        }
        if (v - level > kHysteresis && lastAtOrBelow >= 0) {
            crossings.push_back(lastAtOrBelow);
            up = true;
            break;
        }
        if (v - level < -kHysteresis && lastAtOrAbove >= 0) {
            crossings.push_back(lastAtOrAbove);
            up = false;
            break;
        }
    }
    const int above = level + kHysteresis; // a sample beyond it turns the line up
    const int below = level - kHysteresis; // a sample beneath it turns the line down
    for (++i; i < count; ++i) {
        if (up) {
            i = Beyond<false>{samples, below}.First(i, count);
            if (i == count) {
                break;
            }
            int j = i;
            while (samples[j] < level) {
                --j;
            }
            crossings.push_back(j);
        } else {
            i = Beyond<true>{samples, above}.First(i, count);
            if (i == count) {
                break;
            }
            int j = i;
            while (samples[j] > level) {
                --j;
            }
            crossings.push_back(j);
        }
        up = !up;
    }
}

void CEdgeAnalyser::MeasureLevels(int zero, const signed char* samples, float voltsPerDiv,
                                  int count) {
    m_levels.LoadSorted(zero, voltsPerDiv, samples, count);
    m_levels.CalcTop(count);
    m_levels.CalcBase(count);
    if (count <= 0) {
        m_nSmallest = 127;
        m_nLargest = -128;
        return;
    }
    const SampleRange range = LowestAndHighest(samples, static_cast<std::size_t>(count));
    m_nSmallest = range.lowest;
    m_nLargest = range.highest;
}

void CEdgeAnalyser::QualifyEdges(const signed char* samples, int count, int zero,
                                 std::vector<int>& rising, std::vector<int>& falling,
                                 int risingThreshold, int fallingThreshold,
                                 float voltsPerDiv) const {
    rising.clear();
    falling.clear();
    int top = CountsOf(m_levels.GetTop(), voltsPerDiv, zero);
    int base = CountsOf(m_levels.GetBase(), voltsPerDiv, zero);
    if (m_arrCrossings.empty()) {
        return;
    }
    // The line idles when both percentiles lie on one side of the mid level: they are then
    // its idle level and its noise, and the other level is that of the few samples beyond
    // the mid level.
    const int mid = RangeMid();
    if (base > mid) {
        base = MedianBeyond<false>(samples, count, mid);
    } else if (top < mid) {
        top = MedianBeyond<true>(samples, count, mid);
    }
    const long long span = static_cast<long long>(top) - base; // wide: levels may be far out
    const int low = static_cast<int>(base + span / 10);
    const int high = static_cast<int>(base + span * 9 / 10);
    EdgePass<true>{samples, count, m_arrCrossings, low, high, risingThreshold}.Run(rising);
    EdgePass<false>{samples, count, m_arrCrossings, low, high, fallingThreshold}.Run(falling);
}

bool CEdgeAnalyser::BuildLogicTrace(int count, BYTE* trace) const {
    const std::vector<int>& r = m_vecRising;
    const std::vector<int>& f = m_vecFalling;
    if (r.empty() && f.empty()) {
        return false;
    }
    if (r.empty() || f.empty()) {
        const bool risesOnce = f.empty();
        const int at = std::min(risesOnce ? r[0] : f[0], count);
        Fill(trace, 0, at, risesOnce ? kLow : kHigh);
        Fill(trace, at, count, risesOnce ? kHigh : kLow);
        return true;
    }
    if (r[0] == f[0]) {
        return false;
    }
    // The line starts high when its first edge falls; the walk is the same with the
    // roles of the lists and levels exchanged.
    const bool startsHigh = r[0] > f[0];
    const std::vector<int>& first = startsHigh ? f : r;  // edges that leave the start level
    const std::vector<int>& second = startsHigh ? r : f; // edges that return to it
    const BYTE startLevel = startsHigh ? kHigh : kLow;
    const BYTE otherLevel = startsHigh ? kLow : kHigh;
    const auto clampTo = [count](int i) { return std::clamp(i, 0, count); };
    Fill(trace, 0, clampTo(first[0]), startLevel);
    std::size_t i = 0;
    while (i < second.size()) {
        Fill(trace, clampTo(first[i]), clampTo(second[i]), otherLevel);
        if (i + 1 >= first.size()) {
            Fill(trace, clampTo(second[i]), count, startLevel);
            return true;
        }
        ++i;
        Fill(trace, clampTo(second[i - 1]), clampTo(first[i]), startLevel);
    }
    Fill(trace, clampTo(first[i]), count, otherLevel);
    return true;
}

void CEdgeAnalyser::Reserve(int n) {
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    m_vecRising.reserve(size);
    m_vecFalling.reserve(size);
}

bool CEdgeAnalyser::DigitizeChannel(const signed char* samples, int count, int zero,
                                    float voltsPerDiv, const tagThresholdSettings& thresholds,
                                    BYTE* trace) {
    if ((thresholds.nMode != 0 && thresholds.nMode != 1) || count <= 0) {
        return false;
    }
    MeasureLevels(zero, samples, voltsPerDiv, count);
    const int mid = RangeMid(); // the mid level, as MidLevel gives it
    FindCrossings(samples, count, m_arrCrossings, mid);
    int risingThreshold = mid;
    int fallingThreshold = mid;
    if (thresholds.nMode == 1) {
        const double risingSign = thresholds.nSign[1] == 0 ? -1.0 : 1.0;
        const double fallingSign = thresholds.nSign[0] == 0 ? -1.0 : 1.0;
        risingThreshold = CountsOf(risingSign * thresholds.dPositiveThreshold, voltsPerDiv, zero);
        fallingThreshold = CountsOf(fallingSign * thresholds.dNegativeThreshold, voltsPerDiv, zero);
    }
    QualifyEdges(samples, count, zero, m_vecRising, m_vecFalling, risingThreshold, fallingThreshold,
                 voltsPerDiv);
    if (!BuildLogicTrace(count, trace)) {
        // No transition to place: the line holds one level. In automatic mode it is high
        // when it lies above the hysteresis around the zero level; in manual mode when it
        // lies above halfway between the two thresholds.
        const bool high = thresholds.nMode == 0 ? mid > zero + kHysteresis
                                                : 2 * mid > risingThreshold + fallingThreshold;
        Fill(trace, 0, count, high ? kHigh : kLow);
    }
    return true;
}
