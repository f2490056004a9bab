#include "analysis/CMeasurementComputation.h"

#include "analysis/EdgeSpan.h"
#include "analysis/MeasureUnits.h"
#include "shared/UnitText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr int kEdgeSwing = 4;         // counts beyond the mid level that make an edge
constexpr int kCountsLimit = 1 << 20; // level counts are clamped to +-this (no overflow)
constexpr float kNanoPerUnit = 1e9f;  // uV to kV, ns to s, Hz to GHz
// A value the record does not define (a time without samples per division, a level in
// counts without volts/div).
constexpr float kUndefined = std::numeric_limits<float>::quiet_NaN();

// Largest and smallest sample, and the sums of (s - zero) and (s - zero)^2 in order in
// single precision.
struct BasicSums {
    int max;
    int min;
    float sum;
    float sumOfSquares;
};

BasicSums SumRecord(const signed char* s, int n, int zero) {
    BasicSums b{s[0], s[0], 0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        const int value = s[i];
        b.max = std::max(b.max, value);
        b.min = std::min(b.min, value);
        const float offset = static_cast<float>(value - zero);
        b.sum += offset;
        b.sumOfSquares += offset * offset;
    }
    return b;
}

// Index of the first of samples[from .. n - 1] that passes `test`, or n.
template <class Test> int SeekForward(const signed char* s, int from, int n, Test test) {
    int i = from;
    while (i < n && !test(s[i])) {
        ++i;
    }
    return i;
}

// Index of the last of samples[0 .. from] that passes `test`, or -1.
template <class Test> int SeekBackward(const signed char* s, int from, Test test) {
    int j = from;
    while (j >= 0 && !test(s[j])) {
        --j;
    }
    return j;
}

// The mid-level crossings: for each swing to kEdgeSwing counts or more above the mid
// level (after none or a downward one) the index of the last sample at or below mid before
// it, and for each swing as far below it the last sample at or above mid before it. After
// the first crossing each search backward covers only samples that the search forward
// since the previous crossing passed over, so every sample is read at most twice.
std::vector<int> FindEdges(const signed char* s, int n, int mid) {
    const auto swingsUp = [mid](int x) { return x - mid >= kEdgeSwing; };
    const auto swingsDown = [mid](int x) { return x - mid <= -kEdgeSwing; };
    const auto atOrBelow = [mid](int x) { return x <= mid; };
    const auto atOrAbove = [mid](int x) { return x >= mid; };
    std::vector<int> edges;
    // The first crossing may go either way, once a sample on the other side of the mid
    // level (or on it) has been seen.
    int lastAtOrBelow = -1;
    int lastAtOrAbove = -1;
    bool rising = false; // direction of the last crossing
    int i = 0;
    for (; i < n && edges.empty(); ++i) {
        const int x = s[i];
        lastAtOrBelow = atOrBelow(x) ? i : lastAtOrBelow;
        lastAtOrAbove = atOrAbove(x) ? i : lastAtOrAbove;
        if (swingsUp(x) && lastAtOrBelow >= 0) {
            edges.push_back(lastAtOrBelow);
            rising = true;
        } else if (swingsDown(x) && lastAtOrAbove >= 0) {
            edges.push_back(lastAtOrAbove);
        }
    }
    // Then the crossings alternate.
    while (i < n) {
        i = rising ? SeekForward(s, i, n, swingsDown) : SeekForward(s, i, n, swingsUp);
        if (i == n) {
            break;
        }
        edges.push_back(rising ? SeekBackward(s, i, atOrAbove) : SeekBackward(s, i, atOrBelow));
        rising = !rising;
        ++i;
    }
    return edges;
}

// The cycle the cycle values are taken over, its period and its pulse widths, in samples.
struct Cycle {
    int start = 0;
    int end = 0;
    int period = 0;
    int posWidth = 0;
    int negWidth = 0;
};

// The cycle from the third to the fifth crossing when there are five or more, else from
// the second to the fourth, else from the first to the third; two crossings give one
// pulse width (the half between them) and no cycle.
Cycle ChooseCycle(const std::vector<int>& e, const signed char* s, int mid) {
    const int c = static_cast<int>(e.size());
    if (c < 2) {
        return {};
    }
    const int first = c >= 5 ? 2 : (c == 4 ? 1 : 0);
    Cycle cycle;
    if (c >= 3) {
        cycle.start = e[first];
        cycle.end = e[first + 2];
        cycle.period = cycle.end - cycle.start;
    }
    const int v = e[first];
    const int w = e[first + 1];
    const int half = w - v;
    const int otherHalf = cycle.period > 0 ? cycle.period - half : 0;
    const bool firstHalfHigh = s[(v + w) / 2] > mid;
    cycle.posWidth = firstHalfHigh ? half : otherHalf;
    cycle.negWidth = firstHalfHigh ? otherHalf : half;
    return cycle;
}

