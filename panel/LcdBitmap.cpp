/*
 * Checks the image's length, cuts it to exactly one screen and passes it with the fixed palette to
 * ColourImageDIB, which builds the bitmap.
 */
#include "panel/LcdBitmap.h"

#include "panel/LcdPalette.h"

std::vector<std::uint8_t> LcdBitmapDIB(std::span<const COLORREF> image, int bits, int dpiX,
                                       int dpiY) {
    if (image.size() < static_cast<std::size_t>(kLcdPixels)) {
        return {};
    }
    return ColourImageDIB(image.first(static_cast<std::size_t>(kLcdPixels)), kLcdWidth, kLcdHeight,
                          bits, dpiX, dpiY, LcdPalette());
}
