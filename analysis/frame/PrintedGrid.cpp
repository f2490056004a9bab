/*
 * Paints the picture and its outline in device pixels, after LPtoDP has turned the corners of the
 * page mapping into printer points, so the picture is scaled to the printer's resolution.
 */
#include "analysis/frame/PrintedGrid.h"

#include "platform/qt/CDC.h"

#include <QPainter>
#include <QPen>
#include <QRect>

void DrawPrintedGrid(CDC& dc, QImage picture, bool blackAndWhite, QSize outline) {
    if (blackAndWhite) {
        picture = picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    }
    const QPoint topLeft = dc.LPtoDP(QPoint(0, 0));
    const QPoint pictureEnd = dc.LPtoDP(QPoint(picture.width(), picture.height()));
    const QPoint outlineEnd = dc.LPtoDP(QPoint(outline.width(), outline.height()));
    QPainter& painter = dc.Painter();
    // QRect takes its last pixel, not its end: corners mapped to 0 and 200 give 0 to 199, 200
    // pixels.
    painter.drawImage(QRect(topLeft, QPoint(pictureEnd.x() - 1, pictureEnd.y() - 1)), picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(topLeft, QPoint(outlineEnd.x() - 1, outlineEnd.y() - 1)));
}
