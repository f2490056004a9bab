/*
 * Shows the focused trace's span and the trigger as a rail above the screen. The setters and
 * MoveRail change raw logical points without limiting them; Place turns these into clamped
 * positions, which both IsSelRect and DrawRail use. While the rail is selected the setters do
 * nothing, so MoveRail alone carries it along during a drag.
 */
#include "libs/graph/CDSOMoveRail.h"

#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphPaint.h"
#include "libs/graph/GraphRecord.h"
#include "platform/qt/CDC.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Heights above the screen's top edge, pixels: the track's band and the marker's point.
constexpr int kBandTop = 22;
constexpr int kBandBottom = 10;
constexpr int kMarkerBottom = 3;
// Half the width of the trigger marker, pixels.
constexpr int kMarkerHalfWidth = 5;

// A span wholly off the screen shrinks to its edge: ends at -300 and -50 both become 0.
long ClampAcross(long x) {
    return std::clamp(x, 0L, graph::kScreenWidth);
}

} // namespace

void CDSOMoveRail::SetRailStart(CPoint start) {
    if (GetSelFlag() == 0) {
        m_ptStart = start;
    }
}

void CDSOMoveRail::SetRailEnd(CPoint end) {
    if (GetSelFlag() == 0) {
        m_ptEnd = end;
    }
}

void CDSOMoveRail::SetRailTrig(CPoint trigger) {
    if (GetSelFlag() == 0) {
        m_ptTrigger = trigger;
    }
}

// The same dx goes to all three points, so their distances hold. They may leave the screen; since
// only Place clamps, dragging back restores the full span.
void CDSOMoveRail::MoveRail(long dx, long) {
    m_ptStart.x += dx;
    m_ptEnd.x += dx;
    m_ptTrigger.x += dx;
}

// The start may lie to the right of the end; min and max sort them. The values follow the order of
// Layout's members, all of them long, so a swapped pair would still compile. At 2 logical units
// per pixel the band runs from y 20 to 44 and the marker's point is at 6.
CDSOMoveRail::Layout CDSOMoveRail::Place() const {
    const double perPixelY = graph::LogicalPerPixelY(Zoom());
    return {ClampAcross(std::min(m_ptStart.x, m_ptEnd.x)),
            ClampAcross(std::max(m_ptStart.x, m_ptEnd.x)),
            ClampAcross(m_ptTrigger.x),
            std::lround(kBandBottom * perPixelY),
            std::lround(kBandTop * perPixelY),
            std::lround(kMarkerBottom * perPixelY)};
}

BOOL CDSOMoveRail::IsSelRect(CPoint point) const {
    const Layout layout = Place();
    const long margin = std::lround(kMarkerHalfWidth * graph::LogicalPerPixelX(Zoom()));
    // The trigger can lie outside the span, so the area stretches to reach it and takes in the gap
    // between. With a span from 100 to 200, a trigger at 500 and 2 units per pixel, the margin is
    // 10 and x from 90 to 510 counts as a hit.
    const long left = std::min(layout.spanLeft, layout.trigger) - margin;
    const long right = std::max(layout.spanRight, layout.trigger) + margin;
    const bool inside = point.x >= left && point.x <= right && point.y >= layout.markerBottom &&
                        point.y <= layout.bandTop;
    return inside ? TRUE : FALSE;
}

void CDSOMoveRail::DrawRail(CDC* pDC) const {
    if (pDC == nullptr || GetVisible() == 0) {
        return;
    }
    const Layout layout = Place();
    const auto device = [pDC](long x, long y) { return graph::ToDevice(*pDC, CPoint(x, y)); };
    const QRect track(device(0, layout.bandTop), device(graph::kScreenWidth, layout.bandBottom));
    const QRect span(device(layout.spanLeft, layout.bandTop),
                     device(layout.spanRight, layout.bandBottom));
    const QPoint tip = device(layout.trigger, layout.markerBottom);
    // The marker hangs from the track's lower edge. Its width is added in device pixels after the
    // mapping, so it does not change with the zoom.
    const int markerTop = track.bottom();
    const QPolygon marker({QPoint(tip.x() - kMarkerHalfWidth, markerTop),
                           QPoint(tip.x() + kMarkerHalfWidth, markerTop), tip});

    const COLOR_MODE mode = ColorMode();
    const QColor paper = graph::ToQColor(graph::PaperColour(m_crBackground, mode));
    const QColor ink = graph::ToQColor(graph::InkColour(m_crRail, mode));
    QPainter& painter = pDC->Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen frame(graph::ToQColor(graph::InkColour(m_crFrame, mode)), IsHighlighted() ? 2 : 1);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setBrush(paper);
    // The painting order matters: the track's fill would cover the span, and the span's fill would
    // cover the label.
    graph::DrawRectangle(painter, track.adjusted(0, 0, -1, -1));
    // One pixel is left free on each side so that the fill does not cover the track's outline.
    painter.fillRect(span.adjusted(1, 1, -1, -1), ink);
    painter.setBrush(ink);
    painter.drawPolygon(marker);
    // The label lies on the ink-filled span, so it is written in the paper colour.
    painter.setPen(paper);
    painter.setFont(graph::LabelFont());
    m_label.Draw(painter, span.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                 graph::ChannelLabel(m_nID));
    painter.restore();
}

void CDSOMoveRail::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreHandle(ar);
        graph::StoreId(ar, m_nID);
        for (const COLORREF colour : {m_crRail, m_crBackground, m_crFrame}) {
            graph::StoreColour(ar, colour);
        }
        for (const CPoint& point : {m_ptStart, m_ptEnd, m_ptTrigger}) {
            graph::StorePoint(ar, point);
        }
        graph::StoreFlag(ar, m_bTrigLock);
        return;
    }
    CDSOMoveRail loaded(*this);
    loaded.LoadHandle(ar);
    loaded.m_nID = graph::LoadId(ar);
    // Elements of a braced list are const, so the list holds pointers to the copy's members. Their
    // order must match the storing loop; the same goes for the points.
    for (COLORREF* colour : {&loaded.m_crRail, &loaded.m_crBackground, &loaded.m_crFrame}) {
        *colour = graph::LoadColour(ar);
    }
    for (CPoint* point : {&loaded.m_ptStart, &loaded.m_ptEnd, &loaded.m_ptTrigger}) {
        *point = graph::LoadPoint(ar);
    }
    loaded.m_bTrigLock = graph::LoadFlag(ar);
    *this = loaded;
}
