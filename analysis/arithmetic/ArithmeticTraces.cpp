#include "analysis/arithmetic/ArithmeticTraces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace {

struct Point {
    int x;
    std::optional<int> y; // none: left out
};

} // namespace

std::vector<TraceSegment> InputTrace(std::span<const std::int8_t> samples, double factor,
                                     const CRect& box, TraceBounds bounds) {
    std::vector<TraceSegment> segments;
    const std::size_t n = samples.size();
    if (n < 2) {
        return segments;
    }
    const float xs = static_cast<float>(box.Width()) / static_cast<float>(n);
    const float ys = static_cast<float>(box.Height()) / 200.0f;
    auto point = [&](std::size_t i) {
        double level = 100.0 - samples[i] * factor;
        Point p{box.left + static_cast<int>(static_cast<float>(i) * xs), std::nullopt};
        if (bounds == TraceBounds::Omit) {
            level = std::trunc(level);
            if (level < 0 || level > 200) {
                return p;
            }
        }
        const int y = box.top + static_cast<int>(level * static_cast<double>(ys));
        p.y = bounds == TraceBounds::Clamp ? std::clamp(y, box.top, box.bottom) : y;
        return p;
    };
    segments.reserve(n - 1);
    Point from = point(0);
    for (std::size_t i = 1; i < n; ++i) {
        const Point to = point(i);
        if (from.y && to.y) {
            segments.push_back({from.x, *from.y, to.x, *to.y});
        }
        from = to;
    }
    return segments;
}

std::vector<TraceSegment> OutputTrace(std::span<const double> output,
                                      std::span<const std::uint8_t> markers, double max,
                                      const CRect& box, int markerY) {
    std::vector<TraceSegment> segments;
    const std::size_t n = std::min(output.size(), markers.size());
    if (n < 2 || !(max > 0)) {
        return segments;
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
    segments.reserve(n - 1);
    int fromY = y(0);
    for (std::size_t i = 1; i < n; ++i) {
        const int toY = y(i);
        segments.push_back({box.left + static_cast<int>(static_cast<double>(i - 1) * xs), fromY,
                            box.left + static_cast<int>(static_cast<double>(i) * xs), toY});
        fromY = toY;
    }
    return segments;
}
