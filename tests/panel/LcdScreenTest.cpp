// The screen palette, the bitmap file of the export and the print page, as plain
// arithmetic.
#include "display/SheetBitmap.h"
#include "panel/LcdBitmap.h"
#include "panel/LcdPalette.h"
#include "panel/LcdPrintLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Puts the bytes together lowest first, the order of bitmap files, whatever the byte order of the
// machine. Each byte is widened before the shift, so the top one cannot run into a sign bit.
std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Most entries are a colour cube with steps of 0x33: red + 6 * green + 36 * blue. Index 85 is 1 +
// 6 * 2 + 36 * 2, thus 0x33, 0x66, 0x66. The entries 108 to 147 are set apart, and the cube goes
// on at 148, shifted by 40: 200 - 40 = 160 = 4 + 6 * 2 + 36 * 4 gives 0xCC, 0x66, 0xCC.
TEST(LcdPaletteTest, EntriesOfTheFixedPalette) {
    const auto& palette = LcdPalette();
    struct Entry {
        int index;
        COLORREF colour;
    };
    const Entry entries[] = {
        {0, RGB(0, 0, 0)},
        {255, RGB(0xFF, 0xFF, 0xFF)},
        {1, RGB(0x33, 0, 0)},
        {6, RGB(0, 0x33, 0)},
        {36, RGB(0, 0, 0x33)},
        {85, RGB(0x33, 0x66, 0x66)},
        {86, RGB(0x44, 0x44, 0x44)},
        {87, RGB(0x99, 0x66, 0x66)},
        {107, RGB(0xFF, 0xFF, 0x66)},
        {108, RGB(0, 0, 0)},
        {111, RGB(0, 0, 0)},
        {112, RGB(0xDD, 0xDD, 0)},
        {115, RGB(0x88, 0x88, 0)},
        {116, RGB(0, 0, 0)},
        {117, RGB(2, 2, 2)},
        {120, RGB(0x0F, 0x0F, 0x0F)},
        {121, RGB(0x11, 0x11, 0x11)},
        {135, RGB(0xFF, 0xFF, 0xFF)},
        {136, RGB(0xCC, 0, 0xCC)},
        {143, RGB(0x88, 0, 0x88)},
        {144, RGB(0, 0xDD, 0xDD)},
        {147, RGB(0, 0x88, 0x88)},
        {148, RGB(0, 0, 0x99)},
        {200, RGB(0xCC, 0x66, 0xCC)},
    };
    for (const Entry& entry : entries) {
        EXPECT_EQ(palette[static_cast<std::size_t>(entry.index)], entry.colour) << entry.index;
    }
    // An exception within the cube: 86 is 2 + 6 * 2 + 36 * 2 and would be 0x66 three times, but
    // holds the grey 0x44 of entry 124.
    EXPECT_EQ(palette[86], palette[124]);
}

