// The bitmap files of the program's exports: Windows bitmaps (BI_RGB, rows bottom-up and
// padded with zero bytes to a multiple of 4 bytes). The waveform sheet writes 16 bits
// (five bits each of red, green and blue); the instrument screen and the bus window write
// at the display's depth. Pure functions; any thread.
#pragma once

#include "platform/ColorRef.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr int kBitmapFileHeaderSize = 14;
inline constexpr int kBitmapInfoHeaderSize = 40;
// The largest picture the export writes, pixels across and down.
inline constexpr int kMaxBitmapSide = 32768;

// Stores the low 16 or all 32 bits of value at out[at], least significant byte first.
void StoreLE16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value);
void StoreLE32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value);

// Bytes of one pixel row of a picture `width` pixels wide at `bits` bits per pixel.
std::size_t BitmapRowSize(int width, int bits);

// The bits per pixel of a bitmap compatible with a display of `depth` bits: 32 above 16
// bits (a 24-bit display keeps its pixels in 32 bits), 16 above 8, else 8.
int CompatibleBitsPerPixel(int depth);

// Pixels per metre of a resolution in dots per inch: dpi x 39.375, truncated.
int PixelsPerMetre(int dpi);

// The device-independent block of image (width x height colours, row 0 at the top, no
// gaps between rows): the 40-byte header with dpiX and dpiY as pixels per metre, the
// colour table (8 bits only: palette, at most 256 entries, its length in the
// colours-used field; a colour the palette lacks is written as index 0) and the pixel
// rows. bits: 8, 16 (5-5-5), 24 or 32. Empty for another depth, a side not from 1 to
// kMaxBitmapSide, a short image or an 8-bit image without a palette.
std::vector<std::uint8_t> ColourImageDIB(std::span<const COLORREF> image, int width, int height,
                                         int bits, int dpiX, int dpiY,
                                         std::span<const COLORREF> palette = {});

// The device-independent block of a picture: the 40-byte BITMAPINFOHEADER (16 bits per
// pixel, no palette) followed by the pixel rows. pixels: width x height pixels as
// 0xAARRGGBB, rows top-down, `stride` pixels from one row to the next. Empty when a
// side is not from 1 to kMaxBitmapSide or the stride is shorter than a row.
std::vector<std::uint8_t> BitmapToDIB(std::span<const std::uint32_t> pixels, int width, int height,
                                      int stride);

// The whole file: the 14-byte file header made from the block's header, then the block.
// Empty when the block is shorter than its header says.
std::vector<std::uint8_t> BmpFileBytes(std::span<const std::uint8_t> dib);

// Writes the file of the block at path (replacing a file there as a whole); false when
// the block is not whole or the file cannot be written.
bool WriteBmpFile(std::span<const std::uint8_t> dib, const std::string& path);
