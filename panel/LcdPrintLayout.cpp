/*
 * Sizes the page so that the image fits between two margins of 4 cw: with cw 10, ch 20 and paper
 * of 2000 x 3000, the page is 720 x 1080 and the footer starts at 1040.
 */
#include "panel/LcdPrintLayout.h"

#include "panel/LcdPalette.h"

#include <cmath>

LcdPrintLayout ComputeLcdPrintLayout(int cw, int ch, QSize page) {
    const int width = kLcdWidth + 8 * cw;
    const int height = page.width() > 0
                           ? static_cast<int>(std::lround(static_cast<double>(width) *
                                                          page.height() / page.width()))
                           : width;
    LcdPrintLayout layout;
    layout.logicalPage = QSize(width, height);
    layout.header = CRect(4 * cw, 0, width - 4 * cw, 2 * ch);
    layout.image = QPoint(4 * cw, 3 * ch);
    layout.footer = CRect(4 * cw, height - 2 * ch, width - 4 * cw, height);
    return layout;
}
