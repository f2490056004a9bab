#include "platform/qt/PrintPages.h"

#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/IPrintable.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the printing steps; its beginning sets the last page.
class RecordingPrintable : public IPrintable {
public:
    explicit RecordingPrintable(int lastPage, int stopAfter = 0)
        : m_nLastPage(lastPage), m_nStopAfter(stopAfter) {}

    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        m_steps.push_back("begin");
        m_bPrinting = pDC->IsPrinting();
        m_rectDraw = pInfo->m_rectDraw;
        pInfo->SetMaxPage(m_nLastPage);
    }
    void OnPrint(CDC*, CPrintInfo* pInfo) override {
        m_steps.push_back("page " + std::to_string(pInfo->m_nCurPage));
        m_pageRects.push_back(pInfo->m_rectDraw);
        pInfo->m_rectDraw.left += 100; // margins taken by this page only
        if (pInfo->m_nCurPage == m_nStopAfter) {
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

TEST_F(PrintPagesTest, AStepThatClearsContinuePrintingEndsTheJob) {
    RecordingPrintable printable(5, 2);
    CPrintInfo info;
    ASSERT_TRUE(PrintPages(printable, m_printer, info));
    EXPECT_EQ(printable.m_steps, (std::vector<std::string>{"begin", "page 1", "page 2", "end"}));
}

TEST_F(PrintPagesTest, APrinterThatCannotBePaintedOnRunsNoStep) {
    m_printer.setOutputFileName(m_dir.filePath("missing-folder/out.pdf"));
    RecordingPrintable printable(1);
    CPrintInfo info;
    EXPECT_FALSE(PrintPages(printable, m_printer, info));
    EXPECT_TRUE(printable.m_steps.empty());
}

} // namespace
