// CHoverButton: a rounded push button of the virtual front panel that draws itself: a
// light face in a black rounded outline, a thin pale blue inner rim that turns into a
// wider amber one (lit) while the pointer is over the button, and the caption centred at
// the top. User-interface thread only.
//
// States: unlit -> lit when the pointer moves onto the button or the left button is
// released over it; lit -> unlit at the first mouse move outside it, when the pointer
// leaves and when the left button goes down. A disabled button shows its face without a
// rim and its caption in the grey-text colour, at the same place as the enabled caption.
#pragma once

#include "platform/Types.h"

#include <QPushButton>

class QEvent;
class QMouseEvent;
class QPaintEvent;

class CHoverButton : public QPushButton {
public:
    explicit CHoverButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetLit(BOOL lit);
    void TakeFocus();

    BOOL m_bLit = FALSE;         // draw the lit rim
    BOOL m_bCaptureHeld = FALSE; // the pointer is being followed over the button
};
