// The measurement window in its frame: the grid a new window shows, the source, the
// buffers and the .mes file.
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "analysis/measurement/CMesFile.h"
#include "analysis/measurement/MeasurePictograms.h"
#include "analysis/measurement/MeasurementKind.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"
#include "tests/analysis/frame/PrintedGlyphs.h"

#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

using namespace ResourceIds;
using Bytes = std::vector<unsigned char>;

// Adds to the shared window fixture what the measurement tests need. The dialogs, view counts and
// file paths used below come from the base class, so these tests go through the same opening,
// saving and closing calls as the window itself.
class CWaveformMeasurementViewTest : public CAnalysisWindowTest {
protected:
    // The cast is to a reference, so a window whose view is of another class throws std::bad_cast
    // here instead of handing a null pointer to the test.
    CWaveformMeasurementView& Measurement(QWidget& window) {
        return dynamic_cast<CWaveformMeasurementView&>(AnalysisViewOf(window));
    }
    std::unique_ptr<QWidget> NewWindow() {
        std::unique_ptr<QWidget> window = Open(kMeasurementKind);
        EXPECT_NE(window, nullptr);
        return window;
    }
    // A record comes and is measured (the workspace's store takes it): the window's
    // buffers are sized for a record length noted since the last one.
    static void TakeRecord(CWaveformMeasurementView& view) {
        // Post only queues the message, so PumpEvents must run before Store for the record to
        // count as arrived. A failed ASSERT returns from this helper alone, not from the calling
        // test.
        ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_MEASURE_NEWDATA));
        PumpEvents();
        CArchive ar;
        view.Store(ar);
    }
};

// Most texts carry their own index, such as "7.00 v" for item 7, so a value shown in the wrong row
// is noticed. The four replaced ones cover a frequency, a leading space, an unknown value and the
// last item, whose cell gets a suffix.
std::array<CString, 25> SampleTexts() {
    std::array<CString, 25> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].Format("%zu.00 v", i);
    }
    texts[0] = "1.0000 kHz";
    texts[11] = " 50 %";
    texts[24] = "2.00 mv";
    texts[23] = "?";
    return texts;
}

// Pins the layout the other tests rely on: two heading rows, then item i in row i + 2, so the 25
// items fill rows 2 to 26 of the 52.
TEST_F(CWaveformMeasurementViewTest, ANewWindowShowsTitlesNamesAndPictogramsWithoutValues) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformMeasurementView& view = Measurement(*window);
    const CFlexGrid& grid = view.Grid();
    EXPECT_EQ(grid.GetRows(), 52);
    EXPECT_EQ(grid.GetCols(), 3);
    EXPECT_EQ(grid.GetFixedRows(), 2);
    EXPECT_EQ(grid.GetFixedCols(), 1);
    EXPECT_EQ(grid.GetTextMatrix(0, 1), szAppName);
    EXPECT_EQ(grid.GetTextMatrix(0, 2), szAppName);
    EXPECT_EQ(grid.Model().ColumnSpan(0, 1), 2);
    EXPECT_EQ(grid.GetTextMatrix(1, 0), "Figure");
    EXPECT_EQ(grid.GetTextMatrix(1, 1), "Type");
    EXPECT_EQ(grid.GetTextMatrix(1, 2), "Value");
    EXPECT_TRUE(grid.Model().Cell(1, 2).bold);
    for (int item = 0; item < 25; ++item) {
        EXPECT_EQ(grid.GetTextMatrix(item + 2, 1), MesItem[item][0]);
        EXPECT_EQ(grid.GetTextMatrix(item + 2, 2), "");
        EXPECT_EQ(grid.Model().Cell(item + 2, 0).picture, MeasurePictogram(item));
    }
    // Row 9 is item 7; the trailing space belongs to the name and is compared too.
    EXPECT_EQ(grid.GetTextMatrix(9, 1), "Rise Time ");
    EXPECT_EQ(grid.GetRowHeight(30), 300);
    EXPECT_EQ(grid.GetColWidth(2), 2880);
    // Column widths are in twips, 1440 to the inch, and the view reports pixels at 96 to the inch:
    // 6720 x 96 / 1440 = 448.
    EXPECT_EQ(view.GridWidth(), (960 + 2880 + 2880) * 96 / 1440);
    // A row of 300 twips is 20 pixels. Only the 2 heading rows and 25 item rows count, giving 540
    // pixels, not the height of all 52 rows.
    EXPECT_EQ(view.GridHeight(), 20 * 27);
    EXPECT_EQ(window->windowTitle().left(8), QStringLiteral("Measure_"));
}

