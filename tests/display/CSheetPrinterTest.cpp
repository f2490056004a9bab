// Printing the waveform sheet: the page grid for a zoom and a paper size (printed to PDF),
// the place of the scene on each page, the margins and the header, black and white, the
// print flags, and the print preview with the main window it stands in for and the page it
// shows.
#include "display/CSheetPrinter.h"
#include "display/CYTSheetView.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CViewPrintPreview.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/display/SheetTestSupport.h"
#include "tests/framework/preview/PreviewPageShot.h"
#include "tests/platform/qt/PdfPages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace ResourceIds;

// The white and black pixels, and the others, of an area.
struct Inks {
    int black = 0;
    int white = 0;
    int other = 0;
};

Inks InksOf(const QImage& image, const QRect& area) {
    Inks inks;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            (colour == Qt::black ? inks.black : colour == Qt::white ? inks.white : inks.other) += 1;
        }
    }
    return inks;
}

class CSheetPrinterTest : public CSheetTest {
protected:
    void SetUp() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(std::lround(screen->logicalDotsPerInchX()), 96);
        SetClientSize(QSize(500, 400));
        Sheet().SetWaveLength(100);
        Rebuild(TwoChannelSettings());
    }
    ~CSheetPrinterTest() override {
        g_bPrintProcess = 0;
        g_bPreview = 0;
        if (GetAppMainWindow() == &m_mainWindow) {
            SetAppMainWindow(nullptr);
        }
    }

    // Prints the sheet into a PDF file: a letter page at 600 pixels per inch, 0.25 inch
    // unprintable on the left and right (a printable area of 4800 x 6600 pixels), with the
    // pages from to to chosen in the print dialog (0, 0: all). Returns its page count.
    int PrintToPdf(float zoom, int from = 0, int to = 0) {
        Sheet().SetZoom(zoom);
        const QString path =
            m_dir.filePath(QStringLiteral("sheet%1-%2-%3.pdf").arg(zoom).arg(from).arg(to));
        QueuePdf(path, from, to);
        EXPECT_TRUE(Sheet().OnCommand(ID_FILE_PRINT));
        return PdfPageCount(path);
    }
    // The next print dialog chooses that PDF file and the pages from to to.
    void QueuePdf(const QString& path, int from, int to) {
        m_dialogs.QueuePrint(
            [this, path](QPrinter& printer) {
                m_strDocName = printer.docName();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                printer.setResolution(600);
                printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                                  QPageLayout::Portrait,
                                                  QMarginsF(0.25, 0, 0.25, 0), QPageLayout::Inch));
            },
            from, to);
    }

    // The sheet's print preview, opened in the place of a main window of the test's.
    CPreviewFrame* OpenPreview() {
        m_mainWindow.show();
        SetAppMainWindow(&m_mainWindow);
        EXPECT_TRUE(Sheet().OnCommand(ID_FILE_PRINT_PREVIEW));
        CPreviewFrame* frame = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            frame = frame != nullptr ? frame : dynamic_cast<CPreviewFrame*>(widget);
        }
        return frame;
    }
    void ClosePreview(CPreviewFrame& frame) {
        frame.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetAppMainWindow(nullptr);
    }

    QTemporaryDir m_dir;
    QString m_strDocName; // the document name the last print dialog saw
    CTestSampleBuffers m_buffers{100};
    QWidget m_mainWindow;
};

// A printer that draws into an image: caps as given, printing.
class CImagePrinter {
public:
    explicit CImagePrinter(const CDeviceCaps& caps)
        : m_image(caps.physicalWidth, caps.physicalHeight, QImage::Format_RGB32),
          m_painter(&m_image), m_dc(m_painter, caps, true) {
        m_image.fill(Qt::white);
    }
    ~CImagePrinter() { m_painter.end(); }

    QImage m_image;
    QPainter m_painter;
    CDC m_dc;
};

TEST_F(CSheetPrinterTest, PrintingToPdfGivesThePagesTheZoomNeeds) {
    // 600 pixels per inch against the screen's 96: 6 by whole numbers.
    EXPECT_EQ(PrintToPdf(5), 1);
    // (3192 x 1.2 x 6 / 4800 + 1) = 5 across, (2652 x 1.2 x 6 / 6600 + 1) = 3 down.
    EXPECT_EQ(PrintToPdf(36), 15);
    EXPECT_EQ(m_dialogs.PrintDialogCount(), 2);
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    EXPECT_EQ(g_bPrintProcess, 0);
}

