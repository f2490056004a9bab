// The bus window's tags: every line name ("SDA", "SCL", "DATA", "CLK", the same in both
// languages) and "Res1" and "Res2" stay inside their tag, in the window's 30 x 20 tag
// image (the screen and the exported bitmap) at the screen's resolutions and on the page
// at the printer's, in black and white and in colour; the label font shrinks only where
// the label would not fit.
#include "bus/print/BusPrintDrawing.h"

#include "bus/print/BusPrintLayout.h"
#include "bus/window/BusPaneDrawing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kLabels[] = {"SDA", "SCL", "DATA", "CLK", "Res1", "Res2"};
constexpr COLORREF kFill = RGB(0, 206, 206);

// The label's pixels: those where a picture of the tag with it differs from one of the same
// tag without it, outside the tag's rectangle and inside it.
struct Ink {
    int outside = 0;
    int inside = 0;
};

template <typename DrawTag>
Ink LabelInk(QSize size, const QRect& tag, const char* label, DrawTag draw) {
    QImage pictures[2] = {QImage(size, QImage::Format_RGB32), QImage(size, QImage::Format_RGB32)};
    for (int k = 0; k < 2; ++k) {
        pictures[k].fill(Qt::white);
        QPainter painter(&pictures[k]);
        draw(painter, CString(k == 0 ? label : ""));
    }
    Ink ink;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (pictures[0].pixel(x, y) != pictures[1].pixel(x, y)) {
                ++(tag.contains(x, y) ? ink.inside : ink.outside);
            }
        }
    }
    return ink;
}

TEST(BusPrintDrawingTest, TagLabelsStayInsideTheWindowsTagImage) {
    for (const int dpi : {96, 120, 144, 192}) {
        for (const char* label : kLabels) {
            SCOPED_TRACE(testing::Message() << label << " at " << dpi << " dpi");
            const Ink ink = LabelInk(QSize(60, 40), QRect(0, 0, 30, 20), label,
                                     [&](QPainter& painter, const CString& text) {
                                         DrawBusTagImage(painter, 0, 0, kFill, text, dpi);
                                     });
            EXPECT_EQ(ink.outside, 0);
            EXPECT_GT(ink.inside, 10);
        }
    }
}

TEST(BusPrintDrawingTest, TagLabelsStayInsideThePrintedTags) {
    for (const int dpi : {300, 600, 1200}) {
        const tagBusPageLayout page = BusPageLayout(8 * dpi, 11 * dpi, dpi);
        const int w = page.nTagWidth;
        const int h = page.nTagHeight;
        const QFont font = BusPrintFont(page.nTagFont);
        for (const bool colour : {false, true}) {
            for (const char* label : kLabels) {
                SCOPED_TRACE(testing::Message() << label << " at " << dpi << " dpi"
                                                << (colour ? ", colour" : ", black and white"));
                // The tag at (w, h) on a canvas three tags wide and high, its label placed
                // as on the page.
                const QPoint labelAt(static_cast<int>(static_cast<float>(w) + 8.0F * page.fScale),
                                     static_cast<int>(static_cast<float>(h) + 3.0F * page.fScale));
                const QColor fill = colour ? ToQColor(kFill) : QColor(Qt::white);
                const Ink ink =
                    LabelInk(QSize(3 * w, 3 * h), QRect(w, h, w + 1, h + 1), label,
                             [&](QPainter& painter, const CString& text) {
                                 DrawBusTag(painter, w, h, w, h, fill, colour, text, labelAt, font);
                             });
                EXPECT_EQ(ink.outside, 0);
                EXPECT_GT(ink.inside, 10 * dpi / 96);
            }
        }
    }
}

// A label that fits keeps its font; one that does not gets the largest size that fits.
TEST(BusPrintDrawingTest, TheLabelFontShrinksOnlyAsFarAsTheLabelNeeds) {
    for (const int cellHeight : {11, 16, 34, 137}) {
        const QFont font = BusPrintFont(cellHeight);
        for (const char* label : kLabels) {
            const int width = QFontMetrics(font).horizontalAdvance(label);
            for (const int room : {width + 5, width, width * 3 / 4, width / 2}) {
                SCOPED_TRACE(testing::Message()
                             << label << " in " << cellHeight << " pixels, room " << room);
                const QFont fitted = BusTagLabelFont(font, label, room);
                const QFontMetrics metrics(fitted);
                const int fittedWidth = std::max(metrics.horizontalAdvance(label),
                                                 metrics.boundingRect(label).right() + 1);
                EXPECT_LE(fittedWidth, room);
                if (fitted.pixelSize() == cellHeight) {
                    continue;
                }
                ASSERT_LT(fitted.pixelSize(), cellHeight);
                const QFont larger = BusPrintFont(fitted.pixelSize() + 1);
                const QFontMetrics largerMetrics(larger);
                EXPECT_GT(std::max(largerMetrics.horizontalAdvance(label),
                                   largerMetrics.boundingRect(label).right() + 1),
                          room);
            }
        }
    }
}

} // namespace
