/*
 * Builds Windows bitmaps in memory and saves them. ColourImageDIB and BitmapToDIB each turn a
 * top-down picture into one block of header, optional colour table and bottom-up rows;
 * BmpFileBytes puts a file header in front of such a block, and WriteBmpFile stores the result.
 * The steps share nothing but the block's bytes: BmpFileBytes reads the image size and
 * colours-used fields back to learn where the pixels start and the block ends, so a builder must
 * fill them in. Refused input gives an empty vector, which travels on through BmpFileBytes and
 * ends as false from WriteBmpFile.
 */
#include "display/SheetBitmap.h"

#include "platform/FileBytes.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kBitsPerPixel = 16;
constexpr std::uint16_t kBitmapType = 0x4D42; // "BM"
// Offsets of the fields of the info header that the file header is made from.
constexpr std::size_t kBitsField = 14;
constexpr std::size_t kImageSizeField = 20;
constexpr std::size_t kResolutionXField = 24;
constexpr std::size_t kResolutionYField = 28;
constexpr std::size_t kColoursUsedField = 32;
constexpr std::size_t kMaxPaletteEntries = 256;

// Reads four bytes, lowest first, without a range check: the caller makes sure that at + 3 lies
// inside the span.
std::uint32_t Get32(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8) |
           (static_cast<std::uint32_t>(in[at + 2]) << 16) |
           (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// 0xAARRGGBB to the 5-5-5 pixel of a 16-bit BI_RGB bitmap (top bit 0).
std::uint16_t ToRgb555(std::uint32_t pixel) {
    // Each shift moves a channel down and drops its three low bits in one go: red starts at bit
    // 16, so 16 + 3 = 19. 0xFFFF8000 gives r 31, g 16, b 0 and the pixel 0x7E00.
    const std::uint32_t r = (pixel >> 19) & 0x1Fu;
    const std::uint32_t g = (pixel >> 11) & 0x1Fu;
    const std::uint32_t b = (pixel >> 3) & 0x1Fu;
    return static_cast<std::uint16_t>((r << 10) | (g << 5) | b);
}

// Index of colour in palette (the first entry that holds it), else 0.
std::uint8_t PaletteIndex(std::span<const COLORREF> palette, COLORREF colour) {
    // Only an exact match counts, no nearest colour. The cast to a byte holds because
    // ColourImageDIB refuses palettes above 256 entries, so the index is at most 255.
    const auto found = std::find(palette.begin(), palette.end(), colour);
    return found == palette.end() ? 0 : static_cast<std::uint8_t>(found - palette.begin());
}

void PutPixel(std::vector<std::uint8_t>& out, std::size_t at, int bits, COLORREF colour,
              std::span<const COLORREF> palette) {
    // A COLORREF keeps red in its low byte, the reverse of the 0xAARRGGBB pixels that ToRgb555
    // takes, so the two conversions can't stand in for each other.
    const auto r = static_cast<std::uint32_t>(GetRValue(colour));
    const auto g = static_cast<std::uint32_t>(GetGValue(colour));
    const auto b = static_cast<std::uint32_t>(GetBValue(colour));
    switch (bits) {
    case 8:
        out[at] = PaletteIndex(palette, colour);
        break;
    case 16:
        StoreLE16(out, at, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    default: // 24 and 32: blue, green, red (and a zero byte)
        // At 32 bits the fourth byte is not written here; it is zero because the caller's buffer
        // starts out zero-filled.
        out[at] = static_cast<std::uint8_t>(b);
        out[at + 1] = static_cast<std::uint8_t>(g);
        out[at + 2] = static_cast<std::uint8_t>(r);
        break;
    }
}

} // namespace

int CompatibleBitsPerPixel(int depth) {
    if (depth > 16) {
        return 32;
    }
    return depth > 8 ? 16 : 8;
}

int PixelsPerMetre(int dpi) {
    // 96 dpi gives exactly 3780; 100 dpi gives 3937.5 and is stored as 3937.
    return static_cast<int>(dpi * 39.375);
}

std::vector<std::uint8_t> ColourImageDIB(std::span<const COLORREF> image, int width, int height,
                                         int bits, int dpiX, int dpiY,
                                         std::span<const COLORREF> palette) {
    // The order matters: the sides are known to be from 1 to kMaxBitmapSide before they are cast
    // to size_t and multiplied for the length test.
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || width < 1 || height < 1 ||
        width > kMaxBitmapSide || height > kMaxBitmapSide ||
        image.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
        (bits == 8 && (palette.empty() || palette.size() > kMaxPaletteEntries))) {
        return {};
    }
    // Four bytes per table entry: a full palette of 256 takes 1024 bytes, so its pixels start at
    // 40 + 1024 = 1064.
    const std::size_t tableBytes = bits == 8 ? 4 * palette.size() : 0;
    const std::size_t rowSize = BitmapRowSize(width, bits);
    const std::size_t imageSize = rowSize * static_cast<std::size_t>(height);
    const std::size_t pixelsAt = kBitmapInfoHeaderSize + tableBytes;
    // The zero fill does real work: it supplies the row padding, the compression value BI_RGB and
    // the header fields not stored below.
    std::vector<std::uint8_t> dib(pixelsAt + imageSize, 0);
    StoreLE32(dib, 0, kBitmapInfoHeaderSize);
    StoreLE32(dib, 4, static_cast<std::uint32_t>(width));
    // A positive height is what tells readers that the rows run bottom-up, matching the row order
    // below.
    StoreLE32(dib, 8, static_cast<std::uint32_t>(height));
    StoreLE16(dib, 12, 1);
    StoreLE16(dib, kBitsField, static_cast<std::uint32_t>(bits));
    StoreLE32(dib, kImageSizeField, static_cast<std::uint32_t>(imageSize));
    StoreLE32(dib, kResolutionXField, static_cast<std::uint32_t>(PixelsPerMetre(dpiX)));
    StoreLE32(dib, kResolutionYField, static_cast<std::uint32_t>(PixelsPerMetre(dpiY)));
    if (bits == 8) {
        // The table's length rides in the colours-used field so that readers find the
        // pixels without knowing the depth's default.
        StoreLE32(dib, kColoursUsedField, static_cast<std::uint32_t>(palette.size()));
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // A table entry has the layout of a 32-bit pixel (blue, green, red, zero), so the
            // depth passed is 32 and the palette goes unused.
            PutPixel(dib, kBitmapInfoHeaderSize + 4 * i, 32, palette[i], {});
        }
    }
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bits) / 8;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    for (std::size_t y = 0; y < h; ++y) {
        // Rows bottom-up: the file's first row is the picture's last.
        const std::size_t row = pixelsAt + rowSize * (h - 1 - y);
        for (std::size_t x = 0; x < w; ++x) {
            PutPixel(dib, row + x * bytesPerPixel, bits, image[y * w + x], palette);
        }
    }
    return dib;
}

