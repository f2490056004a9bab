#include "bus/window/BusPaneDrawing.h"

#include "bus/window/CTakenAreas.h"
#include "bus/window/TraceColumns.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <string>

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
// A text keeps at least this far from a line: it starts 2 pixels right of a left line and
// ends 2 pixels left of a right one.
constexpr int kTextClearance = 2;

int X(const tagPaneMapping& map, double samples) {
    return map.ox + Scaled(samples, map.xs);
}

// The rows of the Res2 boxes in painter pixels: box top, box height, idle line.
struct tagRowLines {
    int y0 = 0;
    int hb = 0;
    int idle = 0;
};

tagRowLines RowLines(const tagPaneMapping& map) {
    return {map.oy + Scaled(kBoxTop, map.ys), Scaled(kBoxHeight, map.ys),
            map.oy + Scaled(kIdleLine, map.ys)};
}

// The pixels a box's outline encloses, its lines included.
QRect Outline(const tagFrameBox& box, const tagPaneMapping& map, const tagRowLines& row) {
    const int x1 = X(map, box.nStart);
    const int x2 = X(map, static_cast<double>(box.nStart) + box.nWidth);
    return QRect(QPoint(std::min(x1, x2), row.y0), QPoint(std::max(x1, x2), row.y0 + row.hb));
}

// The outline's four lines, and its two side lines carried up to markTop (the marker lines).
void TakeLines(CTakenAreas& taken, const QRect& outline, int markTop) {
    taken.Take(QRect(outline.left(), outline.top(), outline.width(), 1));
    taken.Take(QRect(outline.left(), outline.bottom(), outline.width(), 1));
    for (const int x : {outline.left(), outline.right()}) {
        taken.Take(QRect(QPoint(x, std::min(markTop, outline.top())), QPoint(x, outline.bottom())));
    }
}

// What a box may show, longest first: its name and value, then the value alone (what
// follows the name's colon).
std::vector<CString> BoxTextChoices(const CString& text) {
    std::vector<CString> choices{text};
    const std::string& whole = text.str();
    const std::size_t colon = whole.find(':');
    if (colon != std::string::npos && colon + 1 < whole.size()) {
        choices.emplace_back(whole.substr(colon + 1));
    }
    return choices;
}

// What the texts of one drawing are placed against.
struct tagTextRoom {
    const tagPaneMapping& map;
    tagRowLines row;
    const QFontMetrics& metrics;
    CTakenAreas taken;    // outlines, marker lines and the texts placed
    CTakenAreas boxAreas; // the boxes whole: a label stands in none
    std::vector<QRect> outlines;
};

// The box's name and value, or its value alone, inside its outline where it meets nothing.
void PlaceBoxText(tagTextRoom& room, const tagFrameBox& box, const QRect& outline,
                  tagFrameTextPlace& place) {
    const QRect inside = outline.adjusted(kTextClearance, 1, -kTextClearance, -1);
    const int left = std::max(X(room.map, box.nStart + box.nWidth / 20), inside.left());
    const int top = room.row.y0 + Scaled(kTextBelowBoxTop, room.map.ys);
    for (const CString& text : BoxTextChoices(box.strText)) {
        const QRect rc(left, top, room.metrics.horizontalAdvance(text.GetString()),
                       room.metrics.height());
        if (inside.contains(rc) && room.map.clip.contains(rc) && !room.taken.Meets(rc)) {
            place.text = rc;
            place.strText = text;
            room.taken.Take(rc);
            return;
        }
    }
}

// The label's place right of markedEnd: on the idle line, then just above the box row;
// in each, first at its own x, then ending just before its box. Empty where none is free.
QRect PlaceLabel(tagTextRoom& room, const tagFrameBox& box, const QRect& outline, int markedEnd) {
    const int width = room.metrics.horizontalAdvance(box.strLabel.GetString());
    const int height = room.metrics.height();
    const int lefts[2] = {X(room.map, box.nLabelX), outline.left() - kTextClearance - width + 1};
    const int tops[2] = {room.row.idle - height, room.row.y0 - kLabelGap - height + 1};
    for (const int top : tops) {
        for (const int left : lefts) {
            const QRect rc(left, top, width, height);
            if (rc.left() > markedEnd && room.map.clip.contains(rc) && !room.taken.Meets(rc) &&
                !room.boxAreas.Meets(rc)) {
                room.taken.Take(rc);
                return rc;
            }
        }
    }
    return {};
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
    tagTextRoom room{map, RowLines(map), metrics, CTakenAreas(map.clip), CTakenAreas(map.clip), {}};
    room.outlines.reserve(boxes.size());
    for (const tagFrameBox& box : boxes) {
        const QRect outline = Outline(box, map, room.row);
        room.outlines.push_back(outline);
        room.boxAreas.Take(outline);
        TakeLines(room.taken, outline, box.bMarkers ? map.oy : outline.top());
    }
    std::vector<tagFrameTextPlace> places(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        PlaceBoxText(room, boxes[i], room.outlines[i], places[i]);
    }
    // A label's room lies after the last box before it that is marked over the traces.
    int markedEnd = map.clip.left();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].bLabel && !boxes[i].strLabel.IsEmpty()) {
            places[i].label = PlaceLabel(room, boxes[i], room.outlines[i], markedEnd);
        }
        if (boxes[i].bMarkers) {
            markedEnd = std::max(markedEnd, room.outlines[i].right());
        }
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
    const tagRowLines row = RowLines(map);
    const QFont previousFont = painter.font();
    painter.setFont(FrameBoxFont(painter.device()));
    const QFontMetrics metrics(painter.font(), painter.device());
    const std::vector<tagFrameBox>& boxes = analysis.Boxes();
    const std::vector<tagFrameTextPlace> places = FrameTextPlaces(boxes, map, metrics);
    const QPen boxPen(boxColour, 1);
    QPen markerPen(marker, 1);
    markerPen.setStyle(Qt::DotLine);
    const auto drawText = [&](const QRect& rc, const CString& text) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(back);
        painter.drawText(rc.left(), rc.top() + metrics.ascent(), text.GetString());
        painter.setBackgroundMode(Qt::TransparentMode);
    };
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
            drawText(place.label, box.strLabel);
        }
        painter.drawLine(xIdle, row.idle, x1, row.idle);
        painter.drawLine(x1, row.y0, x2, row.y0);
        painter.drawLine(x1, row.y0 + row.hb, x2, row.y0 + row.hb);
        painter.drawLine(x1, row.y0, x1, row.y0 + row.hb);
        painter.drawLine(x2, row.y0, x2, row.y0 + row.hb);
        if (!place.text.isEmpty()) {
            drawText(place.text, place.strText);
        }
        if (box.bMarkers) {
            painter.setPen(markerPen);
            painter.drawLine(x1, map.oy, x1, row.y0);
            painter.drawLine(x2, map.oy, x2, row.y0);
        }
    }
    painter.setFont(previousFont);
}
