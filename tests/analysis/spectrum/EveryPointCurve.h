// The input plot's curve the plain way, for the tests and the benchmark: a line through
// every sample within plus or minus 100, as a line drawn point after point would run, and
// a curve drawn as the input plot draws it (2500 x 200 plot units onto 450 x 100 pixels of
// a white 455 x 100 picture, red, one pixel wide).
#pragma once

#include "platform/qt/CDC.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

inline QPolygonF EveryPointCurve(const std::int8_t* samples, int n) {
    const double xs = 2500.0 / n;
    QPolygonF curve;
    curve.append(QPointF(0, 100 - samples[0]));
    for (int i = 0; i < n; ++i) {
        if (samples[i] >= -100 && samples[i] <= 100) {
            curve.append(QPointF(static_cast<int>(i * xs), 100 - samples[i]));
        }
    }
    return curve;
}

// The input plot's curve as it was made point by point: the point (c, 100 - s0 + d), then
// every sample within plus or minus 100 at (trunc(i x 2500 / n + c), 100 - s + d); of the
// points that share a plot x, the first, the lowest and highest in their order (the first
// of equal ones) and the last.
inline QPolygonF PointByPointCurve(const std::int8_t* samples, int n, int c, int d) {
    QPolygonF curve;
    if (n <= 0) {
        return curve;
    }
    const double xs = 2500.0 / n;
    std::vector<std::pair<int, int>> points{{c, d + 100 - samples[0]}};
    for (int i = 0; i < n; ++i) {
        if (samples[i] >= -100 && samples[i] <= 100) {
            points.emplace_back(static_cast<int>(i * xs + c), d + 100 - samples[i]);
        }
    }
    const auto byY = [](const auto& a, const auto& b) { return a.second < b.second; };
    for (auto first = points.begin(); first != points.end();) {
        const auto end = std::find_if(first, points.end(),
                                      [&](const auto& p) { return p.first != first->first; });
        curve.append(QPointF(first->first, first->second));
        if (end - first > 1) {
            const auto low = std::min_element(first, end, byY);
            const auto high = std::max_element(first, end, byY);
            const bool lowFirst = low <= high;
            curve.append(QPointF(first->first, (lowFirst ? low : high)->second));
            curve.append(QPointF(first->first, (lowFirst ? high : low)->second));
            curve.append(QPointF(first->first, (end - 1)->second));
        }
        first = end;
    }
    return curve;
}

inline void DrawInputCurve(const QPolygonF& curve, QImage& image) {
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc = CDC::ForImage(painter, image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2500, 200);
    dc.SetViewportExt(450, 100);
    painter.setPen(QPen(QColor(255, 0, 0), 0));
    painter.drawPolyline(dc.LPtoDPTransform().map(curve));
}
