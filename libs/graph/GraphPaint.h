// Painting helpers the drawing objects share: colours by colour mode, logical points and
// rectangles in device pixels, fonts from LOGFONT records, whether a painter maps its
// pixels one to one onto its device's, and rectangles drawn as the painter draws them.
// User-interface thread.
#pragma once

#include "libs/graph/GraphTypes.h"
#include "libs/graph/LOGFONT.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/ColorRef.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class CDC;
class QPainter;

namespace graph {

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// The default colours of CH1 (channel 0), CH2 (1) and Math (2); white for other values.
COLORREF DefaultChannelColour(int channel);

QColor ToQColor(COLORREF colour);
// What an object draws its lines, marks and texts with: its own colour, black in B&W.
COLORREF InkColour(COLORREF colour, COLOR_MODE mode);
// What an object fills its background with: its own colour, white in B&W.
COLORREF PaperColour(COLORREF colour, COLOR_MODE mode);

// A logical point or rectangle in device pixels; the rectangle comes back normalised
// (left <= right, top <= bottom), its right and bottom edges inside it.
QPoint ToDevice(const CDC& dc, CPoint logical);
QRect ToDevice(const CDC& dc, const CRect& logical);
// A point already in device pixels, as Qt takes it.
inline QPoint ToQPoint(const CPoint& p) {
    return QPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}
// Whether the painter draws on the raster engine through a shift by whole pixels (no
// scaling, no rotation), so that its pixels are its device's pixels moved: the condition
// of the paths that write into an image or place kept glyphs themselves.
bool ShiftsByWholePixels(const QPainter& painter);
// As painter.drawRect(rect), with the same pixels: the brush fills the rectangle and the
// pen outlines it through its corners, the right and bottom ones a pixel beyond its last
// column and row. With a solid brush or none and a pen CPixelRuns may write with, the
// outline is stroked by CCosmeticStroke rather than by the painter.
void DrawRectangle(QPainter& painter, const QRect& rect);

// The pixel height of a text-block font at zoom step `zoom`: the magnitude of its height
// is the text size in pixels times 5 at step 5 (100 %) and grows with the zoom; a height
// of 0 is the default 13 pixels at 100 %. At least 1.
int FontPixelHeight(const LOGFONT& font, float zoom);
QFont MakeFont(const LOGFONT& font, int pixelHeight);
// The small bold font of the block and rail labels.
QFont LabelFont();
// The label of channel id 1 ("1"), 2 ("2") or 3 ("M"); other ids as their number.
QString ChannelLabel(unsigned id);

} // namespace graph