// The print dialog offers the pages from 1 to the count of the printer as it stands when
// the dialog opens; the job prints the pages chosen there, held inside the pages it has.
TEST_F(CSheetPrinterTest, PrintingToPdfGivesThePagesChosenInThePrintDialog) {
    const struct {
        const char* name;
        float zoom;
        int from;
        int to;
        int pages;
    } cases[] = {
        {"pages 1 to 3 of 15", 36, 1, 3, 3},      {"pages 7 to 7 of 15", 36, 7, 7, 1},
        {"pages 14 to 20 of 15", 36, 14, 20, 2},  {"pages 20 to 30 of 15", 36, 20, 30, 1},
        {"pages 1 to 3 of one page", 5, 1, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.Clear();
        EXPECT_EQ(PrintToPdf(c.zoom, c.from, c.to), c.pages);
        // The count the dialog offers: the pages on the printer before the dialog.
        const QPrinter before(QPrinter::HighResolution);
        QImage nowhere(1, 1, QImage::Format_RGB32);
        QPainter painter(&nowhere);
        CDC dc(painter, CDC::PrinterCaps(before), true);
        CSheetPrinter job(Sheet());
        CPrintInfo info;
        job.OnBeginPrinting(&dc, &info);
        job.OnEndPrinting(&dc, &info);
        EXPECT_EQ(m_dialogs.PrintDialogPages(),
                  (std::vector<std::pair<int, int>>{{1, info.GetMaxPage()}}));
        EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
        EXPECT_EQ(g_bPrintProcess, 0);
    }
}

TEST_F(CSheetPrinterTest, ACancelledPrintDialogPrintsNothing) {
    EXPECT_TRUE(Sheet().OnCommand(ID_FILE_PRINT));
    EXPECT_EQ(m_dialogs.PrintDialogCount(), 1);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
}

TEST_F(CSheetPrinterTest, BeginningSetsTheGridAndTheFlagsTheEndClearsThem) {
    CSheetPrinter printer(Sheet());
    const CDeviceCaps caps{4800, 6600, 600, 600, 5100, 6600, 150, 0};
    CImagePrinter device({10, 10, 600, 600, 10, 10, 0, 0});
    CDC dc(device.m_painter, caps, true);
    Sheet().SetZoom(20);
    CPrintInfo info;
    printer.OnBeginPrinting(&dc, &info);
    EXPECT_EQ(printer.m_nPagesAcross, 3);
    EXPECT_EQ(printer.m_nPagesDown, 2);
    EXPECT_EQ(info.GetMaxPage(), 6);
    EXPECT_EQ(g_bPrintProcess, 1);
    EXPECT_EQ(g_bPreview, 0);
    printer.OnEndPrinting(&dc, &info);
    EXPECT_EQ(g_bPrintProcess, 0);

    CPrintInfo preview;
    preview.m_bPreview = true;
    printer.OnBeginPrinting(&dc, &preview);
    EXPECT_EQ(g_bPreview, 1);
    // A preview keeps its flags until it closes.
    printer.OnEndPrinting(&dc, &preview);
    EXPECT_EQ(g_bPrintProcess, 1);
    EXPECT_EQ(g_bPreview, 1);
}

TEST_F(CSheetPrinterTest, EachPageShowsItsPartOfTheSceneInsideTheMargins) {
    // A printer of the screen's resolution with a 10-pixel unprintable edge all round.
    const CDeviceCaps caps{780, 1080, 96, 96, 800, 1100, 10, 10};
    CSheetPrinter printer(Sheet());
    printer.m_bPrintBW = 0;
    Sheet().SetZoom(5);
    {
        CImagePrinter device(caps);
        CPrintInfo info;
        info.m_rectDraw = CRect(0, 0, 780, 1080);
        printer.OnBeginPrinting(&device.m_dc, &info);
        info.m_nCurPage = 1;
        printer.OnPrint(&device.m_dc, &info);
        printer.OnEndPrinting(&device.m_dc, &info);

        // 25 mm (94.5 pixels at 96 per inch) from the paper's edges, 10 of them unprintable.
        EXPECT_EQ(printer.m_nPrnOffsetLeft, 26);
        EXPECT_EQ(printer.m_nPrnOffsetTop, 26);
        const QPoint corner(info.m_rectDraw.left, info.m_rectDraw.top);
        EXPECT_EQ(corner, QPoint(85, 85));
        // The scene's black border starts at the print rectangle's corner, its screen
        // (background black, CH2's cyan trace drawn over CH1's on the centre line) 30
        // pixels further in.
        const QImage& page = device.m_image;
        EXPECT_EQ(page.pixelColor(corner + QPoint(5, 5)), QColor(Qt::black));
        EXPECT_EQ(page.pixelColor(corner - QPoint(5, 5)), QColor(Qt::white));
        EXPECT_EQ(page.pixelColor(corner + QPoint(280, 230)), QColor(0, 255, 255));
        // The header above the scene, in black.
        EXPECT_GT(InksOf(page, QRect(85, 0, 300, 85)).black, 0);
    }
    EXPECT_EQ(Sheet().m_nColorMode, 0);
}

// Page 1 of sheet as a new printer prints it (in black and white) on a printer of the
// screen's resolution with a 10-pixel unprintable edge all round.
QImage BlackAndWhitePage(CYTSheetView& sheet) {
    CSheetPrinter printer(sheet);
    EXPECT_EQ(printer.m_bPrintBW, 1);
    CImagePrinter device({780, 1080, 96, 96, 800, 1100, 10, 10});
    CPrintInfo info;
    printer.OnBeginPrinting(&device.m_dc, &info);
    printer.OnPrint(&device.m_dc, &info);
    printer.OnEndPrinting(&device.m_dc, &info);
    return device.m_image;
}

TEST_F(CSheetPrinterTest, BlackAndWhitePrintsBlackOnWhiteAndLeavesTheScreensMode) {
    const Inks inks = InksOf(BlackAndWhitePage(Sheet()), QRect(85, 85, 560, 460));
    EXPECT_EQ(inks.other, 0);
    EXPECT_GT(inks.black, 0);
    EXPECT_GT(inks.white, inks.black);
    EXPECT_EQ(Sheet().m_nColorMode, 0);
}

// The scale readout (model, volts/div and time/div) prints in ink on the black-and-white
// page, as the traces and the graticule do: every pixel it changes on the page is black.
TEST_F(CSheetPrinterTest, BlackAndWhitePrintsTheScaleReadoutInBlack) {
    const QImage withReadout = BlackAndWhitePage(Sheet());
    Sheet().m_Param.SetVisible(0);
    const QImage withoutReadout = BlackAndWhitePage(Sheet());
    Sheet().m_Param.SetVisible(1);
    ASSERT_EQ(withReadout.size(), withoutReadout.size());
    int changed = 0;
    int black = 0;
    for (int y = 0; y < withReadout.height(); ++y) {
        for (int x = 0; x < withReadout.width(); ++x) {
            if (withReadout.pixel(x, y) != withoutReadout.pixel(x, y)) {
                ++changed;
                black += withReadout.pixelColor(x, y) == Qt::black ? 1 : 0;
            }
        }
    }
    EXPECT_GT(changed, 50);
    EXPECT_EQ(black, changed);
}

TEST_F(CSheetPrinterTest, PageThreeOfATwoPageWideGridShowsTheSceneOnePageUp) {
    const CDeviceCaps caps{780, 1080, 96, 96, 800, 1100, 10, 10};
    CSheetPrinter printer(Sheet());
    printer.m_bPrintBW = 0;
    printer.m_nPagesAcross = 2;
    CImagePrinter first(caps);
    CImagePrinter third(caps);
    CPrintInfo info;
    info.m_nCurPage = 1;
    printer.OnPrint(&first.m_dc, &info);
    info.m_nCurPage = 3;
    printer.OnPrint(&third.m_dc, &info);
    // Page 3 puts the scene 1080 pixels up: none of it reaches this page.
    EXPECT_EQ(InksOf(third.m_image, QRect(85, 85, 560, 460)).white, 560 * 460);
    EXPECT_LT(InksOf(first.m_image, QRect(85, 85, 560, 460)).white, 560 * 460);
}

TEST_F(CSheetPrinterTest, PrintBlackAndWhiteToggles) {
    CCmdUI on(ID_FILE_PRINT_BW);
    ASSERT_TRUE(Sheet().OnUpdateCommand(ID_FILE_PRINT_BW, on));
    EXPECT_TRUE(on.IsChecked());
    ASSERT_TRUE(Sheet().OnCommand(ID_FILE_PRINT_BW));
    CCmdUI off(ID_FILE_PRINT_BW);
    Sheet().OnUpdateCommand(ID_FILE_PRINT_BW, off);
    EXPECT_FALSE(off.IsChecked());
    EXPECT_TRUE(off.IsEnabled());
}

TEST_F(CSheetPrinterTest, PreviewStandsInForTheMainWindowUntilItCloses) {
    CPreviewFrame* frame = OpenPreview();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(GetAppMainWindow(), frame);
    EXPECT_FALSE(m_mainWindow.isVisible());
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8(szPrintHeader));
    EXPECT_EQ(frame->View().PreviewWidget().pageCount(), 1);
    EXPECT_EQ(g_bPreview, 1);
    EXPECT_EQ(g_bPrintProcess, 1);

    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_mainWindow.isVisible());
    EXPECT_EQ(GetAppMainWindow(), &m_mainWindow);
    EXPECT_EQ(g_bPreview, 0);
    EXPECT_EQ(g_bPrintProcess, 0);
    SetAppMainWindow(nullptr);
}