TEST_F(CWaveformMeasurementViewTest, ANewSourceEmptiesTheValueColumn) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformMeasurementView& view = Measurement(*window);
    view.SetValueTexts(SampleTexts());
    // Item 24 is in row 26. The grid appends "/us" to the text "2.00 mv" it was given, while the
    // "?" of item 23 in the next check stays bare.
    EXPECT_EQ(view.Grid().GetTextMatrix(26, 2), "2.00 mv/us");
    EXPECT_EQ(view.Grid().GetTextMatrix(25, 2), "?");
    FrameOf(*window).EnableSourceButtons(true);
    // The source is changed through the frame's button handler, not the view's SetSource, so the
    // check covers the way from the frame to the view as well.
    FrameOf(*window).OnSourceCh2();
    EXPECT_EQ(view.GetSource(), 1);
    for (int row = 2; row < 27; ++row) {
        EXPECT_EQ(view.Grid().GetTextMatrix(row, 2), "");
    }
    // Only the values go; the names in column 1 must survive the change of source.
    EXPECT_EQ(view.Grid().GetTextMatrix(2, 1), "Frequency");
}

TEST_F(CWaveformMeasurementViewTest, BuffersFollowTheRecordLengthWithinTheReservation) {
    // Set before the window is made, because a new window takes both its sample count and its
    // buffer capacity from this shared length.
    waveDataLen = 2500;
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformMeasurementView& view = Measurement(*window);
    EXPECT_EQ(view.SampleCount(), 2500);
    EXPECT_EQ(view.BufferCapacity(), 2500);
    // A length noted and then the length held again: nothing to size.
    view.SetDataLength(10000);
    view.SetDataLength(2500);
    EXPECT_EQ(view.BufferCapacity(), 2500);
    view.SetDataLength(10000);
    // The capacity already answers with the noted length while the buffers themselves still have
    // the old one. The two agree again once a record has been taken.
    EXPECT_EQ(view.BufferCapacity(), 10000);
    EXPECT_EQ(view.BufferLength(), 2500); // sized when the next record comes
    EXPECT_EQ(view.SampleCount(), 2500);
    // The number of samples is set apart from the buffer size: SetDataLength left it at 2500, and
    // this call alone raises it.
    view.SetRecordLength(10000);
    EXPECT_EQ(view.SampleCount(), 10000);
    TakeRecord(view);
    EXPECT_EQ(view.BufferLength(), 10000);
    // 5 << 20 is 5 MiB, above the limit, so the capacity is cut to kMaxBufferBytes. The negative
    // length that follows ends as 0.
    view.SetDataLength(5 << 20);
    TakeRecord(view);
    EXPECT_EQ(view.BufferCapacity(), CWaveformMeasurementView::kMaxBufferBytes);
    view.SetDataLength(-4);
    TakeRecord(view);
    EXPECT_EQ(view.BufferCapacity(), 0);
}

// The .mes file of a window that never measured, byte for byte.
Bytes EmptyWindowFile(const CRect& rc, int samples) {
    // The archive's header for a class met for the first time: the tag FF FF, schema 3 and the
    // name length 24, each a little-endian 16-bit word. With the 24 letters of the name it takes
    // 30 bytes.
    Bytes bytes = {0xFF, 0xFF, 3, 0, 24, 0};
    const std::string name = "CWaveformMeasurementView";
    bytes.insert(bytes.end(), name.begin(), name.end());
    // Writes the lowest byte first, whatever the byte order of the host. The value goes through an
    // unsigned type so that a negative coordinate shifts as plain bits: -1 becomes FF FF FF FF.
    const auto add = [&bytes](std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(
                static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i)));
        }
    };
    for (const long value : {rc.left, rc.top, rc.right, rc.bottom}) {
        add(static_cast<std::int32_t>(value));
    }
    // Source 0 at offset 46, after the 30 header bytes and the 16 of the rectangle. The 25 zero
    // bytes that follow are the length bytes of 25 empty texts.
    add(0);
    bytes.insert(bytes.end(), 25, 0);
    // The sample count, then the buffer capacity. They are equal here because a new window takes
    // both from the same length.
    add(samples);
    add(samples);
    return bytes;
}

TEST_F(CWaveformMeasurementViewTest, AWindowThatNeverMeasuredSavesItsExactSize) {
    waveDataLen = 3200;
    const std::unique_ptr<QWidget> window = NewWindow();
    const Bytes bytes = SaveAs(*window, "empty.mes");
    EXPECT_EQ(bytes.size(), 30u + 16 + 4 + 25 + 8);
    EXPECT_EQ(bytes, EmptyWindowFile(Measurement(*window).FrameRectForFile(), 3200));
}

