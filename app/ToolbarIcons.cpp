/*
 * Finds a command's row in a fixed table and tries its picture sources in order: the desktop
 * theme, then the row's drawing function, and the style's standard pixmap only when the row has no
 * such function. The drawing functions share one helper that sets the pen and brush first, so each
 * changes only what differs. Later shapes cover earlier ones, which makes the order of the calls
 * part of each picture.
 */
#include "app/ToolbarIcons.h"

#include "framework/resources/ResourceIds.h"
#include "platform/qt/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <functional>

namespace {

using namespace ResourceIds;

constexpr int kSize = 16; // pixels

// A 16 x 16 picture drawn by draw on a transparent ground with a dark pen.
QIcon Picture(const std::function<void(QPainter&)>& draw) {
    // draw is held by reference, so it has to be called before Picture returns.
    return DrawnIcon(kSize, [&draw](QPainter& painter) {
        painter.setPen(QPen(QColor(40, 40, 40), 1.2));
        painter.setBrush(Qt::white);
        draw(painter);
    });
}

void Page(QPainter& painter, const QRectF& rect) {
    painter.drawRect(rect);
    // Text lines start 3 below the top and stop short of the bottom edge: a page from 1.5 to 11.5
    // gets lines at 4.5, 7 and 9.5.
    for (double y = rect.top() + 3; y < rect.bottom() - 1; y += 2.5) {
        painter.drawLine(QPointF(rect.left() + 2, y), QPointF(rect.right() - 2, y));
    }
}

QIcon Scissors() {
    return Picture([](QPainter& painter) {
        painter.drawLine(QPointF(4, 1), QPointF(11, 11));
        painter.drawLine(QPointF(12, 1), QPointF(5, 11));
        // Without a fill the handles stay open rings; the white brush would cover the blade ends
        // inside them.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(4, 12.5), 2.5, 2.5);
        painter.drawEllipse(QPointF(12, 12.5), 2.5, 2.5);
    });
}

QIcon TwoPages() {
    return Picture([](QPainter& painter) {
        Page(painter, QRectF(1.5, 1.5, 8, 10));
        // Drawn second, so its white fill hides the corner of the first page beneath it.
        Page(painter, QRectF(6.5, 4.5, 8, 10));
    });
}

QIcon Clipboard() {
    return Picture([](QPainter& painter) {
        painter.setBrush(QColor(200, 160, 100));
        painter.drawRect(QRectF(2.5, 2.5, 11, 12.5));
        // Page fills with the current brush, which is still the board's brown here.
        painter.setBrush(Qt::white);
        Page(painter, QRectF(4.5, 5, 7, 8.5));
        painter.setBrush(QColor(120, 120, 120));
        painter.drawRect(QRectF(5.5, 1, 5, 3));
    });
}

QIcon PageWithArrow() {
    return Picture([](QPainter& painter) {
        Page(painter, QRectF(1.5, 1.5, 9, 13));
        painter.setPen(QPen(QColor(20, 110, 30), 1.8));
        painter.drawLine(QPointF(6, 9), QPointF(14.5, 9));
        QPainterPath head;
        head.moveTo(15.5, 9);
        head.lineTo(11.5, 5.5);
        head.lineTo(11.5, 12.5);
        head.closeSubpath();
        // fillPath does not use the painter's pen, so the green is given again.
        painter.fillPath(head, QColor(20, 110, 30));
    });
}

QIcon Printer() {
    return Picture([](QPainter& painter) {
        painter.drawRect(QRectF(4.5, 1.5, 7, 5));
        painter.setBrush(QColor(150, 150, 150));
        painter.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        // The sheet is drawn over the printer's body and needs white again to stand out.
        painter.setBrush(Qt::white);
        Page(painter, QRectF(4.5, 10.5, 7, 5));
    });
}

struct IconSource {
    int id;
    const char* themeName; // freedesktop icon-naming name
    QIcon (*own)();        // our picture, or null
    QStyle::StandardPixmap standard;
};

// An id's first row wins. SP_CustomBase is only a filler in rows with a drawing function, which is
// taken before it; a row with nullptr needs a real standard pixmap.
const IconSource kSources[] = {
    {ID_FILE_NEW, "document-new", nullptr, QStyle::SP_FileIcon},
    {ID_FILE_OPEN, "document-open", nullptr, QStyle::SP_DialogOpenButton},
    {ID_FILE_OPEN_SETUP, "document-open", nullptr, QStyle::SP_DialogOpenButton},
    {ID_FILE_OPEN_WORKSPACE, "folder-open", nullptr, QStyle::SP_DirOpenIcon},
    {ID_FILE_SAVE, "document-save", nullptr, QStyle::SP_DialogSaveButton},
    {ID_FILE_SAVE_SETUP, "document-save", nullptr, QStyle::SP_DialogSaveButton},
    {ID_FILE_SAVE_WORKSPACE, "document-save-as", nullptr, QStyle::SP_DialogSaveButton},
    {ID_FILE_EXPORT, "document-send", PageWithArrow, QStyle::SP_CustomBase},
    {ID_EDIT_CUT, "edit-cut", Scissors, QStyle::SP_CustomBase},
    {ID_EDIT_COPY, "edit-copy", TwoPages, QStyle::SP_CustomBase},
    {ID_EDIT_PASTE, "edit-paste", Clipboard, QStyle::SP_CustomBase},
    {ID_FILE_PRINT, "document-print", Printer, QStyle::SP_CustomBase},
    {ID_LINK_CONNECT, "network-connect", nullptr, QStyle::SP_MediaPlay},
    {ID_LINK_DISCONNECT, "network-disconnect", nullptr, QStyle::SP_MediaStop},
    {ID_TOOLS_OPTIONS, "preferences-system", nullptr, QStyle::SP_FileDialogInfoView},
    {ID_APP_ABOUT, "help-about", nullptr, QStyle::SP_MessageBoxInformation},
};

} // namespace

QIcon ToolbarIcon(int id, const QStyle& style) {
    for (const IconSource& source : kSources) {
        if (source.id != id) {
            continue;
        }
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(source.themeName));
        if (!themed.isNull()) {
            return themed;
        }
        return source.own != nullptr ? source.own() : style.standardIcon(source.standard);
    }
    return QIcon();
}
