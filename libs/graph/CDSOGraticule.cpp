/*
 * Paints the scope screen in two passes, with room for other drawing between them. DrawGraticule
 * fills the screen, adds the dots and ticks of the current type and strokes the frame;
 * DrawCoverArea, called later, paints over what spilled outside and strokes the frame again. Both
 * set up the grid pen that the private drawing methods rely on, so those methods need a prepared
 * painter. The zoom step acts here through DotStep alone, on the spacing of the dots.
 */
#include "libs/graph/CDSOGraticule.h"

#include "libs/graph/GraphPaint.h"
#include "libs/graph/GraphRecord.h"
#include "platform/qt/CDC.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRegion>

#include <algorithm>

namespace {

// Below this zoom step minor-tick dots would run together.
constexpr float kMinZoomForTickDots = 3.0f;
// Half the length of a minor tick across a centre axis, device pixels.
constexpr int kTickHalfLength = 3;

// The outline of r on its own edge pixels.
void StrokeRect(QPainter& painter, const QRect& r) {
    // Qt's one-pixel outline takes one column and one row more than the rectangle's size, so the
    // size is cut by one first: a rectangle 100 wide from x 0 is drawn as 99 wide, and its sides
    // land on columns 0 and 99.
    graph::DrawRectangle(painter, r.adjusted(0, 0, -1, -1));
}

} // namespace

void CDSOGraticule::SetZoomScale(float zoom) {
    if (graph::IsUsableScale(zoom)) {
        m_fZoom = zoom;
    }
}

void CDSOGraticule::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        graph::StoreEnum(ar, m_nColorMode);
        ar << m_fZoom;
        graph::StoreEnum(ar, m_nType);
        graph::StoreColour(ar, m_crGrid);
        graph::StoreColour(ar, m_crBackground);
        return;
    }
    // Reads into a copy, in the order of the storing branch. The assignment comes last, so an
    // exception halfway leaves this object as it was.
    CDSOGraticule loaded(*this);
    loaded.m_nColorMode = graph::LoadEnum(ar, COLOR_MODE_RGB, COLOR_MODE_BW);
    loaded.m_fZoom = graph::LoadZoom(ar);
    loaded.m_nType = graph::LoadEnum(ar, GRATICULE_FULL, GRATICULE_FRAME);
    loaded.m_crGrid = graph::LoadColour(ar);
    loaded.m_crBackground = graph::LoadColour(ar);
    *this = loaded;
}

void CDSOGraticule::DrawGraticule(CDC* pDC) const {
    if (pDC == nullptr) {
        return;
    }
    QPainter& painter = pDC->Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(graph::ToDevice(*pDC, graph::ScreenRect()),
                     graph::ToQColor(graph::PaperColour(m_crBackground, m_nColorMode)));
    QPen pen(graph::ToQColor(graph::InkColour(m_crGrid, m_nColorMode)));
    pen.setCosmetic(true);
    painter.setPen(pen);
    // A type without a case of its own, such as GRATICULE_FRAME, gets the bare frame.
    switch (m_nType) {
    case GRATICULE_FULL:
        DrawDivisionDots(*pDC, false);
        DrawCentreTicks(*pDC);
        break;
    case GRATICULE_GRID:
        DrawDivisionDots(*pDC, false);
        break;
    case GRATICULE_CROSSHAIR:
        DrawDivisionDots(*pDC, true);
        DrawCentreTicks(*pDC);
        break;
    default:
        break;
    }
    DrawFrame(*pDC);
    painter.restore();
}

void CDSOGraticule::DrawCoverArea(CDC* pDC, long cx, long cy) const {
    if (pDC == nullptr) {
        return;
    }
    QPainter& painter = pDC->Painter();
    painter.save();
    // Each side is limited to 0 to 1048576 before long is narrowed to int. A negative size gives
    // an empty area, and then just the frame is drawn.
    const QRect area(0, 0, static_cast<int>(std::clamp(cx, 0L, 1L << 20)),
                     static_cast<int>(std::clamp(cy, 0L, 1L << 20)));
    // The screen is cut out of the region, so the picture inside it survives the fill.
    const QRegion cover = QRegion(area).subtracted(graph::ToDevice(*pDC, graph::ScreenRect()));
    const QColor colour = graph::ToQColor(graph::PaperColour(m_crBackground, m_nColorMode));
    for (const QRect& r : cover) {
        painter.fillRect(r, colour);
    }
    QPen pen(graph::ToQColor(graph::InkColour(m_crGrid, m_nColorMode)));
    pen.setCosmetic(true);
    painter.setPen(pen);
    DrawFrame(*pDC);
    painter.restore();
}

void CDSOGraticule::DrawFrame(CDC& dc) const {
    QPainter& painter = dc.Painter();
    painter.setBrush(Qt::NoBrush);
    StrokeRect(painter, graph::ToDevice(dc, graph::ScreenRect()));
}

// A zoom of 2.9 gives kDivision, 3.0 the finer step. The division is an integer one, so the dots
// meet the crossings only while kTicksPerDivision divides kDivision evenly.
long CDSOGraticule::DotStep() const {
    return m_fZoom < kMinZoomForTickDots ? graph::kDivision
                                         : graph::kDivision / graph::kTicksPerDivision;
}

void CDSOGraticule::DrawDivisionDots(CDC& dc, bool centreOnly) const {
    using graph::kDivision;
    using graph::kScreenHeight;
    using graph::kScreenWidth;
    const long step = DotStep();
    QPolygon dots;
    // Vertical division lines inside the frame, then horizontal ones (y runs downward
    // from 0 at the top edge).
    for (long x = kDivision; x < kScreenWidth; x += kDivision) {
        // The centre line is picked out of the division lines, so it appears only if
        // kScreenCentreX is a multiple of kDivision. The same holds for kScreenCentreY below,
        // which is compared with -y because logical y is negative inside the screen.
        if (centreOnly && x != graph::kScreenCentreX) {
            continue;
        }
        for (long y = 0; y <= kScreenHeight; y += step) {
            dots << graph::ToDevice(dc, CPoint(x, -y));
        }
    }
    for (long y = kDivision; y < kScreenHeight; y += kDivision) {
        if (centreOnly && -y != graph::kScreenCentreY) {
            continue;
        }
        for (long x = 0; x <= kScreenWidth; x += step) {
            dots << graph::ToDevice(dc, CPoint(x, -y));
        }
    }
    dc.Painter().drawPoints(dots);
}

void CDSOGraticule::DrawCentreTicks(CDC& dc) const {
    using graph::kScreenCentreX;
    using graph::kScreenCentreY;
    const long step = graph::kDivision / graph::kTicksPerDivision;
    QPainter& painter = dc.Painter();
    for (long x = 0; x <= graph::kScreenWidth; x += step) {
        const QPoint p = graph::ToDevice(dc, CPoint(x, kScreenCentreY));
        // The tick is extended after the mapping to device pixels, so it spans 3 + 1 + 3 = 7
        // pixels whatever the mapping.
        painter.drawLine(p.x(), p.y() - kTickHalfLength, p.x(), p.y() + kTickHalfLength);
    }
    for (long y = 0; y <= graph::kScreenHeight; y += step) {
        const QPoint p = graph::ToDevice(dc, CPoint(kScreenCentreX, -y));
        painter.drawLine(p.x() - kTickHalfLength, p.y(), p.x() + kTickHalfLength, p.y());
    }
}