TEST(LcdPaletteTest, ConvertsEveryPixelOfAWholeImageOnly) {
    std::vector<unsigned char> indexes(kLcdPixels, 0);
    indexes.front() = 255;
    indexes.back() = 112;
    // A start colour unlike the expected ones, so a pixel that was skipped would show.
    std::vector<COLORREF> image(kLcdPixels, RGB(1, 2, 3));
    ConvertScreenImage(indexes, image);
    EXPECT_EQ(image.front(), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(image[1], RGB(0, 0, 0));
    EXPECT_EQ(image.back(), RGB(0xDD, 0xDD, 0));

    std::vector<COLORREF> untouched(kLcdPixels, RGB(1, 2, 3));
    // One index too few: nothing is converted, not even the pixels that are there.
    ConvertScreenImage(std::span(indexes).first(kLcdPixels - 1), untouched);
    EXPECT_EQ(untouched.front(), RGB(1, 2, 3));
}

struct DepthCase {
    int bits;
    std::size_t fileSize;
    std::size_t pixelOffset;
};

class LcdBitmapDepthTest : public testing::TestWithParam<DepthCase> {};

// The size is the pixel offset plus 480 padded rows. At 24 bits a row is 1920 bytes, so 921600 +
// 54 = 921654. At 8 bits the 256 table entries of 4 bytes come before the pixels, so 307200 + 1078
// = 308278.
TEST_P(LcdBitmapDepthTest, FileSizeHeaderAndBottomRowFirst) {
    const DepthCase& c = GetParam();
    std::vector<COLORREF> image(kLcdPixels, RGB(0, 0, 0));
    image[0] = RGB(0xFF, 0xFF, 0xFF); // top left
    const std::vector<std::uint8_t> file = BmpFileBytes(LcdBitmapDIB(image, c.bits, 96, 96));
    ASSERT_EQ(file.size(), c.fileSize);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Read32(file, 2), c.fileSize);
    EXPECT_EQ(Read32(file, 10), c.pixelOffset);
    EXPECT_EQ(Read32(file, 14), 40u);
    EXPECT_EQ(Read32(file, 18), 640u);
    EXPECT_EQ(Read32(file, 22), 480u);
    EXPECT_EQ(Read16(file, 28), c.bits);
    EXPECT_EQ(Read32(file, 30), 0u);
    EXPECT_EQ(Read32(file, 34), c.fileSize - c.pixelOffset);
    EXPECT_EQ(Read32(file, 38), 3780u);
    EXPECT_EQ(Read32(file, 42), 3780u);
    // The top left pixel is the first of the last row; rows are padded to 4 bytes.
    const std::size_t lastRow = c.pixelOffset + BitmapRowSize(640, c.bits) * 479;
    // The image is black except for its top left pixel. That pixel is therefore the only one that
    // is not 0, and finding it here, with 0 at the start of the pixels, proves the row order.
    EXPECT_NE(file[lastRow], 0);
    EXPECT_EQ(file[c.pixelOffset], 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, LcdBitmapDepthTest,
                         testing::Values(DepthCase{32, 1228854, 54}, DepthCase{24, 921654, 54},
                                         DepthCase{16, 614454, 54},
                                         DepthCase{8, 308278, 54 + 1024}),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                             return "Bits" + std::to_string(info.param.bits);
                         });

// LcdBitmapDIB gives no file header, so the table starts at 40, not 54, and the pixels at 40 +
// 1024. Each pixel has to find its way back from the colour to index 148.
TEST(LcdBitmapTest, EightBitsUseThePaletteAsColourTable) {
    std::vector<COLORREF> image(kLcdPixels, LcdPalette()[148]);
    const std::vector<std::uint8_t> dib = LcdBitmapDIB(image, 8, 96, 96);
    // Entry 148 of the table: blue, green, red, 0.
    EXPECT_EQ(Read32(dib, 40 + 4 * 148), 0x00000099u);
    EXPECT_EQ(dib[40 + 1024], 148);
}

TEST(LcdBitmapTest, RefusesOtherDepthsAndShortImages) {
    const std::vector<COLORREF> image(kLcdPixels, 0);
    EXPECT_TRUE(LcdBitmapDIB(image, 4, 96, 96).empty());
    EXPECT_TRUE(LcdBitmapDIB(std::span(image).first(kLcdPixels - 1), 32, 96, 96).empty());
}

// A 24 bit display gets a 32 bit bitmap. 120 dots per inch are about 4724.4 per metre and 4725 is
// expected, so rounding to the nearest number would fail here.
TEST(LcdBitmapTest, DisplayDepthsAndResolutions) {
    EXPECT_EQ(CompatibleBitsPerPixel(32), 32);
    EXPECT_EQ(CompatibleBitsPerPixel(24), 32);
    EXPECT_EQ(CompatibleBitsPerPixel(16), 16);
    EXPECT_EQ(CompatibleBitsPerPixel(8), 8);
    EXPECT_EQ(PixelsPerMetre(96), 3780);
    EXPECT_EQ(PixelsPerMetre(120), 4725);
}

// The logical width 688 is the 640 of the image plus 24 on either side. The height keeps the shape
// of the paper: 688 * 6600 / 4800 = 946. The footer takes the last 24 units, from 922 on.
TEST(LcdPrintLayoutTest, PageImageAndBands) {
    const LcdPrintLayout layout = ComputeLcdPrintLayout(6, 12, QSize(4800, 6600));
    EXPECT_EQ(layout.logicalPage, QSize(688, 946));
    EXPECT_EQ(layout.image, QPoint(24, 36));
    EXPECT_EQ(layout.header, CRect(24, 0, 664, 24));
    EXPECT_EQ(layout.footer, CRect(24, 922, 664, 946));
    // A page without width has no shape to keep, so the logical page becomes a square instead of
    // dividing by zero.
    EXPECT_EQ(ComputeLcdPrintLayout(6, 12, QSize(0, 100)).logicalPage, QSize(688, 688));
}

} // namespace
