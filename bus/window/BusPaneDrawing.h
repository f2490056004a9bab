// The drawing of the bus window's panes onto any painter (the screen's back buffers,
// a printer page, an exported bitmap): grids, the raw channel traces, the logic traces,
// the Res1 bit trace and the Res2 frame boxes. Each draws only what falls inside its
// clip rectangle, reduced to pixel columns where the samples are denser than pixels.
//
// Units: pixels of the painter; x scale in pixels per sample, y scale in pixels per
// vertical unit (the input pane has 400 units, the analyse pane 800). User-interface
// thread (painters are not shared).
#pragma once

#include "bus/window/CBusAnalysis.h"
#include "platform/ColorRef.h"

#include <QColor>
#include <QFont>
#include <QRect>

#include <cstdint>
#include <vector>

class QFontMetrics;
class QPainter;
class QPaintDevice;

QColor ToQColor(COLORREF colour);

// Where and how large one drawing goes: origin, scales and the part that is visible.
struct tagPaneMapping {
    int ox = 0;
    int oy = 0;
    float xs = 0.0F;
    float ys = 0.0F;
    QRect clip; // painter pixels
};

// Grid of rows x columns cells over rc with a 1-pixel pen; lastLines draws the closing
// lines at the right and bottom edges too.
void DrawPaneGrid(QPainter& painter, const QRect& rc, int rows, int columns, bool lastLines,
                  const QColor& colour, int penWidth = 1);

// One raw channel of count samples: y = oy + (int)((base - sample) * ys).
void DrawRawTrace(QPainter& painter, const std::int8_t* samples, int count, int base,
                  const tagPaneMapping& map, const QColor& colour);

// The analyse pane's rows: logic trace of a channel (CH1 at its byte, CH2 200 lower),
// the bit trace at 450 (1) and 550 (0), the frame boxes from 670 to 730 with the idle line
// and the labels at 700.
void DrawLogicTrace(QPainter& painter, const CBusAnalysis& analysis, int channel,
                    const tagPaneMapping& map, const QColor& colour);
void DrawBitTrace(QPainter& painter, const CBusAnalysis& analysis, const tagPaneMapping& map,
                  const QColor& colour);
// boxColour: boxes, labels and texts; back: the texts' background; marker: the dotted
// lines that mark each frame over the traces. The texts go where FrameTextPlaces puts them.
void DrawFrames(QPainter& painter, const CBusAnalysis& analysis, const tagPaneMapping& map,
                const QColor& boxColour, const QColor& back, const QColor& marker);

// The font of the frame boxes' texts and labels on device: 32/250 of an inch of cell height.
QFont FrameBoxFont(const QPaintDevice* device);

// Where one box's texts lie, painter pixels.
struct tagFrameTextPlace {
    QRect label; // empty when the box has no label to draw
    QRect text;  // the name and value
};

// The places of each box's texts under map, measured with metrics (of FrameBoxFont): the
// text 1/20 of the box width in from its left edge, its top 20 units below the box top;
// the label with its left end 20 samples after the box before and its bottom on the idle
// line, except where it would meet this box's text or the text of the box before (the
// direction label ran into the address, as "W2Addr:50"): there it stands at the same x just
// above the box row, clear of every box text.
std::vector<tagFrameTextPlace> FrameTextPlaces(const std::vector<tagFrameBox>& boxes,
                                               const tagPaneMapping& map,
                                               const QFontMetrics& metrics);
