// The bus window's tags and time rulers drawn onto any painter (the printed page, the
// exported bitmap): the arrow tags that name the traces, the 30 x 20 tag images of the
// window, and a ruler's ticks and labels.
//
// Departure: a tag's label is drawn in the font the window gives it where it fits the tag,
// else in the largest smaller size that fits (BusTagLabelFont): inside the tag's outline,
// point included, and a thirtieth of the tag's width (one pixel on the window's 30-pixel
// tag) clear of the point's slanted edges. The plain design writes the label in its font
// whatever its width, so where the font is wider than the one it was made for ("宋体"
// missing, a higher screen resolution) "DATA" ran past the window's tag onto the
// background, on the screen and in the bitmap. The page's tags follow the same rule: their
// labels fill most of the tag's height, so the point's slanted edges, not its tip, bound
// them, and a rule that measured the room to the tip only let "DATA", "CLK", "SDA" and
// "Res1" cross those edges on paper. The fit is found from the label's pixels, drawn once
// per size tried (the window builds its tag images once per change of label or colour).
//
// Units: pixels of the painter (printer dots on paper). User-interface thread (painters
// are not shared).
#pragma once

#include "bus/window/BusRuler.h"
#include "platform/CString.h"
#include "platform/ColorRef.h"

#include <QFont>
#include <QPoint>
#include <QRect>

#include <vector>

class QColor;
class QPainter;

// The window's print and ruler font ("宋体", normal weight) of cellHeight pixels.
QFont BusPrintFont(int cellHeight);

// font, or where label's ink, its top-left corner at labelAt, would leave the outline of the
// tag (the tag w x h at (tag.x(), tag.y()), as DrawBusTag draws it) or come nearer than a
// thirtieth of w (1 pixel at least) to its point's edges, the largest smaller pixel size in
// which it stays inside (1 pixel at least).
QFont BusTagLabelFont(const QFont& font, const CString& label, QPoint labelAt, const QRect& tag);
// An arrow tag w x h at (x, y): a body 2w/3 wide and a point on the right, the label's
// top-left corner at labelAt in font (made smaller where the label would leave the
// outline, BusTagLabelFont), in black. filled: body and point filled and outlined in fill;
// otherwise only a black outline, open towards the point's base.
void DrawBusTag(QPainter& painter, int x, int y, int w, int h, const QColor& fill, bool filled,
                const CString& label, QPoint labelAt, const QFont& font);
// The window's tag image (30 x 20 on the window's background) at (x, y); dpiY sizes its
// label font.
void DrawBusTagImage(QPainter& painter, int x, int y, COLORREF colour, const CString& label,
                     int dpiY);
// The ticks of a ruler whose line is at y, labels in font, in black.
void DrawBusRuler(QPainter& painter, const std::vector<tagRulerTick>& ticks, int y,
                  const QFont& font);
