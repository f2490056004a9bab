/*
 * Lets the caller paint on a cleared pixmap, whose painter must end before the pixmap becomes an
 * icon.
 */
#include "platform/qt/DrawnIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon DrawnIcon(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    return QIcon(pixmap);
}
