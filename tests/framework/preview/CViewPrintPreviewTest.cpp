#include "framework/preview/CViewPrintPreview.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CPrintOwner.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CMessageWindow.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/CQtWindowService.h"
#include "platform/qt/WindowMessageIds.h"
#include "tests/framework/preview/PreviewPageShot.h"
#include "tests/platform/qt/PdfPages.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The screen control's part: counts its printing steps and prints two pages; the pages of
// its previews and of its print jobs apart.
class RecordingOwner : public CPrintOwner {
public:
    int PrintPageCount(CDC&) override { return 2; }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        ++m_nBegun;
        m_bSawPrinterContext = pDC != nullptr && pDC->IsPrinting() && pInfo->m_bPreview;
        pInfo->SetMaxPage(2);
    }
    void OnPrint(CDC*, CPrintInfo* pInfo) override {
        (pInfo->m_bPreview ? m_pages : m_printedPages).push_back(pInfo->m_nCurPage);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++m_nEnded; }

    int m_nBegun = 0;
    int m_nEnded = 0;
    bool m_bSawPrinterContext = false;
    std::vector<int> m_pages;
    std::vector<int> m_printedPages;
    QString m_strPdf; // where its print jobs go

protected:
    void PreparePrinter(QPrinter& printer) override { printer.setDocName("owner"); }
};

// The main window with its children; records the window messages posted to it.
class RecordingMainWindow : public QMainWindow, public CMessageWindow {
public:
    RecordingMainWindow() : CMessageWindow(this) { setCentralWidget(new QWidget(this)); }

    std::vector<std::pair<unsigned int, std::uintptr_t>> m_messages;

protected:
    bool event(QEvent* e) override { return DispatchWindowMessage(e) || QMainWindow::event(e); }
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t) override {
        m_messages.emplace_back(message, wParam);
    }
};

// The owner's side of opening a preview: the main window hides and the preview frame takes
// its place as the application's main window.
class CViewPrintPreviewTest : public testing::Test {
protected:
    CViewPrintPreviewTest() {
        CWindowService::Install(&m_windows);
        m_mainWindow.show();
        SetAppMainWindow(&m_mainWindow);
        m_frame = OpenPreview();
    }
    ~CViewPrintPreviewTest() override {
        delete m_frame.data();
        SetAppMainWindow(nullptr);
        CWindowService::Install(nullptr);
    }

    // The owner's preview in the main window's place.
    CPreviewFrame* OpenPreview() {
        auto* frame = new CPreviewFrame;
        CViewPrintPreview& view = frame->View();
        m_owner.m_bPreviewOpen = 1;
        view.m_pOwner = &m_owner;
        view.m_pOldMainWnd = &m_mainWindow;
        SetAppMainWindow(frame);
        m_mainWindow.hide();
        view.OnFilePrintPreview();
        return frame;
    }

    static void DeleteClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    CQtWindowService m_windows;
    RecordingMainWindow m_mainWindow;
    RecordingOwner m_owner;
    QPointer<CPreviewFrame> m_frame;
};

TEST_F(CViewPrintPreviewTest, PreviewDrawsTheOwnersPagesThroughTheView) {
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(GetAppMainWindow(), m_frame.data());
    EXPECT_GE(m_owner.m_nBegun, 1);
    EXPECT_EQ(m_owner.m_nBegun, m_owner.m_nEnded);
    EXPECT_TRUE(m_owner.m_bSawPrinterContext);
    ASSERT_GE(m_owner.m_pages.size(), 2u);
    EXPECT_EQ(m_owner.m_pages[0], 1);
    EXPECT_EQ(m_owner.m_pages[1], 2);
    EXPECT_EQ(m_frame->View().PreviewWidget().pageCount(), 2);
}

