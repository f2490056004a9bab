#include "bus/window/BusPaneDrawing.h"

#include "bus/window/TraceColumns.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCh2Offset = 200; // analyse units between the CH1 and CH2 logic traces
constexpr int kBitHigh = 450;
constexpr int kBitLow = 550;
constexpr int kBoxTop = 670;
constexpr int kBoxHeight = 60;
constexpr int kIdleLine = 700;
constexpr int kTextBelowBoxTop = 20;

int Scaled(double v, float s) {
    return static_cast<int>(v * static_cast<double>(s));
}

// Each column's span is filled as a one-pixel-wide rectangle in the pen's colour, the same
// pixels as a one-pixel line from its lowest to its highest y without the line drawing's
// work for each pixel.
void DrawColumns(QPainter& painter, const std::vector<tagColumnSpan>& columns) {
    const QColor colour = painter.pen().color();
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const tagColumnSpan& c = columns[k];
        if (k > 0) {
            const tagColumnSpan& p = columns[k - 1];
            painter.drawLine(p.x, p.yLast, c.x, c.yFirst);
        }
        painter.fillRect(c.x, c.yMin, 1, c.yMax - c.yMin + 1, colour);
    }
}

// Pixels between a label moved above the box row and the row's top.
constexpr int kLabelGap = 2;

int X(const tagPaneMapping& map, double samples) {
    return map.ox + Scaled(samples, map.xs);
}

} // namespace

QFont FrameBoxFont(const QPaintDevice* device) {
    QFont font("Roman");
    const int dpi = device != nullptr ? device->logicalDpiY() : 96;
    font.setPixelSize(std::max(1, 32 * dpi / 250));
    font.setWeight(QFont::Normal);
    return font;
}

std::vector<tagFrameTextPlace> FrameTextPlaces(const std::vector<tagFrameBox>& boxes,
                                               const tagPaneMapping& map,
                                               const QFontMetrics& metrics) {
    const int y0 = map.oy + Scaled(kBoxTop, map.ys);
    const int idle = map.oy + Scaled(kIdleLine, map.ys);
    const int textTop = y0 + Scaled(kTextBelowBoxTop, map.ys);
    std::vector<tagFrameTextPlace> places;
    places.reserve(boxes.size());
    for (const tagFrameBox& box : boxes) {
        tagFrameTextPlace place;
        place.text = QRect(map.ox + Scaled(box.nStart + box.nWidth / 20, map.xs), textTop,
                           metrics.horizontalAdvance(box.strText.GetString()), metrics.height());
        if (box.bLabel && !box.strLabel.IsEmpty()) {
            place.label =
                QRect(X(map, box.nLabelX), idle - metrics.height(),
                      metrics.horizontalAdvance(box.strLabel.GetString()), metrics.height());
            const bool meetsText = place.label.intersects(place.text) ||
                                   (!places.empty() && place.label.intersects(places.back().text));
            if (meetsText) {
                place.label.moveBottom(y0 - kLabelGap);
            }
        }
        places.push_back(place);
    }
    return places;
}

QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

void DrawPaneGrid(QPainter& painter, const QRect& rc, int rows, int columns, bool lastLines,
                  const QColor& colour, int penWidth) {
    painter.setPen(QPen(colour, penWidth));
    const float dy = static_cast<float>(rc.height()) / static_cast<float>(rows);
    const float dx = static_cast<float>(rc.width()) / static_cast<float>(columns);
    const int extra = lastLines ? 1 : 0;
    for (int i = 0; i < rows + extra; ++i) {
        const int y = rc.top() + static_cast<int>(static_cast<float>(i) * dy);
        painter.drawLine(rc.left(), y, rc.left() + rc.width(), y);
    }
    for (int j = 0; j < columns + extra; ++j) {
        const int x = rc.left() + static_cast<int>(static_cast<float>(j) * dx);
        painter.drawLine(x, rc.top(), x, rc.top() + rc.height());
    }
}

void DrawRawTrace(QPainter& painter, const std::int8_t* samples, int count, int base,
                  const tagPaneMapping& map, const QColor& colour) {
    if (samples == nullptr) {
        return;
    }
    std::vector<tagColumnSpan> columns;
    SampleColumns(
        samples, count, map.xs, map.ox, map.clip.left(), map.clip.right() + 1,
        [&](int value) { return map.oy + Scaled(base - value, map.ys); }, columns);
    painter.setPen(QPen(colour, 1));
    DrawColumns(painter, columns);
}

