#include "panel/LcdBitmap.h"

#include "display/SheetBitmap.h"
#include "panel/LcdPalette.h"

#include <algorithm>

namespace {

constexpr std::size_t kBitsField = 14;
constexpr std::size_t kImageSizeField = 20;
constexpr std::size_t kResolutionXField = 24;
constexpr std::size_t kResolutionYField = 28;
constexpr std::size_t kColoursUsedField = 32;
constexpr int kPaletteEntries = 256;

// Index of colour in the screen palette (the first entry that holds it), else 0.
std::uint8_t PaletteIndex(COLORREF colour) {
    const auto& palette = LcdPalette();
    const auto found = std::find(palette.begin(), palette.end(), colour);
    return found == palette.end() ? 0 : static_cast<std::uint8_t>(found - palette.begin());
}

void PutPixel(std::vector<std::uint8_t>& out, std::size_t at, int bits, COLORREF colour) {
    const auto r = static_cast<std::uint32_t>(GetRValue(colour));
    const auto g = static_cast<std::uint32_t>(GetGValue(colour));
    const auto b = static_cast<std::uint32_t>(GetBValue(colour));
    switch (bits) {
    case 8:
        out[at] = PaletteIndex(colour);
        break;
    case 16:
        StoreLE16(out, at, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    default: // 24 and 32: blue, green, red (and a zero byte)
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
    return static_cast<int>(dpi * 39.375);
}

std::vector<std::uint8_t> LcdBitmapDIB(std::span<const COLORREF> image, int bits, int dpiX,
                                       int dpiY) {
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        image.size() < static_cast<std::size_t>(kLcdPixels)) {
        return {};
    }
    const std::size_t tableBytes = bits == 8 ? 4 * kPaletteEntries : 0;
    const std::size_t rowSize = BitmapRowSize(kLcdWidth, bits);
    const std::size_t imageSize = rowSize * kLcdHeight;
    const std::size_t pixelsAt = kBitmapInfoHeaderSize + tableBytes;
    std::vector<std::uint8_t> dib(pixelsAt + imageSize, 0);
    StoreLE32(dib, 0, kBitmapInfoHeaderSize);
    StoreLE32(dib, 4, kLcdWidth);
    StoreLE32(dib, 8, kLcdHeight);
    StoreLE16(dib, 12, 1);
    StoreLE16(dib, kBitsField, static_cast<std::uint32_t>(bits));
    StoreLE32(dib, kImageSizeField, static_cast<std::uint32_t>(imageSize));
    StoreLE32(dib, kResolutionXField, static_cast<std::uint32_t>(PixelsPerMetre(dpiX)));
    StoreLE32(dib, kResolutionYField, static_cast<std::uint32_t>(PixelsPerMetre(dpiY)));
    if (bits == 8) {
        // The table's length rides in the colours-used field so that readers find the
        // pixels without knowing the depth's default.
        StoreLE32(dib, kColoursUsedField, kPaletteEntries);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kPaletteEntries); ++i) {
            PutPixel(dib, kBitmapInfoHeaderSize + 4 * i, 32, LcdPalette()[i]);
        }
    }
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bits) / 8;
    for (std::size_t y = 0; y < static_cast<std::size_t>(kLcdHeight); ++y) {
        const std::size_t row = pixelsAt + rowSize * (kLcdHeight - 1 - y);
        for (std::size_t x = 0; x < static_cast<std::size_t>(kLcdWidth); ++x) {
            PutPixel(dib, row + x * bytesPerPixel, bits, image[y * kLcdWidth + x]);
        }
    }
    return dib;
}
