// CShapedText: one line of text that a drawing object paints again and again, shaped once
// and then drawn from its glyphs while the text, the painter's font, its device's dots per
// inch and the painter's layout direction stay those of the last shaping (shaping is most
// of the cost of a short text). It paints exactly the pixels of the QPainter::drawText call
// it replaces, the colour being the painter's pen at each draw.
//
// The glyphs are used only where that is shown to hold: a painter on the raster engine
// (images of every format, widgets) whose device transform is a whole-pixel translation
// and whose layout direction is not right to left, a text without control characters,
// line separators or '&', a font without underline, overline or strike-out. Everywhere
// else (printer engines, scaled or rotated painters such as a high-resolution screen's,
// the other texts and fonts) it calls drawText itself. The glyphs keep the font files they
// came from: fonts added to the font database later are seen once the text or the font
// changes (the program adds none).
//
// User-interface thread only (fonts need the application object).
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;

class CShapedText {
public:
    // As painter.drawText(baselineLeft, text): the baseline starts at baselineLeft (device
    // pixels).
    void Draw(QPainter& painter, QPoint baselineLeft, const QString& text);
    // As painter.drawText(rect, flags, text) (device pixels) for flags that are a
    // horizontal alignment (Qt::AlignLeft or Qt::AlignHCenter) with a vertical one
    // (Qt::AlignTop or Qt::AlignVCenter); other flags go to drawText. The text is cut off
    // at the rectangle when it does not fit, as drawText does.
    void Draw(QPainter& painter, const QRect& rect, int flags, const QString& text);

private:
    // Whether the painter can draw text from glyphs; shapes text in the painter's font
    // first unless it is the one shaped last.
    bool Prepare(const QPainter& painter, const QString& text);
    void Shape(const QPainter& painter, const QString& text);
    void DrawGlyphs(QPainter& painter, QPointF baselineLeft) const;

    bool m_bShaped = false;
    QString m_text;
    QFont m_font;
    int m_nDpi = 0;
    Qt::LayoutDirection m_direction = Qt::LayoutDirectionAuto;
    bool m_bGlyphs = false; // whether the text can be drawn from m_runs
    // The glyphs with the baseline's left end at (0, 0), pixels.
    QList<QGlyphRun> m_runs;
    // The line's measures, pixels: its ascent, its height (ascent and descent), its
    // natural width and its horizontal advance.
    qreal m_fAscent = 0;
    qreal m_fHeight = 0;
    qreal m_fWidth = 0;
    qreal m_fAdvance = 0;
};
