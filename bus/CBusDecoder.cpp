/*
 * Turns byte traces into edge lists and low runs, and times into sample counts, for the decoders
 * built on this class. ReadLine supplies the ascending edges that FirstEdgeAfter and SearchEdges
 * walk, and the runs that RunAfter and FirstInRuns search. These helpers are static and keep their
 * progress only in the hint and result references of the caller. The time conversions do depend on
 * the object: TakeWaveDots and the time base must be in place before SamplesOf or RunsLasting is
 * called.
 */
#include "bus/CBusDecoder.h"

#include "platform/NumberText.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Longer than any record; time texts beyond it count as this many samples.
constexpr int kMaxSamples = 1 << 30;

} // namespace

CBusDecoder::CBusDecoder(int bits, CString highPulseWidth, CString lowPulseWidth, CString startTime,
                         CString stopTime, CString startBuildTime, CString stopConditionTime)
    : m_nBits(bits), m_strHighPulseWidth(std::move(highPulseWidth)),
      m_strLowPulseWidth(std::move(lowPulseWidth)), m_strStartTime(std::move(startTime)),
      m_strStopTime(std::move(stopTime)), m_strStartBuildTime(std::move(startBuildTime)),
      m_strStopConditionTime(std::move(stopConditionTime)) {}

void CBusDecoder::SetBits(int bits) {
    m_nBits = bits;
}
void CBusDecoder::SetHighPulseWidth(CString text) {
    m_strHighPulseWidth = std::move(text);
}
void CBusDecoder::SetLowPulseWidth(CString text) {
    m_strLowPulseWidth = std::move(text);
}
void CBusDecoder::SetStartTime(CString text) {
    m_strStartTime = std::move(text);
}
void CBusDecoder::SetStopTime(CString text) {
    m_strStopTime = std::move(text);
}
void CBusDecoder::SetStartBuildTime(CString text) {
    m_strStartBuildTime = std::move(text);
}
void CBusDecoder::SetStopConditionTime(CString text) {
    m_strStopConditionTime = std::move(text);
}
int CBusDecoder::GetBits() const {
    return m_nBits;
}
CString CBusDecoder::GetHighPulseWidth() const {
    return m_strHighPulseWidth;
}
CString CBusDecoder::GetLowPulseWidth() const {
    return m_strLowPulseWidth;
}
CString CBusDecoder::GetStartTime() const {
    return m_strStartTime;
}
CString CBusDecoder::GetStopTime() const {
    return m_strStopTime;
}
CString CBusDecoder::GetStartBuildTime() const {
    return m_strStartBuildTime;
}
CString CBusDecoder::GetStopConditionTime() const {
    return m_strStopConditionTime;
}

void CBusDecoder::SetLineScales(float clockScale, float dataScale) {
    m_fClockScale = clockScale;
    m_fDataScale = dataScale;
}

// Cuts the unit off and scales the number before it to ns: "2.5us" gives 2.5 * 1000 = 2500. In
// "3s" the character before the s is a digit, so the default case applies and gives 3e9.
double CBusDecoder::ParseTime(const CString& text) {
    const int length = text.GetLength();
    const char last = text.GetAt(length - 1);
    if (last != 's' && last != 'S') {
        return 0.0;
    }
    const char prefix = text.GetAt(length - 2);
    switch (prefix) {
    case 'u':
        return AtofC(text.Left(length - 2)) * 1000.0;
    case 'm':
        return AtofC(text.Left(length - 2)) * 1000000.0;
    case 'n':
        return AtofC(text.Left(length - 2));
    default:
        return AtofC(text.Left(length - 1)) * 1000000000.0;
    }
}