// A level in microvolts back in sample counts: zero + level x 25 / voltsPerDiv, truncated
// toward zero and clamped to +-kCountsLimit; nothing when that is not a number (volts/div
// 0).
std::optional<int> LevelCounts(float level, int zero, float voltsPerDiv) {
    const float counts = static_cast<float>(zero) + level * 25.0f / voltsPerDiv;
    if (std::isnan(counts)) {
        return std::nullopt;
    }
    if (!(counts > -kCountsLimit)) {
        return -kCountsLimit;
    }
    return counts < kCountsLimit ? static_cast<int>(counts) : kCountsLimit;
}

// "value / 1e9 in engineering units" with `digits` significant digits: volts for 3,
// seconds for 4, hertz for 5. Keeps the text for 1000 or more of the first unit.
void EngineeringText(float value, int digits, CString& text) {
    float scaled = value / kNanoPerUnit;
    DataAnalyse(scaled, digits, text, 0, -1);
}

void PercentText(const char* format, float fraction, CString& text) {
    text.Format(format, fraction * 100.0f, "%");
}

bool Measurable(const MeasureRecord& r) {
    return r.runState != "Scan" && r.samples != nullptr && r.count > 0 &&
           std::isfinite(r.voltsPerDiv) && std::isfinite(r.timePerDiv);
}

// A value that is not a number (the record does not define it) is stored as 0.
tagMeasureValue Stored(const tagMeasureValue& v) {
    using Floats = std::array<float, sizeof(tagMeasureValue) / sizeof(float)>;
    static_assert(sizeof(Floats) == sizeof(tagMeasureValue));
    Floats floats = std::bit_cast<Floats>(v);
    for (float& value : floats) {
        value = std::isfinite(value) ? value : 0.0f;
    }
    return std::bit_cast<tagMeasureValue>(floats);
}

// cycleFound: the record has a whole cycle (its cycle mean is shown unless its period is
// known to be 0).
void MakeTexts(const tagMeasureValue& v, bool cycleFound, MeasureTexts& t) {
    const bool periodic = v.fPeriod > 0.0f;
    const auto positiveTime = [&](float value, MeasureItem item) {
        if (value > 0.0f) {
            EngineeringText(value, 4, t[item]);
        } else {
            t[item] = "?";
        }
    };
    if (periodic) {
        EngineeringText(v.fFrequency, 5, t[kItemFrequency]);
        EngineeringText(v.fPeriod, 4, t[kItemPeriod]);
        PercentText("%3.0f %s", v.fPosDuty, t[kItemPosDuty]);
        PercentText("%3.0f %s", v.fNegDuty, t[kItemNegDuty]);
    } else {
        for (MeasureItem item : {kItemFrequency, kItemPeriod, kItemPosDuty, kItemNegDuty}) {
            t[item] = "?";
        }
    }
    if (cycleFound && !(v.fPeriod <= 0.0f)) {
        EngineeringText(v.fCycleMean, 3, t[kItemCycleMean]);
    } else {
        t[kItemCycleMean] = "?";
    }
    EngineeringText(v.fVavg, 3, t[kItemVavg]);
    EngineeringText(v.fVpp, 3, t[kItemVpp]);
    EngineeringText(v.fVrms, 3, t[kItemVrms]);
    EngineeringText(v.fVmin, 3, t[kItemVmin]);
    EngineeringText(v.fVmax, 3, t[kItemVmax]);
    EngineeringText(v.fVamp, 3, t[kItemVamp]);
    EngineeringText(v.fVtop, 3, t[kItemVtop]);
    EngineeringText(v.fVbase, 3, t[kItemVbase]);
    positiveTime(v.fRiseTime, kItemRiseTime);
    positiveTime(v.fFallTime, kItemFallTime);
    for (const auto& [value, item] :
         {std::pair{v.fPosWidth, kItemPosWidth}, std::pair{v.fNegWidth, kItemNegWidth}}) {
        if (value != 0.0f && !std::isnan(value)) {
            EngineeringText(value, 4, t[item]);
        } else {
            t[item] = "?";
        }
    }
    if (v.fVamp != 0.0f) {
        PercentText("%3.2f %s", v.fOvershoot, t[kItemVover]);
        PercentText("%3.2f %s", v.fPreshoot, t[kItemVpre]);
    } else {
        t[kItemVover] = "?";
        t[kItemVpre] = "?";
    }
    positiveTime(v.fTopTime, kItemTopTime);
    positiveTime(v.fBaseTime, kItemBaseTime);
    positiveTime(v.fRiseWidth, kItemRiseWidth);
    positiveTime(v.fFallWidth, kItemFallWidth);
    for (const auto& [value, item] :
         {std::pair{v.fCycleRms, kItemCycleRms}, std::pair{v.fSlewRate, kItemSlewRate}}) {
        if (value > 0.0f) {
            EngineeringText(value, 3, t[item]);
        } else {
            t[item] = "?";
        }
    }
}

} // namespace

