/*
 * Prints into a PDF in a temporary folder and compares the steps a printable receives with those
 * expected. PrintPages drives RecordingPrintable through beginning, pages and end, while one
 * CPrintInfo carries the page range, the drawing rectangle and the continue flag between them. The
 * number of pages is settled only during the beginning step, so the chosen range has to be limited
 * after it. CountPrintPages is checked apart, through the device values its callback sees.
 */
#include "platform/qt/PrintPages.h"

#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/IPrintable.h"
#include "tests/platform/qt/PdfPages.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the printing steps; its beginning sets the last page.
class RecordingPrintable : public IPrintable {
public:
    // A stopAfter of 0 never stops the job, because the pages are numbered from 1.
    explicit RecordingPrintable(int lastPage, int stopAfter = 0)
        : m_nLastPage(lastPage), m_nStopAfter(stopAfter) {}

    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        m_steps.push_back("begin");
        m_bPrinting = pDC->IsPrinting();
        // Kept as the reference for the rectangle that each page should start from.
        m_rectDraw = pInfo->m_rectDraw;
        pInfo->SetMaxPage(m_nLastPage);
    }
    void OnPrint(CDC*, CPrintInfo* pInfo) override {
        m_steps.push_back("page " + std::to_string(pInfo->m_nCurPage));
        // Taken before the line below shifts the left edge; if the shift were carried over, the
        // next page would record a left edge 100 too large.
        m_pageRects.push_back(pInfo->m_rectDraw);
        pInfo->m_rectDraw.left += 100; // margins taken by this page only
        if (pInfo->m_nCurPage == m_nStopAfter) {
            // The current page is already recorded, so the flag affects only the pages after it.
            pInfo->m_bContinuePrinting = false;
        }
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_steps.push_back("end"); }

    std::vector<std::string> m_steps;
    bool m_bPrinting = false;
    CRect m_rectDraw;
    std::vector<CRect> m_pageRects;

private:
    int m_nLastPage;
    int m_nStopAfter;
};

class PrintPagesTest : public testing::Test {
protected:
    PrintPagesTest() {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_dir.filePath("out.pdf"));
    }

    // Declared before the printer, so the folder is created first and removed only after the
    // printer is gone.
    QTemporaryDir m_dir;
    QPrinter m_printer{QPrinter::HighResolution};
};

TEST_F(PrintPagesTest, PrintsEveryPageBetweenBeginningAndEnd) {
    RecordingPrintable printable(3);
    CPrintInfo info;
    ASSERT_TRUE(PrintPages(printable, m_printer, info));
    EXPECT_EQ(printable.m_steps,
              (std::vector<std::string>{"begin", "page 1", "page 2", "page 3", "end"}));
    EXPECT_TRUE(printable.m_bPrinting);
    // Every page starts from the whole printable area, whatever the one before took.
    ASSERT_EQ(printable.m_pageRects.size(), 3u);
    for (const CRect& rect : printable.m_pageRects) {
        EXPECT_EQ(rect, printable.m_rectDraw);
    }
    EXPECT_EQ(printable.m_rectDraw.left, 0);
    EXPECT_GT(printable.m_rectDraw.Width(), 0);
    EXPECT_GT(printable.m_rectDraw.Height(), 0);
    EXPECT_GT(QFileInfo(m_dir.filePath("out.pdf")).size(), 0);
}

