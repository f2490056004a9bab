// The bus window's tags and time rulers drawn onto any painter (the printed page, the
// exported bitmap): the arrow tags that name the traces, the 30 x 20 tag images of the
// window, and a ruler's ticks and labels.
//
// Units: pixels of the painter (printer dots on paper). User-interface thread (painters
// are not shared).
#pragma once

#include "bus/window/BusRuler.h"
#include "platform/CString.h"
#include "platform/ColorRef.h"

#include <QFont>
#include <QPoint>

#include <vector>

class QColor;
class QPainter;

// The window's print and ruler font ("宋体", normal weight) of cellHeight pixels.
QFont BusPrintFont(int cellHeight);

// An arrow tag w x h at (x, y): a body 2w/3 wide and a point on the right, the label's
// top-left corner at labelAt in font, in black. filled: body and point filled and
// outlined in fill; otherwise only a black outline, open towards the point's base.
void DrawBusTag(QPainter& painter, int x, int y, int w, int h, const QColor& fill, bool filled,
                const CString& label, QPoint labelAt, const QFont& font);
// The window's tag image (30 x 20 on the window's background) at (x, y); dpiY sizes its
// label font.
void DrawBusTagImage(QPainter& painter, int x, int y, COLORREF colour, const CString& label,
                     int dpiY);
// The ticks of a ruler whose line is at y, labels in font, in black.
void DrawBusRuler(QPainter& painter, const std::vector<tagRulerTick>& ticks, int y,
                  const QFont& font);