TEST_F(CWaveformMeasurementViewTest, AFileOpensAgainAsItWasSaved) {
    waveDataLen = 2500;
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformMeasurementView& view = Measurement(*window);
    view.SetSource(1);
    // Raises the capacity to 4000 but leaves 2500 samples, so the last two numbers of the file
    // differ and a swap between saving and loading would be caught.
    view.SetDataLength(4000);
    TakeRecord(view);
    view.SetValueTexts(SampleTexts());
    const Bytes first = SaveAs(*window, "first.mes");

    const std::unique_ptr<QWidget> opened = Open(kMeasurementKind, Path("first.mes").c_str());
    ASSERT_NE(opened, nullptr);
    CWaveformMeasurementView& loaded = Measurement(*opened);
    EXPECT_EQ(loaded.GetSource(), 1);
    EXPECT_EQ(loaded.ValueTexts(), SampleTexts());
    EXPECT_EQ(loaded.SampleCount(), 2500);
    EXPECT_EQ(loaded.BufferCapacity(), 4000);
    EXPECT_EQ(loaded.Grid().GetTextMatrix(2, 2), "1.0000 kHz");
    EXPECT_EQ(loaded.Grid().GetTextMatrix(26, 2), "2.00 mv/us");
    EXPECT_EQ(opened->windowTitle().toStdString(), Path("first.mes"));
    CChildFrame& frame = FrameOf(*opened);
    // The loaded source reaches the frame as well: CH2 is checked, and both buttons are disabled,
    // so the source of a loaded file cannot be switched by them.
    EXPECT_TRUE(frame.m_pCh2Button->isChecked());
    EXPECT_FALSE(frame.m_pCh1Button->isChecked());
    EXPECT_FALSE(frame.m_pCh1Button->isEnabled());
    EXPECT_FALSE(frame.m_pCh2Button->isEnabled());
    EXPECT_EQ(frame.m_nTableSource, 1);

    // Earlier dialogs are dropped first, so the next check speaks of this save alone: a window
    // opened from a file writes back to that path without asking for a name.
    m_dialogs.Clear();
    loaded.OnFileSave();
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    const Bytes again = FileContents(Path("first.mes"));
    // The frame's rectangle is the new window's own; everything after it is the same.
    ASSERT_EQ(again.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin() + 46, first.end(), again.begin() + 46));
    // Both saves come from the same window, so here the rectangle matches too and the whole file
    // can be compared.
    EXPECT_EQ(SaveAs(*opened, "second.mes"), again);
}

