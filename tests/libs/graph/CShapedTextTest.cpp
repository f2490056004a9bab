/*
 * Checks that CShapedText puts the same pixels on an image as QPainter::drawText, which serves as
 * the reference throughout. Each comparison paints two fresh images with the same font, pen and
 * background, one through drawText and one through Draw, and requires them to be equal. The first
 * two tests run through combinations of the shared tables and reuse one CShapedText while only the
 * position changes. The last test keeps one object while its text, font and colour change, so a
 * result left over from an earlier step would show.
 */
#include "libs/graph/CShapedText.h"

#include "libs/graph/GraphPaint.h"
#include "libs/graph/LOGFONT.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The texts the sheet's objects draw: labels, readouts with units, Chinese texts.
const std::vector<QString> kTexts = {
    QStringLiteral("T"),
    QStringLiteral("1"),
    QStringLiteral("M"),
    QStringLiteral("0123456789"),
    QStringLiteral("CH1 500mV"),
    QStringLiteral("500us"),
    QStringLiteral("dT: -1.250ms  1/dT: 800.0Hz"),
    QStringLiteral("X-Y   "),
    QString::fromUtf8("\xe9\x80\x9a\xe9\x81\x93 1: 2.00V \xe6\x97\xb6\xe5\x9f\xba"),
    QString::fromUtf8("\xd7\xa2\xd7\x91\xd7\xa8\xd7\x99\xd7\xaa 12"), // Hebrew, right to left
    QString(),
};

// The fonts they are drawn in: the labels' and the text blocks' at several zoom steps,
// one underlined (drawn by drawText itself).
std::vector<QFont> Fonts() {
    LOGFONT block;
    block.lfHeight = -65;
    block.lfWeight = 400;
    block.lfFaceName = "Arial";
    std::vector<QFont> fonts = {graph::LabelFont()};
    // Together with the label font before this loop and the underlined one after it, the five zoom
    // steps give seven fonts, and every entry added here multiplies the work of both table-driven
    // tests.
    for (const float zoom : {1.0f, 5.0f, 7.5f, 12.0f, 36.0f}) {
        fonts.push_back(graph::MakeFont(block, graph::FontPixelHeight(block, zoom)));
    }
    // The copy keeps the height and face name of block; only underline and weight differ. Its
    // pixel height is then given directly as 13 instead of being worked out from a zoom.
    LOGFONT underlined = block;
    underlined.lfUnderline = 1;
    underlined.lfWeight = 700;
    fonts.push_back(graph::MakeFont(underlined, 13));
    return fonts;
}

// The painter's transforms and layout directions: none, whole-pixel and fractional
// translations, a scale; as the painter starts, forced each way.
struct Setting {
    QTransform transform;
    // Auto doubles as the mark for "leave the painter alone": Painted calls setLayoutDirection
    // only for another value, so entries that name just a transform keep the painter's own
    // direction.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};
const std::vector<Setting> kSettings = {
    {QTransform()},
    {QTransform::fromTranslate(7, -3)},
    {QTransform::fromTranslate(0.4, 0.75)},
    {QTransform::fromScale(1.5, 1.5)},
    {QTransform(), Qt::LeftToRight},
    {QTransform::fromTranslate(7, -3), Qt::RightToLeft},
};

// On the 160 by 130 image, (-5, 40) starts text left of the edge and (150, 120) leaves ten columns
// before the right one. Under the 1.5 scale the latter maps to (225, 180), beyond the image.
const std::vector<QPoint> kBaselines = {{0, 0}, {10, 20}, {33, 71}, {-5, 40}, {150, 120}};

// Without Qt::TextDontClip, drawText clips text that overflows its rectangle. With no transform,
// the span 3 wide at x 40 can therefore show only columns 40 to 42 of a label, and Draw has to cut
// it the same way.
const std::vector<QRect> kRects = {
    {2, 3, 17, 15},   // the move block's label box
    {40, 10, 60, 13}, // a rail span
    {40, 10, 3, 13},  // a span narrower than its label
    {-4, 50, 9, 8},   // partly off the image, lower than the text
    {71, 90, 28, 22},
};

// AlignLeft without AlignAbsolute follows the layout direction, so in the right-to-left setting
// these flags put the text at the right side of the rectangle.
const std::vector<int> kFlags = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                 Qt::AlignLeft | Qt::AlignTop};

constexpr QImage::Format kFormats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};

