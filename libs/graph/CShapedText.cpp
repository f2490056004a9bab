/*
 * Draws a line of text from stored glyph runs, handing over to QPainter::drawText when Prepare
 * returns false. Both Draw overloads ask Prepare first: it compares the text and the painter's
 * state with those of the last shaping and calls Shape when they differ. DrawGlyphs then replays
 * the runs, moved to the wanted baseline. The measures Shape keeps serve the rectangle overload,
 * which aligns by them and decides whether to clip.
 */
#include "libs/graph/CShapedText.h"

#include "libs/graph/GraphPaint.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// Whether drawText lays the text out as one plain line, as a QTextLayout line does.
bool IsPlainLine(const QString& text) {
    // Tabs and newlines count as Other_Control, so they are refused; an empty text passes.
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (c == u'&' || category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            return false;
        }
    }
    return true;
}

// A position as the text layout takes it: cut to 1/64 pixel toward 0.
qreal OnFixedGrid(qreal pixels) {
    // 10.3 becomes 659 / 64 = 10.296875 and -10.3 becomes -10.296875, where rounding down would
    // give -10.3125.
    return std::trunc(pixels * 64.0) / 64.0;
}

bool IsDecorated(const QFont& font) {
    return font.underline() || font.overline() || font.strikeOut();
}

// Whether the painter puts a glyph where its glyph run says.
bool PaintsGlyphsInPlace(const QPainter& painter) {
    return graph::ShiftsByWholePixels(painter) && painter.layoutDirection() != Qt::RightToLeft;
}

} // namespace

void CShapedText::Draw(QPainter& painter, QPoint baselineLeft, const QString& text) {
    if (!Prepare(painter, text)) {
        painter.drawText(baselineLeft, text);
        return;
    }
    DrawGlyphs(painter, baselineLeft);
}

void CShapedText::Draw(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    const int vertical = flags & Qt::AlignVertical_Mask;
    // Both alignments must be given: flags of 0 go to drawText, as do right or bottom alignment
    // and word wrapping.
    const bool handled = (flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) == 0 &&
                         (horizontal == Qt::AlignLeft || horizontal == Qt::AlignHCenter) &&
                         (vertical == Qt::AlignTop || vertical == Qt::AlignVCenter);
    if (!handled || !Prepare(painter, text)) {
        painter.drawText(rect, flags, text);
        return;
    }
    // Where drawText puts a single line in the rectangle, and when it cuts it off.
    const QRectF area(rect);
    const qreal top = vertical == Qt::AlignVCenter ? (area.height() - m_fHeight) / 2 : 0.0;
    const bool centred = horizontal == Qt::AlignHCenter;
    const QRectF inked(area.x() + (centred ? (area.width() - m_fWidth) / 2 : 0.0), area.y() + top,
                       m_fWidth, m_fHeight);
    const QPointF baselineLeft(
        OnFixedGrid(area.x() + (centred ? (area.width() - m_fAdvance) / 2 : 0.0)),
        OnFixedGrid(area.y() + top) + m_fAscent);
    if (area.contains(inked)) {
        DrawGlyphs(painter, baselineLeft);
        return;
    }
    // The intersection keeps the caller's own clip in force, and restore confines the narrower one
    // to this draw.
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    DrawGlyphs(painter, baselineLeft);
    painter.restore();
}

bool CShapedText::Prepare(const QPainter& painter, const QString& text) {
    if (!PaintsGlyphsInPlace(painter)) {
        return false;
    }
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 0;
    // A refused text is remembered too: while nothing here changes, m_bGlyphs stays false without
    // another look at the text.
    if (!m_bShaped || text != m_text || dpi != m_nDpi || painter.layoutDirection() != m_direction ||
        painter.font() != m_font) {
        Shape(painter, text);
        m_nDpi = dpi;
    }
    return m_bGlyphs;
}

void CShapedText::Shape(const QPainter& painter, const QString& text) {
    m_bShaped = true;
    m_text = text;
    m_font = painter.font();
    m_direction = painter.layoutDirection();
    m_runs.clear();
    m_bGlyphs = IsPlainLine(text) && !IsDecorated(m_font);
    // The measures still belong to an earlier text here; they go unread because Prepare returns
    // false.
    if (!m_bGlyphs) {
        return;
    }
    QTextLayout layout(text, m_font, painter.device());
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    m_bGlyphs = line.isValid();
    if (!m_bGlyphs) {
        layout.endLayout();
        return;
    }
    line.setNumColumns(static_cast<int>(text.size()));
    // Lifting the line by its ascent puts the baseline at y 0, so DrawGlyphs can pass the baseline
    // point as the offset.
    line.setPosition(QPointF(0.0, -line.ascent()));
    layout.endLayout();
    m_runs = line.glyphRuns();
    m_fAscent = line.ascent();
    m_fHeight = line.ascent() + line.descent();
    m_fWidth = line.naturalTextWidth();
    m_fAdvance = line.horizontalAdvance();
}

void CShapedText::DrawGlyphs(QPainter& painter, QPointF baselineLeft) const {
    // The pen is not compared in Prepare, so it is read at each draw.
    if (painter.pen().style() == Qt::NoPen) {
        return;
    }
    for (const QGlyphRun& run : m_runs) {
        painter.drawGlyphRun(baselineLeft, run);
    }
}
