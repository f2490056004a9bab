// The waveform sheet's bitmap export: the file dialog, a valid 16-bit bitmap of the scroll
// size with padded rows, the X-Y picture as the screen shows it, black and white, and the
// message when the file cannot be written.
#include "display/CYTSheetView.h"
#include "framework/resources/ResourceIds.h"
#include "platform/FileBytes.h"
#include "shared/TextTables.h"
#include "tests/display/SheetTestSupport.h"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace ResourceIds;

// Drives the waveform sheet's export command and checks the bitmap it leaves on disk. A test
// rebuilds the scene, then Export queues the dialog's answer, runs the command and parses the file
// into a Bitmap, whose pixels are compared with 5-5-5 colours. The answer has to be queued before
// the command runs, because the command takes it from m_dialogs. Files go to a directory of the
// test process, emptied before and after each test.
std::uint32_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return Read16(bytes, at) | (Read16(bytes, at + 2) << 16);
}

// The 5-5-5 pixel of a colour.
std::uint32_t Rgb555(const QColor& colour) {
    // Keeps the top five bits of each channel, red highest: magenta (255, 0, 255) gives 31 << 10 |
    // 31 = 0x7C1F, and white gives 0x7FFF.
    return static_cast<std::uint32_t>(((colour.red() >> 3) << 10) | ((colour.green() >> 3) << 5) |
                                      (colour.blue() >> 3));
}

// A parsed 16-bit bitmap file.
struct Bitmap {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    std::size_t rowSize = 0;

    // The pixel at (x, y), y counted from the top.
    std::uint32_t Pixel(int x, int y) const {
        // Rows are stored bottom up, so in a 500-pixel-high bitmap y = 0 is stored row 499 and y =
        // 499 is row 0.
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);
        // 54 is the 14-byte file header plus the 40-byte info header; a pixel takes two bytes.
        return Read16(bytes, 54 + row * rowSize + 2 * static_cast<std::size_t>(x));
    }
};

