/*
 * Draws a round button pixel by pixel from circles computed with integer steps. resizeEvent
 * derives the centre, the radius and the mask from the widget's size, and paintEvent relies on
 * them. It works inwards from that radius, one pixel per ring, and hands what is left to
 * PaintCaption as the clipping circle. Both circle plotters walk one octant with NextCirclePoint
 * and mirror it; the shaded one also colours each pixel through BlendByAngle.
 */
#include "framework/buttons/CRoundColorButton.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QResizeEvent>

#include <cmath>

namespace {

constexpr double kPi = 3.141592654;
const QColor kBackground(244, 244, 240);
const QColor kFace(243, 243, 243);
const QColor kFaceEdge(255, 255, 240);

// One step of the midpoint circle: the next point of the octant from (r, 0) towards
// the diagonal. Returns whether the octant goes on.
bool NextCirclePoint(int& x, int& y, int& e) {
    // e equals x * x - x + y * y - r * r, so it reaches 0 or more once the midpoint between x and
    // x - 1 lies outside the circle, and x then steps inwards. For r = 5 the points are (5, 0),
    // (5, 1), (5, 2) and (4, 3); the next, (3, 4), is past the diagonal and ends the octant.
    e += y;
    ++y;
    e += y;
    if (e >= 0) {
        --x;
        e -= 2 * x;
    }
    return y <= x;
}

void SetPixel(QPainter& painter, int x, int y, const QColor& colour) {
    painter.setPen(colour);
    painter.drawPoint(x, y);
}

int BlendChannel(double w, int a, int b) {
    return static_cast<int>(w * a + (1.0 - w) * b) & 0xFF;
}

} // namespace

CRoundColorButton::CRoundColorButton(QWidget* parent) : QPushButton(parent) {}

QColor CRoundColorButton::BlendByAngle(double angle, const QColor& a, const QColor& b) {
    double t = -2.356 - angle;
    if (t < -3.1415) {
        t += 6.293;
    } else if (t > 3.1415) {
        t = 6.293 - t;
    }
    // The weight of a is 1 at the upper left (angle -2.356) and close to 0 on the opposite side.
    // At angle 0 the cosine is about -0.707 and w about 0.146, so 255 against 0 gives 37.
    const double w = (std::cos(t) + 1.0) * 0.5;
    return QColor(BlendChannel(w, a.red(), b.red()), BlendChannel(w, a.green(), b.green()),
                  BlendChannel(w, a.blue(), b.blue()));
}

void CRoundColorButton::PlotCircle(QPainter& painter, int x0, int y0, int r, const QColor& colour,
                                   bool dashed) {
    int x = r;
    int y = 0;
    int e = -r;
    bool on = true;
    do {
        if (on) {
            // One step yields eight mirrored points, so a dashed circle switches all eight on and
            // off together. On the axes some of them coincide, which only repaints the same pixel.
            const QPoint points[] = {{x0 + x, y0 + y}, {x0 + y, y0 + x}, {x0 - y, y0 + x},
                                     {x0 - x, y0 + y}, {x0 - x, y0 - y}, {x0 - y, y0 - x},
                                     {x0 + y, y0 - x}, {x0 + x, y0 - y}};
            for (const QPoint& point : points) {
                SetPixel(painter, point.x(), point.y(), colour);
            }
        }
        if (dashed) {
            on = !on;
        }
    } while (NextCirclePoint(x, y, e));
}

