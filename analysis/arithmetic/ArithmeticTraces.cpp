#include "analysis/arithmetic/ArithmeticTraces.h"

#include "analysis/ColumnRuns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

namespace {

// The height of a point that is left out.
constexpr int kLeftOut = std::numeric_limits<int>::min();

// Gathers the points of a trace, in order and with x never decreasing, into the segments
// that draw the line through them: a segment joins each point to the next unless either
// is left out. The joined points that share a pixel column are drawn as one vertical
// segment from their lowest to their highest, which covers the same pixels as the
// segments between them; the segment from a column's last point to the next column's
// first is kept as it is. So a trace costs about two segments per column, however many
// samples it has.
class CColumnSegments {
public:
    explicit CColumnSegments(std::size_t points) { m_segments.reserve(points); }

    // Most points join the run of their column: that way is kept short.
    // x: the point's column; y: its height, or kLeftOut.
    void Add(int x, int y) {
        if (y != kLeftOut && m_bOpen && x == m_nX) {
            m_nLow = std::min(m_nLow, y);
            m_nHigh = std::max(m_nHigh, y);
            m_nLast = y;
            m_bJoined = true;
            return;
        }
        StartRun(x, y);
    }

    // The points of one whole column, all kept, in one step: the first and last of them,
    // their lowest and highest, and whether there are more than one.
    void AddColumn(int x, int first, int low, int high, int last, bool joined) {
        StartRun(x, first);
        if (joined) {
            m_nLow = low;
            m_nHigh = high;
            m_nLast = last;
            m_bJoined = true;
        }
    }

    std::vector<TraceSegment> Take() {
        CloseRun();
        return std::move(m_segments);
    }

private:
    // A point left out ends the run; one in a new column starts the next.
    void StartRun(int x, int y) {
        if (y == kLeftOut) {
            CloseRun();
            return;
        }
        if (m_bOpen) {
            const int fromX = m_nX;
            const int fromY = m_nLast;
            CloseRun();
            m_segments.push_back({fromX, fromY, x, y});
        }
        m_bOpen = true;
        m_bJoined = false;
        m_nX = x;
        m_nLow = m_nHigh = m_nLast = y;
    }

    // Ends the run of joined points in the present column.
    void CloseRun() {
        if (m_bOpen && m_bJoined) {
            m_segments.push_back({m_nX, m_nLow, m_nX, m_nHigh});
        }
        m_bOpen = false;
    }

    std::vector<TraceSegment> m_segments;
    bool m_bOpen = false;   // a run of joined points in one column is being gathered
    bool m_bJoined = false; // the run holds more than one point
    int m_nX = 0;
    int m_nLow = 0;
    int m_nHigh = 0;
    int m_nLast = 0;
};

// Up to two segments per column, and room for a few more where points are left out.
std::size_t SegmentRoom(const CRect& box, std::size_t points) {
    return std::min(points, 2 * static_cast<std::size_t>(std::max(box.Width(), 0)) + 64);
}

// About how many points of a trace share one column of the box.
std::size_t PointsPerColumn(const CRect& box, std::size_t points) {
    return points / static_cast<std::size_t>(std::max(std::abs(box.Width()), 1));
}

// The sample values low...high whose column's heights follow from the column's lowest and
// highest sample: each of them has a height, and the heights run one way as the value
// grows. Empty (low > high) when the heights do not allow it.
struct CKeptValues {
    int low = 1;
    int high = 0;
    bool Holds(int lowest, int highest) const { return lowest >= low && highest <= high; }
};

CKeptValues KeptValues(const std::array<int, 256>& heights) {
    const auto kept = [](int height) { return height != kLeftOut; };
    const auto first = std::find_if(heights.begin(), heights.end(), kept);
    if (first == heights.end()) {
        return {};
    }
    const auto last = std::find_if(heights.rbegin(), heights.rend(), kept).base();
    if (!std::all_of(first, last, kept) ||
        (!std::is_sorted(first, last) && !std::is_sorted(first, last, std::greater<int>()))) {
        return {};
    }
    return {static_cast<int>(first - heights.begin()) - 128,
            static_cast<int>(last - heights.begin()) - 129};
}

} // namespace