TEST_F(CViewPrintPreviewTest, ClosingBringsBackTheMainWindowAndDestroysTheFrame) {
    m_frame->close();
    EXPECT_TRUE(m_mainWindow.isVisible());
    EXPECT_TRUE(m_mainWindow.centralWidget()->isVisible());
    EXPECT_EQ(GetAppMainWindow(), &m_mainWindow);
    EXPECT_EQ(m_owner.m_bPreviewOpen, 0);
    DeleteClosedWindows();
    EXPECT_TRUE(m_frame.isNull());
}

TEST_F(CViewPrintPreviewTest, EndingTwiceEndsOnce) {
    m_frame->View().OnEndPrintPreview();
    m_owner.m_bPreviewOpen = 1; // a new preview of the owner opened in between
    m_frame->close();
    EXPECT_EQ(m_owner.m_bPreviewOpen, 1);
    DeleteClosedWindows();
    EXPECT_TRUE(m_frame.isNull());
}

TEST_F(CViewPrintPreviewTest, CtrlPInThePreviewPrintsNothing) {
    const std::size_t pagesBefore = m_owner.m_pages.size();
    int shortcuts = 0;
    for (QAction* action : m_frame->actions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P)) {
            ++shortcuts;
            action->trigger();
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shortcuts, 1);
    EXPECT_TRUE(m_frame->View().OnCommand(ResourceIds::ID_FILE_PRINT));
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_owner.m_pages.size(), pagesBefore);
    EXPECT_TRUE(m_mainWindow.m_messages.empty());
}

// The preview's Print ends the preview and prints through the owner, with the owner's print
// dialog and the pages chosen there; the main window (whose active child may be another
// window) is not asked to print.
TEST_F(CViewPrintPreviewTest, PrintButtonEndsThePreviewAndPrintsTheOwnersPagesChosen) {
    const struct {
        const char* name;
        int from;
        int to;
        std::vector<int> pages;
    } cases[] = {
        {"all pages", 0, 0, {1, 2}},
        {"page 2", 2, 2, {2}},
        {"beyond the last page", 3, 9, {2}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDialogService dialogs;
        const QString pdf = dir.filePath(QString::fromUtf8(c.name) + ".pdf");
        QString docName;
        dialogs.QueuePrint(
            [&](QPrinter& printer) {
                docName = printer.docName();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
            },
            c.from, c.to);
        m_owner.m_printedPages.clear();
        if (m_frame.isNull()) {
            m_frame = OpenPreview();
        }
        m_frame->View().OnPreviewPrint();
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_mainWindow.isVisible());
        EXPECT_EQ(GetAppMainWindow(), &m_mainWindow);
        EXPECT_EQ(m_owner.m_bPreviewOpen, 0);
        EXPECT_EQ(dialogs.PrintDialogPages(), (std::vector<std::pair<int, int>>{{1, 2}}));
        EXPECT_EQ(docName, "owner");
        EXPECT_EQ(m_owner.m_printedPages, c.pages);
        EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(c.pages.size()));
        EXPECT_TRUE(m_mainWindow.m_messages.empty());
        DeleteClosedWindows();
        EXPECT_TRUE(m_frame.isNull());
    }
}

TEST_F(CViewPrintPreviewTest, ACancelledPrintDialogAfterThePreviewPrintsNothing) {
    CRecordingDialogService dialogs;
    m_frame->View().OnPreviewPrint();
    EXPECT_EQ(dialogs.PrintDialogCount(), 1);
    EXPECT_TRUE(m_owner.m_printedPages.empty());
    EXPECT_EQ(GetAppMainWindow(), &m_mainWindow);
}

TEST_F(CViewPrintPreviewTest, AMainWindowGoneMeanwhileIsNotTouched) {
    auto* other = new QMainWindow;
    m_frame->View().m_pOldMainWnd = other;
    delete other;
    m_frame->close();
    EXPECT_EQ(m_owner.m_bPreviewOpen, 0);
    DeleteClosedWindows();
    EXPECT_TRUE(m_frame.isNull());
    EXPECT_EQ(GetAppMainWindow(), nullptr);
}