int CBusDecoder::MidLevel(const BYTE* trace, int count) {
    if (count <= 0) {
        return 0;
    }
    // The level falls as the byte grows: the largest level is the smallest byte. Plain
    // loops over bytes, which the compiler turns into vector code.
    BYTE smallestByte = trace[0];
    BYTE largestByte = trace[0];
    for (int i = 1; i < count; ++i) {
        smallestByte = trace[i] < smallestByte ? trace[i] : smallestByte;
        largestByte = trace[i] > largestByte ? trace[i] : largestByte;
    }
    if (smallestByte == largestByte) {
        return 0;
    }
    // Bytes 50 and 101 are the levels 50 and -1, so the mid level is 49 / 2 = 24.
    return (Level(smallestByte) + Level(largestByte)) / 2;
}

namespace {

static_assert(std::endian::native == std::endian::little,
              "the word scans take byte k of a word as the k-th sample");

// Eight samples from trace + i as one word, sample i in the lowest byte.
std::uint64_t Word(const BYTE* trace, int i) {
    std::uint64_t word = 0;
    // memcpy reads the word at any alignment. All eight bytes must lie inside the trace, which the
    // caller has to check.
    std::memcpy(&word, trace + i, sizeof word);
    return word;
}

// The runs at or below mid of a trace whose runs of equal bytes begin at 0 and at each of
// changes (ascending), merged where they meet.
void CollectLowRuns(const BYTE* trace, int count, const std::vector<int>& changes, int mid,
                    std::vector<CBusDecoder::tagRun>& runs) {
    int first = 0;
    // One pass more than there are changes: the last one covers the samples from the last change
    // to count.
    for (std::size_t j = 0; j <= changes.size(); ++j) {
        const int end = j < changes.size() ? changes[j] : count;
        if (CBusDecoder::Level(trace[first]) <= mid) {
            // Neighbouring runs of different bytes may both be low. Levels 50, -50, -48, 50 with
            // mid 0 give [1, 2), which is then extended to [1, 3).
            if (!runs.empty() && runs.back().nEnd == first) {
                runs.back().nEnd = end;
            } else {
                runs.push_back(CBusDecoder::tagRun{first, end});
            }
        }
        first = end;
    }
}

} // namespace

// edges has two uses here: it first collects every change of the byte value, from which the
// extremes and the low runs are taken, and is then thinned to the changes that cross the mid
// level.
int CBusDecoder::ReadLine(const BYTE* trace, int count, std::vector<int>& edges,
                          std::vector<tagRun>* lowRuns) {
    edges.clear();
    if (lowRuns != nullptr) {
        lowRuns->clear();
    }
    if (count <= 0) {
        return 0;
    }
    // Every value of the trace starts a run, so the largest and smallest levels are found
    // among the first sample and the samples that differ from the one before.
    int i = 1;
#if defined(__SSE2__)
    // Sixteen samples against the ones before them at once: bit k of changes is set when
    // sample i + k differs from sample i + k - 1.
    for (; i + 16 <= count; i += 16) {
        // The second load starts one sample earlier, which is why i begins at 1. The loop
        // condition keeps the last byte read, i + 15, below count.
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(trace + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(trace + i - 1));
        // The compare marks equal bytes, so the mask is inverted; the AND drops the upper bits
        // that the inversion set.
        auto changes =
            static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(now, before))) & 0xFFFFU;
        while (changes != 0) {
            // Takes the lowest set bit and then clears it, so edges stays ascending: bits 1 and 2
            // at i = 1 append 2 and 3.
            edges.push_back(i + std::countr_zero(changes));
            changes &= changes - 1;
        }
    }
#endif
    // Handles the samples left after the last block of sixteen, or the whole trace when there is
    // no SSE2.
    for (; i < count; ++i) {
        if (trace[i] != trace[i - 1]) {
            edges.push_back(i);
        }
    }
    int largest = Level(trace[0]);
    int smallest = largest;
    for (const int i : edges) {
        largest = std::max(largest, Level(trace[i]));
        smallest = std::min(smallest, Level(trace[i]));
    }
    const int mid = largest == smallest ? 0 : (largest + smallest) / 2;
    if (lowRuns != nullptr) {
        // Must run before edges is thinned below. With levels 50, 0, -50 and mid 0 neither change
        // counts as an edge, yet the low run [1, 3) begins at the first of them.
        CollectLowRuns(trace, count, edges, mid, *lowRuns);
    }
    const auto noEdge = [trace, mid](int i) {
        const int before = Level(trace[i - 1]) - mid;
        const int after = Level(trace[i]) - mid;
        return !((before < 0 && after > 0) || (before > 0 && after < 0));
    };
    edges.erase(std::remove_if(edges.begin(), edges.end(), noEdge), edges.end());
    return mid;
}

