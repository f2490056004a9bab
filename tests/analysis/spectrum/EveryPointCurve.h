// The input plot's curve the plain way, for the tests and the benchmark: a line through
// every sample within plus or minus 100, as a line drawn point after point would run, and
// a curve drawn as the input plot draws it (2500 x 200 plot units onto 450 x 100 pixels of
// a white 455 x 100 picture, red, one pixel wide).
#pragma once

#include "platform/qt/CDC.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cstdint>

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
