/*
 * Draws a push button in a flat or a raised look and tracks hovering for the flat one. The setters
 * store icons, colours and look; the event handlers change only the hover flag, and each way of
 * losing the pointer or the focus ends in EndHover. paintEvent copies the button's state into
 * members, then works from the back to the front: frame, face, border, icon, caption and focus
 * rectangle. The const paint helpers rely on those copies, so they are valid only when called from
 * paintEvent.
 */
#include "framework/buttons/CIconButton.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <initializer_list>

namespace {

// Frame, border and focus rectangle around the content, on each side, pixels.
constexpr int kContentMargin = 4;
// Gap between the left edge and the icon, and between the icon and the caption, pixels.
constexpr int kIconGap = 3;
constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

// Frame of one pixel just inside r.
void FrameRect(QPainter& painter, const QRect& r, const QColor& colour) {
    painter.fillRect(r.x(), r.y(), r.width(), 1, colour);
    painter.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, colour);
    painter.fillRect(r.x(), r.y(), 1, r.height(), colour);
    painter.fillRect(r.x() + r.width() - 1, r.y(), 1, r.height(), colour);
}

// Thin 3-D rectangle: top and left edges in topLeft, bottom and right edges in bottomRight.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft,
                const QColor& bottomRight) {
    // The top and left edges stop one pixel short, so the top right and bottom left corners take
    // the bottomRight colour.
    painter.fillRect(r.x(), r.y(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.x(), r.y(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.x() + r.width() - 1, r.y(), 1, r.height(), bottomRight);
    painter.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, bottomRight);
}

// Horizontal or vertical one-pixel lines through points, each line leaving out its end
// point (the next line starts there; the last end point stays blank).
void Polyline(QPainter& painter, const QColor& colour, std::initializer_list<QPoint> points) {
    const QPoint* from = points.begin();
    for (const QPoint* to = from + 1; to != points.end(); from = to++) {
        // step is a unit step towards the end point. From (0, 9) to (0, 0) it is (0, -1), so the
        // fill spans rows 9 to 1 and leaves (0, 0) to the next line. Two equal points give a null
        // step and paint nothing.
        const QPoint step((to->x() > from->x()) - (to->x() < from->x()),
                          (to->y() > from->y()) - (to->y() < from->y()));
        if (!step.isNull()) {
            painter.fillRect(QRect::span(*from, *to - step), colour);
        }
    }
}

// Dotted focus rectangle on the outline of r (every other pixel), inverting what lies
// below so that it shows on any face colour.
void DrawFocusRect(QPainter& painter, const QRect& r) {
    if (r.isEmpty()) {
        return;
    }
    QPolygon dots;
    const auto dot = [&dots](int x, int y) {
        if ((x + y) % 2 == 0) {
            dots << QPoint(x, y);
        }
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    // The corners were added by the loop above; adding one twice could make the exclusive-or
    // cancel itself there.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPoints(dots);
    painter.restore();
}

} // namespace

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {
    setMouseTracking(true);
    ResetColors(FALSE);
}

int CIconButton::SetIcon(const QPixmap* active, const QPixmap* normal) {
    ReleaseImages();
    const QPixmap* given[] = {active, normal};
    for (std::size_t slot = 0; slot < m_Icons.size(); ++slot) {
        if (given[slot] == nullptr) {
            continue;
        }
        if (given[slot]->isNull()) {
            ReleaseImages();
            return kResultIconRejected;
        }
        // Sizes are kept in layout pixels: a 32 x 32 image with a device pixel ratio of 2 counts
        // as 16 x 16.
        const QSize size = given[slot]->deviceIndependentSize().toSize();
        m_Icons[slot] = {*given[slot], size.width(), size.height()};
    }
    updateGeometry();
    update();
    return kResultOk;
}

int CIconButton::SetFlat(BOOL flat, BOOL repaint) {
    m_bFlat = flat;
    if (repaint) {
        update();
    }
    return kResultOk;
}

int CIconButton::SetColor(int index, const QColor& colour, BOOL repaint) {
    if (index < 0 || index >= ICB_SLOT_COUNT) {
        return kResultBadColorIndex;
    }
    m_crSlots[static_cast<std::size_t>(index)] = colour;
    if (repaint) {
        update();
    }
    return kResultOk;
}

int CIconButton::ResetColors(BOOL repaint) {
    const QColor face = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::ButtonText);
    for (std::size_t slot = 0; slot < m_crSlots.size(); ++slot) {
        m_crSlots[slot] = slot % 2 == 0 ? face : text;
    }
    if (repaint) {
        update();
    }
    return kResultOk;
}

QSize CIconButton::sizeHint() const {
    // Slot 0 alone sets the size. A 16 x 16 icon with a 40 x 13 caption gives 16 + 6 + 40 = 62 by
    // 16, and 70 x 24 with the margins; the icon alone gives 24 x 24.
    const IconSlot& icon = m_Icons[0];
    QSize content(icon.width, icon.height);
    if (!text().isEmpty()) {
        const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
        const int gap = icon.image.isNull() ? 0 : 2 * kIconGap;
        content = QSize(content.width() + gap + caption.width(),
                        std::max(content.height(), caption.height()));
    }
    return content + QSize(2 * kContentMargin, 2 * kContentMargin);
}

void CIconButton::ReleaseImages() {
    m_Icons.fill(IconSlot{});
}

void CIconButton::EndHover() {
    // Does nothing unless a flat button is hovered, so every event that ends hovering can call it
    // without causing a needless repaint.
    if (m_bFlat && m_bHover) {
        m_bHover = FALSE;
        update();
    }
}

void CIconButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    // The left button blocks only the start of hovering. A drag that began while hovered keeps the
    // hover until the pointer leaves, and coming back with the button still down does not start it
    // again.
    if (((event->buttons() & Qt::LeftButton) && !m_bHover) || !m_bFlat) {
        return;
    }
    if (!rect().contains(event->position().toPoint())) {
        EndHover();
    } else if (!m_bHover) {
        m_bHover = TRUE;
        update();
    }
}

void CIconButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    EndHover();
}

void CIconButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    EndHover();
}

bool CIconButton::event(QEvent* event) {
    const bool handled = QPushButton::event(event);
    // The window and each of its children hear of its deactivation by this event.
    if (event->type() == QEvent::WindowDeactivate) {
        EndHover();
    }
    return handled;
}

void CIconButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // Qt sends no mouse moves to a disabled widget, so the hover has to be ended here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        EndHover();
    }
}

void CIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The state is read once, so that all parts of one drawing agree. isDown() is also false while
    // a held button has the pointer dragged off it, which draws it as released.
    m_bPressed = isDown();
    m_bFocused = hasFocus();
    m_bDisabled = !isEnabled();
    QRect r = rect();
    if (!m_bFlat && (m_bFocused || isDefault())) {
        FrameRect(painter, r, Qt::black);
        // The frame takes one pixel from each side of the face and border: in a 40 x 20 button
        // they get 38 x 18.
        r.adjust(1, 1, -1, -1);
    }
    PaintFace(painter, r);
    if (m_bFlat) {
        PaintBorder(painter, r);
    } else if (m_bPressed) {
        FrameRect(painter, r, palette().color(QPalette::Dark));
    } else {
        PaintRaisedBorder(painter, r);
    }
    // The icon and the caption are placed in the full rectangle, not in r, so they do not move
    // when the black frame comes or goes.
    QRect caption = rect();
    const bool hasCaption = !text().isEmpty();
    if (!m_Icons[0].image.isNull()) {
        PaintIcon(painter, hasCaption, &caption);
    }
    if (hasCaption) {
        PaintCaption(painter, caption);
    }
    if (!m_bFlat && m_bFocused) {
        DrawFocusRect(painter, r.adjusted(3, 3, -3, -3));
    }
}

void CIconButton::PaintFace(QPainter& painter, const QRect& r) const {
    std::size_t slot = ICB_BK_NORMAL;
    if (m_bHover || m_bPressed) {
        slot = ICB_BK_ACTIVE;
    } else if (m_bFocused) {
        slot = ICB_BK_FOCUS;
    }
    painter.fillRect(r, m_crSlots[slot]);
}

void CIconButton::PaintBorder(QPainter& painter, const QRect& r) const {
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    if (m_bPressed) {
        Draw3dRect(painter, r, shadow, light);
    } else {
        Draw3dRect(painter, r, light, shadow);
    }
}

void CIconButton::PaintRaisedBorder(QPainter& painter, const QRect& r) const {
    const int l = r.x();
    const int t = r.y();
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    const QPalette& colours = palette();
    // Later lines overwrite earlier ones, so the order decides the corners: in a 20 x 10 area the
    // light line reaches (19, 0) and (0, 9), and the shadow line then takes both. The shadow line
    // is given t - 1 as its end because end points are left out, which brings it exactly up to row
    // t.
    Polyline(painter, colours.color(QPalette::Light), {{l, bottom - 1}, {l, t}, {right, t}});
    Polyline(painter, colours.color(QPalette::Midlight),
             {{l + 1, bottom - 1}, {l + 1, t + 1}, {right, t + 1}});
    Polyline(painter, colours.color(QPalette::Shadow),
             {{l, bottom - 1}, {right - 1, bottom - 1}, {right - 1, t - 1}});
    Polyline(painter, colours.color(QPalette::Dark),
             {{l + 1, bottom - 2}, {right - 2, bottom - 2}, {right - 2, t}});
}

void CIconButton::PaintIcon(QPainter& painter, bool hasCaption, QRect* caption) const {
    const bool active = m_bPressed || m_bHover;
    const IconSlot& icon = m_Icons[active || m_Icons[1].image.isNull() ? 0 : 1];
    QRect image = rect();
    if (hasCaption) {
        image.setLeft(image.left() + kIconGap);
        // With a 16-pixel icon the image covers columns 3 to 18 and the caption rectangle starts
        // at 19, right behind it. The width is that of the icon being drawn, so two icons of
        // different widths move the caption when the state changes.
        caption->setLeft(caption->left() + icon.width + kIconGap);
    } else {
        image.setLeft(image.left() + (image.width() - icon.width) / 2);
    }
    image.setTop(image.top() + (image.height() - icon.height) / 2);
    if (m_bPressed) {
        image.translate(1, 1);
    }
    QPixmap drawn = icon.image;
    if (m_bDisabled) {
        QStyleOption option;
        option.initFrom(this);
        // The style greys a copy; the stored icon keeps its colours for when the button is enabled
        // again.
        drawn = style()->generatedIconPixmap(QIcon::Disabled, icon.image, &option);
    }
    painter.drawPixmap(QRect(image.topLeft(), QSize(icon.width, icon.height)), drawn);
}

void CIconButton::PaintCaption(QPainter& painter, QRect caption) const {
    if (m_bPressed) {
        caption.translate(1, 1);
    }
    painter.setFont(font());
    if (m_bDisabled) {
        // The light copy, one pixel down and right, goes first so that the dark text lies on top
        // of it.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(caption.translated(1, 1), kCaptionFlags, text());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(caption, kCaptionFlags, text());
        return;
    }
    const bool active = m_bHover || m_bPressed;
    painter.setPen(m_crSlots[active ? ICB_FG_ACTIVE : ICB_FG_NORMAL]);
    painter.drawText(caption, kCaptionFlags, text());
}