// An image of format painted by draw with the painter's font, colour and setting.
QImage Painted(QImage::Format format, const QFont& font, const Setting& setting,
               const std::function<void(QPainter&)>& draw) {
    QImage image(160, 130, format);
    // The premultiplied image starts half transparent (alpha 128), so the comparison also covers
    // how glyph edges blend into the alpha channel; the RGB32 one is opaque.
    image.fill(format == QImage::Format_RGB32 ? QColor(20, 40, 60) : QColor(20, 40, 60, 128));
    QPainter painter(&image);
    painter.setTransform(setting.transform);
    if (setting.direction != Qt::LayoutDirectionAuto) {
        painter.setLayoutDirection(setting.direction);
    }
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 0));
    draw(painter);
    return image;
}

// Two formats, seven fonts, six settings, eleven texts and five baselines make 4620 image pairs.
// For the empty text the reference is the bare background, so Draw must leave the image untouched.
TEST(CShapedTextTest, DrawsAtABaselineThePixelsOfDrawText) {
    for (const QImage::Format format : kFormats) {
        for (const QFont& font : Fonts()) {
            for (const Setting& setting : kSettings) {
                for (const QString& text : kTexts) {
                    // Declared outside the baseline loop on purpose: the later baselines draw with
                    // an object that has already drawn this text, each time through a new painter.
                    // Moving it inward would test first draws only.
                    CShapedText shaped;
                    for (const QPoint& at : kBaselines) {
                        const QImage expected = Painted(format, font, setting, [&](QPainter& p) {
                            p.drawText(at.x(), at.y(), text);
                        });
                        const QImage drawn = Painted(
                            format, font, setting, [&](QPainter& p) { shaped.Draw(p, at, text); });
                        // ASSERT ends the whole test at the first mismatch, so one fault doesn't
                        // print thousands of messages. The last number printed is the index into
                        // kSettings, taken from the reference's address.
                        ASSERT_TRUE(drawn == expected)
                            << text.toStdString() << " in " << font.toString().toStdString()
                            << " at " << at.x() << "," << at.y() << " format " << format
                            << " setting " << (&setting - kSettings.data());
                    }
                }
            }
        }
    }
}

TEST(CShapedTextTest, DrawsInARectangleThePixelsOfDrawText) {
    for (const QImage::Format format : kFormats) {
        for (const QFont& font : Fonts()) {
            for (const Setting& setting : kSettings) {
                for (const QString& text : kTexts) {
                    for (const int flags : kFlags) {
                        // One object serves all five rectangles, so text, font and flags stay
                        // fixed while the size and place to align in change.
                        CShapedText shaped;
                        for (const QRect& rect : kRects) {
                            const QImage expected =
                                Painted(format, font, setting,
                                        [&](QPainter& p) { p.drawText(rect, flags, text); });
                            const QImage drawn = Painted(format, font, setting, [&](QPainter& p) {
                                shaped.Draw(p, rect, flags, text);
                            });
                            ASSERT_TRUE(drawn == expected)
                                << text.toStdString() << " in " << font.toString().toStdString()
                                << " rect " << rect.x() << "," << rect.y() << " " << rect.width()
                                << "x" << rect.height() << " flags " << flags << " format "
                                << format << " setting " << (&setting - kSettings.data());
                        }
                    }
                }
            }
        }
    }
}

// One object drawing what changed since its last paint: never the text it shaped before.
TEST(CShapedTextTest, DrawsTheNewTextFontAndColour) {
    const QFont label = graph::LabelFont();
    QFont larger = label;
    larger.setPixelSize(17);
    struct Step {
        QString text;
        QFont font;
        QColor colour;
    };
    // Steps two to four change one thing each: the text, then the font, then the colour. The fifth
    // returns to the text and font of the first but in the new colour, so a yellow "1" kept from
    // the start would fail.
    const std::vector<Step> steps = {
        {QStringLiteral("1"), label, QColor(255, 255, 0)},
        {QStringLiteral("2"), label, QColor(255, 255, 0)},
        {QStringLiteral("2"), larger, QColor(255, 255, 0)},
        {QStringLiteral("2"), larger, QColor(0, 255, 255)},
        {QStringLiteral("1"), label, QColor(0, 255, 255)},
    };
    // It must outlive the loop, since an object made anew for each step would have nothing old to
    // draw.
    CShapedText shaped;
    for (const Step& step : steps) {
        const auto paint = [&](const std::function<void(QPainter&)>& draw) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setFont(step.font);
            painter.setPen(step.colour);
            draw(painter);
            return image;
        };
        const QImage expected = paint([&](QPainter& p) { p.drawText(5, 20, step.text); });
        const QImage drawn = paint([&](QPainter& p) { shaped.Draw(p, QPoint(5, 20), step.text); });
        // EXPECT lets the remaining steps run after a mismatch, which shows whether one change or
        // several go unnoticed.
        EXPECT_TRUE(drawn == expected) << step.text.toStdString() << " " << step.font.pixelSize()
                                       << " " << step.colour.name().toStdString();
    }
}

} // namespace