void StoreLE16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    // Overwrites bytes that must already exist; the vector is not grown.
    out[at] = static_cast<std::uint8_t>(value & 0xFFu);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

void StoreLE32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    StoreLE16(out, at, value & 0xFFFFu);
    StoreLE16(out, at + 2, value >> 16);
}

std::size_t BitmapRowSize(int width, int bits) {
    // Rounds the bits up to whole 32-bit words, then counts 4 bytes for each. Three pixels at 24
    // bits are 72 bits: (72 + 31) / 32 = 3 words, 12 bytes, of which 3 are padding.
    return (static_cast<std::size_t>(bits) * static_cast<std::size_t>(width) + 31) / 32 * 4;
}

std::vector<std::uint8_t> BitmapToDIB(std::span<const std::uint32_t> pixels, int width, int height,
                                      int stride) {
    // The last row needs only width pixels, not a full stride: width 8, height 3 and stride 10 ask
    // for 10 * 2 + 8 = 28 pixels.
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        stride < width ||
        pixels.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1) +
                            static_cast<std::size_t>(width)) {
        return {};
    }
    const std::size_t rowSize = BitmapRowSize(width, kBitsPerPixel);
    const std::size_t imageSize = rowSize * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> dib(kBitmapInfoHeaderSize + imageSize, 0);
    StoreLE32(dib, 0, kBitmapInfoHeaderSize);
    StoreLE32(dib, 4, static_cast<std::uint32_t>(width));
    StoreLE32(dib, 8, static_cast<std::uint32_t>(height));
    StoreLE16(dib, 12, 1);
    StoreLE16(dib, 14, kBitsPerPixel);
    StoreLE32(dib, kImageSizeField, static_cast<std::uint32_t>(imageSize));
    // Compression (BI_RGB), resolutions, colours used and important colours stay 0.
    for (int y = 0; y < height; ++y) {
        // Rows bottom-up: the file's first row is the picture's last.
        const std::size_t out =
            kBitmapInfoHeaderSize + rowSize * static_cast<std::size_t>(height - 1 - y);
        // Steps by stride, so the pixels between the end of one row and the start of the next are
        // skipped.
        const std::size_t in = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>(x);
            StoreLE16(dib, out + 2 * at, ToRgb555(pixels[in + at]));
        }
    }
    return dib;
}

std::vector<std::uint8_t> BmpFileBytes(std::span<const std::uint8_t> dib) {
    // Guarantees that the two header fields read below are inside the block.
    if (dib.size() < kBitmapInfoHeaderSize) {
        return {};
    }
    // Summed in 64 bits: in 32 bits a colours-used count of 0x40000000 would multiply to 0 and get
    // past the size test.
    const std::uint64_t palette = 4 * static_cast<std::uint64_t>(Get32(dib, kColoursUsedField));
    // Taken as it stands. A BI_RGB header may carry 0 here, but the pixels would then not be
    // counted, so the builders store the real size.
    const std::uint64_t image = Get32(dib, kImageSizeField);
    const std::uint64_t blockSize = kBitmapInfoHeaderSize + palette + image;
    const std::uint64_t fileSize = kBitmapFileHeaderSize + blockSize;
    // The second test is there because the file header has just 32 bits for the file's size.
    if (dib.size() < blockSize || fileSize > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }
    std::vector<std::uint8_t> file(kBitmapFileHeaderSize, 0);
    StoreLE16(file, 0, kBitmapType);
    StoreLE32(file, 2, static_cast<std::uint32_t>(fileSize));
    // Two reserved words stay 0.
    StoreLE32(file, 10,
              static_cast<std::uint32_t>(kBitmapFileHeaderSize + kBitmapInfoHeaderSize + palette));
    // Copies blockSize bytes, not the whole span, so anything after the block is left out and the
    // length agrees with the size stored above.
    file.insert(file.end(), dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(blockSize));
    return file;
}

bool WriteBmpFile(std::span<const std::uint8_t> dib, const std::string& path) {
    const std::vector<std::uint8_t> file = BmpFileBytes(dib);
    // An empty result stops before the write, so a refused block leaves a file already at path
    // alone.
    return !file.empty() && WriteFileSafely(path, file);
}
