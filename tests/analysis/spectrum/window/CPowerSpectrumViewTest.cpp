// The power-spectrum window in its frame: a new window, live records, the .psm file in
// both directions through the window, damaged and hostile files, and the printed page in
// tiles.
#include "analysis/spectrum/CPowerSpectrumView.h"

#include "analysis/FftSpectrum.h"
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"
#include "analysis/spectrum/CSpectrumInputDlg.h"
#include "analysis/spectrum/CSpectrumWindowDlg.h"
#include "analysis/spectrum/PowerSpectrumKind.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/CWindowService.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"
#include "tests/platform/qt/PdfPages.h"

#include <QComboBox>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ResourceIds;
using Bytes = std::vector<unsigned char>;

// A sine of 60 counts, 20 periods in 2048 samples, and a square of 40 counts.
std::vector<unsigned char> Sine(int n) {
    // The bytes carry signed counts in two's complement: the trough of -60 near sample 77 is
    // stored as 196. A reader has to take them back as std::int8_t.
    std::vector<unsigned char> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<unsigned char>(
            static_cast<std::int8_t>(std::lround(60 * std::sin(2 * M_PI * 20 * i / 2048.0))));
    }
    return samples;
}

std::vector<unsigned char> Square(int n) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The level changes every 50 samples, starting low: samples 0 to 49 are -40 (byte 216), 50
        // to 99 are 40, so one period is 100 samples.
        samples[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i / 50 % 2 ? 40 : -40);
    }
    return samples;
}

// Gives each test two known channels and fixed scales, then drives a window through posted
// messages. The member m_channels is built before the constructor's body runs, so the scales below
// are written last.
class CPowerSpectrumViewTest : public CAnalysisWindowTest {
protected:
    CPowerSpectrumViewTest() {
        std::lock_guard lock(g_csLock);
        g_wfmParam.nTimeBaseIndex = 12;
        g_wfmParam.fTimeDiv = 50000;
        // The panel reports a thousandth of this value as millivolts per division: 1'000'000 comes
        // back as 1000 for CH1. CH2 has a different scale, so the two inputs can be told apart.
        g_wfmParam.llVoltDiv[0] = 1'000'000;
        g_wfmParam.llVoltDiv[1] = 2'000'000;
        g_wfmParam.nFFTdBDiv = 10;
        g_wfmParam.fFFTHzDiv = 5e6F;
        g_wfmParam.nFFTdBCenter = 0;
    }
    CPowerSpectrumView& Spectrum(QWidget& window) {
        // The cast to a reference throws std::bad_cast if the window holds another kind of view,
        // so a wrong view ends the test here.
        return dynamic_cast<CPowerSpectrumView&>(AnalysisViewOf(window));
    }
    std::unique_ptr<QWidget> NewWindow() {
        std::unique_ptr<QWidget> window = Open(kPowerSpectrumKind);
        // A fatal ASSERT compiles only in functions that return void, so this helper, which
        // returns the window, uses EXPECT.
        EXPECT_NE(window, nullptr);
        return window;
    }
    // Sends one new record to the window as the link does and lets it take it.
    void NewRecord(CPowerSpectrumView& view) {
        // The post only queues the message and passes no samples; the window takes the record when
        // PumpEvents delivers it. Results must be read after this helper returns.
        ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_SPECTRUM_NEWDATA));
        PumpEvents();
    }
    // The record the window would save, without the frame's rectangle.
    static Bytes Payload(const CPowerSpectrumView& view) {
        CArchive ar;
        // An empty rectangle stands in for the frame's place, so two payloads are equal exactly
        // when the rest of the stored record is equal, wherever the window lies.
        view.Panel().Record(CRect()).Store(ar);
        return ar.GetData();
    }

    CTestChannels m_channels{Sine(3200), Square(3200)};
};

TEST_F(CPowerSpectrumViewTest, ANewWindowTakesEachRecordAndComputesItsSpectrum) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CPowerSpectrumView& view = Spectrum(*window);
    // rfind with position 0 can match only at the very start, so this checks the prefix; the rest
    // of the title is left open.
    EXPECT_EQ(std::string(view.GetTitle()).rfind("Power_", 0), 0u);
    EXPECT_EQ(view.BufferCapacity(), 3200);
    window->show();
    view.StartUpdate();
    NewRecord(view);
    const CSpectrumComputation& computation = view.Panel().Computation();
    EXPECT_EQ(view.SampleCount(), 3200);
    EXPECT_EQ(computation.GetSignalScales().mvPerDiv, 1000);
    const auto ch1 = reinterpret_cast<const std::int8_t*>(m_channels.m_ch1.data());
    // The expected values are computed straight from the test's samples. The arguments 0 and 10
    // match the fixture's nFFTdBCenter and nFFTdBDiv; changing those there means changing them
    // here.
    EXPECT_EQ(computation.GetOrdinates(), ComputeSpectrumOrdinates(ch1, 3200, WIN_HANNING, 0, 10));

    // A window smaller than the form scrolls it.
    window->resize(300, 200);
    PumpEvents();
    EXPECT_LT(view.height(), view.Panel().height());
    EXPECT_TRUE(view.Panel().parentWidget()->parentWidget()->isVisible());

    // The new capacity holds at once, but the samples change only with the next record, which is
    // then cut from 3200 to 1000.
    view.SetDataLength(1000);
    EXPECT_EQ(view.BufferCapacity(), 1000);
    NewRecord(view);
    EXPECT_EQ(view.SampleCount(), 1000);
    view.StopUpdate();
}