// Page 1 of sheet as the print preview's printer (a printer as made, drawing on an image)
// prints it; area: where the scene lies on it.
QImage PreviewPrinterPage(CYTSheetView& sheet, QRect& area) {
    const QPrinter printer;
    const int dpi = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    const QRect paper = printer.pageLayout().fullRectPixels(dpi);
    CImagePrinter device({printable.width(), printable.height(), dpi, dpi, paper.width(),
                          paper.height(), printable.left() - paper.left(),
                          printable.top() - paper.top()});
    CSheetPrinter pages(sheet);
    CPrintInfo info;
    info.m_bPreview = true;
    info.m_rectDraw = CRect(0, 0, printable.width(), printable.height());
    pages.OnBeginPrinting(&device.m_dc, &info);
    pages.OnPrint(&device.m_dc, &info);
    area = QRect(QPoint(info.m_rectDraw.left, info.m_rectDraw.top),
                 QPoint(info.m_rectDraw.right - 1, info.m_rectDraw.bottom - 1));
    return device.m_image;
}

// The preview fits the page into its window and shows every dot of the grid, every tick,
// the frame, the handles and the texts that the printed page shows.
TEST_F(CSheetPrinterTest, ThePreviewShowsEveryDotAndLineThePagePrints) {
    CPreviewFrame* frame = OpenPreview();
    ASSERT_NE(frame, nullptr);
    QApplication::processEvents();
    const CPreviewPageShot shot(frame->View().PreviewWidget());
    EXPECT_LT(shot.Scale(), 0.9);
    QRect area;
    const QImage page = PreviewPrinterPage(Sheet(), area);
    const CPreviewPageShot::Ink ink = shot.InkOf(page, area);
    EXPECT_GT(ink.shown, 1500);
    EXPECT_EQ(ink.missing, 0);
    ClosePreview(*frame);
}

