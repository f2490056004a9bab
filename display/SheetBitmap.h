// The bitmap file of the waveform sheet's export: a 16-bit Windows bitmap (BI_RGB, five
// bits each of red, green and blue, rows bottom-up and padded with zero bytes to a
// multiple of 4 bytes). Pure functions; any thread.
#pragma once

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
