#include "libs/graph/CDSOTextBlock.h"

#include "libs/graph/GraphPaint.h"
#include "libs/graph/GraphRecord.h"
#include "platform/qt/CDC.h"

#include <QFontMetrics>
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

CRect CDSOTextBlock::LogicalRect(const std::vector<CString>& lines) const {
    if (lines.empty()) {
        return {};
    }
    const QFontMetrics metrics(
        graph::MakeFont(m_lfText, graph::FontPixelHeight(m_lfText, m_fZoom)));
    int width = 0;
    for (const CString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(ToQString(line)));
    }
    const int height = metrics.lineSpacing() * static_cast<int>(lines.size());
    const double right = m_ptTopLeft.x + (width + 2 * kPadding) * graph::LogicalPerPixelX(m_fZoom);
    const double bottom =
        m_ptTopLeft.y - (height + 2 * kPadding) * graph::LogicalPerPixelY(m_fZoom);
    return {static_cast<int>(m_ptTopLeft.x), static_cast<int>(m_ptTopLeft.y),
            static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom))};
}

BOOL CDSOTextBlock::IsSelRect(CPoint point) const {
    const CRect r = LogicalRect(Lines());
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
    const QFont font = graph::MakeFont(m_lfText, graph::FontPixelHeight(m_lfText, m_fZoom));
    const QFontMetrics metrics(font);
    painter.setFont(font);
    QPen pen(graph::ToQColor(m_crText));
    pen.setCosmetic(true);
    painter.setPen(pen);
    const QRect box = graph::ToDevice(*pDC, LogicalRect(lines));
    int baseline = box.top() + kPadding + metrics.ascent();
    for (const CString& line : lines) {
        painter.drawText(box.left() + kPadding, baseline, ToQString(line));
        baseline += metrics.lineSpacing();
    }
    if (IsHighlighted()) {
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