// The preview's Print ends the preview and prints the sheet, the pages chosen in its dialog.
TEST_F(CSheetPrinterTest, ThePreviewsPrintPrintsTheSheet) {
    Sheet().SetZoom(36);
    CPreviewFrame* frame = OpenPreview();
    ASSERT_NE(frame, nullptr);
    const QString path = m_dir.filePath(QStringLiteral("preview.pdf"));
    QueuePdf(path, 2, 3);
    frame->View().OnPreviewPrint();
    EXPECT_EQ(GetAppMainWindow(), &m_mainWindow);
    EXPECT_EQ(m_dialogs.PrintDialogCount(), 1);
    EXPECT_EQ(m_strDocName, QString::fromUtf8(szPrintHeader));
    EXPECT_EQ(PdfPageCount(path), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetAppMainWindow(nullptr);
    EXPECT_EQ(g_bPrintProcess, 0);
    EXPECT_EQ(g_bPreview, 0);
}

TEST_F(CSheetPrinterTest, ClosingTheSheetClosesItsPreview) {
    ASSERT_TRUE(Sheet().OnCommand(ID_FILE_PRINT_PREVIEW));
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_EQ(dynamic_cast<CPreviewFrame*>(widget), nullptr);
    }
    EXPECT_EQ(g_bPreview, 0);
    EXPECT_EQ(g_bPrintProcess, 0);
}

} // namespace
