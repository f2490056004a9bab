/*
 * Computes a full set of waveform measurements from one sample buffer by plain scanning and
 * sorting. ReferenceMeasure takes extremes and sums first, then top and base from the sorted
 * levels, then the crossings of the middle level, which give the period, the widths and the cycle
 * values. Walk goes over those crossings four times with different thresholds to find the rise and
 * fall spans. Later steps read fields stored by earlier ones, so the order matters, and the buffer
 * must hold at least one sample.
 */
#include "tests/analysis/MeasurementReference.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A division is 25 sample levels: 50 levels above zero at 2 volts per division give 4 volts.
float Volt(int s, int zero, float voltsPerDiv) {
    return static_cast<float>(s - zero) / 25.0f * voltsPerDiv;
}

// Sample indexes of a transition. Both are 0 when none was found, so the difference reads as no
// time.
struct Span {
    int start;
    int end;
};

// The edge walk: backward from each edge for a start sample, forward to the next edge
// for an end sample; flags and start carry over from edge to edge.
template <class StartTest, class EndTest>
Span Walk(const std::vector<int>& e, const signed char* s, int n, StartTest isStart,
          EndTest isEnd) {
    bool haveStart = false;
    bool haveEnd = false;
    int startPos = 0;
    int endPos = 0;
    int limit = -1;
    for (std::size_t k = 0; k < e.size(); ++k) {
        for (int j = e[k]; j > limit; --j) {
            if (isStart(s[j])) {
                haveStart = true;
                startPos = j;
                break;
            }
        }
        // The first walk may go back to sample 0 and the second to sample 1; from the third edge
        // on, the walk stops just after the edge before it.
        limit = k == 0 ? 0 : e[k];
        // An end counts only once a start is known. A signal that begins high has no low sample
        // before its first fall, so the rise search moves on to the next edge.
        if (!haveStart) {
            continue;
        }
        const int forwardEnd = k == e.size() - 1 ? n : e[k + 1];
        for (int j = e[k]; j < forwardEnd; ++j) {
            if (isEnd(s[j])) {
                haveEnd = true;
                endPos = j;
                break;
            }
        }
        if (haveStart && haveEnd) {
            return {startPos, endPos};
        }
    }
    return {0, 0};
}

float Time(int k, float timePerDiv, int waveDots) {
    return static_cast<float>(k) * timePerDiv / static_cast<float>(waveDots);
}

} // namespace