TEST_F(CPowerSpectrumViewTest, AHiddenWindowComputesTheLastRecordWhenShown) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CPowerSpectrumView& view = Spectrum(*window);
    view.StartUpdate();
    const CSpectrumComputation& computation = view.Panel().Computation();
    // This has to be a copy: computation is a reference to the live object, and comparing it with
    // itself would prove nothing.
    const SpectrumOrdinates before = computation.GetOrdinates();
    NewRecord(view);
    // The message has been delivered by now, yet the ordinates are unchanged, because a window
    // that is not shown puts the computation off until it is.
    EXPECT_EQ(computation.GetOrdinates(), before);
    window->show();
    PumpEvents();
    const auto ch1 = reinterpret_cast<const std::int8_t*>(m_channels.m_ch1.data());
    EXPECT_EQ(computation.GetOrdinates(), ComputeSpectrumOrdinates(ch1, 3200, WIN_HANNING, 0, 10));
    view.StopUpdate();
}

TEST_F(CPowerSpectrumViewTest, ThePsmFileIs6512BytesAndReopensByteForByte) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CPowerSpectrumView& view = Spectrum(*window);
    window->show();
    NewRecord(view);
    QComboBox& input = view.Panel().InputPage().List();
    input.setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // by hand to make the panel act on the new index.
    emit input.activated(1);
    QComboBox& fft = view.Panel().WindowPage().List();
    fft.setCurrentIndex(0);
    emit fft.activated(0);
    const Bytes saved = SaveAs(*window, "a.psm");
    // One byte per sample for each of the two channels plus 112 bytes of other fields: 2 x 3200 +
    // 112 = 6512.
    ASSERT_EQ(saved.size(), 6512u);
    // The class name has 18 characters and fills bytes 6 to 23. The frame's rectangle follows in
    // bytes 24 to 39, which is why the comparisons below leave out that range.
    EXPECT_EQ(std::string(saved.begin() + 6, saved.begin() + 24), "CPowerSpectrumView");

    const std::unique_ptr<QWidget> reopened = Open(kPowerSpectrumKind, Path("a.psm").c_str());
    ASSERT_NE(reopened, nullptr);
    PumpEvents();
    CPowerSpectrumView& copy = Spectrum(*reopened);
    EXPECT_EQ(std::string(copy.GetTitle()), Path("a.psm"));
    EXPECT_EQ(copy.Panel().InputPage().Text().toStdString(), "CH2");
    EXPECT_EQ(copy.Panel().WindowPage().Text().toStdString(), "WIN_FLATTOP");
    EXPECT_EQ(copy.Panel().Computation().GetOrdinates(), view.Panel().Computation().GetOrdinates());
    // Saving a window opened from a file writes back to it without a dialog; everything
    // after the frame's rectangle (which follows the frame's place) comes back byte for
    // byte.
    const std::size_t dialogs = m_dialogs.FileDialogs().size();
    ASSERT_TRUE(copy.OnCommand(ID_FILE_SAVE));
    EXPECT_EQ(m_dialogs.FileDialogs().size(), dialogs);
    const Bytes again = FileContents(Path("a.psm"));
    // The sizes must agree before the comparison below, since std::equal with three iterators
    // reads as many bytes from the second range as the first one has.
    ASSERT_EQ(again.size(), saved.size());
    EXPECT_TRUE(std::equal(again.begin() + 40, again.end(), saved.begin() + 40));
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 24, again.begin()));
}

