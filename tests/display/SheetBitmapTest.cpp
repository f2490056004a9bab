/*
 * Checks the path of a picture from 32-bit pixels to a bitmap file on disk. BitmapToDIB turns the
 * pixels into a block of a 40-byte header and 16-bit rows, BmpFileBytes puts the 14-byte file
 * header before it, and WriteBmpFile stores the result. Input that a stage refuses comes out as an
 * empty vector or false, so the tests compare exact bytes for good input and emptiness for bad.
 * Offsets count from the start of the file or of the block, which differ by 14.
 */
#include "display/SheetBitmap.h"

#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Low byte first, as bitmap files store numbers on any host. The span does not check its index, so
// at + 1 must lie inside it; the tests assert the size before they read.
std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The upper half is shifted as an unsigned value, so a top byte of 0x80 or more does not run into
// a sign bit.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return Read16(bytes, at) | (Read16(bytes, at + 2) << 16);
}

// Rows follow each other without a gap, so the stride to pass along is the width. The product is
// formed as int and must fit one.
std::vector<std::uint32_t> Picture(int width, int height, std::uint32_t fill) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), fill);
}

TEST(SheetBitmapTest, SceneOfZoomFiveInAFiveHundredByFourHundredClientMakesTheFileOfItsSize) {
    // The scroll size of that client at 100 %.
    const int width = 625;
    const int height = 500;
    const std::vector<std::uint32_t> pixels = Picture(width, height, 0xFF000000);
    const std::vector<std::uint8_t> file = BmpFileBytes(BitmapToDIB(pixels, width, height, width));
    // A row of 625 pixels takes 1250 bytes, padded to 1252 for a multiple of four; 500 rows and 54
    // bytes of headers make 626054.
    ASSERT_EQ(file.size(), 626054u);

    EXPECT_EQ(Read16(file, 0), 0x4D42u); // "BM"
    EXPECT_EQ(Read32(file, 2), 626054u);
    EXPECT_EQ(Read16(file, 6), 0u);
    EXPECT_EQ(Read16(file, 8), 0u);
    EXPECT_EQ(Read32(file, 10), 54u);
    // BITMAPINFOHEADER
    EXPECT_EQ(Read32(file, 14), 40u);
    EXPECT_EQ(Read32(file, 18), 625u);
    EXPECT_EQ(Read32(file, 22), 500u); // positive: rows bottom-up
    EXPECT_EQ(Read16(file, 26), 1u);
    EXPECT_EQ(Read16(file, 28), 16u);
    EXPECT_EQ(Read32(file, 30), 0u); // BI_RGB
    EXPECT_EQ(Read32(file, 34), 1252u * 500u);
    for (std::size_t at = 38; at < 54; at += 4) {
        EXPECT_EQ(Read32(file, at), 0u) << at; // resolutions, colours used and important
    }
    EXPECT_EQ(BitmapRowSize(width, 16), 1252u);
}

TEST(SheetBitmapTest, RowsRunBottomUpInFiveBitsAColourAndArePaddedWithZeros) {
    // Three pixels a row: six bytes of pixels, two of padding.
    const std::vector<std::uint32_t> pixels = {
        0xFFFF0000, 0xFF00FF00, 0xFF0000FF, // top row: red, green, blue
        0xFFFFFFFF, 0xFF000000, 0xFF808080, // bottom row: white, black, grey
    };
    const std::vector<std::uint8_t> dib = BitmapToDIB(pixels, 3, 2, 3);
    ASSERT_EQ(dib.size(), 40u + 2 * 8);
    const std::size_t bottom = 40;
    const std::size_t top = 48;
    // The top five bits of each colour are kept, red highest: grey 0x80 gives 16, and 16 x 1024 +
    // 16 x 32 + 16 = 0x4210. The bottom row of the picture comes first in the block.
    EXPECT_EQ(Read16(dib, bottom), 0x7FFFu);
    EXPECT_EQ(Read16(dib, bottom + 2), 0x0000u);
    EXPECT_EQ(Read16(dib, bottom + 4), 0x4210u);
    EXPECT_EQ(Read16(dib, bottom + 6), 0u); // padding
    EXPECT_EQ(Read16(dib, top), 0x7C00u);
    EXPECT_EQ(Read16(dib, top + 2), 0x03E0u);
    EXPECT_EQ(Read16(dib, top + 4), 0x001Fu);
    EXPECT_EQ(Read16(dib, top + 6), 0u);
}

TEST(SheetBitmapTest, StrideLongerThanARowSkipsTheRest) {
    std::vector<std::uint32_t> pixels = Picture(4, 2, 0xFFFFFFFF);
    // A conversion that took the width for the stride would read these two as the second row and
    // give 0x0000 there. Two pixels fill four bytes, so no padding disturbs the loop below.
    pixels[2] = pixels[3] = 0xFF000000; // beyond the two pixels of the first row
    const std::vector<std::uint8_t> dib = BitmapToDIB(pixels, 2, 2, 4);
    ASSERT_EQ(dib.size(), 40u + 2 * 4);
    for (std::size_t at = 40; at < dib.size(); at += 2) {
        EXPECT_EQ(Read16(dib, at), 0x7FFFu) << at;
    }
}

TEST(SheetBitmapTest, PicturesThatCannotBeWrittenGiveNoBlock) {
    const std::vector<std::uint32_t> pixels = Picture(4, 4, 0);
    EXPECT_TRUE(BitmapToDIB(pixels, 0, 4, 4).empty());
    EXPECT_TRUE(BitmapToDIB(pixels, 4, 0, 4).empty());
    EXPECT_TRUE(BitmapToDIB(pixels, 4, 4, 3).empty()); // stride shorter than a row
    EXPECT_TRUE(BitmapToDIB(pixels, 4, 5, 4).empty()); // more rows than pixels
    EXPECT_TRUE(BitmapToDIB(pixels, kMaxBitmapSide + 1, 1, kMaxBitmapSide + 1).empty());
    // The same 16 pixels pass with fitting measures, so the refusals above come from the measures
    // and not from the buffer.
    EXPECT_FALSE(BitmapToDIB(pixels, 4, 4, 4).empty());

    const std::vector<std::uint8_t> dib = BitmapToDIB(pixels, 4, 4, 4);
    // The block holds 40 + 4 x 8 = 72 bytes. One byte less no longer covers the rows its header
    // announces, and 39 bytes do not even hold the header.
    EXPECT_TRUE(BmpFileBytes(std::span(dib).first(dib.size() - 1)).empty());
    EXPECT_TRUE(BmpFileBytes(std::span(dib).first(39)).empty());
}

TEST(SheetBitmapTest, WriteBmpFileWritesTheWholeFileOrNothing) {
    // The process id keeps test runs at the same time apart; the directory is emptied first
    // because an id can come round again after a run that left files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("sheet_bitmap_test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<std::uint32_t> pixels = Picture(2, 2, 0xFF00FF00);
    const std::vector<std::uint8_t> dib = BitmapToDIB(pixels, 2, 2, 2);

    const std::string path = (dir / "scene.bmp").string();
    ASSERT_TRUE(WriteBmpFile(dib, path));
    const auto written = ReadWholeFile(path, 1024);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, BmpFileBytes(dib));

    // A missing directory is not created but makes the write fail. A block too short for its
    // header fails as well and must leave no file behind.
    EXPECT_FALSE(WriteBmpFile(dib, (dir / "missing" / "scene.bmp").string()));
    EXPECT_FALSE(WriteBmpFile(std::span(dib).first(20), (dir / "short.bmp").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "short.bmp"));
    std::filesystem::remove_all(dir);
}

} // namespace