tagMeasureValue ReferenceMeasure(const signed char* s, int n, int Z, float V, float D, int dots) {
    tagMeasureValue m{};
    int max = s[0];
    int min = s[0];
    float sum = 0;
    float squares = 0;
    for (int i = 0; i < n; ++i) {
        max = std::max<int>(max, s[i]);
        min = std::min<int>(min, s[i]);
        sum += static_cast<float>(s[i] - Z);
        squares += static_cast<float>((s[i] - Z) * (s[i] - Z));
    }
    const int mid = (max + min) / 2;
    m.fVmax = Volt(max, Z, V);
    m.fVmin = Volt(min, Z, V);
    m.fVavg = sum / static_cast<float>(n) * V / 25.0f;
    m.fVpp = m.fVmax - m.fVmin;
    m.fVrms = std::sqrt(squares / static_cast<float>(n)) * V / 25.0f;

    std::vector<float> sorted;
    for (int i = 0; i < n; ++i) {
        sorted.push_back(Volt(s[i], Z, V));
    }
    std::sort(sorted.begin(), sorted.end());
    // Drops 5 percent at each end: 1000 samples give 50, so the top is sorted[949] and the base
    // sorted[50]. Below 20 samples nothing is dropped, and top and base equal the extremes.
    const int p5 = n * 5 / 100;
    m.fVtop = sorted.at(n - p5 - 1);
    m.fVbase = sorted.at(p5);
    m.fVamp = m.fVtop - m.fVbase;
    if (m.fVamp != 0.0f) {
        m.fOvershoot = (m.fVmax - m.fVtop) / m.fVamp;
        m.fPreshoot = (m.fVbase - m.fVmin) / m.fVamp;
    }

    std::vector<int> e;
    bool up = false;
    bool down = false;
    for (int i = 0; i < n; ++i) {
        const int d = s[i] - mid;
        // A crossing counts only once the signal is 4 levels past the middle, so small noise adds
        // none. The position is then the last sample at or beyond the middle on the other side:
        // with mid 10 and samples 9, 12, 14, the 14 triggers and the 9 is stored. The flags make
        // directions alternate.
        if (d >= 4 && !up) {
            for (int j = i; j >= 0; --j) {
                if (s[j] <= mid) {
                    e.push_back(j);
                    up = true;
                    down = false;
                    break;
                }
            }
        } else if (d <= -4 && !down) {
            for (int j = i; j >= 0; --j) {
                if (s[j] >= mid) {
                    e.push_back(j);
                    down = true;
                    up = false;
                    break;
                }
            }
        }
    }

    const int c = static_cast<int>(e.size());
    int period = 0;
    int a = 0;
    int b = 0;
    int first = 0;
    // Directions alternate, so a full cycle runs from one edge to the second after it and needs
    // three edges. With more, the cycle starts at the second or third edge.
    switch (c) {
    case 0:
    case 1:
    case 2:
        break;
    case 3:
        period = e[2] - e[0];
        a = e[0];
        b = e[2];
        break;
    case 4:
        period = e[3] - e[1];
        a = e[1];
        b = e[3];
        first = 1;
        break;
    default:
        period = e[4] - e[2];
        a = e[2];
        b = e[4];
        first = 2;
        break;
    }
    int pos = 0;
    int neg = 0;
    if (c >= 2) {
        const int h = e[first + 1] - e[first];
        const int other = c == 2 ? 0 : period - h;
        // The sample halfway between the two edges tells which half cycle this is. Edges at 10, 60
        // and 110 give h = 50, judged at sample 35. With only two edges the other width stays 0.
        if (s[(e[first] + e[first + 1]) / 2] > mid) {
            pos = h;
            neg = other;
        } else {
            neg = h;
            pos = other;
        }
    }
    m.fPeriod = Time(period, D, dots);
    m.fPosWidth = Time(pos, D, dots);
    m.fNegWidth = Time(neg, D, dots);

    std::vector<float> cycle;
    for (int i = a; i < b; ++i) {
        cycle.push_back(Volt(s[i], Z, V));
    }
    std::sort(cycle.begin(), cycle.end());
    int atTop = 0;
    int atBase = 0;
    for (float v : cycle) {
        atTop += v >= m.fVtop ? 1 : 0;
        atBase += v <= m.fVbase ? 1 : 0;
    }
    m.fTopTime = Time(atTop, D, dots);
    m.fBaseTime = Time(atBase, D, dots);
    // Without a full cycle both bounds are 0, and dividing by the count would fail.
    if (a < b) {
        float cycleSum = 0;
        float cycleSquares = 0;
        for (int i = a; i < b; ++i) {
            cycleSum += static_cast<float>(s[i] - Z);
            cycleSquares += static_cast<float>((s[i] - Z) * (s[i] - Z));
        }
        m.fCycleRms = std::sqrt(cycleSquares / static_cast<float>(b - a)) * V / 25.0f;
        m.fCycleMean = cycleSum / static_cast<float>(b - a) * V / 25.0f;
    }

    const int T = static_cast<int>(static_cast<float>(Z) + m.fVtop * 25.0f / V);
    const int Bc = static_cast<int>(static_cast<float>(Z) + m.fVbase * 25.0f / V);
    // With T = 100 and Bc = 0 the limits are 10 and 90. The rise needs samples strictly beyond
    // them, while the fall also accepts samples equal to them.
    const int lo = (T - Bc) / 10 + Bc;
    const int hi = (T - Bc) * 9 / 10 + Bc;
    const Span rise = Walk(
        e, s, n, [&](int x) { return x < lo; }, [&](int x) { return x > hi; });
    const Span fall = Walk(
        e, s, n, [&](int x) { return x >= hi; }, [&](int x) { return x <= lo; });
    m.fRiseTime = Time(rise.end - rise.start, D, dots);
    m.fFallTime = Time(fall.end - fall.start, D, dots);

    // The extra 1 moves both limits inward: T = 100 and Bc = 0 give 2 and 98.
    const int L = (T - Bc) / 100 + Bc + 1;
    const int H = (T - Bc) * 99 / 100 + Bc - 1;
    const Span riseWidth = Walk(
        e, s, n, [&](int x) { return x <= L; }, [&](int x) { return x >= H; });
    const Span fallWidth = Walk(
        e, s, n, [&](int x) { return x >= H; }, [&](int x) { return x <= L; });
    m.fRiseWidth = Time(riseWidth.end - riseWidth.start, D, dots);
    m.fFallWidth = Time(fallWidth.end - fallWidth.start, D, dots);

    if (m.fPeriod > 0) {
        m.fFrequency = 1e9f / m.fPeriod;
        m.fPosDuty = m.fPosWidth / m.fPeriod;
        m.fNegDuty = 1.0f - m.fPosDuty;
    }
    if (m.fRiseTime > 0) {
        // Uses the samples at the ends of the rise, not the 10 and 90 percent limits, which they
        // may overshoot.
        const float va = static_cast<float>(s[rise.end] - Z) * V / 25.0f;
        const float vb = static_cast<float>(s[rise.start] - Z) * V / 25.0f;
        m.fSlewRate = 1000.0f * (va - vb) / m.fRiseTime;
    }
    return m;
}
