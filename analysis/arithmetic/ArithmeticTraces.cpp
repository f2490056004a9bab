#include "analysis/arithmetic/ArithmeticTraces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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
    CColumnSegments segments(SegmentRoom(box, n));
    for (std::size_t i = 0; i < n; ++i) {
        segments.Add(box.left + static_cast<int>(static_cast<float>(i) * xs),
                     heights[static_cast<std::size_t>(samples[i] + 128)]);
    }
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
    auto y = [&](std::size_t i) {
        if (markers[i] != 0) {
            return markerY;
        }
        const int value = box.top + static_cast<int>((max - output[i]) * ys);
        return std::clamp(value, box.top, box.bottom);
    };
    CColumnSegments segments(SegmentRoom(box, n));
    for (std::size_t i = 0; i < n; ++i) {
        segments.Add(box.left + static_cast<int>(static_cast<double>(i) * xs), y(i));
    }
    return segments.Take();
}