void CRoundColorButton::PlotShadedCircle(QPainter& painter, int x0, int y0, int r, const QColor& a,
                                         const QColor& b) {
    int x = r;
    int y = 0;
    int e = -r;
    do {
        // In this octant theta runs from 0 to at most a quarter of pi. The angles of the other
        // seven points follow by reflection, so one arc tangent serves all eight.
        const double theta = std::atan2(static_cast<double>(y), static_cast<double>(x));
        SetPixel(painter, x0 + x, y0 + y, BlendByAngle(theta, a, b));
        SetPixel(painter, x0 + y, y0 + x, BlendByAngle(kPi / 2 - theta, a, b));
        SetPixel(painter, x0 - y, y0 + x, BlendByAngle(kPi / 2 + theta, a, b));
        SetPixel(painter, x0 - x, y0 + y, BlendByAngle(kPi - theta, a, b));
        SetPixel(painter, x0 - x, y0 - y, BlendByAngle(theta - kPi, a, b));
        SetPixel(painter, x0 - y, y0 - x, BlendByAngle(-kPi / 2 - theta, a, b));
        SetPixel(painter, x0 + y, y0 - x, BlendByAngle(theta - kPi / 2, a, b));
        SetPixel(painter, x0 + x, y0 - y, BlendByAngle(-theta, a, b));
    } while (NextCirclePoint(x, y, e));
}

void CRoundColorButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    const QRect r = rect();
    // A 40 x 40 button gets centre (20, 20) and radius 19. The mask also keeps clicks in the
    // corners from reaching the button.
    m_ptCentre = QPoint(r.width() / 2, r.height() / 2);
    m_nRadius = r.height() / 2 - 1;
    setMask(QRegion(r, QRegion::Ellipse));
}

void CRoundColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const QPalette& colours = palette();
    const bool focused = hasFocus();
    const int x0 = m_ptCentre.x();
    const int y0 = m_ptCentre.y();
    // k shrinks by one with each ring. In a focused 40 x 40 button the focus circle has radius 19,
    // the rim 18 and 17, the caption's clip 16 and the dashed circle 14; without focus the rim has
    // 19 and 18 and the clip 17.
    int k = m_nRadius;
    painter.fillRect(r, kBackground);
    painter.setBrush(kFace);
    painter.setPen(QPen(kFaceEdge, 1));
    painter.drawEllipse(r.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);
    if (focused) {
        PlotCircle(painter, x0, y0, k--, Qt::black, false);
    }
    const QColor highlight = colours.color(QPalette::Light);
    const QColor light = colours.color(QPalette::Midlight);
    const QColor shadow = colours.color(QPalette::Dark);
    const QColor darkShadow = colours.color(QPalette::Shadow);
    if (isFlat()) {
        PlotCircle(painter, x0, y0, k--, Qt::black, false);
        PlotCircle(painter, x0, y0, k--, highlight, false);
    } else if (isDown()) {
        PlotShadedCircle(painter, x0, y0, k--, darkShadow, highlight);
        PlotShadedCircle(painter, x0, y0, k--, shadow, light);
    } else {
        PlotShadedCircle(painter, x0, y0, k--, highlight, darkShadow);
        PlotShadedCircle(painter, x0, y0, k--, light, shadow);
    }
    PaintCaption(painter, k);
    if (focused) {
        PlotCircle(painter, x0, y0, k - 2, Qt::black, true);
    }
}

void CRoundColorButton::PaintCaption(QPainter& painter, int k) const {
    if (text().isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRegion(
        QRegion(m_ptCentre.x() - k, m_ptCentre.y() - k, 2 * k, 2 * k, QRegion::Ellipse));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int cx = metrics.horizontalAdvance(text());
    const int cy = metrics.height();
    // A 15 x 14 caption around the centre (20, 20) starts at (14, 13).
    QPoint p(m_ptCentre.x() - cx / 2 + 1, m_ptCentre.y() - cy / 2);
    if (isDown()) {
        p += QPoint(1, 1);
    }
    const QRect box(p, QSize(cx, cy));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    if (isEnabled()) {
        painter.setPen(Qt::black);
        painter.drawText(box, flags, text());
    } else {
        // Embossed, with the mnemonic underlined.
        const int embossFlags = flags | Qt::TextShowMnemonic;
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(box.translated(1, 1), embossFlags, text());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(box, embossFlags, text());
    }
    painter.restore();
}
