#include "libs/graph/GraphPaint.h"

#include "PixelDifferences.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

// How the painter is set up for the rectangles.
struct RectangleCase {
    const char* name;
    QBrush brush;
    QPen pen;
    QRect clip;   // empty: none
    QPoint shift; // the painter's translation
};

QPen Cosmetic(QColor colour, qreal width = 1.0, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

QImage Painted(const RectangleCase& c, const std::function<void(QPainter&)>& draw) {
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(20, 30, 40));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(c.shift);
    if (!c.clip.isEmpty()) {
        painter.setClipRect(c.clip);
    }
    painter.setPen(c.pen);
    painter.setBrush(c.brush);
    draw(painter);
    painter.end();
    return image;
}

} // namespace

// A rectangle sets the pixels drawRect sets: with no brush, a solid one or a translucent one,
// an opaque pen one pixel wide (stroked by our own outline) and pens the painter keeps
// (wider, dotted, translucent), under a clip and a shift; rectangles of every size and
// direction, empty ones and ones across the image's edges or outside it.
TEST(GraphPaintTest, ARectangleSetsThePixelsDrawRectSets) {
    const QColor ink(250, 200, 10);
    const RectangleCase cases[] = {
        {"outline", Qt::NoBrush, Cosmetic(ink), {}, {}},
        {"filled", QBrush(QColor(10, 90, 200)), Cosmetic(ink), {}, {}},
        {"translucent fill", QBrush(QColor(10, 90, 200, 120)), Cosmetic(ink), {}, {}},
        {"pen of width 0", QBrush(QColor(10, 90, 200)), Cosmetic(ink, 0.0), {}, {}},
        {"clipped and shifted", QBrush(QColor(10, 90, 200)), Cosmetic(ink), QRect(15, 10, 70, 50),
         QPoint(-9, 7)},
        {"wide pen", Qt::NoBrush, Cosmetic(ink, 2.0), {}, {}},
        {"dotted pen", Qt::NoBrush, Cosmetic(ink, 1.0, Qt::DotLine), {}, {}},
        {"translucent pen", Qt::NoBrush, Cosmetic(QColor(250, 200, 10, 100)), {}, {}},
    };
    for (const RectangleCase& c : cases) {
        std::mt19937 generator(5);
        std::uniform_int_distribution<int> corner(-40, 160);
        std::uniform_int_distribution<int> size(-30, 130);
        for (int i = 0; i < 300; ++i) {
            const QRect rect(corner(generator), corner(generator) - 30, size(generator),
                             size(generator) - 20);
            SCOPED_TRACE(std::string(c.name) + ": " + std::to_string(rect.x()) + "," +
                         std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
                         std::to_string(rect.height()));
            const QImage ours =
                Painted(c, [&](QPainter& painter) { graph::DrawRectangle(painter, rect); });
            const QImage engine = Painted(c, [&](QPainter& painter) { painter.drawRect(rect); });
            ASSERT_TRUE(ours == engine) << PixelDifferences(ours, engine);
        }
    }
}
