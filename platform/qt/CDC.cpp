/*
 * Maps between logical and device units by one linear formula per axis, with the window side as
 * logical and the viewport side as device. The factories read the device's capabilities once, and
 * the map mode then decides whether the extents come from those capabilities or from the caller.
 * Drawing code converts through LPtoDP and DPtoLP, or takes the same mapping as a transform.
 * SaveDC and RestoreDC move the mapping and the painter's own state together, so the two stacks
 * must keep the same depth.
 */
#include "platform/qt/CDC.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace {

// MM_LOMETRIC: 254 logical units (0.1 mm) make one inch.
constexpr int kLometricPerInch = 254;

} // namespace

CDC::CDC(QPainter& painter, const CDeviceCaps& caps, bool printing)
    : m_pPainter(&painter), m_caps(caps), m_bPrinting(printing) {}

// A widget has no unprintable edge, so the physical size equals the usable size and the offsets
// keep their default of 0.
CDC CDC::ForWidget(QPainter& painter, const QWidget& widget) {
    CDeviceCaps caps;
    caps.horzRes = caps.physicalWidth = widget.width();
    caps.vertRes = caps.physicalHeight = widget.height();
    caps.logPixelsX = widget.logicalDpiX();
    caps.logPixelsY = widget.logicalDpiY();
    return CDC(painter, caps, false);
}

CDC CDC::ForImage(QPainter& painter, const QImage& image) {
    CDeviceCaps caps;
    caps.horzRes = caps.physicalWidth = image.width();
    caps.vertRes = caps.physicalHeight = image.height();
    caps.logPixelsX = image.logicalDpiX();
    caps.logPixelsY = image.logicalDpiY();
    return CDC(painter, caps, false);
}

CDC CDC::ForPrinter(QPainter& painter, QPrinter& printer) {
    return CDC(painter, PrinterCaps(printer), true);
}

// Both rectangles are taken at the printer's own resolution, so their difference is in device
// pixels: a printable area starting 100 pixels in from the paper's left edge gives physicalOffsetX
// 100.
CDeviceCaps CDC::PrinterCaps(const QPrinter& printer) {
    CDeviceCaps caps;
    const int dpi = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    const QRect paper = printer.pageLayout().fullRectPixels(dpi);
    caps.horzRes = printable.width();
    caps.vertRes = printable.height();
    caps.logPixelsX = caps.logPixelsY = dpi;
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = printable.left() - paper.left();
    caps.physicalOffsetY = printable.top() - paper.top();
    return caps;
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return m_caps.horzRes;
    case VERTRES:
        return m_caps.vertRes;
    case LOGPIXELSX:
        return m_caps.logPixelsX;
    case LOGPIXELSY:
        return m_caps.logPixelsY;
    case PHYSICALWIDTH:
        return m_caps.physicalWidth;
    case PHYSICALHEIGHT:
        return m_caps.physicalHeight;
    case PHYSICALOFFSETX:
        return m_caps.physicalOffsetX;
    case PHYSICALOFFSETY:
        return m_caps.physicalOffsetY;
    default:
        return 0;
    }
}

int CDC::SetMapMode(int mode) {
    const int previous = m_state.mapMode;
    // An unknown mode changes nothing, yet the current mode is still returned.
    if (mode == MM_TEXT || mode == MM_LOMETRIC || mode == MM_ANISOTROPIC) {
        m_state.mapMode = mode;
        SetFixedExtents();
    }
    return previous;
}

// MM_ANISOTROPIC keeps whatever extents were in force before, as a starting point for the caller's
// own. In MM_LOMETRIC at 96 pixels per inch, 254 units span 96 pixels, and the negative y extent
// makes logical y grow upward.
void CDC::SetFixedExtents() {
    if (m_state.mapMode == MM_TEXT) {
        m_state.windowExt = QPoint(1, 1);
        m_state.viewportExt = QPoint(1, 1);
    } else if (m_state.mapMode == MM_LOMETRIC) {
        m_state.windowExt = QPoint(kLometricPerInch, kLometricPerInch);
        m_state.viewportExt = QPoint(m_caps.logPixelsX, -m_caps.logPixelsY);
    }
}

QPoint CDC::SetWindowOrg(int x, int y) {
    const QPoint previous = m_state.windowOrg;
    m_state.windowOrg = QPoint(x, y);
    return previous;
}

QPoint CDC::SetViewportOrg(int x, int y) {
    const QPoint previous = m_state.viewportOrg;
    m_state.viewportOrg = QPoint(x, y);
    return previous;
}

