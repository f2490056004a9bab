/*
 * Draws a shrunken page from a cached, smoothly scaled image and leaves the other cases to
 * drawSource.
 */
#include "framework/preview/CPreviewPageEffect.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <cmath>

void CPreviewPageEffect::draw(QPainter* painter) {
    const QTransform world = painter->worldTransform();
    if (world.type() > QTransform::TxScale || (world.m11() >= 1.0 && world.m22() >= 1.0)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap page = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (page.isNull()) {
        drawSource(painter);
        return;
    }
    const QRectF target = world.mapRect(QRectF(offset, page.deviceIndependentSize()));
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    // A 1000 by 1400 page at zoom 0.25 gives a 250 by 350 target; with ratio 2 the picture is 500
    // by 700 device pixels.
    const QSize size(static_cast<int>(std::lround(target.width() * ratio)),
                     static_cast<int>(std::lround(target.height() * ratio)));
    if (size.isEmpty()) {
        drawSource(painter);
        return;
    }
    const QImage& shrunk = Shrunk(page, size, ratio);
    painter->save();
    // The target already includes the zoom and position, so leaving the transform on would apply
    // them twice.
    painter->setWorldTransform(QTransform());
    painter->drawImage(QPointF(std::round(target.left()), std::round(target.top())), shrunk);
    painter->restore();
}

const QImage& CPreviewPageEffect::Shrunk(const QPixmap& page, QSize size, qreal ratio) {
    if (m_nShrunkFrom != page.cacheKey() || m_shrunk.size() != size ||
        m_shrunk.devicePixelRatio() != ratio) {
        // Keeping the aspect ratio could give a size one pixel off the rounded one, and the size
        // test above would then rescale at every draw.
        m_shrunk = page.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_shrunk.setDevicePixelRatio(ratio);
        m_nShrunkFrom = page.cacheKey();
    }
    return m_shrunk;
}
