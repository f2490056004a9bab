// The drawing of the bus window's panes onto any painter (the screen's back buffers,
// a printer page, an exported bitmap): grids, the raw channel traces, the logic traces,
// the Res1 bit trace and the Res2 frame boxes. Each draws only what falls inside its
// clip rectangle, reduced to pixel columns where the samples are denser than pixels.
//
// Units: pixels of the painter; x scale in pixels per sample, y scale in pixels per
// vertical unit (the input pane has 400 units, the analyse pane 800). User-interface
// thread (painters are not shared).
#pragma once

#include "bus/window/BusFrameBoxes.h"
#include "bus/window/CBusAnalysis.h"
#include "platform/CString.h"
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

// One raw channel of count samples at x = ox + (int)(i * xs), y = oy + (int)((base -
// sample) * ys): its columns (TraceColumns.h), the same pixels as a line from each sample
// to the next through every sample, the last included.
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

// Where one box's texts lie, painter pixels, and the box text as drawn.
struct tagFrameTextPlace {
    QRect label;     // empty when the box has no label, or none that fits
    QRect text;      // empty when no text of the box fits it
    CString strText; // the box's name and value, or its value alone where only that fits
};

// The places of each box's texts under map, measured with metrics (of FrameBoxFont on the
// device drawn on). No two texts meet, no text meets a box outline or a marker line, and
// every text lies inside map.clip; a text that finds no such place is shortened or left
// out:
// - the box text stands inside its box, clear of the outline by a pixel: 1/20 of the box
//   width in from its left edge (at least 2 pixels in), its top 20 units below the box top;
//   where its name and value do not fit, the value alone; where that does not fit either,
//   nothing;
// - the direction label sits on the idle line (its bottom on it) between the box before
//   and its own box: its left end 20 samples after the box before, or, where that would
//   run into its own box, ending a pixel short of it; where neither fits, in the same two
//   places just above the box row (clear of the marker lines, which carry the outlines up);
//   where none fits, it is left out.
// The plain design draws each text at its own place whatever lies there, so with frames
// close together (a fast bus, a zoomed-out window) texts ran into each other and across
// the box outlines; the box text's place is the plain one where it fits, the label's too.
std::vector<tagFrameTextPlace> FrameTextPlaces(const std::vector<tagFrameBox>& boxes,
                                               const tagPaneMapping& map,
                                               const QFontMetrics& metrics);