// The pages chosen in the print dialog, held inside the pages the job has; all pages when
// none were chosen.
TEST_F(PrintPagesTest, PrintsThePagesChosenInsideThePagesTheJobHas) {
    // A range of 0 to 0 means no choice. Both ends are held to the job's pages: 4 to 9 of 5 prints
    // 4 and 5, and 7 to 9 of 5 becomes 5 to 5, so one page still prints.
    const struct {
        const char* name;
        int lastPage;
        int from;
        int to;
        std::vector<int> pages;
    } cases[] = {
        {"none chosen", 5, 0, 0, {1, 2, 3, 4, 5}},
        {"pages 1 to 3", 5, 1, 3, {1, 2, 3}},
        {"pages 2 to 4", 5, 2, 4, {2, 3, 4}},
        {"one page", 5, 4, 4, {4}},
        {"to beyond the last page", 5, 4, 9, {4, 5}},
        {"wholly beyond the last page", 5, 7, 9, {5}},
        {"a one-page job", 1, 1, 3, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrintable printable(c.lastPage);
        CPrintInfo info;
        // The range is set before the job's last page is known; OnBeginPrinting supplies that
        // later.
        info.SetFromToPage(c.from, c.to);
        ASSERT_TRUE(PrintPages(printable, m_printer, info));
        std::vector<std::string> steps{"begin"};
        for (const int page : c.pages) {
            steps.push_back("page " + std::to_string(page));
        }
        steps.push_back("end");
        EXPECT_EQ(printable.m_steps, steps);
        // Each case prints to the same file name, so the count is that of the job just finished.
        EXPECT_EQ(PdfPageCount(m_dir.filePath("out.pdf")), static_cast<int>(c.pages.size()));
    }
}

TEST_F(PrintPagesTest, CountingPagesUsesThePrintersCapabilitiesAndDrawsNothing) {
    // At 600 dots per inch a Letter page of 8.5 by 11 inches is 5100 by 6600 dots. The side
    // margins of 0.25 inch take 150 dots each, which leaves 5100 - 300 = 4800 across, and no
    // margin reduces the height.
    m_printer.setResolution(600);
    m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                        QMarginsF(0.25, 0, 0.25, 0), QPageLayout::Inch));
    CDeviceCaps seen;
    EXPECT_EQ(CountPrintPages(
                  m_printer,
                  [&](CDC& dc) {
                      EXPECT_TRUE(dc.IsPrinting());
                      // The values are assigned by position, so their order must follow the fields
                      // of CDeviceCaps.
                      seen = {dc.GetDeviceCaps(HORZRES),         dc.GetDeviceCaps(VERTRES),
                              dc.GetDeviceCaps(LOGPIXELSX),      dc.GetDeviceCaps(LOGPIXELSY),
                              dc.GetDeviceCaps(PHYSICALWIDTH),   dc.GetDeviceCaps(PHYSICALHEIGHT),
                              dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY)};
                      // The callback's result is handed back unchanged as the page count.
                      return 7;
                  }),
              7);
    EXPECT_EQ(seen.horzRes, 4800);
    EXPECT_EQ(seen.vertRes, 6600);
    EXPECT_EQ(seen.logPixelsX, 600);
    EXPECT_EQ(seen.physicalWidth, 5100);
    EXPECT_EQ(seen.physicalOffsetX, 150);
    // No output file may appear, since counting must not start a print job.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("out.pdf")));
}

TEST_F(PrintPagesTest, AStepThatClearsContinuePrintingEndsTheJob) {
    // Stops after page 2 of 5; the end step still runs, so a printable can release what it set up
    // at the beginning.
    RecordingPrintable printable(5, 2);
    CPrintInfo info;
    ASSERT_TRUE(PrintPages(printable, m_printer, info));
    EXPECT_EQ(printable.m_steps, (std::vector<std::string>{"begin", "page 1", "page 2", "end"}));
}

TEST_F(PrintPagesTest, APrinterThatCannotBePaintedOnRunsNoStep) {
    // The folder does not exist, so the PDF cannot be created and painting cannot begin.
    m_printer.setOutputFileName(m_dir.filePath("missing-folder/out.pdf"));
    RecordingPrintable printable(1);
    CPrintInfo info;
    EXPECT_FALSE(PrintPages(printable, m_printer, info));
    // Not even the beginning step runs, and so no end step is owed.
    EXPECT_TRUE(printable.m_steps.empty());
}

} // namespace