std::vector<TraceSegment> InputTrace(std::span<const std::int8_t> samples, double factor,
                                     const CRect& box, TraceBounds bounds) {
    const std::size_t n = samples.size();
    if (n < 2) {
        return {};
    }
    const float xs = static_cast<float>(box.Width()) / static_cast<float>(n);
    const float ys = static_cast<float>(box.Height()) / 200.0f;
    // The height of each of the 256 sample values, worked out once per trace.
    std::array<int, 256> heights;
    for (int s = -128; s <= 127; ++s) {
        double level = 100.0 - s * factor;
        int& height = heights[static_cast<std::size_t>(s + 128)];
        height = kLeftOut;
        if (bounds == TraceBounds::Omit) {
            level = std::trunc(level);
            if (level < 0 || level > 200) {
                continue;
            }
        }
        const int y = box.top + static_cast<int>(level * static_cast<double>(ys));
        height = bounds == TraceBounds::Clamp ? std::clamp(y, box.top, box.bottom) : y;
    }
    const auto height = [&](int s) { return heights[static_cast<std::size_t>(s + 128)]; };
    const CKeptValues kept = KeptValues(heights);
    CColumnSegments segments(SegmentRoom(box, n));
    const auto columnOf = [&](std::size_t i) {
        return box.left + static_cast<int>(static_cast<float>(i) * xs);
    };
    ForEachColumnRun(
        0, n, PointsPerColumn(box, n), columnOf, [&](std::size_t first, std::size_t end, int x) {
            const SampleRange range = LowestAndHighest(samples.data() + first, end - first);
            if (kept.Holds(range.lowest, range.highest)) {
                const int a = height(range.lowest);
                const int b = height(range.highest);
                segments.AddColumn(x, height(samples[first]), std::min(a, b), std::max(a, b),
                                   height(samples[end - 1]), end - first > 1);
                return;
            }
            for (std::size_t i = first; i < end; ++i) {
                segments.Add(x, height(samples[i]));
            }
        });
    return segments.Take();
}

std::vector<TraceSegment> OutputTrace(std::span<const double> output,
                                      std::span<const std::uint8_t> markers, double max,
                                      const CRect& box, int markerY) {
    const std::size_t n = std::min(output.size(), markers.size());
    if (n < 2 || !(max > 0)) {
        return {};
    }
    const double xs = static_cast<double>(box.Width()) / static_cast<double>(n);
    const double ys = static_cast<double>(box.Height()) / (2 * max);
    const auto level = [&](double value) {
        return std::clamp(box.top + static_cast<int>((max - value) * ys), box.top, box.bottom);
    };
    const auto y = [&](std::size_t i) { return markers[i] != 0 ? markerY : level(output[i]); };
    CColumnSegments segments(SegmentRoom(box, n));
    const auto columnOf = [&](std::size_t i) {
        return box.left + static_cast<int>(static_cast<double>(i) * xs);
    };
    ForEachColumnRun(0, n, PointsPerColumn(box, n), columnOf,
                     [&](std::size_t first, std::size_t end, int x) {
                         double lowest = output[first];
                         double highest = lowest;
                         double probe = 0; // NaN when a value is not finite
                         unsigned marked = 0;
                         for (std::size_t i = first; i < end; ++i) {
                             lowest = std::min(lowest, output[i]);
                             highest = std::max(highest, output[i]);
                             probe += output[i] * 0.0;
                             marked |= markers[i];
                         }
                         if (marked == 0 && std::isfinite(probe)) {
                             const int a = level(highest);
                             const int b = level(lowest);
                             segments.AddColumn(x, y(first), std::min(a, b), std::max(a, b),
                                                y(end - 1), end - first > 1);
                             return;
                         }
                         for (std::size_t i = first; i < end; ++i) {
                             segments.Add(x, y(i));
                         }
                     });
    return segments.Take();
}
