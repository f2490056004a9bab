// The simulated instrument's screen font: 5 x 7 pixel glyphs of the printable ASCII
// characters its screen shows (letters, digits and a few signs). Constant data; any
// thread.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kSimGlyphWidth = 5;  // pixels
inline constexpr int kSimGlyphHeight = 7; // pixels

// The rows of character c, top first; bit 4 of a row is its leftmost pixel. A character
// the font lacks shows as a hollow box.
const std::array<std::uint8_t, kSimGlyphHeight>& SimGlyph(char c);