// A window that prints, like the sheet and the analysis windows, a picture of its own: a
// grid of one-pixel black lines every 5 pixels, 100 pixels inside the page.
class GridOwner : public CPrintOwner {
public:
    static constexpr QRect kGrid{100, 100, 401, 301};

    GridOwner() : m_grid(kGrid.size(), QImage::Format_RGB32) {
        m_grid.fill(Qt::white);
        QPainter painter(&m_grid);
        painter.setPen(Qt::black);
        for (int x = 0; x < kGrid.width(); x += 5) {
            painter.drawLine(x, 0, x, kGrid.height() - 1);
        }
        for (int y = 0; y < kGrid.height(); y += 5) {
            painter.drawLine(0, y, kGrid.width() - 1, y);
        }
    }
    int PrintPageCount(CDC&) override { return 1; }
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override { pInfo->SetMaxPage(1); }
    void OnPrint(CDC* pDC, CPrintInfo*) override {
        pDC->Painter().drawImage(kGrid.topLeft(), m_grid);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override {}

    // The page as the printer's device pixels hold it.
    QImage Page() const {
        QImage page(kGrid.bottomRight().x() + 100, kGrid.bottomRight().y() + 100,
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.drawImage(kGrid.topLeft(), m_grid);
        return page;
    }

protected:
    void PreparePrinter(QPrinter&) override {}

private:
    QImage m_grid;
};

// Shrunk to fit the view, or further, every line the page prints still shows, each preview
// pixel the mean of the printed pixels it covers; at 100 % the preview shows the page pixel
// for pixel, and above it every line still shows.
TEST(CViewPrintPreviewPageTest, EveryLineThePagePrintsShowsAtEveryZoom) {
    GridOwner owner;
    auto* frame = new CPreviewFrame;
    frame->View().m_pOwner = &owner;
    frame->View().OnFilePrintPreview();
    QPrintPreviewWidget& preview = frame->View().PreviewWidget();
    QCoreApplication::processEvents();
    const QImage page = owner.Page();
    const struct {
        const char* name;
        std::function<void()> zoom;
        double below;
    } cases[] = {
        {"fitted", [] {}, 0.9},
        {"zoomed out", [&] { preview.setZoomFactor(0.3); }, 0.35},
        {"100 %", [&] { preview.setZoomFactor(1.0); }, 1.01},
        {"200 %", [&] { preview.setZoomFactor(2.0); }, 2.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.zoom();
        // The page's top left corner in view.
        auto* view = preview.findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        view->horizontalScrollBar()->setValue(0);
        view->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        const CPreviewPageShot shot(preview);
        ASSERT_FALSE(shot.Image().isNull());
        EXPECT_LT(shot.Scale(), c.below);
        const CPreviewPageShot::Ink ink = shot.InkOf(page, GridOwner::kGrid);
        EXPECT_GT(ink.shown, 5000);
        EXPECT_EQ(ink.missing, 0);
        if (shot.Scale() < 1.0) {
            // Each preview pixel is the mean of the printed pixels it covers: the ink stays.
            const double printed = CPreviewPageShot::InkIn(page, GridOwner::kGrid);
            const double expected = printed * shot.Scale() * shot.Scale();
            EXPECT_NEAR(shot.InkIn(GridOwner::kGrid), expected, 0.03 * expected);
        } else if (shot.Scale() == 1.0) {
            // Pixel for pixel.
            int differing = 0;
            for (int y = GridOwner::kGrid.top(); y <= GridOwner::kGrid.bottom(); ++y) {
                for (int x = GridOwner::kGrid.left(); x <= GridOwner::kGrid.right(); ++x) {
                    differing += shot.GreyAt(QPoint(x, y)) != qGray(page.pixel(x, y)) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
    delete frame;
}

} // namespace
