// CIconButton: a push button that draws itself, used for the icon-only page buttons of
// the tabular window's toolbar (flat look) and for the colour swatches of the colour
// dialogs (raised 3-D look, the chosen colour in the face slots). User-interface thread
// only.
//
// Looks:
// - Flat: a thin raised 3-D border (sunken while pressed) and no focus rectangle. The
//   pointer is tracked: while it is over the button the face and caption take the active
//   slots. Hovering does not start when the pointer comes in with the left mouse button
//   already down, and it ends when the pointer leaves, the button loses the focus, its
//   window is deactivated or the button is disabled.
// - Raised: the four-line 3-D border (a shadow frame while pressed), never hovered; a
//   black frame while focused or while it is the dialog's default button, and a dotted
//   focus rectangle 3 pixels inside that frame while focused.
// A pressed button shifts its icon and caption one pixel right and down; a disabled one
// greys its icon and embosses its caption. Disabling a focused button moves the focus to
// the next item of the tab chain (Qt's own behaviour), a double click acts as two clicks
// and a press takes the focus (QPushButton's own behaviour). The button has no check-box
// mode: the program never makes one checkable.
#pragma once

#include "platform/Types.h"

#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QSize>

#include <array>

class QEvent;
class QFocusEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QRect;

class CIconButton : public QPushButton {
public:
    // Colour slots (indexes of SetColor).
    enum ColorSlot : int {
        ICB_BK_ACTIVE = 0, // face while hovered or pressed
        ICB_FG_ACTIVE = 1, // caption while hovered or pressed
        ICB_BK_NORMAL = 2, // face otherwise
        ICB_FG_NORMAL = 3, // caption otherwise
        ICB_BK_FOCUS = 4,  // face while focused (and neither hovered nor pressed)
        ICB_FG_FOCUS = 5,  // kept only; no drawing reads it
        ICB_SLOT_COUNT = 6
    };

    // Result codes of the setters.
    enum Result : int {
        kResultOk = 0,
        kResultIconRejected = 1, // an icon without an image was given
        kResultBadColorIndex = 3
    };

    // Flat look; colour slots from the palette (ResetColors).
    explicit CIconButton(QWidget* parent = nullptr);

    // Sets the icons: active (slot 0) is drawn while hovered or pressed and whenever no
    // normal icon is held; normal (slot 1) otherwise. Nothing is drawn while slot 0 is
    // empty. A null pointer leaves its slot empty; the button keeps its own copies of the
    // images. An icon without an image (a null pixmap) is rejected: both slots end up
    // empty and the result is kResultIconRejected. Otherwise kResultOk.
    int SetIcon(const QPixmap* active, const QPixmap* normal);

    // Flat look (thin 3-D border, hover tracking) or raised 3-D look. kResultOk.
    int SetFlat(BOOL flat, BOOL repaint);

    // Stores colour in slot index (ColorSlot). kResultBadColorIndex when index is outside
    // 0..5 (nothing changes), else kResultOk.
    int SetColor(int index, const QColor& colour, BOOL repaint);

    // Slots 0, 2 and 4 back to the palette's button face, 1, 3 and 5 to its button text.
    // kResultOk.
    int ResetColors(BOOL repaint);

    // Room for the icon and the caption inside the frame, border and focus rectangle.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct IconSlot {
        QPixmap image; // null when the slot is empty
        int width = 0; // device-independent pixels
        int height = 0;
    };

    void ReleaseImages();
    void EndHover();
    // Fills r with the face colour of the drawing in progress.
    void PaintFace(QPainter& painter, const QRect& r) const;
    // The flat look's thin border on r: raised, or sunken while pressed.
    void PaintBorder(QPainter& painter, const QRect& r) const;
    void PaintRaisedBorder(QPainter& painter, const QRect& r) const;
    // Draws the icon of the state; with a caption it sits at the left and the caption
    // rectangle starts right of it.
    void PaintIcon(QPainter& painter, bool hasCaption, QRect* caption) const;
    void PaintCaption(QPainter& painter, QRect caption) const;

    BOOL m_bFlat = TRUE;
    BOOL m_bHover = FALSE;    // the pointer is over a flat button
    BOOL m_bPressed = FALSE;  // of the drawing in progress
    BOOL m_bFocused = FALSE;  // of the drawing in progress
    BOOL m_bDisabled = FALSE; // of the drawing in progress
    std::array<QColor, ICB_SLOT_COUNT> m_crSlots;
    std::array<IconSlot, 2> m_Icons; // 0 active, 1 normal
};
