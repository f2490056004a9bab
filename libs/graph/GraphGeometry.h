// Where the drawing objects place the scope screen in the waveform sheet's logical space,
// and the three kinds of coordinates they take:
//
// - logical units of the sheet's mapping (3200 x 1600 for the whole screen, y upward):
//   the screen runs from x 0 to 3200 and from y 0 (top edge) down to -1600 (bottom
//   edge); mouse points, text-block positions and rail points are in these units;
// - trace units: x as logical, y above the screen's centre line (logical y + 800);
//   trace points, pivots and trigger points and the block centres are in these units;
// - cursor units: relative to the screen's centre (logical x - 1600, logical y + 800);
//   cursor positions and places are in these units (previous positions are logical).
//
// The sheet maps the screen onto 100 x 80 device pixels per zoom step (500 x 400 pixels
// at step 5, 100 %); objects drawn at a fixed pixel size use the zoom step to know their
// size in logical units.
#pragma once

#include "platform/CPoint.h"
#include "platform/CRect.h"

#include <cmath>

namespace graph {

inline constexpr long kScreenWidth = 3200;
inline constexpr long kScreenHeight = 1600;
inline constexpr long kScreenCentreX = kScreenWidth / 2;
inline constexpr long kScreenCentreY = -kScreenHeight / 2;
// Logical units per division on both axes: 16 divisions across, 8 down.
inline constexpr long kDivision = 200;
// Minor ticks per division.
inline constexpr int kTicksPerDivision = 5;

// Device pixels that one zoom step gives the whole screen across and down.
inline constexpr double kPixelsPerStepX = 100.0;
inline constexpr double kPixelsPerStepY = 80.0;
// The zoom step at which the sheet shows 100 %.
inline constexpr float kDefaultZoom = 5.0f;

// The screen in logical units (top above bottom: y runs upward).
inline CRect ScreenRect() {
    return {0, 0, static_cast<int>(kScreenWidth), -static_cast<int>(kScreenHeight)};
}

inline CPoint TraceToLogical(CPoint p) {
    return {p.x, p.y + kScreenCentreY};
}
inline CPoint CursorToLogical(CPoint p) {
    return {p.x + kScreenCentreX, p.y + kScreenCentreY};
}
inline CPoint LogicalToCursor(CPoint p) {
    return {p.x - kScreenCentreX, p.y - kScreenCentreY};
}

// A zoom step or a stretch ratio the objects accept: finite and above 0.
inline bool IsUsableScale(float value) {
    return std::isfinite(value) && value > 0.0f;
}

// Logical units one device pixel covers at zoom step `zoom` (a valid step).
constexpr double LogicalPerPixelX(float zoom) {
    return kScreenWidth / (kPixelsPerStepX * zoom);
}
constexpr double LogicalPerPixelY(float zoom) {
    return kScreenHeight / (kPixelsPerStepY * zoom);
}

} // namespace graph
