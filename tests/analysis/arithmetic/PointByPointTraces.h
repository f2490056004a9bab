// The arithmetic traces gathered point by point, for the tests and the benchmark: each
// sample's column and height worked out on its own and the joined points of a column
// folded into one vertical segment as they come, as the traces were made before they took
// a column's samples at once.
#pragma once

#include "analysis/arithmetic/ArithmeticTraces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Folds points (x never decreasing; nullopt: left out) into segments.
class CPointByPoint {
public:
    // Takes the next point in order of x. For (5, 10), (5, 40), (5, 20), (6, 30) it gives the
    // vertical {5, 10, 5, 40} and then the link {5, 20, 6, 30}.
    void Add(int x, std::optional<int> y) {
        // A left-out point ends the run, so no segment bridges the gap and the next point starts
        // afresh.
        if (!y) {
            Close();
            return;
        }
        if (m_run && m_run->x == x) {
            m_run->low = std::min(m_run->low, *y);
            m_run->high = std::max(m_run->high, *y);
            m_run->last = *y;
            m_run->joined = true;
            return;
        }
        if (m_run) {
            // Copied first because Close clears m_run, and the link still needs the old column's
            // last point. The vertical must go in before the link to keep the expected order.
            const Run from = *m_run;
            Close();
            m_segments.push_back({from.x, from.last, x, *y});
        }
        m_run = Run{x, *y, *y, *y, false};
    }
    // Closes the last column, which no later point would do, and hands over the segments. Call it
    // once, after the final Add.
    std::vector<TraceSegment> Take() {
        Close();
        return std::move(m_segments);
    }

private:
    struct Run {
        int x;
        int low;
        int high;
        int last;
        // True once a second point falls in the column. A column with one point gets no vertical,
        // even if both of its neighbours are left out.
        bool joined;
    };
    void Close() {
        if (m_run && m_run->joined) {
            m_segments.push_back({m_run->x, m_run->low, m_run->x, m_run->high});
        }
        m_run.reset();
    }
    std::optional<Run> m_run;
    std::vector<TraceSegment> m_segments;
};

inline std::vector<TraceSegment> PointByPointInput(std::span<const std::int8_t> samples,
                                                   double factor, const CRect& box,
                                                   TraceBounds bounds) {
    const std::size_t n = samples.size();
    if (n < 2) {
        return {};
    }
    // The input trace scales in float and the output trace in double. The tests compare exact
    // pixels, so changing either precision can move a point by one.
    const float xs = static_cast<float>(box.Width()) / static_cast<float>(n);
    const float ys = static_cast<float>(box.Height()) / 200.0f;
    CPointByPoint points;
    for (std::size_t i = 0; i < n; ++i) {
        double level = 100.0 - samples[i] * factor;
        std::optional<int> y;
        // Cutting off the fraction before the range check keeps levels just outside: -0.5 becomes
        // 0 and 200.9 becomes 200. Clamped traces keep the fraction.
        if (bounds == TraceBounds::Omit) {
            level = std::trunc(level);
        }
        if (bounds == TraceBounds::Clamp || (level >= 0 && level <= 200)) {
            const int at = box.top + static_cast<int>(level * static_cast<double>(ys));
            y = bounds == TraceBounds::Clamp ? std::clamp(at, box.top, box.bottom) : at;
        }
        points.Add(box.left + static_cast<int>(static_cast<float>(i) * xs), y);
    }
    return points.Take();
}

inline std::vector<TraceSegment> PointByPointOutput(std::span<const double> output,
                                                    std::span<const std::uint8_t> markers,
                                                    double max, const CRect& box, int markerY) {
    const std::size_t n = std::min(output.size(), markers.size());
    // Written as a negation so that a NaN maximum is refused as well.
    if (n < 2 || !(max > 0)) {
        return {};
    }
    const double xs = static_cast<double>(box.Width()) / static_cast<double>(n);
    // Twice max spans the height: +max falls on the top edge, 0 in the middle and -max on the
    // bottom.
    const double ys = static_cast<double>(box.Height()) / (2 * max);
    CPointByPoint points;
    for (std::size_t i = 0; i < n; ++i) {
        // The marker height is used as given, so it may lie outside the box. Each sample has a
        // height here, so the output trace has no gaps.
        const int y = markers[i] != 0
                          ? markerY
                          : std::clamp(box.top + static_cast<int>((max - output[i]) * ys), box.top,
                                       box.bottom);
        points.Add(box.left + static_cast<int>(static_cast<double>(i) * xs), y);
    }
    return points.Take();
}