class CSheetExportTest : public CSheetTest {
protected:
    CSheetExportTest() {
        // Clears what an earlier run with the same process id may have left, so that the cancel
        // test can rely on an empty directory.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~CSheetExportTest() override { std::filesystem::remove_all(m_dir); }

    void SetUp() override {
        // Smaller than the 625 x 500 scene, so an export of the visible client alone would fail
        // the size checks.
        SetClientSize(QSize(500, 400));
        ASSERT_EQ(Sheet().viewport()->size(), QSize(500, 400));
        Sheet().SetWaveLength(100);
    }

    // Exports into file; the bitmap read back, or nullopt when no file was written.
    std::optional<Bitmap> Export(const std::string& file) {
        const std::string path = (m_dir / file).string();
        m_dialogs.QueueFile(CString(path));
        // True means the command was handled, not that a file was written: it is expected for a
        // failed write too.
        EXPECT_TRUE(Sheet().OnCommand(ID_FILE_EXPORT));
        const auto bytes = ReadWholeFile(path, 16u << 20);
        if (!bytes.has_value()) {
            return std::nullopt;
        }
        Bitmap bitmap{*bytes, static_cast<int>(Read32(*bytes, 18)),
                      static_cast<int>(Read32(*bytes, 22)), 0};
        // Rounds the row up to whole 32-bit words: 625 pixels are 10000 bits, (10000 + 31) / 32 =
        // 313 words, 1252 bytes.
        bitmap.rowSize = (16 * static_cast<std::size_t>(bitmap.width) + 31) / 32 * 4;
        return bitmap;
    }

    const std::filesystem::path m_dir =
        std::filesystem::temp_directory_path() /
        ("sheet_export_test-" + std::to_string(::getpid())); // one per test process
    CTestSampleBuffers m_buffers{100};
};

TEST_F(CSheetExportTest, WritesTheScrollSizedSceneAsA16BitBitmapWithPaddedRows) {
    Rebuild(TwoChannelSettings());
    const std::optional<Bitmap> bitmap = Export("scene.bmp");
    ASSERT_TRUE(bitmap.has_value());
    const std::vector<std::uint8_t>& bytes = bitmap->bytes;
    // 54 header bytes plus 500 rows of 1252. Asserted first, since the reads below index into the
    // bytes unchecked.
    ASSERT_EQ(bytes.size(), 626054u);
    EXPECT_EQ(Read16(bytes, 0), 0x4D42u);
    EXPECT_EQ(Read32(bytes, 2), 626054u);
    EXPECT_EQ(Read32(bytes, 10), 54u);
    EXPECT_EQ(Read32(bytes, 14), 40u);
    EXPECT_EQ(bitmap->width, 625);
    EXPECT_EQ(bitmap->height, 500);
    EXPECT_EQ(Read16(bytes, 26), 1u);
    EXPECT_EQ(Read16(bytes, 28), 16u);
    // Compression 0 is plain RGB, which at 16 bits means 5-5-5 pixels, the layout Rgb555 builds.
    EXPECT_EQ(Read32(bytes, 30), 0u);
    EXPECT_EQ(Read32(bytes, 34), 1252u * 500u);
    EXPECT_EQ(bitmap->rowSize, 1252u);
    for (std::size_t row = 0; row < 500; ++row) {
        // 625 pixels fill 1250 bytes, leaving two padding bytes at the row's end.
        const std::size_t padding = 54 + row * 1252 + 1250;
        ASSERT_EQ(Read16(bytes, padding), 0u) << row;
    }

    // The file holds the scene as the screen draws it.
    QImage scene(625, 500, QImage::Format_RGB32);
    Sheet().RenderScene(scene, QPoint());
    // The first and last pixels would expose a flipped or shifted image; (280, 230) is the
    // screen's centre.
    for (const QPoint at : {QPoint(0, 0), QPoint(280, 230), QPoint(100, 300), QPoint(624, 499)}) {
        EXPECT_EQ(bitmap->Pixel(at.x(), at.y()), Rgb555(scene.pixelColor(at))) << at.x();
    }

    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*|");
    EXPECT_EQ(dialogs[0].initialName, "*.bmp");
    EXPECT_EQ(dialogs[0].defaultExtension, ".bmp");
    EXPECT_EQ(dialogs[0].flags, OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
}

TEST_F(CSheetExportTest, TheXYPictureIsExportedAsTheScreenShowsIt) {
    tagWaveformParam settings = TwoChannelSettings();
    settings.nDisplayFormat = 1;
    Rebuild(settings);
    const std::optional<Bitmap> bitmap = Export("xy.bmp");
    ASSERT_TRUE(bitmap.has_value());
    // Zero samples: one magenta dot at the screen's centre.
    EXPECT_EQ(bitmap->Pixel(280, 230), Rgb555(QColor(255, 0, 255)));
    int magenta = 0;
    // The scan covers the 500 x 400 screen inside its 30-pixel border.
    for (int y = 30; y < 430; ++y) {
        for (int x = 30; x < 530; ++x) {
            magenta += bitmap->Pixel(x, y) == Rgb555(QColor(255, 0, 255)) ? 1 : 0;
        }
    }
    EXPECT_EQ(magenta, 1);
}

TEST_F(CSheetExportTest, BlackAndWhiteIsExportedInBlackAndWhiteAt16Bits) {
    Rebuild(TwoChannelSettings());
    Sheet().m_nColorMode = Sheet().m_nUserColorMode = 1;
    const std::optional<Bitmap> bitmap = Export("bw.bmp");
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(Read16(bitmap->bytes, 28), 16u);
    int black = 0;
    int white = 0;
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            const std::uint32_t pixel = bitmap->Pixel(x, y);
            // Only pure black and pure white pass; a single grey or coloured pixel ends the test
            // and reports its place.
            ASSERT_TRUE(pixel == 0u || pixel == 0x7FFFu) << x << ", " << y;
            (pixel == 0u ? black : white) += 1;
        }
    }
    // Both inks must occur, or a blank page would pass the loop above.
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
}

TEST_F(CSheetExportTest, ACancelledDialogWritesNothing) {
    Rebuild(TwoChannelSettings());
    m_dialogs.QueueCancel();
    EXPECT_TRUE(Sheet().OnCommand(ID_FILE_EXPORT));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir));
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
}

TEST_F(CSheetExportTest, AFileThatCannotBeWrittenGetsAMessage) {
    Rebuild(TwoChannelSettings());
    // The subdirectory "missing" is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(Export("missing/scene.bmp").has_value());
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{CString(szExportFileFail[0])});
}

} // namespace