TEST_F(CPowerSpectrumViewTest, DamagedAndHostileFilesChangeNothing) {
    {
        std::lock_guard lock(g_csLock);
        // Forty samples keep the file at 192 bytes, so trying every shorter length below stays
        // quick.
        waveDataLen = 40;
    }
    const std::unique_ptr<QWidget> window = NewWindow();
    CPowerSpectrumView& view = Spectrum(*window);
    window->show();
    NewRecord(view);
    const Bytes good = SaveAs(*window, "good.psm");
    ASSERT_EQ(good.size(), 112u + 2 * 40);
    {
        std::lock_guard lock(g_csLock);
        waveDataLen = 3200;
    }
    // The window now holds 3200 samples while the good file holds 40, so a load that was refused
    // but still changed something would show up in the payload.
    view.SetDataLength(3200);
    NewRecord(view);
    const Bytes before = Payload(view);
    // True only if the load fails, exactly one message is shown and the window's record stays as
    // it was. Clearing the dialogs first makes the count belong to this load alone.
    const auto refused = [&](const Bytes& bytes) {
        m_dialogs.Clear();
        WriteFileContents(Path("bad.psm"), bytes);
        return !view.LoadFromFile(Path("bad.psm").c_str()) && m_dialogs.Texts().size() == 1 &&
               Payload(view) == before;
    };
    // Covers every cut from the empty file to one byte short; the whole file is left out because
    // it must open.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_TRUE(
            refused(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
    }
    Bytes trailing = good;
    trailing.push_back(0);
    // One byte too many is refused as well, so the file's length has to match its contents
    // exactly.
    EXPECT_TRUE(refused(trailing));
    struct Patch {
        std::size_t at;
        std::int32_t value;
    };
    const std::size_t windowTypeAt = good.size() - 4;
    // Each patch overwrites one 32-bit field after the rectangle and leaves the rest sound, so the
    // refusal is due to that field alone. The values 39 and 41 miss the file's 40 samples by one.
    for (const Patch& patch :
         {Patch{40, 2}, Patch{40, -1}, Patch{44, 3}, Patch{48, -1}, Patch{48, 41}, Patch{52, 39},
          Patch{52, 0x7FFFFFFF}, Patch{windowTypeAt, 3}, Patch{windowTypeAt, -1}}) {
        Bytes bad = good;
        // memcpy writes the value at any byte offset without needing an aligned address.
        std::memcpy(bad.data() + patch.at, &patch.value, sizeof patch.value);
        EXPECT_TRUE(refused(bad)) << patch.at << " " << patch.value;
    }
    // Random damage: opening never crashes, and a file that opens is sound.
    std::mt19937 random(18);
    for (int round = 0; round < 300; ++round) {
        Bytes bad = good;
        // The fixed seed repeats the same damage on every run. The new byte may equal the old one,
        // so a round may well leave a file that opens.
        bad[std::uniform_int_distribution<std::size_t>(0, bad.size() - 1)(random)] =
            static_cast<unsigned char>(random());
        WriteFileContents(Path("noise.psm"), bad);
        // Both outcomes are accepted: a refused file gives null and skips the check, and an opened
        // window is destroyed at the end of its round.
        if (const std::unique_ptr<QWidget> opened =
                Open(kPowerSpectrumKind, Path("noise.psm").c_str())) {
            EXPECT_LE(Spectrum(*opened).SampleCount(), Spectrum(*opened).BufferCapacity());
        }
    }
    // A file the program wrote always opens again.
    EXPECT_TRUE(view.LoadFromFile(Path("good.psm").c_str()));
    EXPECT_EQ(view.SampleCount(), 40);
}

// A printer that draws into an image of its page: 480 pixels per inch, five printer pixels
// for each screen pixel at 96.
class CImagePrinter {
public:
    static constexpr CDeviceCaps kCaps{1500, 2000, 480, 480, 1500, 2000, 0, 0};

    CImagePrinter() : m_image(kCaps.horzRes, kCaps.vertRes, QImage::Format_RGB32) {
        // A new QImage has undefined pixels, so the paper must be made white before anything is
        // drawn on it.
        m_image.fill(Qt::white);
    }
    QImage m_image;
};

