/*
 * Draws a bus window's page and its export picture without a window or a printer, then reads back
 * single pixels, header fields and file bytes. The fixture decodes a short generated I2C record
 * into m_analysis and points m_source at it; the tests change m_source, or refresh the analysis,
 * and then draw. Pixel positions come from the same layout functions the drawing is expected to
 * follow, so the tests hold the two together. File dialogs are answered in advance through a
 * recording dialog service, whose queue must be filled before the export starts.
 */
#include "bus/print/BusPrinting.h"

#include "bus/print/BusPrintLayout.h"
#include "platform/FileBytes.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "tests/bus/BusTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Differs from paper white and from the grid and tag colours, so one pixel tells whether the plot
// was filled.
constexpr COLORREF kBack = RGB(10, 20, 30);
constexpr COLORREF kTagColours[4] = {RGB(255, 255, 0), RGB(0, 206, 206), RGB(255, 0, 0),
                                     RGB(0, 255, 255)};

// Reads four bytes, lowest first, without a range check: at + 3 must lie inside the vector. Each
// byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24 as an
// int would run into the sign bit.
std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// A file that cannot be opened gives an empty vector, which the size checks of the callers then
// report.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A bus window's analysis of generated I2C traffic over the whole record, and what the
// window would hand to its page and its bitmap.
class BusPrintingTest : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<I2CTransaction> transactions = {
            I2CTransaction::Write(0x5A, {0x3C, 0x81}),
        };
        // The length of 2000 samples has to agree with m_analysis and with each Refresh call,
        // which read that many bytes from the two channels.
        m_record = BusTrafficGenerator(IdealLines()).I2C(transactions, I2CTiming{}, 2000);
        m_analysis.m_fTimeBase = kI2CTimeBase;
        m_analysis.m_fVoltDiv[0] = m_analysis.m_fVoltDiv[1] = 1000000.0F;
        m_analysis.m_nWaveDots = kTestWaveDots;
        m_analysis.m_dFracStart = 0.0;
        m_analysis.m_dFracEnd = 1.0;
        m_analysis.m_crBack = kBack;
        m_analysis.m_strRadixName = "hex";
        // Runs after the settings above, because the analysis is computed from them. A later
        // change, such as another window end, needs a Refresh of its own.
        m_analysis.Refresh(reinterpret_cast<const std::int8_t*>(m_record.data.data()),
                           reinterpret_cast<const std::int8_t*>(m_record.clock.data()), 2000);
        // Without decoded boxes the drawing tests would have only traces to look at, so the setup
        // stops here.
        ASSERT_FALSE(m_analysis.Boxes().empty());
        // A borrowed pointer: m_analysis is declared before m_source and so outlives it.
        m_source.pAnalysis = &m_analysis;
        std::copy(std::begin(kTagColours), std::end(kTagColours), m_source.crTag);
        m_source.strLine[0] = "SDA";
        m_source.strLine[1] = "SCL";
        m_source.strAddressType = "Simple Address";
        m_source.dRulerStart = 0;
        m_source.dRulerEnd = 800000;
        m_source.nPaneWidth = 703;
        m_source.nPaneHeight = 494;
    }

    // The page drawn on an image standing for a printer of 2400 x 2100 dots at 600 dpi.
    QImage PrintedPage() const {
        QImage page(2400, 2100, QImage::Format_RGB32);
        page.fill(Qt::white);
        // 600 / 0.0254 is 23622.05 dots per metre. The image and the caps below must state the
        // same resolution, or fonts and layout would differ in size.
        page.setDotsPerMeterX(23622); // 600 dpi, for the fonts that follow the device
        page.setDotsPerMeterY(23622);
        QPainter painter(&page);
        CDeviceCaps caps;
        caps.horzRes = 2400;
        caps.vertRes = 2100;
        caps.logPixelsX = caps.logPixelsY = 600;
        CDC dc(painter, caps, true);
        CPrintInfo info;
        DrawBusPrintPage(dc, info, m_source);
        return page;
    }

    BusRecord m_record;
    CBusAnalysis m_analysis{2000};
    tagBusPrintSource m_source;
};

