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
#include <QRect>

#include <cstdint>

class QPainter;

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
// lines that mark each frame over the traces.
void DrawFrames(QPainter& painter, const CBusAnalysis& analysis, const tagPaneMapping& map,
                const QColor& boxColour, const QColor& back, const QColor& marker);
