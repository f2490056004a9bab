/*
 * Places, hit-tests, draws and stores a single cursor line. The position is kept as two parts, and
 * moves and stretches go through PlaceAt, which rewrites the transform point and leaves the
 * displacement alone. Placement works in cursor units, while mouse points arrive in logical units
 * and are converted on the way. DrawCursor also measures how many logical units the hit distance
 * spans, and IsSelLine uses that result until the next draw.
 */
#include "libs/graph/CDSOCursor.h"

#include "libs/graph/GraphPaint.h"
#include "libs/graph/GraphRecord.h"
#include "platform/qt/CDC.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The pen styles a cursor draws: solid to dash-dot-dot.
constexpr int kLastPenStyle = 4;
// Channel bindings: CH1, CH2.
constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 2;

// Scales the distance from centre, not the value itself: value 100, centre 20, ratio 1.5 gives 20
// + 80 * 1.5 = 140. The arithmetic is in double, and the clamp bounds the result before it is
// rounded to a long.
long Stretch(long value, long centre, float ratio) {
    const double stretched = centre + (static_cast<double>(value) - centre) * ratio;
    return std::lround(std::clamp(stretched, -1.0e12, 1.0e12));
}

// The setters store any int, so a style outside 1 to 4 must still yield a pen here: it becomes
// solid.
Qt::PenStyle QtPenStyle(int style) {
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

// Solves GetPos() == position for the transform point. With a displacement of (5, 0), position
// (30, 10) stores (25, 10), and a later ResetDisplacement moves the cursor there.
void CDSOCursor::PlaceAt(CPoint position) {
    m_ptTransform = position - m_ptDisplacement;
}

void CDSOCursor::SetPos(long x, long y) {
    PlaceAt(CPoint(x, y));
}

void CDSOCursor::GetOldPlace(long& x, long& y) const {
    x = m_ptOldPlace.x;
    y = m_ptOldPlace.y;
}

// The old place, type, colours and tracking flag stay as they are.
void CDSOCursor::initCursor() {
    m_ptTransform = m_ptInitialPlace;
    m_ptDisplacement = CPoint();
    m_ptPrePos = graph::CursorToLogical(m_ptInitialPlace);
    m_nPenStyle = m_nPrePenStyle;
    SetSelFlag(0);
    m_bFellowSelected = 0;
}

void CDSOCursor::SetTransformPoint(CPoint point) {
    m_ptTransform = point;
    m_ptDisplacement = CPoint();
}

void CDSOCursor::MoveCursor(CPoint point) {
    const CPoint position = graph::LogicalToCursor(point);
    // Cursor units are centred on 0, so the limits are symmetric. kScreenCentreY is the lower
    // bound because logical heights on the screen run from 0 to negative values.
    PlaceAt(CPoint(std::clamp(position.x, -graph::kScreenCentreX, graph::kScreenCentreX),
                   std::clamp(position.y, graph::kScreenCentreY, -graph::kScreenCentreY)));
}

void CDSOCursor::SetDisplacement(long dx, long dy) {
    m_ptDisplacement += CPoint(dx, dy);
}

void CDSOCursor::ResetDisplacement() {
    m_ptDisplacement = CPoint();
}

void CDSOCursor::SetVtRatio(float ratio, int y) {
    if (graph::IsUsableScale(ratio)) {
        // The whole position is stretched, displacement included, but the displacement itself is
        // not rescaled.
        const CPoint position = GetPos();
        PlaceAt(CPoint(position.x, Stretch(position.y, y, ratio)));
    }
}

void CDSOCursor::SetHzRatio(float ratio) {
    if (graph::IsUsableScale(ratio)) {
        const CPoint position = GetPos();
        // The centre line is x = 0 in cursor units: -40 at ratio 2 goes to -80. Nothing clamps the
        // result to the screen; DrawCursor skips a line that has left it.
        PlaceAt(CPoint(Stretch(position.x, 0, ratio), position.y));
    }
}

void CDSOCursor::SetCursorColor(COLORREF colour) {
    m_crCursor = colour;
    m_crPen = colour;
}

BOOL CDSOCursor::IsSelLine(CPoint point) const {
    const CPoint line = graph::CursorToLogical(GetPos());
    const bool acrossScreen = point.x >= 0 && point.x <= graph::kScreenWidth;
    const bool downScreen = point.y <= 0 && point.y >= -graph::kScreenHeight;
    switch (m_nType) {
    case CURSOR_HORIZONTAL:
        return acrossScreen && std::abs(point.y - line.y) <= m_dHitY ? TRUE : FALSE;
    case CURSOR_VERTICAL:
        return downScreen && std::abs(point.x - line.x) <= m_dHitX ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

void CDSOCursor::DrawCursor(CDC* pDC) {
    if (pDC == nullptr) {
        return;
    }
    // Taken before the visibility test, so a hidden cursor's hit distances follow the mapping too.
    // At half a pixel per logical unit, 3 pixels make 6 units; the absolute value covers an axis
    // that is flipped.
    const QTransform mapping = pDC->LPtoDPTransform();
    m_dHitX = kHitPixels / std::abs(mapping.m11());
    m_dHitY = kHitPixels / std::abs(mapping.m22());
    if (GetVisible() == 0 || (m_nType != CURSOR_HORIZONTAL && m_nType != CURSOR_VERTICAL)) {
        return;
    }
    const QRect screen = graph::ToDevice(*pDC, graph::ScreenRect());
    const QPoint at = graph::ToDevice(*pDC, graph::CursorToLogical(GetPos()));
    const bool horizontal = m_nType == CURSOR_HORIZONTAL;
    if ((horizontal && (at.y() < screen.top() || at.y() > screen.bottom())) ||
        (!horizontal && (at.x() < screen.left() || at.x() > screen.right()))) {
        return;
    }
    QPainter& painter = pDC->Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool highlighted = IsHighlighted() || m_bFellowSelected != 0;
    QPen pen(graph::ToQColor(m_crPen), highlighted ? 2 : 1, QtPenStyle(m_nPenStyle));
    // Cosmetic keeps the width in device pixels whatever the painter's transform.
    pen.setCosmetic(true);
    painter.setPen(pen);
    if (horizontal) {
        painter.drawLine(screen.left(), at.y(), screen.right(), at.y());
    } else {
        painter.drawLine(at.x(), screen.top(), at.x(), screen.bottom());
    }
    painter.restore();
}

void CDSOCursor::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The order and widths written here must match the reads below, or stored records no
        // longer load.
        StoreItem(ar);
        for (const CPoint& point :
             {m_ptTransform, m_ptDisplacement, m_ptPrePos, m_ptOldPlace, m_ptInitialPlace}) {
            graph::StorePoint(ar, point);
        }
        graph::StoreEnum(ar, m_nType);
        ar << static_cast<std::int32_t>(m_nPenStyle) << static_cast<std::int32_t>(m_nPrePenStyle);
        graph::StoreColour(ar, m_crPen);
        graph::StoreColour(ar, m_crCursor);
        graph::StoreFlag(ar, m_bTrack);
        ar << static_cast<std::int32_t>(m_nChannel);
        return;
    }
    // Reading into a copy leaves this cursor untouched if a load throws midway. Starting from
    // *this also carries over what the record lacks, such as the fellow's selection and the hit
    // distances.
    CDSOCursor loaded(*this);
    loaded.LoadItem(ar);
    for (CPoint* point : {&loaded.m_ptTransform, &loaded.m_ptDisplacement, &loaded.m_ptPrePos,
                          &loaded.m_ptOldPlace, &loaded.m_ptInitialPlace}) {
        *point = graph::LoadPoint(ar);
    }
    loaded.m_nType = graph::LoadEnum(ar, CURSOR_NONE, CURSOR_VERTICAL);
    loaded.m_nPenStyle = graph::LoadInt(ar, 0, kLastPenStyle);
    loaded.m_nPrePenStyle = graph::LoadInt(ar, 0, kLastPenStyle);
    loaded.m_crPen = graph::LoadColour(ar);
    loaded.m_crCursor = graph::LoadColour(ar);
    loaded.m_bTrack = graph::LoadFlag(ar);
    loaded.m_nChannel = graph::LoadInt(ar, kFirstChannel, kLastChannel);
    *this = loaded;
}