std::size_t CBusDecoder::RunAfter(const std::vector<tagRun>& runs, int from, std::size_t& hint) {
    std::size_t i = std::min(hint, runs.size());
    // If the run before the hint still ends after from, the search has moved backward and the
    // answer may lie earlier, so the whole list is searched. Otherwise all runs before the hint
    // are already behind from and walking on is enough. The binary search relies on nEnd
    // ascending.
    if (i > 0 && runs[i - 1].nEnd > from) {
        i = static_cast<std::size_t>(
            std::upper_bound(runs.begin(), runs.end(), from,
                             [](int f, const tagRun& r) { return f < r.nEnd; }) -
            runs.begin());
    } else {
        while (i < runs.size() && runs[i].nEnd <= from) {
            ++i;
        }
    }
    hint = i;
    return i;
}

int CBusDecoder::FirstInRuns(const std::vector<tagRun>& runs, int from, int end) {
    const auto run = std::upper_bound(runs.begin(), runs.end(), from,
                                      [](int i, const tagRun& r) { return i < r.nEnd; });
    // With the run [10, 20), from 5 gives 10 and from 12 gives 12; from 20 is past the run, as
    // nEnd is exclusive.
    return run == runs.end() ? end : std::max(run->nFirst, from);
}

int CBusDecoder::RunEnd(const BYTE* trace, int i, int count) {
    const BYTE value = trace[i];
    // The multiplication repeats the byte in all eight places: 0x32 becomes 0x3232323232323232.
    const std::uint64_t same = 0x0101010101010101ULL * value;
    ++i;
    for (; i + 8 <= count; i += 8) {
        const std::uint64_t changes = Word(trace, i) ^ same;
        if (changes != 0) {
            // The XOR leaves zero in each byte that matches. A lowest set bit of 17 means byte 17
            // / 8 = 2, so the run ends at i + 2.
            return i + std::countr_zero(changes) / 8;
        }
    }
    while (i < count && trace[i] == value) {
        ++i;
    }
    return i;
}

std::size_t CBusDecoder::FirstEdgeAfter(const std::vector<int>& edges, int position, bool orEqual,
                                        std::size_t& hint) {
    const auto before = [position, orEqual](int edge) {
        // For edges 10 and 20 and position 10, orEqual gives index 0, the plain search index 1.
        return orEqual ? edge < position : edge <= position;
    };
    std::size_t i = std::min(hint, edges.size());
    // The same choice as in RunAfter: a hint that lies too far on forces a binary search, any
    // other is a valid start for the walk.
    if (i > 0 && !before(edges[i - 1])) {
        const auto found = orEqual ? std::lower_bound(edges.begin(), edges.end(), position)
                                   : std::upper_bound(edges.begin(), edges.end(), position);
        i = static_cast<std::size_t>(found - edges.begin());
    } else {
        while (i < edges.size() && before(edges[i])) {
            ++i;
        }
    }
    hint = i;
    return i;
}

