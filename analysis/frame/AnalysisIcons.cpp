/*
 * Draws the icons with QPainter on a 32 by 32 canvas. Each icon function hands DrawnIcon a routine
 * that lays Sheet down first and paints its own marks over it. The helpers leave their pen and
 * brush set in the painter, and some later strokes rely on them, so the order of the calls
 * matters. In these coordinates y grows downward.
 */
#include "analysis/frame/AnalysisIcons.h"

#include "platform/qt/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kSize = 32; // pixels

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 245);
const QColor kHeader(70, 110, 170);
const QColor kTrace(30, 140, 60);

// A white sheet with a dark edge over the whole picture, as the ground of every icon.
void Sheet(QPainter& painter) {
    painter.setPen(QPen(kInk, 1.2));
    painter.setBrush(kPaper);
    painter.drawRoundedRect(QRectF(2.5, 3.5, 27, 25), 2, 2);
}

// The rules of a table's rows, 4 pixels apart from top down to 27, between left and right.
void Rows(QPainter& painter, double top, double left, double right) {
    painter.setPen(QPen(kInk, 0.8));
    // A top of 17 gives rules at 17, 21 and 25; a top of 13 gives four, the last again at 25.
    for (double y = top; y < 27; y += 4) {
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

// A box with a dark edge filled with fill: the ruler, the decoded frame.
void Box(QPainter& painter, const QRectF& rect, const QColor& fill) {
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(fill);
    painter.drawRect(rect);
}

} // namespace

QIcon MeasurementIcon() {
    return DrawnIcon(kSize, [](QPainter& painter) {
        Sheet(painter);
        Box(painter, QRectF(4.5, 6.5, 23, 7), QColor(240, 200, 60));
        for (int i = 0; i < 8; ++i) {
            const double x = 6.5 + 2.75 * i;
            // Drawn with the pen Box left: even marks reach down to 11, odd ones to 9. The last, i
            // = 7, stands at x = 25.75, inside the box's right edge at 27.5.
            painter.drawLine(QPointF(x, 6.5), QPointF(x, i % 2 == 0 ? 11 : 9));
        }
        Rows(painter, 17, 5, 27);
        painter.drawLine(QPointF(16, 16), QPointF(16, 26));
    });
}

QIcon TabularIcon() {
    return DrawnIcon(kSize, [](QPainter& painter) {
        Sheet(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHeader);
        painter.drawRect(QRectF(3.5, 4.5, 25, 5));
        Rows(painter, 13, 4, 28);
        // The column lines use the pen set by Rows; before that call NoPen would leave them
        // invisible.
        painter.drawLine(QPointF(11, 9.5), QPointF(11, 27));
        painter.drawLine(QPointF(19.5, 9.5), QPointF(19.5, 27));
    });
}

QIcon PowerSpectrumIcon() {
    return DrawnIcon(kSize, [](QPainter& painter) {
        Sheet(painter);
        constexpr double kHeights[] = {18, 12, 7, 14, 5, 9, 3};
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 70, 40));
        for (int i = 0; i < 7; ++i) {
            // Each bar stands on y = 26, so its top is 26 less its height: the first, 18 high,
            // starts at y = 8.
            painter.drawRect(QRectF(5 + 3.3 * i, 26 - kHeights[i], 2.3, kHeights[i]));
        }
        painter.setPen(QPen(kInk, 1));
        painter.drawLine(QPointF(4, 26.5), QPointF(28, 26.5));
    });
}

QIcon ArithmeticIcon() {
    return DrawnIcon(kSize, [](QPainter& painter) {
        Sheet(painter);
        QPainterPath trace;
        for (int x = 4; x <= 28; ++x) {
            // One period is 12 wide, so 4 to 28 holds two. The minus makes the trace rise first: x
            // = 7 gives y = 17, x = 13 gives 25.
            const QPointF point(x, 21 - 4 * std::sin((x - 4) * 2 * 3.14159265 / 12));
            x == 4 ? trace.moveTo(point) : trace.lineTo(point);
        }
        painter.setPen(QPen(kTrace, 1.6));
        // Sheet's paper brush would otherwise fill the open path.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(trace);
        painter.setPen(QPen(kHeader, 2.2));
        painter.drawLine(QPointF(6, 10), QPointF(14, 10));
        painter.drawLine(QPointF(10, 6), QPointF(10, 14));
        painter.drawLine(QPointF(18, 10), QPointF(26, 10));
    });
}

QIcon BusIcon() {
    return DrawnIcon(kSize, [](QPainter& painter) {
        Sheet(painter);
        Box(painter, QRectF(5.5, 6.5, 21, 7), QColor(170, 210, 240));
        QPainterPath wave;
        wave.moveTo(4, 24);
        for (const double x : {8.0, 12.0, 16.0, 20.0, 24.0}) {
            // The level before the edge decides its direction: from 24 the wave goes up to 17,
            // from 17 back down to 24.
            const bool rising = wave.currentPosition().y() > 20;
            wave.lineTo(x, wave.currentPosition().y());
            wave.lineTo(x, rising ? 17 : 24);
        }
        wave.lineTo(28, wave.currentPosition().y());
        painter.setPen(QPen(kTrace, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
    });
}