TEST_F(BusPrintingTest, BlackAndWhitePagesLeaveThePlotUnfilledAndTagsOpen) {
    m_source.nColorPrint = 0;
    const QImage page = PrintedPage();
    // The same size and resolution as in PrintedPage, so these rectangles are the ones on the
    // page.
    const tagBusPageLayout layout = BusPageLayout(2400, 2100, 600);
    // Inside a grid cell above the traces: paper white.
    EXPECT_EQ(page.pixel(layout.rcPlot.left + 20, layout.rcPlot.top + 8), qRgb(255, 255, 0xFF));
    // The tags' outline is black and their inside white.
    const int x = layout.nTagX;
    const int y = layout.nTagY[0];
    // On the tag's left edge; the next probe lies three dots in from the left and the bottom, off
    // the outline.
    EXPECT_EQ(page.pixel(x, y + 1), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(x + 3, y + layout.nTagHeight - 3), qRgb(255, 255, 255));
    // Some of the traces and the boxes are black ink on the plot.
    int black = 0;
    for (int yy = layout.rcPlot.top + 8; yy < layout.rcPlot.bottom - 8; ++yy) {
        // Each black dot in this column adds one. The loop keeps eight dots away from the plot's
        // top and bottom, so its border is not counted.
        black += page.pixel(layout.rcPlot.left + layout.rcPlot.Width() / 3, yy) == qRgb(0, 0, 0);
    }
    EXPECT_GT(black, 0);
}

TEST_F(BusPrintingTest, ColourPagesFillThePlotAndTheTags) {
    m_source.nColorPrint = 1;
    const QImage page = PrintedPage();
    const tagBusPageLayout layout = BusPageLayout(2400, 2100, 600);
    EXPECT_EQ(page.pixel(layout.rcPlot.left + 20, layout.rcPlot.top + 8), qRgb(10, 20, 30));
    // The third tag takes crTag[2], which is red.
    EXPECT_EQ(page.pixel(layout.nTagX + 3, layout.nTagY[2] + layout.nTagHeight - 3),
              qRgb(255, 0, 0)); // Res1
    // Table lines in grey.
    EXPECT_EQ(page.pixel(layout.rcTable.left + 5, layout.rcTable.top), qRgb(143, 143, 143));
}

TEST_F(BusPrintingTest, PrintsAPageToPdf) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bus.pdf"));
    {
        // The inner block ends the painter and then the printer, in reverse order of declaration,
        // so the PDF is finished before it is read.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setResolution(600);
        QPainter painter(&printer);
        CDC dc = CDC::ForPrinter(painter, printer);
        CPrintInfo info;
        m_source.nColorPrint = 1;
        DrawBusPrintPage(dc, info, m_source);
    }
    const std::vector<std::uint8_t> pdf = ReadAll(path.toStdString());
    // Also guards the next line, which takes the first five bytes without a check.
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
}

TEST_F(BusPrintingTest, ExportedPictureOfA703By494Pane) {
    const QImage image = BusExportImage(m_source);
    ASSERT_EQ(image.width(), 773);
    ASSERT_EQ(image.height(), 534);
    // The last column and row of a 773 x 534 picture, outside the plot that ends at 731 and 492.
    EXPECT_EQ(image.pixel(772, 533), qRgb(236, 233, 216)); // the margin
    EXPECT_EQ(image.pixel(40, 10), qRgb(10, 20, 30));      // inside the plot
    EXPECT_EQ(image.pixel(32, 10), qRgb(93, 93, 93));      // the first grid line
    const tagBusExportLayout layout = BusExportLayout(703, 494);
    EXPECT_EQ(image.pixel(1, layout.nTagY[0] + 18), qRgb(255, 255, 0)); // CH1 tag
    EXPECT_EQ(image.pixel(1, layout.nTagY[1] + 18), qRgb(0, 206, 206)); // CH2 tag
}

