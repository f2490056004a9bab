// The bus window's tags: every line name ("SDA", "SCL", "DATA", "CLK", the same in both
// languages) and "Res1" and "Res2" stay inside their tag's outline, point included, in the
// window's 30 x 20 tag image (the screen and the exported bitmap) at the screen's
// resolutions and on the page at the printer's, in black and white and in colour; the
// label font shrinks only where the label would leave the outline.
#include "bus/print/BusPrintDrawing.h"

#include "bus/print/BusPrintLayout.h"
#include "bus/window/BusPaneDrawing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kLabels[] = {"SDA", "SCL", "DATA", "CLK", "Res1", "Res2"};
constexpr COLORREF kFill = RGB(0, 206, 206);

// The outline of the tag w x h at (x, y) as it is drawn: a body 2w/3 wide and the point,
// its tip on row y + h / 2; clockwise.
QPolygon TagOutline(int x, int y, int w, int h) {
    const int body = 2 * w / 3;
    return QPolygon({QPoint(x, y), QPoint(x + body, y), QPoint(x + w, y + h / 2),
                     QPoint(x + body, y + h), QPoint(x, y + h)});
}

// Whether pixel p lies inside the convex outline or on one of its edges.
bool InsideOutline(const QPolygon& outline, QPoint p) {
    for (int i = 0; i < outline.size(); ++i) {
        const QPoint a = outline[i];
        const QPoint b = outline[(i + 1) % outline.size()];
        const long long cross = static_cast<long long>(b.x() - a.x()) * (p.y() - a.y()) -
                                static_cast<long long>(b.y() - a.y()) * (p.x() - a.x());
        if (cross < 0) {
            return false;
        }
    }
    return true;
}

// The label's pixels: those where a picture of the tag with it differs from one of the same
// tag without it, outside the tag's outline and inside it.
struct Ink {
    int outside = 0;
    int inside = 0;
};

template <typename DrawTag>
Ink LabelInk(QSize size, const QPolygon& tag, const char* label, DrawTag draw) {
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
                ++(InsideOutline(tag, QPoint(x, y)) ? ink.inside : ink.outside);
            }
        }
    }
    return ink;
}

TEST(BusPrintDrawingTest, TagLabelsStayInsideTheWindowsTagImage) {
    for (const int dpi : {96, 120, 144, 192}) {
        for (const char* label : kLabels) {
            SCOPED_TRACE(testing::Message() << label << " at " << dpi << " dpi");
            const Ink ink = LabelInk(QSize(60, 40), TagOutline(0, 0, 30, 20), label,
                                     [&](QPainter& painter, const CString& text) {
                                         DrawBusTagImage(painter, 0, 0, kFill, text, dpi);
                                     });
            EXPECT_EQ(ink.outside, 0);
            EXPECT_GT(ink.inside, 10);
        }
    }
}

TEST(BusPrintDrawingTest, TagLabelsStayInsideThePrintedTags) {
    for (const int dpi : {150, 300, 600, 1200}) {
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
                    LabelInk(QSize(3 * w, 3 * h), TagOutline(w, h, w, h), label,
                             [&](QPainter& painter, const CString& text) {
                                 DrawBusTag(painter, w, h, w, h, fill, colour, text, labelAt, font);
                             });
                EXPECT_EQ(ink.outside, 0);
                EXPECT_GT(ink.inside, 10 * dpi / 96);
            }
        }
    }
}

// Pixels of label's ink in font, its top-left corner at labelAt, that lie outside outline
// or have fewer than clearance pixels of it to their right.
int InkOutside(const QFont& font, const char* label, QPoint labelAt, const QPolygon& outline,
               int clearance) {
    const QRect area = outline.boundingRect().adjusted(-font.pixelSize(), -font.pixelSize(),
                                                       8 * font.pixelSize(), font.pixelSize());
    QImage ink(area.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter painter(&ink);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(labelAt - area.topLeft() + QPoint(0, QFontMetrics(font).ascent()),
                     QString::fromUtf8(label));
    painter.end();
    int outside = 0;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            const QPoint p = area.topLeft() + QPoint(x, y);
            if (qAlpha(ink.pixel(x, y)) != 0 &&
                !(InsideOutline(outline, p) && InsideOutline(outline, p + QPoint(clearance, 0)))) {
                ++outside;
            }
        }
    }
    return outside;
}

// A label that fits keeps its font; one that does not gets the largest size whose ink
// stays inside the outline, a thirtieth of the tag's width clear of the point: in the
// window's tag, in the page's tags and in tags too small for the font.
TEST(BusPrintDrawingTest, TheLabelFontShrinksOnlyAsFarAsTheLabelNeeds) {
    struct Case {
        QRect tag;
        QPoint labelAt;
    };
    for (const int cellHeight : {11, 16, 34, 137}) {
        const QFont font = BusPrintFont(cellHeight);
        const Case cases[] = {
            {QRect(0, 0, 30, 20), QPoint(2, 4)},
            {QRect(0, 0, 100, 40), QPoint(8, 3)},
            {QRect(0, 0, 200, 80), QPoint(16, 6)},
            {QRect(0, 0, 40 * cellHeight, 4 * cellHeight), QPoint(8, cellHeight)},
        };
        for (const Case& c : cases) {
            const int clearance = std::max(c.tag.width() / 30, 1);
            const QPolygon outline =
                TagOutline(c.tag.x(), c.tag.y(), c.tag.width(), c.tag.height());
            for (const char* label : kLabels) {
                SCOPED_TRACE(testing::Message() << label << " in " << cellHeight << " pixels, tag "
                                                << c.tag.width() << " x " << c.tag.height());
                const QFont fitted = BusTagLabelFont(font, label, c.labelAt, c.tag);
                ASSERT_GE(fitted.pixelSize(), 1);
                ASSERT_LE(fitted.pixelSize(), cellHeight);
                if (fitted.pixelSize() > 1) {
                    EXPECT_EQ(InkOutside(fitted, label, c.labelAt, outline, clearance), 0);
                }
                if (fitted.pixelSize() < cellHeight) {
                    EXPECT_GT(InkOutside(BusPrintFont(fitted.pixelSize() + 1), label, c.labelAt,
                                         outline, clearance),
                              0);
                }
                if (c.tag.width() > 20 * cellHeight) {
                    EXPECT_EQ(fitted.pixelSize(), cellHeight); // room to spare
                }
            }
        }
    }
}

} // namespace
