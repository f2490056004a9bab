#include "bus/print/BusPrintDrawing.h"

#include "bus/print/BusPrintLayout.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int kTagImageWidth = 30;
constexpr int kTagImageHeight = 20;
constexpr QColor kWindowBackground(236, 233, 216);

// text with its top-left corner at (x, top).
void DrawTextAt(QPainter& painter, int x, int top, const CString& text) {
    const QFontMetrics metrics(painter.font());
    painter.drawText(x, top + metrics.ascent(), QString::fromUtf8(text.GetString()));
}

// The label's width in font: its advance or its ink, whichever reaches further.
int LabelWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

} // namespace

QFont BusTagLabelFont(const QFont& font, const CString& label, int room) {
    const QString text = QString::fromUtf8(label.GetString());
    QFont fitted = font;
    while (fitted.pixelSize() > 1 && LabelWidth(fitted, text) > room) {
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
    const int pointClearance = std::max(w / kTagImageWidth, 1);
    painter.setFont(BusTagLabelFont(font, label, x + w - pointClearance - labelAt.x()));
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawTextAt(painter, labelAt.x(), labelAt.y(), label);
    painter.restore();
}

void DrawBusTagImage(QPainter& painter, int x, int y, COLORREF colour, const CString& label,
                     int dpiY) {
    painter.fillRect(x, y, kTagImageWidth, kTagImageHeight, kWindowBackground);
    const QColor fill(GetRValue(colour), GetGValue(colour), GetBValue(colour));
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
            const int width = metrics.horizontalAdvance(QString::fromUtf8(tick.text.GetString()));
            DrawTextAt(painter, tick.textRight - width, tick.textTop, tick.text);
        }
    }
    painter.restore();
}
