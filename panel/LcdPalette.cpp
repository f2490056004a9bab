/*
 * Builds the 256 colours at compile time and converts a screen image by table lookup. The 216
 * entries of the colour cube fill both ends of the table, 0 to 107 and 148 to 255, with extra
 * yellows, greys, magentas and cyans between them. LcdPalette and ConvertScreenImage read the same
 * constant table, so they cannot disagree.
 */
#include "panel/LcdPalette.h"

namespace {

// The 6 x 6 x 6 colour cube, red varying fastest, levels 0, 0x33, ... 0xFF.
constexpr COLORREF CubeEntry(int c) {
    constexpr int kStep = 51;
    return RGB(kStep * (c % 6), kStep * ((c / 6) % 6), kStep * (c / 36));
}

constexpr COLORREF Grey(int level) {
    return RGB(level, level, level);
}

constexpr std::array<COLORREF, 256> MakePalette() {
    std::array<COLORREF, 256> palette{};
    for (int i = 0; i <= 107; ++i) {
        palette[static_cast<std::size_t>(i)] = CubeEntry(i);
    }
    // Cube entry 86 would be the grey 0x66 (level 2 in each colour); that grey is still found at
    // index 126.
    palette[86] = Grey(0x44);
    // 108 to 111 and 116 stay black.
    palette[112] = RGB(0xDD, 0xDD, 0);
    palette[113] = RGB(0xAA, 0xAA, 0);
    palette[114] = RGB(0xEE, 0xEE, 0);
    palette[115] = RGB(0x88, 0x88, 0);
    palette[117] = Grey(0x02);
    palette[118] = Grey(0x04);
    palette[119] = Grey(0x08);
    palette[120] = Grey(0x0F);
    for (int i = 121; i <= 135; ++i) {
        palette[static_cast<std::size_t>(i)] = Grey(0x11 * (i - 120));
    }
    constexpr int kMagenta[] = {0xCC, 0x99, 0x66, 0x33, 0xDD, 0xAA, 0xEE, 0x88};
    for (int i = 0; i < 8; ++i) {
        palette[static_cast<std::size_t>(136 + i)] = RGB(kMagenta[i], 0, kMagenta[i]);
    }
    constexpr int kCyan[] = {0xDD, 0xAA, 0xEE, 0x88};
    for (int i = 0; i < 4; ++i) {
        palette[static_cast<std::size_t>(144 + i)] = RGB(0, kCyan[i], kCyan[i]);
    }
    for (int i = 148; i <= 255; ++i) {
        // The cube resumes where the first loop stopped: index 148 is cube entry 108, the blue
        // 0x99.
        palette[static_cast<std::size_t>(i)] = CubeEntry(i - 40);
    }
    return palette;
}

constexpr std::array<COLORREF, 256> kPalette = MakePalette();

static_assert(kPalette[0] == RGB(0, 0, 0) && kPalette[255] == RGB(0xFF, 0xFF, 0xFF));
static_assert(kPalette[86] == kPalette[124]);

} // namespace

const std::array<COLORREF, 256>& LcdPalette() {
    return kPalette;
}

void ConvertScreenImage(std::span<const unsigned char> indexes, std::span<COLORREF> image) {
    if (indexes.size() < static_cast<std::size_t>(kLcdPixels) ||
        image.size() < static_cast<std::size_t>(kLcdPixels)) {
        return;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(kLcdPixels); ++i) {
        // An index byte cannot exceed 255, so the lookup needs no range check.
        image[i] = kPalette[indexes[i]];
    }
}