TEST_F(CPowerSpectrumViewTest, EachPageShowsItsOwnTileOfThePrintedPage) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CPowerSpectrumView& view = Spectrum(*window);
    window->show();
    NewRecord(view);
    // Switches printing to colour, so that the tiles can be compared with PageImage(false) pixel
    // by pixel.
    ASSERT_TRUE(view.OnCommand(ID_FILE_PRINT_BW)); // colour
    const QImage page = view.Panel().PageImage(false);

    // 600 x 1.2 x 5 / 1500 + 1 = 3 across, 540 x 1.2 x 5 / 2000 + 1 = 2 down.
    std::vector<CImagePrinter> printed(6);
    CPrintInfo info;
    {
        // The block ends this painter before the page loop starts another on the same image, as a
        // QImage takes one active painter at a time.
        QPainter painter(&printed[0].m_image);
        CDC dc(painter, CImagePrinter::kCaps, true);
        info.m_rectDraw = CRect(0, 0, 1500, 2000);
        view.Printer().OnBeginPrinting(&dc, &info);
    }
    // The quotients are cut to whole pages: 3600 / 1500 + 1 = 3.4 gives 3 and 3240 / 2000 + 1 =
    // 2.62 gives 2, so 3 x 2 = 6 pages.
    ASSERT_EQ(info.GetMaxPage(), 6);
    EXPECT_EQ(view.PagesAcross(), 3);
    EXPECT_EQ(g_bPrintProcess, 1);
    CRect body;
    for (int p = 1; p <= 6; ++p) {
        QPainter painter(&printed[static_cast<std::size_t>(p - 1)].m_image);
        CDC dc(painter, CImagePrinter::kCaps, true);
        info.m_nCurPage = p;
        // Set afresh for each page, because OnPrint leaves the rectangle of the page's body in it,
        // which is read just below.
        info.m_rectDraw = CRect(0, 0, 1500, 2000);
        view.Printer().OnPrint(&dc, &info);
        body = info.m_rectDraw;
    }
    {
        QPainter painter(&printed[0].m_image);
        CDC dc(painter, CImagePrinter::kCaps, true);
        view.Printer().OnEndPrinting(&dc, &info);
    }
    EXPECT_EQ(g_bPrintProcess, 0);

    // Every fifth screen pixel of the page shows, at the middle of its 5 x 5 block, on the
    // one page whose tile holds it.
    int shown = 0;
    for (int y = 2; y < page.height(); y += 5) {
        for (int x = 2; x < page.width(); x += 5) {
            int pages = 0;
            for (int p = 0; p < 6; ++p) {
                // Pages run row by row, three to a row. For p = 4 (column 1, row 1), screen pixel
                // (302, 402) lies at 1512 and 2012 printer pixels, which gives dx = body.left + 12
                // and dy = body.top + 12.
                const int dx = body.left - 1500 * (p % 3) + 5 * x + 2;
                const int dy = body.top - 2000 * (p / 3) + 5 * y + 2;
                if (dx < 0 || dy < 0 || dx >= 1500 || dy >= 2000) {
                    continue;
                }
                ++pages;
                EXPECT_EQ(printed[static_cast<std::size_t>(p)].m_image.pixelColor(dx, dy),
                          page.pixelColor(x, y))
                    << x << "," << y << " on page " << p + 1;
            }
            EXPECT_LE(pages, 1);
            shown += pages;
        }
    }
    // Guards the loop above against passing with nothing compared, since a pixel that falls on no
    // page is accepted there.
    EXPECT_GT(shown, 0);
}

TEST_F(CPowerSpectrumViewTest, PrintingToPdfGivesThePagesThePrinterNeeds) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CPowerSpectrumView& view = Spectrum(*window);
    window->show();
    NewRecord(view);
    const auto print = [&](QPageSize::PageSizeId size, const char* name) {
        const QString path = QString::fromStdString(Path(name));
        // The queued function plays the user in the print dialog. It runs later, inside OnCommand,
        // so it holds its own copies of the path and size.
        m_dialogs.QueuePrint([path, size](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setResolution(600);
            printer.setPageLayout(QPageLayout(QPageSize(size), QPageLayout::Portrait,
                                              QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
        });
        EXPECT_TRUE(view.OnCommand(ID_FILE_PRINT));
        return PdfPageCount(path);
    };
    // At 600 pixels per inch (6 per screen pixel): a letter page takes the page at once;
    // an A6 page (2480 x 3496) takes 600 x 1.2 x 6 / 2480 + 1 = 2 across and
    // 540 x 1.2 x 6 / 3496 + 1 = 2 down.
    EXPECT_EQ(print(QPageSize::Letter, "letter.pdf"), 1);
    EXPECT_EQ(print(QPageSize::A6, "a6.pdf"), 4);
    EXPECT_EQ(g_bPrintProcess, 0);
    CCmdUI ui(ID_FILE_EXPORT);
    // Export may be either unknown to the view or known but disabled; both count as not available.
    EXPECT_FALSE(view.OnUpdateCommand(ID_FILE_EXPORT, ui) && ui.IsEnabled());
}

TEST_F(CPowerSpectrumViewTest, FileCloseClosesTheWindowAtOnce) {
    // The window deletes itself on closing, so the unique_ptr must give up ownership first. The
    // QPointer turns null when the window is gone, which is what the test checks.
    const QPointer<QWidget> window(NewWindow().release());
    window->show();
    CPowerSpectrumView& view = Spectrum(*window);
    view.StartUpdate();
    ASSERT_TRUE(view.OnCommand(ID_FILE_CLOSE));
    // Carries out the pending deletion; view refers into the window and must not be used after
    // this.
    DeleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    EXPECT_EQ(m_views.GetViewCount(), 0);
    // The test never calls StopUpdate, so a count of zero shows that closing also ended the
    // updating.
    EXPECT_EQ(g_updateNum, 0);
}

} // namespace
