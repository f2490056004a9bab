// The fixed 256-colour palette of the instrument's screen image, and the turning of one
// 640 x 480 image of palette indexes (one byte per pixel, row by row from the top left)
// into colours. Constant data and pure functions; any thread.
#pragma once

#include "platform/ColorRef.h"

#include <array>
#include <span>

inline constexpr int kLcdWidth = 640;  // pixels
inline constexpr int kLcdHeight = 480; // pixels
inline constexpr int kLcdPixels = kLcdWidth * kLcdHeight;

// Entry i is the colour of palette index i.
const std::array<COLORREF, 256>& LcdPalette();

// image[i] = LcdPalette()[indexes[i]] for every pixel. Does nothing unless indexes holds
// at least kLcdPixels bytes and image at least kLcdPixels colours.
void ConvertScreenImage(std::span<const unsigned char> indexes, std::span<COLORREF> image);