std::size_t CBusDecoder::SearchEdges(const BYTE* trace, int count, const std::vector<int>& edges,
                                     std::size_t first, const tagEdgeSearch& search, int& back,
                                     int& forward) {
    // Each test as sign x level >= limit, worked out once for the whole search.
    struct Test {
        int sign;
        int limit;
        bool Holds(BYTE b) const { return sign * Level(b) >= limit; }
    };
    // Levels are integers, so "below" is "at or below" moved by one. For k = 100 the limits mean
    // level >= 40, level <= -40 and, for BelowLow, level <= -41.
    const auto testOf = [k = search.k](LevelTest test) {
        switch (test) {
        case LevelTest::AtOrAboveHigh:
            return Test{1, 140 - k};
        case LevelTest::AtOrBelowLow:
            return Test{-1, k - 60};
        case LevelTest::BelowLow:
            break;
        }
        return Test{-1, k - 59};
    };
    const Test backTest = testOf(search.back);
    const Test forwardTest = testOf(search.forward);
    bool backFound = false;
    bool forwardFound = false;
    int bound = search.firstBound;
    std::size_t index = first;
    while (index < edges.size()) {
        const int edge = edges[index];
        // lowest itself is not examined. The - 1 lets the scan still reach the first sample of the
        // previous level section, but nothing before it.
        const int lowest = index > 0 ? std::max(bound, edges[index - 1] - 1) : bound;
        for (int i = std::min(edge, count - 1); i > lowest; --i) {
            if (backTest.Holds(trace[i])) {
                // The found flags last across edges, so back and forward may come from different
                // edges, and a hit is replaced by that of a later edge as long as the other one is
                // missing.
                back = i;
                backFound = true;
                break;
            }
        }
        const int next = index + 1 < edges.size() ? edges[index + 1] : count;
        for (int i = edge; i < std::min(next, count); ++i) {
            if (forwardTest.Holds(trace[i])) {
                forward = i;
                forwardFound = true;
                break;
            }
        }
        // With AfterEdgeZero and first above 0 this is never true, so laterBound goes unused and
        // each edge becomes the bound for the next.
        const bool ruleEdge = search.rule == BoundRule::AfterEdgeZero ? index == 0 : index == first;
        bound = ruleEdge ? search.laterBound : edge;
        ++index;
        if ((backFound && forwardFound) || search.onlyFirstEdge) {
            break;
        }
    }
    return index;
}

// Finds both ends of the range by bisection instead of testing each run. With 10 ns per sample,
// least 60 and most 140, first is 6 and past is 15, which gives 6 ... 14. When nothing fits, both
// searches meet and nFirst ends up above nLast.
CBusDecoder::tagRunLengths CBusDecoder::RunsLasting(double least, double most, int longest) const {
    const bool falling = RunTime(1) < RunTime(0); // a negative time base
    // The first run in 0 ... longest for which test holds (longest + 1 when none); test
    // changes at most once, from false to true, as the run grows.
    const auto firstWhere = [longest](const auto& test) {
        int low = 0;
        int high = longest + 1;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (test(middle)) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    };
    const int first = firstWhere([&](int run) {
        const double t = RunTime(run);
        // With a negative time base the time falls as the run grows, so the upper limit is met
        // first and the lower one ends the range.
        return falling ? t <= most : t >= least;
    });
    const int past = firstWhere([&](int run) {
        const double t = RunTime(run);
        return falling ? t < least : t > most;
    });
    return tagRunLengths{first, past - 1};
}

int CBusDecoder::FrameBits(int bits) {
    return std::clamp(bits, 0, kMaxFrameBits);
}

void CBusDecoder::TakeWaveDots() {
    // WaveDots is loaded once here, so a change to it during a decode cannot mix two time scales.
    m_nWaveDots = m_nOwnWaveDots > 0 ? m_nOwnWaveDots : WaveDots.load();
}

int CBusDecoder::SamplesOf(double ns) const {
    // Written as a negated comparison so that a NaN time base gives 0 too; the test of samples
    // below works the same way.
    if (!(m_fTimeBase > 0.0F)) {
        return 0;
    }
    const double samples = static_cast<double>(m_nWaveDots) * ns / static_cast<double>(m_fTimeBase);
    if (!(samples > 0.0)) {
        return 0;
    }
    // Limited before the cast, because a huge or infinite double does not fit an int. With 100
    // samples per 1000 ns, 250 ns gives 25.
    return static_cast<int>(std::min(samples, static_cast<double>(kMaxSamples)));
}