void DrawLogicTrace(QPainter& painter, const CBusAnalysis& analysis, int channel,
                    const tagPaneMapping& map, const QColor& colour) {
    const std::span<const BYTE> trace = analysis.Trace(channel);
    const int offset = channel == 0 ? 0 : kCh2Offset;
    std::vector<tagColumnSpan> columns;
    TraceColumns(
        static_cast<int>(trace.size()), map.xs, map.ox, map.clip.left(), map.clip.right() + 1,
        [&](int i) { return map.oy + Scaled(offset + trace[static_cast<std::size_t>(i)], map.ys); },
        columns);
    painter.setPen(QPen(colour, 1));
    DrawColumns(painter, columns);
}

void DrawBitTrace(QPainter& painter, const CBusAnalysis& analysis, const tagPaneMapping& map,
                  const QColor& colour) {
    painter.setPen(QPen(colour, 1));
    const int yHigh = map.oy + Scaled(kBitHigh, map.ys);
    const int yLow = map.oy + Scaled(kBitLow, map.ys);
    for (const tagBusFrame& frame : analysis.Frames()) {
        const std::size_t bits =
            std::min(static_cast<std::size_t>(std::max(frame.nBitCount, 0)), frame.vecBits.size());
        for (std::size_t k = 0; k < bits; ++k) {
            const tagBusBit& bit = frame.vecBits[k];
            if (bit.nLevel != 0 && bit.nLevel != 1) {
                continue;
            }
            const int x1 = X(map, bit.nStart);
            const int x2 = X(map, static_cast<double>(bit.nStart) + bit.nWidth);
            if (x2 < map.clip.left() || x1 > map.clip.right()) {
                continue;
            }
            const int y = bit.nLevel == 1 ? yHigh : yLow;
            painter.drawLine(x1, y, x2, y);
        }
    }
}

void DrawFrames(QPainter& painter, const CBusAnalysis& analysis, const tagPaneMapping& map,
                const QColor& boxColour, const QColor& back, const QColor& marker) {
    const int y0 = map.oy + Scaled(kBoxTop, map.ys);
    const int hb = Scaled(kBoxHeight, map.ys);
    const int idle = map.oy + Scaled(kIdleLine, map.ys);
    const QFont previousFont = painter.font();
    painter.setFont(FrameBoxFont(painter.device()));
    const QFontMetrics metrics(painter.font());
    const std::vector<tagFrameBox>& boxes = analysis.Boxes();
    const std::vector<tagFrameTextPlace> places = FrameTextPlaces(boxes, map, metrics);
    const QPen boxPen(boxColour, 1);
    QPen markerPen(marker, 1);
    markerPen.setStyle(Qt::DotLine);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const tagFrameBox& box = boxes[i];
        const tagFrameTextPlace& place = places[i];
        const int xIdle = X(map, box.nIdleFrom);
        const int x1 = X(map, box.nStart);
        const int x2 = X(map, static_cast<double>(box.nStart) + box.nWidth);
        if (std::max(x2, place.label.isEmpty() ? x2 : place.label.right()) < map.clip.left() ||
            std::min(xIdle, place.label.isEmpty() ? xIdle : place.label.left()) >
                map.clip.right()) {
            continue;
        }
        painter.setPen(boxPen);
        if (!place.label.isEmpty()) {
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(back);
            painter.drawText(place.label.left(), place.label.top() + metrics.ascent(),
                             box.strLabel.GetString());
            painter.setBackgroundMode(Qt::TransparentMode);
        }
        painter.drawLine(xIdle, idle, x1, idle);
        painter.drawLine(x1, y0, x2, y0);
        painter.drawLine(x1, y0 + hb, x2, y0 + hb);
        painter.drawLine(x1, y0, x1, y0 + hb);
        painter.drawLine(x2, y0, x2, y0 + hb);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(back);
        painter.drawText(place.text.left(), place.text.top() + metrics.ascent(),
                         box.strText.GetString());
        painter.setBackgroundMode(Qt::TransparentMode);
        if (box.bMarkers) {
            painter.setPen(markerPen);
            painter.drawLine(x1, map.oy, x1, y0);
            painter.drawLine(x2, map.oy, x2, y0);
        }
    }
    painter.setFont(previousFont);
}
