// The arithmetic panes' traces the plain way, for the picture tests and the benchmark: one
// segment from every sample to the next (left out where either end is out of range), each
// drawn on its own with a one-pixel pen, as the panes drew them before they drew from
// their columns.
#pragma once

#include "analysis/arithmetic/ArithmeticTraces.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// An input trace on the screen (levels outside 0..200 left out).
inline std::vector<TraceSegment> EverySampleInput(std::span<const std::int8_t> samples,
                                                  double factor, const CRect& box) {
    std::vector<TraceSegment> segments;
    const std::size_t n = samples.size();
    if (n < 2) {
        return segments;
    }
    const float xs = static_cast<float>(box.Width()) / static_cast<float>(n);
    const float ys = static_cast<float>(box.Height()) / 200.0f;
    auto y = [&](std::size_t i) -> std::optional<int> {
        const double level = std::trunc(100.0 - samples[i] * factor);
        if (level < 0 || level > 200) {
            return std::nullopt;
        }
        return box.top + static_cast<int>(level * static_cast<double>(ys));
    };
    auto x = [&](std::size_t i) { return box.left + static_cast<int>(static_cast<float>(i) * xs); };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::optional<int> from = y(i);
        const std::optional<int> to = y(i + 1);
        if (from && to) {
            segments.push_back({x(i), *from, x(i + 1), *to});
        }
    }
    return segments;
}

// The output trace: +max on the top edge, -max on the bottom, markers at markerY.
inline std::vector<TraceSegment> EverySampleOutput(std::span<const double> output,
                                                   std::span<const std::uint8_t> markers,
                                                   double max, const CRect& box, int markerY) {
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
        return std::clamp(box.top + static_cast<int>((max - output[i]) * ys), box.top, box.bottom);
    };
    auto x = [&](std::size_t i) {
        return box.left + static_cast<int>(static_cast<double>(i) * xs);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        segments.push_back({x(i), y(i), x(i + 1), y(i + 1)});
    }
    return segments;
}

// Draws segments into image, each with its own line call, as the panes draw.
inline void DrawTrace(QImage& image, const std::vector<TraceSegment>& segments,
                      const QColor& color) {
    QPainter painter(&image);
    painter.setPen(QPen(color, 1));
    for (const TraceSegment& s : segments) {
        painter.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
}