bool CMeasurementComputation::Measure(const MeasureRecord& record, tagMeasureValue& values,
                                      MeasureTexts& texts) {
    if (!Measurable(record)) {
        texts.fill("?");
        return false;
    }
    const signed char* s = record.samples;
    const int n = record.count;
    const int zero = record.zero;
    const float volts = record.voltsPerDiv;
    const float timePerDiv = record.timePerDiv;
    const int dots = record.waveDots;
    // Without samples per division a span of samples has no duration.
    const bool timed = dots > 0;
    const auto time = [&](int samples) {
        return timed ? SpanNanoseconds(samples, timePerDiv, dots) : kUndefined;
    };
    const auto timeOf = [&](float measured) { return timed ? measured : kUndefined; };

    tagMeasureValue v{};
    const BasicSums basic = SumRecord(s, n, zero);
    const int mid = (basic.max + basic.min) / 2;
    v.fVmax = SampleMicrovolts(basic.max, zero, volts);
    v.fVmin = SampleMicrovolts(basic.min, zero, volts);
    v.fVavg = basic.sum / static_cast<float>(n) * volts / 25.0f;
    v.fVpp = v.fVmax - v.fVmin;
    v.fVrms = std::sqrt(basic.sumOfSquares / static_cast<float>(n)) * volts / 25.0f;

    m_measure.LoadSorted(zero, volts, s, n);
    m_measure.CalcTop(n);
    m_measure.CalcBase(n);
    m_measure.CalcAmplitude();
    m_measure.CalcOvershoot(v.fVmax);
    m_measure.CalcPreshoot(v.fVmin);
    v.fVtop = m_measure.GetTop();
    v.fVbase = m_measure.GetBase();
    v.fVamp = m_measure.GetAmplitude();
    v.fOvershoot = m_measure.GetOvershoot();
    v.fPreshoot = m_measure.GetPreshoot();

    const std::vector<int> edges = FindEdges(s, n, mid);
    const Cycle cycle = ChooseCycle(edges, s, mid);
    v.fPeriod = time(cycle.period);
    v.fPosWidth = time(cycle.posWidth);
    v.fNegWidth = time(cycle.negWidth);

    m_measure.CalcTimeAtTop(timePerDiv, dots, volts, zero, s, cycle.end, cycle.start);
    m_measure.CalcTimeAtBase(timePerDiv, dots, volts, zero, s, cycle.end, cycle.start);
    m_measure.CalcCycleRms(volts, s, cycle.end, cycle.start, zero);
    m_measure.CalcCycleMean(volts, s, cycle.end, cycle.start, zero);
    v.fTopTime = timeOf(m_measure.GetTimeAtTop());
    v.fBaseTime = timeOf(m_measure.GetTimeAtBase());
    v.fCycleRms = m_measure.GetCycleRms();
    v.fCycleMean = m_measure.GetCycleMean();

    // Rise and fall between 10 % and 90 % of the swing from base to top, in counts.
    const std::optional<int> topCounts = LevelCounts(v.fVtop, zero, volts);
    const std::optional<int> baseCounts = LevelCounts(v.fVbase, zero, volts);
    EdgeSpan rise;
    if (topCounts && baseCounts) {
        const int lo = (*topCounts - *baseCounts) / 10 + *baseCounts;
        const int hi = (*topCounts - *baseCounts) * 9 / 10 + *baseCounts;
        rise = FindEdgeSpan(edges, s, n, MakeSampleTest([&](int x) { return x < lo; }),
                            MakeSampleTest([&](int x) { return x > hi; }));
        const EdgeSpan fall =
            FindEdgeSpan(edges, s, n, MakeSampleTest([&](int x) { return x >= hi; }),
                         MakeSampleTest([&](int x) { return x <= lo; }));
        v.fRiseTime = time(rise.end - rise.start);
        v.fFallTime = time(fall.end - fall.start);
        m_measure.CalcRiseWidth(timePerDiv, dots, edges, s, *topCounts, *baseCounts, n);
        m_measure.CalcFallWidth(timePerDiv, dots, edges, s, *topCounts, *baseCounts, n);
        v.fRiseWidth = timeOf(m_measure.GetRiseWidth());
        v.fFallWidth = timeOf(m_measure.GetFallWidth());
    } else {
        v.fRiseTime = v.fFallTime = v.fRiseWidth = v.fFallWidth = kUndefined;
    }

    if (v.fPeriod > 0.0f) {
        v.fFrequency = kNanoPerUnit / v.fPeriod;
        v.fPosDuty = v.fPosWidth / v.fPeriod;
        v.fNegDuty = 1.0f - v.fPosDuty;
    }
    if (std::isnan(v.fRiseTime)) {
        v.fSlewRate = kUndefined;
    } else {
        m_measure.CalcSlope(s, rise.end, zero, volts, rise.start, v.fRiseTime);
        v.fSlewRate = m_measure.GetSlope();
    }

    MakeTexts(v, cycle.period > 0, texts);
    values = Stored(v);
    return true;
}
