/*
 * Places, hit-tests and paints an arrow of fixed pixel size beside the screen. LogicalRect is the
 * one source of its position for both IsSelRect and DrawBlock, so the area that reacts to the
 * mouse and the picture stay together. The centre is kept in trace units: SetBlockCenter sets it
 * while the block is not selected, and MoveBlock shifts it.
 */
#include "libs/graph/CDSOMoveBlock.h"

#include "libs/graph/GraphPaint.h"
#include "libs/graph/GraphRecord.h"
#include "platform/qt/CDC.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// The handle's size and its gap to the screen's left edge, pixels; the arrow's point
// takes the last kPointWidth pixels of its width.
constexpr int kWidth = 22;
constexpr int kHeight = 14;
constexpr int kGap = 3;
constexpr int kPointWidth = 6;

} // namespace

COLORREF CDSOMoveBlock::GetBlockColor() const {
    // Ids count from 1, default colours from 0: id 1 asks for index 0.
    return m_crBlock.value_or(graph::DefaultChannelColour(static_cast<int>(m_nID) - 1));
}

void CDSOMoveBlock::SetBlockCenter(CPoint centre) {
    // Accepting a new centre during a drag would undo what MoveBlock has done so far.
    if (GetSelFlag() == 0) {
        m_ptCentre = centre;
    }
}

void CDSOMoveBlock::MoveBlock(long, long dy) {
    // The sum is not limited, as LogicalRect clamps only the place shown. A drag past the screen's
    // edge must therefore come back by the same amount before the arrow leaves the edge.
    m_ptCentre.y += dy;
}

// Pixel sizes are multiplied by logical units per pixel, which cancels the zoom. At 2 units per
// pixel the arrow runs from x -50 to -6, and a pivot at logical y 120 is clamped to 0, giving top
// 14 and bottom -14.
CRect CDSOMoveBlock::LogicalRect() const {
    const double perPixelX = graph::LogicalPerPixelX(Zoom());
    const double perPixelY = graph::LogicalPerPixelY(Zoom());
    const long y = std::clamp(graph::TraceToLogical(m_ptCentre).y, -graph::kScreenHeight, 0L);
    const long halfHeight = std::lround(kHeight / 2.0 * perPixelY);
    return {static_cast<int>(-std::lround((kGap + kWidth) * perPixelX)),
            static_cast<int>(y + halfHeight), static_cast<int>(-std::lround(kGap * perPixelX)),
            static_cast<int>(y - halfHeight)};
}

BOOL CDSOMoveBlock::IsSelRect(CPoint point) const {
    // Logical y grows upward, so top is the larger value and the comparisons are written out
    // accordingly. Points on the edges count as inside.
    const CRect r = LogicalRect();
    const bool inside =
        point.x >= r.left && point.x <= r.right && point.y <= r.top && point.y >= r.bottom;
    return inside ? TRUE : FALSE;
}

void CDSOMoveBlock::DrawBlock(CDC* pDC) const {
    if (pDC == nullptr || GetVisible() == 0) {
        return;
    }
    const QRect box = graph::ToDevice(*pDC, LogicalRect());
    const int midY = box.center().y();
    // QRect's right() is its last column: for a box over columns 0 to 21 the body ends at 15, and
    // the label gets 16 columns, clear of the point.
    const int bodyRight = box.right() - kPointWidth;
    const QPolygon arrow({box.topLeft(), QPoint(bodyRight, box.top()), QPoint(box.right(), midY),
                          QPoint(bodyRight, box.bottom()), box.bottomLeft()});

    const bool bw = ColorMode() == COLOR_MODE_BW;
    const QColor own = graph::ToQColor(graph::InkColour(GetBlockColor(), ColorMode()));
    const QColor paper = graph::ToQColor(graph::kWhite);
    const QColor black = graph::ToQColor(graph::kBlack);
    QPainter& painter = pDC->Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen outline(IsHighlighted() ? (bw ? black : paper) : own, IsHighlighted() ? 2 : 1);
    outline.setCosmetic(true);
    painter.setPen(outline);
    if (m_bEnable != 0) {
        painter.setBrush(own);
    } else if (bw) {
        painter.setBrush(paper);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawPolygon(arrow);
    // The label must contrast with the fill: on a filled arrow it is white in black-and-white mode
    // and black otherwise, on an unfilled one it takes the arrow's own colour.
    painter.setPen(m_bEnable != 0 ? (bw ? paper : black) : own);
    painter.setFont(graph::LabelFont());
    m_label.Draw(painter, QRect(box.left(), box.top(), bodyRight - box.left() + 1, box.height()),
                 Qt::AlignCenter, graph::ChannelLabel(m_nID));
    painter.restore();
}

void CDSOMoveBlock::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreHandle(ar);
        graph::StoreId(ar, m_nID);
        graph::StoreFlag(ar, m_bEnable);
        graph::StoreOptionalColour(ar, m_crBlock);
        graph::StorePoint(ar, m_ptCentre);
        return;
    }
    CDSOMoveBlock loaded(*this);
    loaded.LoadHandle(ar);
    loaded.m_nID = graph::LoadId(ar);
    loaded.m_bEnable = graph::LoadFlag(ar);
    loaded.m_crBlock = graph::LoadOptionalColour(ar);
    loaded.m_ptCentre = graph::LoadPoint(ar);
    *this = loaded;
}