QPoint CDC::SetWindowExt(int cx, int cy) {
    const QPoint previous = m_state.windowExt;
    // Extents serve as divisors in MapAxis, so a zero must never be stored; a refused call leaves
    // both axes as they were.
    if (m_state.mapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) {
        m_state.windowExt = QPoint(cx, cy);
    }
    return previous;
}

QPoint CDC::SetViewportExt(int cx, int cy) {
    const QPoint previous = m_state.viewportExt;
    if (m_state.mapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) {
        m_state.viewportExt = QPoint(cx, cy);
    }
    return previous;
}

// Shifts to the source origin, scales, rounds, then adds the target origin. With both origins 0,
// 100 units at extents 254 to 96 give 37.8, so 38 pixels; with extent -96 they give -38. Halves
// round away from zero.
int CDC::MapAxis(int value, int fromOrg, int fromExt, int toOrg, int toExt) {
    // Working in double keeps the subtraction and the product from overflowing int.
    const double scaled = (static_cast<double>(value) - fromOrg) * toExt / fromExt;
    return static_cast<int>(std::lround(scaled)) + toOrg;
}

QPoint CDC::LPtoDP(QPoint logical) const {
    const MappingState& s = m_state;
    return {MapAxis(logical.x(), s.windowOrg.x(), s.windowExt.x(), s.viewportOrg.x(),
                    s.viewportExt.x()),
            MapAxis(logical.y(), s.windowOrg.y(), s.windowExt.y(), s.viewportOrg.y(),
                    s.viewportExt.y())};
}

// Same formula with the window and viewport roles swapped. Rounding makes a round trip inexact:
// the 38 pixels from 100 units at 96 per inch come back as 101.
QPoint CDC::DPtoLP(QPoint device) const {
    const MappingState& s = m_state;
    return {
        MapAxis(device.x(), s.viewportOrg.x(), s.viewportExt.x(), s.windowOrg.x(), s.windowExt.x()),
        MapAxis(device.y(), s.viewportOrg.y(), s.viewportExt.y(), s.windowOrg.y(),
                s.windowExt.y())};
}

// Corners are mapped one by one and not reordered, so under an upward y axis a rectangle with top
// below bottom in value comes out with top greater than bottom.
CRect CDC::LPtoDP(const CRect& logical) const {
    const QPoint topLeft = LPtoDP(QPoint(logical.left, logical.top));
    const QPoint bottomRight = LPtoDP(QPoint(logical.right, logical.bottom));
    return {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

CRect CDC::DPtoLP(const CRect& device) const {
    const QPoint topLeft = DPtoLP(QPoint(device.left, device.top));
    const QPoint bottomRight = DPtoLP(QPoint(device.right, device.bottom));
    return {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

// Zero origins leave pure scaling, and the absolute value drops the sign of a flipped axis.
int CDC::LengthToDPX(int logical) const {
    return std::abs(MapAxis(logical, 0, m_state.windowExt.x(), 0, m_state.viewportExt.x()));
}

int CDC::LengthToDPY(int logical) const {
    return std::abs(MapAxis(logical, 0, m_state.windowExt.y(), 0, m_state.viewportExt.y()));
}

// The last two values are the translation that sends the window origin to the viewport origin:
// with window origin 10, scale 2 and viewport origin 5 it is -15, and logical 10 lands on 5.
QTransform CDC::LPtoDPTransform() const {
    const MappingState& s = m_state;
    const double scaleX = static_cast<double>(s.viewportExt.x()) / s.windowExt.x();
    const double scaleY = static_cast<double>(s.viewportExt.y()) / s.windowExt.y();
    return {scaleX,
            0.0,
            0.0,
            scaleY,
            s.viewportOrg.x() - s.windowOrg.x() * scaleX,
            s.viewportOrg.y() - s.windowOrg.y() * scaleY};
}

int CDC::SaveDC() {
    m_saved.push_back(m_state);
    m_pPainter->save();
    return static_cast<int>(m_saved.size());
}

// Negative levels count back from the top: at depth 3, -1 means level 3 and -2 means level 2.
// Level 0 and levels beyond the depth are refused before anything is popped.
bool CDC::RestoreDC(int level) {
    const int depth = static_cast<int>(m_saved.size());
    const int target = level < 0 ? depth + level + 1 : level;
    if (depth == 0 || target < 1 || target > depth) {
        return false;
    }
    // The target level is popped too, leaving depth target - 1. Each pop is matched by one painter
    // restore, which keeps both stacks in step.
    while (static_cast<int>(m_saved.size()) >= target) {
        m_state = m_saved.back();
        m_saved.pop_back();
        m_pPainter->restore();
    }
    return true;
}
