/*
 * Draws arrow tags, tag images and ruler ticks with a QPainter that the caller owns.
 * DrawBusTagImage clears its patch and hands over to DrawBusTag, which draws the arrow and then
 * asks BusTagLabelFont for a font. That function renders the label off screen at falling sizes
 * until LabelInsideTag finds its ink within the edge OutlineRight computes. The arrow's shape is
 * thus written twice, as drawn and as tested, and both must keep the same body width and tip row.
 */
#include "bus/print/BusPrintDrawing.h"

#include "bus/print/BusPrintLayout.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRect>

#include <algorithm>

namespace {

constexpr int kTagImageWidth = 30;
constexpr int kTagImageHeight = 20;
constexpr QColor kWindowBackground(236, 233, 216);

// text with its top-left corner at (x, top).
void DrawTextAt(QPainter& painter, int x, int top, const CString& text) {
    // drawText takes a baseline, so the ascent is added to turn the wanted top edge into one.
    const QFontMetrics metrics(painter.font());
    painter.drawText(x, top + metrics.ascent(), QString::fromUtf8(text.GetString()));
}

// x of the right edge of the tag w x h at (x, y) on row (y <= row <= y + h): the body's
// edge at the top and bottom rows, the point's tip on row y + h / 2.
double OutlineRight(const QRect& tag, int row) {
    const int body = 2 * tag.width() / 3;
    const int tipRow = tag.y() + tag.height() / 2;
    // Distance from the nearer horizontal edge, which grows towards the tip. For a 30 x 20 tag at
    // (0, 0), body 20 and tip row 10, rows 5 and 15 both give 5 of 10, so the edge is at 20 + 10 *
    // 0.5 = 25.
    const int fromEdge = row <= tipRow ? row - tag.y() : tag.y() + tag.height() - row;
    const int halfHeight = row <= tipRow ? tipRow - tag.y() : tag.y() + tag.height() - tipRow;
    const double reach = halfHeight > 0 ? static_cast<double>(fromEdge) / halfHeight : 1.0;
    return tag.x() + body + (tag.width() - body) * reach;
}

// Whether every pixel of the ink of text in font, its top-left corner at labelAt, lies
// inside tag's outline with clearance more pixels of it to its right, so that no letter
// touches the point's edges.
bool LabelInsideTag(const QFont& font, const QString& text, QPoint labelAt, const QRect& tag,
                    int clearance) {
    const QFontMetrics metrics(font);
    const QPoint baseline(labelAt.x(), labelAt.y() + metrics.ascent());
    // The image covers the tag and the label's bounds together. Were it only as large as the tag,
    // ink beyond the tag would be cut off and the label would wrongly pass.
    const QRect area = QRect(tag.x(), tag.y(), tag.width() + 1, tag.height() + 1)
                           .united(metrics.boundingRect(text).translated(baseline));
    QImage ink(area.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter painter(&ink);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(baseline - area.topLeft(), text);
    painter.end();
    for (int row = 0; row < ink.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(ink.constScanLine(row));
        const int y = area.top() + row;
        for (int column = 0; column < ink.width(); ++column) {
            // Partly transparent pixels count as ink, so smoothed letter edges are tested too. A
            // label without ink passes at once and keeps its font.
            if (qAlpha(pixels[column]) == 0) {
                continue;
            }
            const int x = area.left() + column;
            if (x <= tag.x() || y <= tag.y() || y >= tag.y() + tag.height() ||
                x + clearance > OutlineRight(tag, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

QFont BusTagLabelFont(const QFont& font, const CString& label, QPoint labelAt, const QRect& tag) {
    const QString text = QString::fromUtf8(label.GetString());
    // 30 pixels wide gives 1, a 200-dot tag gives 6.
    const int clearance = std::max(tag.width() / kTagImageWidth, 1);
    QFont fitted = font;
    // Stops at size 1 even if the label still does not fit. A font set in points reports a pixel
    // size of -1 and comes back unchanged.
    while (fitted.pixelSize() > 1 && !LabelInsideTag(fitted, text, labelAt, tag, clearance)) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    return fitted;
}

QFont BusPrintFont(int cellHeight) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(std::max(cellHeight, 1));
    font.setWeight(QFont::Normal);
    return font;
}

void DrawBusTag(QPainter& painter, int x, int y, int w, int h, const QColor& fill, bool filled,
                const CString& label, QPoint labelAt, const QFont& font) {
    painter.save();
    // Must stay the same expression as in OutlineRight, or labels are fitted to another shape than
    // the one drawn.
    const int body = 2 * w / 3;
    painter.setPen(QPen(filled ? fill : QColor(Qt::black), 1));
    painter.drawLine(x, y, x + body, y);
    painter.drawLine(x, y, x, y + h);
    painter.drawLine(x, y + h, x + body, y + h);
    if (filled) {
        painter.drawLine(x + body, y, x + body, y + h);
        painter.fillRect(x, y, body, h, fill);
        painter.setBrush(fill);
        painter.drawPolygon(
            QPolygon({QPoint(x + body, y), QPoint(x + body, y + h), QPoint(x + w, y + h / 2)}));
    } else {
        painter.drawLine(x + body, y, x + w, y + h / 2);
        painter.drawLine(x + body, y + h, x + w, y + h / 2);
    }
    // The label comes after the fill, which would otherwise cover it.
    painter.setFont(BusTagLabelFont(font, label, labelAt, QRect(x, y, w, h)));
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawTextAt(painter, labelAt.x(), labelAt.y(), label);
    painter.restore();
}

void DrawBusTagImage(QPainter& painter, int x, int y, COLORREF colour, const CString& label,
                     int dpiY) {
    painter.fillRect(x, y, kTagImageWidth, kTagImageHeight, kWindowBackground);
    const QColor fill(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    // At 96 dots per inch the font is 32 * 96 / 280 = 10.97, so 11 pixels.
    DrawBusTag(painter, x, y, kTagImageWidth, kTagImageHeight, fill, true, label,
               QPoint(x + 2, y + 4), BusPrintFont(MulDivRound(32, dpiY, 280)));
}

void DrawBusRuler(QPainter& painter, const std::vector<tagRulerTick>& ticks, int y,
                  const QFont& font) {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font);
    for (const tagRulerTick& tick : ticks) {
        painter.drawLine(tick.x, y, tick.x, y + tick.length);
        if (tick.major) {
            // Labels are right-aligned: the measured width is taken off textRight. The metrics
            // must come from the font set on the painter.
            const int width = metrics.horizontalAdvance(QString::fromUtf8(tick.text.GetString()));
            DrawTextAt(painter, tick.textRight - width, tick.textTop, tick.text);
        }
    }
    painter.restore();
}
