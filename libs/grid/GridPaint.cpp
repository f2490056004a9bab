/*
 * Paints one grid cell in layers: background, picture, text, then the edge lines. Picture and text
 * both get their placing from ToQt; Aligned turns its flags into a position for the picture, while
 * drawText takes them directly. The painter's state is saved first and restored last, so the
 * caller keeps its own pen, font and clip.
 */
#include "libs/grid/GridPaint.h"

#include <QPainter>
#include <QRect>

namespace {

const QColor kFixedBack(212, 208, 200);
const QColor kCellBack(255, 255, 255);
const QColor kGridLine(192, 192, 192);
const QColor kFixedLine(128, 128, 128);

// Qt alignment of a FlexGrid code 0..8: left, centre, right times top, centre, bottom.
Qt::Alignment ToQt(int alignment) {
    static constexpr Qt::AlignmentFlag kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                        Qt::AlignRight};
    static constexpr Qt::AlignmentFlag kVertical[] = {Qt::AlignTop, Qt::AlignVCenter,
                                                      Qt::AlignBottom};
    const int code =
        alignment >= 0 && alignment < CGridModel::kGeneral ? alignment : CGridModel::kLeftCenter;
    // Code 5 gives 5 / 3 = 1 and 5 % 3 = 2: centred, at the bottom.
    return kHorizontal[code / 3] | kVertical[code % 3];
}

// A size larger than area gives a negative offset when centred or right-aligned; the clip set in
// PaintGridCell cuts what sticks out.
QRect Aligned(const QRect& area, QSize size, int alignment) {
    const Qt::Alignment flags = ToQt(alignment);
    int x = area.left();
    int y = area.top();
    if (flags & Qt::AlignHCenter) {
        x += (area.width() - size.width()) / 2;
    } else if (flags & Qt::AlignRight) {
        x += area.width() - size.width();
    }
    if (flags & Qt::AlignVCenter) {
        y += (area.height() - size.height()) / 2;
    } else if (flags & Qt::AlignBottom) {
        y += area.height() - size.height();
    }
    return {QPoint(x, y), size};
}

} // namespace

void PaintGridCell(QPainter& painter, const QRect& rect, const CGridModel& model, int row, int col,
                   const QFont& font) {
    const GridCell& cell = model.Cell(row, col);
    const bool fixed = model.IsFixed(row, col);
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, fixed ? kFixedBack : kCellBack);
    if (!cell.picture.isNull()) {
        painter.drawImage(Aligned(rect, cell.picture.size(), cell.pictureAlignment), cell.picture);
    }
    if (!cell.text.IsEmpty()) {
        QFont cellFont = font;
        if (cell.fontSize > 0.0f) {
            cellFont.setPointSizeF(cell.fontSize);
        }
        cellFont.setBold(cell.bold);
        painter.setFont(cellFont);
        painter.setPen(Qt::black);
        constexpr int kPadding = 2; // pixels between text and a side edge
        painter.drawText(rect.adjusted(kPadding, 0, -kPadding, 0),
                         ToQt(model.EffectiveAlignment(row, col)),
                         QString::fromUtf8(cell.text.GetString()));
    }
    // The lines come last so that a picture filling the cell can't cover them. QRect's right and
    // bottom are its last pixels inside, so the lines stay within the clip.
    painter.setPen(fixed ? kFixedLine : kGridLine);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
}
