#include "analysis/arithmetic/CArithmeticPrinter.h"
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"

#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/PrintPages.h"
#include "tests/analysis/arithmetic/SharedRecordFixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An A4 page at 600 dots per inch, printable from edge to edge: 4960 x 7016 pixels.
const CDeviceCaps kA4At600{4960, 7016, 600, 600, 4960, 7016, 0, 0};

class ArithmeticPrinterTest : public ::testing::Test {
protected:
    ArithmeticPrinterTest() {
        // CH2 divides by 0 every 10th sample; CH1 runs past the box at sample 5.
        m_shared.Fill([](int i) { return i == 5 ? 120 : 40; },
                      [](int i) { return i % 10 == 0 ? 0 : 20; });
        m_dlg.TakeSnapshot();
        m_dlg.ShowSnapshot();
    }

    // The page printed into an image as a printer would draw it.
    QImage PrintPage(int colour) {
        QImage page(kA4At600.horzRes, kA4At600.vertRes, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        CDC dc(painter, kA4At600, true);
        CPrintInfo info;
        m_printer.m_bColorPrint = colour;
        m_printer.OnBeginPrinting(&dc, &info);
        m_printer.OnPrint(&dc, &info);
        m_printer.OnEndPrinting(&dc, &info);
        return page;
    }

    CSharedRecordFixture m_shared{100, 100, 1000000, 1000000, 500};
    CArithmeticDlg m_dlg{100, nullptr};
    CArithmeticPrinter m_printer{m_dlg};
};

TEST_F(ArithmeticPrinterTest, DrawsTheBoxesAtTheirPlacesInBlackAndWhite) {
    const QImage page = PrintPage(0);
    EXPECT_EQ(m_printer.m_layout.input, CRect(688, 778, 4616, 3116));
    EXPECT_EQ(m_printer.m_layout.output, CRect(688, 3505, 4616, 5843));
    // Corners of both boxes and the middle of their edges are black; inside is white.
    for (const CRect& box : {m_printer.m_layout.input, m_printer.m_layout.output}) {
        for (const QPoint p : {QPoint(box.left, box.top), QPoint(box.right, box.bottom),
                               QPoint(box.left, (box.top + box.bottom) / 2),
                               QPoint((box.left + box.right) / 2, box.bottom)}) {
            EXPECT_EQ(page.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
        }
    }
    EXPECT_EQ(
        page.pixelColor(m_printer.m_layout.input.left + 150, m_printer.m_layout.input.top + 150),
        QColor(Qt::white));
}

TEST_F(ArithmeticPrinterTest, InColourTheTracesKeepTheirColoursAndMarkersReachTheTop) {
    // Input 1 at 40 counts lies at level 60; its +120 sample is held on the top edge.
    QComboBox* operation = m_dlg.SetupDlg().m_cbOperation;
    operation->setCurrentIndex(3);
    emit operation->activated(3);
    const QImage page = PrintPage(1);
    const CRect& in = m_printer.m_layout.input;
    const int levelOf40 = in.top + static_cast<int>(60 * (static_cast<float>(in.Height()) / 200));
    EXPECT_EQ(page.pixelColor(in.left + 2, levelOf40), kInput1Color);
    const int x5 = in.left + static_cast<int>(5 * (static_cast<float>(in.Width()) / 100));
    EXPECT_EQ(page.pixelColor(x5, in.top + 1), kInput1Color);
    EXPECT_EQ(page.pixelColor(in.left + 10, in.top + in.Height() / 4), kPaneGridColor);
    // Sample 10 divides by zero: a spike to the top edge of the output box.
    const CRect& out = m_printer.m_layout.output;
    const int x10 = out.left + static_cast<int>(10 * (static_cast<double>(out.Width()) / 100));
    EXPECT_EQ(page.pixelColor(x10, out.top + 2), kOutputColor);
    EXPECT_EQ(m_dlg.Result().Max(), 6.0);
}

TEST_F(ArithmeticPrinterTest, PrintsOnePdfPage) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("arith.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(600);
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    CPrintInfo info;
    ASSERT_TRUE(PrintPages(m_printer, printer, info));
    // The PDF's A4 page is 4958 x 7017 pixels: the boxes follow its size.
    const ArithmeticPrintLayout expected =
        LayOutArithmeticPage(printer.pageLayout().paintRectPixels(600).width(),
                             printer.pageLayout().paintRectPixels(600).height(), 600);
    EXPECT_EQ(m_printer.m_layout.input, expected.input);
    EXPECT_EQ(m_printer.m_layout.output, expected.output);
    EXPECT_EQ(m_printer.m_layout.input.left, 688);
    EXPECT_NEAR(m_printer.m_layout.output.top, 3505, 2);
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

} // namespace
