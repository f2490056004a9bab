// CRoundColorButton: a circular push button of the virtual front panel that draws itself:
// a light face, a two-ring shaded rim lit from the upper left (sunken while pressed; two
// plain rings for a flat button), a centred black caption (embossed when disabled) and,
// while focused, a solid focus circle outside the rim and a dashed one inside it. The
// widget is masked to the ellipse of its full rectangle; the rim's radius is half the
// height minus 1, also when the rectangle is not square. User-interface thread only.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPushButton>

class QPaintEvent;
class QPainter;
class QResizeEvent;

class CRoundColorButton : public QPushButton {
public:
    explicit CRoundColorButton(QWidget* parent = nullptr);

    // Colour of a rim pixel seen from the centre at angle (radians, 0 = right, positive
    // = down, as the screen's y axis runs): a towards the upper left, b towards the lower
    // right, each channel mixed and truncated.
    static QColor BlendByAngle(double angle, const QColor& a, const QColor& b);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Midpoint circle of radius r (pixels) around (x0, y0); dashed draws every other step.
    static void PlotCircle(QPainter& painter, int x0, int y0, int r, const QColor& colour,
                           bool dashed);
    // The same circle, each pixel blended between a and b by its angle.
    static void PlotShadedCircle(QPainter& painter, int x0, int y0, int r, const QColor& a,
                                 const QColor& b);
    // The caption centred on the face, clipped to the circle of radius k (pixels).
    void PaintCaption(QPainter& painter, int k) const;

    QPoint m_ptCentre; // centre of the rectangle, pixels
    int m_nRadius = 0; // outer rim radius, pixels
};
