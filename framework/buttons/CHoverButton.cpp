/*
 * Draws the button and keeps its rim in step with the pointer through two flags. Move and leave
 * events change both together, a left press clears only the lit one, and a left release sets both
 * from where the pointer is. Every change is followed by update(), so paintEvent is the one place
 * that turns the flags into pixels.
 */
#include "framework/buttons/CHoverButton.h"

#include <QColor>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>

namespace {

constexpr qreal kCorner = 2.5; // radius of the rounded corners (a 5 x 5 ellipse), pixels
const QColor kText(0, 0, 0);
const QColor kFace(243, 243, 243);
const QColor kRim(208, 235, 249);
const QColor kLitRim(255, 208, 100);
constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;

// Outline of the rectangle that covers r's pixels exactly.
QRect OutlineOf(const QRect& r) {
    // A one-pixel outline in Qt reaches one pixel past the width and height it is given: a
    // 20-pixel-wide rectangle becomes 19 and then covers columns 0 to 19.
    return r.adjusted(0, 0, -1, -1);
}

} // namespace

CHoverButton::CHoverButton(QWidget* parent) : QPushButton(parent) {
    // Without tracking, Qt sends moves only while a mouse button is held, and hovering would not
    // light the rim.
    setMouseTracking(true);
}

void CHoverButton::SetLit(BOOL lit) {
    m_bLit = lit;
    update();
}

void CHoverButton::TakeFocus() {
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
}

void CHoverButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    if (m_bCaptureHeld && !inside) {
        m_bCaptureHeld = FALSE;
        SetLit(FALSE);
    } else if (!m_bCaptureHeld && inside) {
        m_bCaptureHeld = TRUE;
        SetLit(TRUE);
    }
}

void CHoverButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    m_bCaptureHeld = FALSE;
    SetLit(FALSE);
}

void CHoverButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // m_bCaptureHeld stays as it is, so moves inside the button while it is held down do not
        // light the rim again.
        m_bLit = FALSE;
        TakeFocus();
    }
    QPushButton::mousePressEvent(event);
    update();
}

void CHoverButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A release outside (after dragging off the button) leaves the rim unlit.
        const bool inside = rect().contains(event->position().toPoint());
        m_bLit = inside;
        m_bCaptureHeld = inside;
        TakeFocus();
    }
    QPushButton::mouseReleaseEvent(event);
    update();
}

void CHoverButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect item = rect();
    painter.setBrush(kFace);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(OutlineOf(item), kCorner, kCorner);
    if (!isEnabled()) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(item, kCaptionFlags, text());
        return;
    }
    // The brush still holds the face colour, so the inner rectangle refills the face as well as
    // drawing the rim; the caption has to come after it.
    if (m_bLit) {
        painter.setPen(QPen(kLitRim, 2));
        painter.drawRoundedRect(OutlineOf(item.adjusted(1, 1, -1, -1)), kCorner, kCorner);
    } else {
        painter.setPen(QPen(kRim, 1));
        painter.drawRoundedRect(OutlineOf(item.adjusted(2, 2, -2, -2)), kCorner, kCorner);
    }
    painter.setPen(kText);
    painter.drawText(item, kCaptionFlags, text());
}