TEST_F(CWaveformMeasurementViewTest, HostileFilesChangeNothing) {
    const std::unique_ptr<QWidget> window = NewWindow();
    Measurement(*window).SetValueTexts(SampleTexts());
    const Bytes good = SaveAs(*window, "good.mes");
    // True only if Open returns no window, exactly one text is shown to the user and the number of
    // views is as before. Clearing the dialogs first keeps the messages of earlier files out of
    // the count.
    const auto refused = [&](const Bytes& bytes) {
        m_dialogs.Clear();
        WriteFileContents(Path("bad.mes"), bytes);
        const int views = m_views.GetViewCount();
        const bool none = Open(kMeasurementKind, Path("bad.mes").c_str()) == nullptr;
        return none && m_dialogs.Texts().size() == 1 && m_views.GetViewCount() == views;
    };
    // Tries every shorter file, from 0 bytes up to one byte less than the good one, so a cut
    // inside any field must be refused.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_TRUE(
            refused(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
    }
    const std::size_t sourceAt = 30 + 16;
    const std::size_t bufferAt = good.size() - 4;
    struct Patch {
        std::size_t at;
        std::vector<unsigned char> bytes;
    };
    // The only valid sources are 0 and 1, so 2 and -1 must fail. The buffer lengths are -1 and
    // 0x100001, one byte above 1 MiB. The last patch gives the first text a length of 200 instead
    // of 10, more than the file has left.
    for (const Patch& patch :
         {Patch{sourceAt, {2, 0, 0, 0}}, Patch{sourceAt, {0xFF, 0xFF, 0xFF, 0xFF}},
          Patch{bufferAt, {0xFF, 0xFF, 0xFF, 0xFF}}, Patch{bufferAt, {1, 0, 0x10, 0}},
          Patch{sourceAt + 4, {200}}}) {
        Bytes bad = good;
        std::copy(patch.bytes.begin(), patch.bytes.end(),
                  bad.begin() + static_cast<std::ptrdiff_t>(patch.at));
        EXPECT_TRUE(refused(bad)) << patch.at;
    }
    // A fixed seed makes a failing round repeatable with the same library. Every round starts
    // again from the good file and sets one byte, so damage does not add up.
    std::mt19937 random(16);
    for (int round = 0; round < 200; ++round) {
        Bytes bad = good;
        bad[std::uniform_int_distribution<std::size_t>(0, bad.size() - 1)(random)] =
            static_cast<unsigned char>(random());
        m_dialogs.Clear();
        WriteFileContents(Path("noise.mes"), bad);
        // Sound or not, opening never crashes; a window that opens shows 25 texts.
        if (const std::unique_ptr<QWidget> opened =
                Open(kMeasurementKind, Path("noise.mes").c_str())) {
            EXPECT_EQ(Measurement(*opened).Grid().GetRows(), 52);
        }
    }
    // The 1 MiB reservation itself is a sound buffer length.
    Bytes largest = good;
    // Written lowest byte first like the other numbers of the file. This is the accepted side of
    // the limit whose refused side, one byte more, is in the patches above.
    const std::uint32_t limit = CWaveformMeasurementView::kMaxBufferBytes;
    for (int i = 0; i < 4; ++i) {
        largest[bufferAt + static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(limit >> (8 * i));
    }
    WriteFileContents(Path("largest.mes"), largest);
    const std::unique_ptr<QWidget> opened = Open(kMeasurementKind, Path("largest.mes").c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Measurement(*opened).BufferCapacity(), CWaveformMeasurementView::kMaxBufferBytes);
}

// Printed in black and white, the Chinese grid keeps every pixel of each glyph of its
// colour print black: names (正频宽, 正占空比, 幅值 among them), headings, title and values.
TEST_F(CWaveformMeasurementViewTest, TheBlackAndWhitePageKeepsEveryPixelOfEachChineseGlyph) {
    // Must come before the window is opened, so that its grid is filled with the second name of
    // each item, MesItem[item][1].
    g_nLanguage = 1;
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformMeasurementView& view = Measurement(*window);
    view.SetValueTexts(SampleTexts());
    const QSize size(view.GridWidth() + 20, 52 * 20 + 20);
    const QImage colour = PrintedBody(view, 1, size, false);
    const QImage mono = PrintedBody(view, 1, size, true);
    constexpr int kRow = 20;      // pixels
    // 960 twips of pictogram column are 64 pixels. That leaves 384 for the other two columns, so
    // textWidth / 2 covers just the names.
    constexpr int kTextLeft = 64; // the names' column, right of the pictograms
    const int textWidth = view.GridWidth() - kTextLeft;
    for (const int item : {9, 11, 13}) {
        SCOPED_TRACE(item);
        const int row = item + 2;
        ASSERT_EQ(view.Grid().GetTextMatrix(row, 1), MesItem[item][1]);
        const std::vector<QPoint> glyphs =
            GlyphPixels(colour, QRect(kTextLeft, row * kRow, textWidth / 2, kRow));
        // Without a lower bound an empty list of glyph pixels would pass the next check without
        // testing anything.
        EXPECT_GT(glyphs.size(), 40u);
        EXPECT_EQ(NotBlack(mono, glyphs).size(), 0u);
    }
    // Every text of the grid's 27 rows, each glyph pixel in the text's own black.
    const std::vector<QPoint> glyphs =
        GlyphPixels(colour, QRect(kTextLeft, 0, textWidth, 27 * kRow));
    EXPECT_GT(glyphs.size(), 2000u);
    EXPECT_EQ(NotBlack(colour, glyphs).size(), 0u);
    EXPECT_EQ(NotBlack(mono, glyphs).size(), 0u);

    // On paper at 300 dpi, below the page header.
    const QImage colourPage = PrintedPage(view, 1, false);
    const QImage monoPage = PrintedPage(view, 1, true);
    const std::vector<QPoint> printed =
        GlyphPixels(colourPage, QRect(0, 296, colourPage.width(), colourPage.height() - 296));
    // 300 dpi against 96 is 3.125 times per side, or about 9.8 times the area, so the same texts
    // must cover more than 9 times as many pixels.
    EXPECT_GT(printed.size(), 9 * glyphs.size());
    EXPECT_EQ(NotBlack(monoPage, printed).size(), 0u);
}

TEST_F(CWaveformMeasurementViewTest, FileCloseAsksFirstAndClosesOnlyOnYes) {
    // Closing deletes the window itself, so the unique_ptr gives up ownership to avoid a second
    // delete. The QPointer turns null once the window is gone, which is what the checks below look
    // at.
    const QPointer<QWidget> window(NewWindow().release());
    window->show();
    // The answer is queued before the command because the question is asked while OnCommand runs.
    m_dialogs.QueueAnswer(IDNO);
    ASSERT_TRUE(Measurement(*window).OnCommand(ID_FILE_CLOSE));
    // Carries out pending deletions even after a No; otherwise a window closed by mistake could
    // still look alive here.
    DeleteClosedWindows();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, szCloseWindow[0]);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].type & MB_TYPEMASK, MB_YESNO);

    m_dialogs.QueueAnswer(IDYES);
    ASSERT_TRUE(Measurement(*window).OnCommand(ID_FILE_CLOSE));
    DeleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    // The list was not cleared in between, so it counts both questions.
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_views.GetViewCount(), 0);
}

} // namespace
