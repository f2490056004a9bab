// The page of the mirrored screen's print, in logical units: the page is 640 + 8 cw
// units wide (cw: the print font's average character width) and as high as the paper's
// proportions make it; the header band (2 ch high, ch: the font's character height) at
// the top, the 640 x 480 image 4 cw from the left and 3 ch from the top, the footer band
// (2 ch high) at the foot. Pure arithmetic; any thread.
#pragma once

#include "platform/CRect.h"

#include <QPoint>
#include <QSize>

struct LcdPrintLayout {
    QSize logicalPage; // logical units
    CRect header;      // header band, logical units from the page's top left
    QPoint image;      // top left of the image
    CRect footer;      // footer band
};

// cw, ch: character width and height of the print font, logical units; page: the
// printable area, device pixels. A page of zero width is taken as square.
LcdPrintLayout ComputeLcdPrintLayout(int cw, int ch, QSize page);
