// The bitmap file of the mirrored instrument screen's export: the 640 x 480 image as a
// Windows bitmap at the display's depth (8 bits with the screen palette as its colour
// table, 16 bits 5-5-5, 24 or 32 bits), rows bottom-up and padded to a multiple of 4
// bytes, with the display's resolution in pixels per metre. Pure functions; any thread.
#pragma once

#include "display/SheetBitmap.h"
#include "platform/ColorRef.h"

#include <cstdint>
#include <span>
#include <vector>

// The device-independent block of image (kLcdPixels colours, row 0 at the top): the
// 40-byte header, the colour table (8 bits only: the screen palette, 256 entries; a
// colour the palette lacks is written as index 0) and the pixel rows. bits: 8, 16, 24
// or 32; dpiX and dpiY give the resolution fields. Empty for other depths or a short
// image.
std::vector<std::uint8_t> LcdBitmapDIB(std::span<const COLORREF> image, int bits, int dpiX,
                                       int dpiY);
