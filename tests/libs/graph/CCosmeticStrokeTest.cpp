#include "libs/graph/CCosmeticStroke.h"

#include "PixelDifferences.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// How the painter is set up and what kind of points the lines go through.
struct StrokeCase {
    const char* name;
    Qt::PenCapStyle cap;
    QRect clip;   // empty: none
    QPoint shift; // the painter's translation
    QImage::Format format;
    int reach;         // a point lies at most this far from the one before, each way
    int turnBackOneIn; // a point goes back to the one before last once in so many (0: never)
    int closeOneIn;    // a line ends where it starts once in so many (0: never)
    int beyond = 0;    // points lie up to this far outside the image
};

constexpr QSize kImage(160, 120);

// Points in and around the image (in the painter's coordinates) from a random walk.
std::vector<QPoint> RandomLine(const StrokeCase& c, std::mt19937& generator) {
    std::uniform_int_distribution<int> count(2, 12);
    std::uniform_int_distribution<int> step(-c.reach, c.reach);
    std::uniform_int_distribution<int> pick(0, 1'000'000);
    const QRect image = QRect(QPoint(0, 0), kImage)
                            .translated(-c.shift)
                            .adjusted(-c.beyond, -c.beyond, c.beyond, c.beyond);
    QPoint at(image.left() + pick(generator) % image.width(),
              image.top() + pick(generator) % image.height());
    std::vector<QPoint> points{at};
    const int n = count(generator);
    for (int i = 1; i < n; ++i) {
        if (c.turnBackOneIn > 0 && points.size() >= 2 && pick(generator) % c.turnBackOneIn == 0) {
            at = points[points.size() - 2];
        } else {
            at = QPoint(std::clamp(at.x() + step(generator), image.left(), image.right()),
                        std::clamp(at.y() + step(generator), image.top(), image.bottom()));
        }
        points.push_back(at);
    }
    if (c.closeOneIn > 0 && pick(generator) % c.closeOneIn == 0) {
        points.push_back(points.front());
    }
    return points;
}

QImage Painted(const StrokeCase& c, const std::function<void(QPainter&)>& draw) {
    QImage image(kImage, c.format);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(c.shift);
    if (!c.clip.isEmpty()) {
        painter.setClipRect(c.clip);
    }
    QPen pen(QColor(40, 220, 90));
    pen.setCosmetic(true);
    pen.setCapStyle(c.cap);
    painter.setPen(pen);
    draw(painter);
    painter.end();
    return image;
}

std::string Describe(const std::vector<QPoint>& points) {
    std::string text;
    for (const QPoint p : points) {
        text += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
    }
    return text;
}

const StrokeCase kCases[] = {
    {"short steps, flat caps", Qt::FlatCap, {}, {}, QImage::Format_RGB32, 3, 0, 0},
    {"short steps, square caps", Qt::SquareCap, {}, {}, QImage::Format_RGB32, 3, 0, 0},
    {"long steps", Qt::FlatCap, {}, {}, QImage::Format_RGB32, 60, 0, 0},
    {"long steps, round caps", Qt::RoundCap, {}, {}, QImage::Format_RGB32, 60, 0, 0},
    {"turning back", Qt::FlatCap, {}, {}, QImage::Format_RGB32, 5, 3, 0},
    {"turning back, capped", Qt::SquareCap, {}, {}, QImage::Format_RGB32, 5, 3, 0},
    {"closed", Qt::FlatCap, {}, {}, QImage::Format_RGB32, 8, 5, 2},
    {"closed, capped", Qt::SquareCap, {}, {}, QImage::Format_RGB32, 8, 0, 2},
    {"clipped and shifted", Qt::SquareCap, QRect(20, 10, 100, 70), QPoint(-7, 11),
     QImage::Format_ARGB32_Premultiplied, 20, 4, 4},
    {"across the edges", Qt::SquareCap, {}, {}, QImage::Format_RGB32, 40, 4, 4, 30},
    {"across the edges, shifted",
     Qt::FlatCap,
     {},
     QPoint(13, -21),
     QImage::Format_RGB32,
     3,
     3,
     3,
     4},
    {"far outside", Qt::SquareCap, QRect(5, 5, 150, 110), QPoint(3, 2), QImage::Format_RGB32,
     20'000'000, 5, 5, 10'000'000},
};

} // namespace

// Polylines set the pixels drawPolyline sets: steps of every slope, lines that turn straight
// back, lines that end where they start, each kind of cap, a clip and a shifted painter,
// lines that cross the image's edges or run far outside it.
TEST(CCosmeticStrokeTest, APolylineSetsThePixelsTheEngineSets) {
    for (const StrokeCase& c : kCases) {
        std::mt19937 generator(7);
        for (int i = 0; i < 400; ++i) {
            const std::vector<QPoint> line = RandomLine(c, generator);
            SCOPED_TRACE(std::string(c.name) + ":" + Describe(line));
            const QImage ours = Painted(c, [&](QPainter& painter) {
                const std::optional<CPixelRuns> runs = CPixelRuns::For(painter);
                ASSERT_TRUE(runs);
                CCosmeticStroke stroke(*runs);
                stroke.Polyline(line, c.cap != Qt::FlatCap);
            });
            const QImage engine = Painted(c, [&](QPainter& painter) {
                painter.drawPolyline(line.data(), static_cast<int>(line.size()));
            });
            ASSERT_TRUE(ours == engine) << PixelDifferences(ours, engine);
        }
    }
}