TEST_F(BusPrintingTest, BitmapRowsArePaddedToFourBytes) {
    const QImage image = BusExportImage(m_source);
    struct Case {
        int depth;
        int bits;
        std::size_t stride;
    };
    // The depth asked for and the depth written differ: 24 becomes 32 bits and 8 becomes 16. A
    // 16-bit row is 773 * 2 = 1546 bytes and is padded to 1548; a 32-bit row is 773 * 4 = 3092 and
    // needs no padding.
    for (const Case& c : {Case{16, 16, 1548}, Case{24, 32, 3092}, Case{8, 16, 1548}}) {
        const std::vector<std::uint8_t> dib = BusExportDIB(image, c.depth, 96, 96);
        ASSERT_FALSE(dib.empty()) << c.depth;
        EXPECT_EQ(Le32(dib, 4), 773u);
        EXPECT_EQ(Le32(dib, 8), 534u);
        // Only the low byte of the bit count is read, which is enough for 16 and 32.
        EXPECT_EQ(dib[14], c.bits);
        EXPECT_EQ(Le32(dib, 20), c.stride * 534) << c.depth; // image size
        EXPECT_EQ(c.stride % 4, 0u);
        EXPECT_EQ(Le32(dib, 24), 3780u); // 96 dpi in pixels per metre
        // The pixels follow the 40-byte header directly, with no colour table between them.
        ASSERT_EQ(dib.size(), 40 + c.stride * 534);
        if (c.bits == 16) {
            // The two bytes after each row's 773 pixels are zero.
            for (std::size_t row = 0; row < 534; ++row) {
                EXPECT_EQ(dib[40 + row * c.stride + 1546], 0);
                EXPECT_EQ(dib[40 + row * c.stride + 1547], 0);
            }
        }
    }
}

TEST_F(BusPrintingTest, ExportWritesTheChosenFileAndReplacesAnOldOneAfterAsking) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("bus.bmp")).toStdString();
    {
        // The block closes the old file before the export opens the same path.
        std::ofstream old(path);
        old << "an older file, longer than nothing";
    }
    CRecordingDialogService dialogs;
    // The first answer is for the file dialog, the second for the question whether to replace the
    // file.
    dialogs.QueueFile(CString(path));
    dialogs.QueueAnswer(IDYES);
    ExportBusBitmap(m_source, 32, 96, 96);
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    const RecordedFileDialog dialog = dialogs.FileDialogs()[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.filter, CString("Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*|"));
    EXPECT_EQ(dialog.initialName, CString("*.bmp"));
    EXPECT_EQ(dialog.defaultExtension, CString(".bmp"));
    EXPECT_EQ(dialog.flags, OFN_OVERWRITEPROMPT);
    EXPECT_EQ(dialogs.MessageBoxes().size(), 1u); // the replace question

    const std::vector<std::uint8_t> file = ReadAll(path);
    // 14 bytes of file header, 40 of bitmap header and the rows: 1651182 in total. The pixels
    // therefore start at byte 54, as checked below.
    ASSERT_EQ(file.size(), 14u + 40u + 3092u * 534u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 10), 54u);

    // A cancelled dialog must leave the file as the first export wrote it.
    dialogs.QueueCancel();
    ExportBusBitmap(m_source, 32, 96, 96);
    EXPECT_EQ(ReadAll(path).size(), file.size());
}

TEST_F(BusPrintingTest, AFileThatCannotBeWrittenIsReported) {
    CRecordingDialogService dialogs;
    // The folder does not exist, so opening the file fails; the error must be the only text shown.
    dialogs.QueueFile("/nonexistent-folder-of-the-test/bus.bmp");
    ExportBusBitmap(m_source, 32, 96, 96);
    EXPECT_EQ(dialogs.Texts(), std::vector<CString>{CString("Write File Error!")});
}

TEST_F(BusPrintingTest, AnEmptyWindowStillDrawsGridTagsAndRuler) {
    // The end now equals the start, and the Refresh makes the analysis take the empty window.
    m_analysis.m_dFracEnd = 0.0;
    m_analysis.Refresh(reinterpret_cast<const std::int8_t*>(m_record.data.data()),
                       reinterpret_cast<const std::int8_t*>(m_record.clock.data()), 2000);
    const QImage image = BusExportImage(m_source);
    EXPECT_EQ(image.pixel(32, 10), qRgb(93, 93, 93));
    EXPECT_EQ(image.pixel(1, BusExportLayout(703, 494).nTagY[0] + 18), qRgb(255, 255, 0));
    m_source.nColorPrint = 1;
    // The page must also come through a window of zero length; the image is returned only once
    // drawing has ended.
    const QImage page = PrintedPage();
    EXPECT_EQ(page.width(), 2400);
}

} // namespace
