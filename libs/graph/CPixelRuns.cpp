#include "libs/graph/CPixelRuns.h"

#include "libs/graph/GraphPaint.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cstring>

namespace {

// The painter strokes with a cosmetic pen one pixel wide of one opaque colour, which the
// raster engine draws pixel by pixel, replacing what was there.
bool StrokesOpaquePixels(const QPainter& painter) {
    const QPen& pen = painter.pen();
    return pen.style() == Qt::SolidLine && pen.isCosmetic() &&
           (pen.widthF() == 0.0 || pen.widthF() == 1.0) &&
           pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
           painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !painter.testRenderHint(QPainter::Antialiasing);
}

// The rectangle the painter's clip leaves, in its coordinates, when it is one rectangle
// of whole pixels (or the whole image without a clip).
std::optional<QRect> ClipRect(const QPainter& painter, const QRect& image) {
    if (!painter.hasClipping()) {
        return image;
    }
    const QRectF bounds = painter.clipBoundingRect();
    const QRect rect = bounds.toRect();
    const QRegion region = painter.clipRegion();
    if (QRectF(rect) != bounds || region.rectCount() > 1 ||
        (region.rectCount() == 1 && region.boundingRect() != rect)) {
        return std::nullopt;
    }
    return region.isEmpty() ? QRect() : rect & image;
}

} // namespace

std::optional<CPixelRuns> CPixelRuns::For(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image ||
        !graph::ShiftsByWholePixels(painter) || !StrokesOpaquePixels(painter)) {
        return std::nullopt;
    }
    auto& image = static_cast<QImage&>(*device);
    const QTransform& transform = painter.deviceTransform();
    // The image is the painter's own while it paints (Qt copies it for anyone else).
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        return std::nullopt;
    }
    CPixelRuns runs;
    runs.m_ptShift = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    runs.m_rcImage = image.rect().translated(-runs.m_ptShift);
    const std::optional<QRect> drawn = ClipRect(painter, runs.m_rcImage);
    if (!drawn) {
        return std::nullopt;
    }
    runs.m_rcDrawn = *drawn;
    runs.m_pBits = image.bits();
    runs.m_nBytesPerLine = image.bytesPerLine();
    runs.m_nInk = painter.pen().color().rgba64().toArgb32();
    return runs;
}

void CPixelRuns::Write(int x, int top, int bottom) const {
    if (x < m_rcDrawn.left() || x > m_rcDrawn.right()) {
        return;
    }
    const int first = std::max(top, m_rcDrawn.top()) + m_ptShift.y();
    const int last = std::min(bottom, m_rcDrawn.bottom()) + m_ptShift.y();
    if (first > last) {
        return;
    }
    unsigned char* pixel = m_pBits + static_cast<std::ptrdiff_t>(first) * m_nBytesPerLine +
                           static_cast<std::ptrdiff_t>(x + m_ptShift.x()) * 4;
    for (int row = first; row <= last; ++row, pixel += m_nBytesPerLine) {
        std::memcpy(pixel, &m_nInk, sizeof m_nInk);
    }
}
