/*
 * Lays out, draws, hit-tests and stores a movable block of text lines. DrawInfo and IsSelRect both
 * ask the derived class for its lines, measure them in the font from Font() and get the rectangle
 * from LogicalRect, so the area that reacts to a click is the area drawn. The measure, the font
 * and the shaped lines are mutable caches, refilled inside const calls. StoreBlock and LoadBlock
 * handle the block's own fields and leave the rest of the record to the derived class.
 */
#include "libs/graph/CDSOTextBlock.h"

#include "libs/graph/GraphPaint.h"
#include "libs/graph/GraphRecord.h"
#include "platform/qt/CDC.h"

#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Space between the text and the block's edge, pixels.
constexpr int kPadding = 4;

LOGFONT DefaultFont() {
    LOGFONT font;
    font.lfHeight = -65; // 13 pixels at 100 %
    font.lfWeight = 400;
    font.lfFaceName = "Arial";
    return font;
}

QString ToQString(const CString& text) {
    return QString::fromUtf8(text.GetString(), text.GetLength());
}

} // namespace

CDSOTextBlock::CDSOTextBlock(CPoint topLeft, COLORREF colour)
    : m_ptTopLeft(topLeft), m_lfText(DefaultFont()), m_crText(colour) {}

void CDSOTextBlock::SetZoomScale(float zoom) {
    if (graph::IsUsableScale(zoom)) {
        m_fZoom = zoom;
    }
}

void CDSOTextBlock::MoveInfo(long dx, long dy) {
    m_ptTopLeft += CPoint(dx, dy);
}

void CDSOTextBlock::StoreBlock(CArchive& ar) const {
    // The order of these writes is the record's format; LoadBlock has to read the same fields in
    // the same order.
    StoreItem(ar);
    graph::StorePoint(ar, m_ptTopLeft);
    graph::StoreFont(ar, m_lfText);
    graph::StoreColour(ar, m_crText);
    ar << m_fZoom;
}

void CDSOTextBlock::LoadBlock(CArchive& ar) {
    LoadItem(ar);
    m_ptTopLeft = graph::LoadPoint(ar);
    m_lfText = graph::LoadFont(ar);
    m_crText = graph::LoadColour(ar);
    m_fZoom = graph::LoadZoom(ar);
}

const QFont& CDSOTextBlock::Font() const {
    const int pixels = graph::FontPixelHeight(m_lfText, m_fZoom);
    // The pixel height is compared as well as the font, so a zoom step that rounds to the same
    // height keeps the made font. The initial height of 0 matches no font and forces the first
    // make.
    if (pixels != m_nFontPixels || !(m_lfText == m_lfFont)) {
        m_font = graph::MakeFont(m_lfText, pixels);
        m_nFontPixels = pixels;
        m_lfFont = m_lfText;
    }
    return m_font;
}

CRect CDSOTextBlock::LogicalRect(const CTextLinesMeasure::Measure& measure,
                                 std::size_t lineCount) const {
    if (lineCount == 0) {
        return {};
    }
    const int height = measure.lineSpacing * static_cast<int>(lineCount);
    // Padding is added on both sides in pixels before the change to logical units: 3 lines at a
    // spacing of 15 give 45 + 8 = 53 pixels. Logical y runs upwards, so the bottom is the top less
    // the height.
    const double right =
        m_ptTopLeft.x + (measure.width + 2 * kPadding) * graph::LogicalPerPixelX(m_fZoom);
    const double bottom =
        m_ptTopLeft.y - (height + 2 * kPadding) * graph::LogicalPerPixelY(m_fZoom);
    return {static_cast<int>(m_ptTopLeft.x), static_cast<int>(m_ptTopLeft.y),
            static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom))};
}

BOOL CDSOTextBlock::IsSelRect(CPoint point) const {
    const std::vector<CString> lines = Lines();
    const CRect r = LogicalRect(m_measure.Of(lines, Font()), lines.size());
    // Without the width test, the empty rectangle of a block without lines would still be hit at
    // its corner.
    const bool inside = r.right > r.left && point.x >= r.left && point.x <= r.right &&
                        point.y <= r.top && point.y >= r.bottom;
    return inside ? TRUE : FALSE;
}

void CDSOTextBlock::DrawInfo(CDC* pDC) const {
    const std::vector<CString> lines = Lines();
    if (pDC == nullptr || GetVisible() == 0 || lines.empty()) {
        return;
    }
    QPainter& painter = pDC->Painter();
    painter.save();
    const QFont& font = Font();
    const CTextLinesMeasure::Measure& measure = m_measure.Of(lines, font);
    painter.setFont(font);
    QPen pen(graph::ToQColor(graph::InkColour(m_crText, m_nColorMode)));
    pen.setCosmetic(true);
    painter.setPen(pen);
    const QRect box = graph::ToDevice(*pDC, LogicalRect(measure, lines.size()));
    // Text is placed by its baseline, one ascent below the padding: a box top of 100 and an ascent
    // of 12 give 116.
    int baseline = box.top() + kPadding + measure.ascent;
    m_shaped.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        m_shaped[i].Draw(painter, QPoint(box.left() + kPadding, baseline), ToQString(lines[i]));
        baseline += measure.lineSpacing;
    }
    if (IsHighlighted()) {
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        graph::DrawRectangle(painter, box.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
