#include "libs/graph/CTracePainter.h"

#include "PixelDifferences.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The rounding std::lround does, within the clamp.
long LibraryRounding(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::lround(std::clamp(value, -CTracePainter::kMaxDevice, CTracePainter::kMaxDevice));
}

TEST(CTracePainterTest, PixelsRoundAsTheLibraryDoes) {
    const double edges[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            std::nextafter(0.5, 1.0),
                            std::nextafter(-0.5, -1.0),
                            4503599627370495.5,
                            1e-300,
                            9'999'999.5,
                            -9'999'999.5,
                            10'000'000.4,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double value : edges) {
        SCOPED_TRACE(value);
        EXPECT_EQ(CTracePainter::ToPixel(value), LibraryRounding(value));
    }
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> wide(-2e7, 2e7);
    std::uniform_int_distribution<int> halves(-4000, 4000);
    for (int i = 0; i < 100'000; ++i) {
        const double value = wide(generator);
        const double half = halves(generator) / 2.0;
        ASSERT_EQ(CTracePainter::ToPixel(value), LibraryRounding(value)) << value;
        ASSERT_EQ(CTracePainter::ToPixel(half), LibraryRounding(half)) << half;
    }
}

// A column's four points handed over at once draw what handing them over one by one draws,
// in both styles, with columns repeated, gaps and a store that fills several times.
TEST(CTracePainterTest, AColumnAtOnceDrawsAsItsPointsOneByOne) {
    struct Column {
        long x, first, low, high, last;
        bool gap;
    };
    std::mt19937 generator(9);
    std::uniform_int_distribution<long> height(-300, 300);
    std::uniform_int_distribution<int> pick(0, 19);
    std::vector<Column> columns;
    long x = 0;
    for (int i = 0; i < 3000; ++i) {
        x += pick(generator) == 0 ? 0 : 1; // now and then a column comes again
        const long a = height(generator);
        const long b = height(generator);
        columns.push_back({x % 600, a, std::min(a, b), std::max(a, b), b, pick(generator) == 1});
    }
    for (const WFM_DISPLAY_STYLE style : {WFM_DISPLAY_VECTORS, WFM_DISPLAY_DOTS}) {
        SCOPED_TRACE(style);
        const auto draw = [&](bool atOnce) {
            QImage image(600, 400, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setPen(QColor(255, 255, 0));
            std::vector<CPoint> store;
            CTracePainter trace(painter, store, style, 0.5, 200.0);
            for (const Column& c : columns) {
                if (c.gap) {
                    trace.Break();
                }
                if (atOnce) {
                    trace.AddColumn(c.x, c.first, c.low, c.high, c.last);
                    continue;
                }
                for (const long y : {c.first, c.low, c.high, c.last}) {
                    trace.Add(c.x, y);
                }
            }
            trace.Finish();
            painter.end();
            return image;
        };
        EXPECT_EQ(draw(true), draw(false));
    }
}

// A line through random columns: each column's first, lowest, highest and last height
// (equal for a single point), whether a gap comes before it.
struct TraceColumn {
    long x, first, low, high, last;
    bool gap;
};

// The kinds of trace the line test draws.
struct TraceKind {
    const char* name;
    int columns;
    int minStep, maxStep;   // device columns from one column to the next (negative: leftward)
    int band;               // heights of a column spread over this much around its centre
    int swing;              // the centre swings this far up and down
    int gapOneIn;           // a gap before one column in so many (0: none)
    int wrapOneIn;          // the line jumps back to the left edge once in so many (0: never)
    double scaleY, offsetY; // heights to rows
    QRect clip;             // empty: no clip
    QTransform world;       // the painter's transform
    int samples = 6;        // a column holds 1 to this many samples
    QImage::Format format = QImage::Format_RGB32;
};

std::vector<TraceColumn> RandomColumns(const TraceKind& kind, unsigned seed, int width) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> step(kind.minStep, kind.maxStep);
    std::uniform_int_distribution<int> spread(-kind.band, kind.band);
    std::uniform_int_distribution<int> pick(0, 1'000'000);
    std::vector<TraceColumn> columns;
    long x = kind.minStep < 0 ? width + 20 : -20;
    for (int i = 0; i < kind.columns; ++i) {
        x += step(generator);
        if (kind.wrapOneIn > 0 && pick(generator) % kind.wrapOneIn == 0) {
            x = pick(generator) % 40 - 20;
        }
        const long centre = std::lround(kind.swing * std::sin(i / 37.0));
        std::vector<long> heights;
        const int count = 1 + pick(generator) % kind.samples;
        for (int k = 0; k < count; ++k) {
            heights.push_back(centre + spread(generator));
        }
        const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
        const bool gap = kind.gapOneIn > 0 && pick(generator) % kind.gapOneIn == 0;
        columns.push_back({x, heights.front(), *low, *high, heights.back(), gap});
    }
    return columns;
}

// The plain line: the points the trace painter keeps of each column (its first, lowest,
// highest and last point, repeats left out), one polyline from gap to gap.
std::vector<std::vector<QPoint>> PlainLines(const std::vector<TraceColumn>& columns, double scaleY,
                                            double offsetY) {
    const auto row = [&](long height) {
        return static_cast<int>(
            CTracePainter::ToPixel(scaleY * static_cast<double>(height) + offsetY));
    };
    std::vector<std::vector<QPoint>> lines(1);
    std::vector<TraceColumn> merged;
    for (const TraceColumn& c : columns) {
        if (!merged.empty() && !c.gap && merged.back().x == c.x) {
            TraceColumn& open = merged.back();
            open.low = std::min({open.low, c.first, c.low, c.high, c.last});
            open.high = std::max({open.high, c.first, c.low, c.high, c.last});
            open.last = c.last;
            continue;
        }
        merged.push_back(c);
    }
    for (const TraceColumn& c : merged) {
        if (c.gap && !lines.back().empty()) {
            lines.emplace_back();
        }
        for (const long height : {c.first, c.low, c.high, c.last}) {
            const QPoint point(static_cast<int>(c.x), row(height));
            if (lines.back().empty() || lines.back().back() != point) {
                lines.back().push_back(point);
            }
        }
    }
    return lines;
}

QImage DrawnLine(const TraceKind& kind, const std::function<void(QPainter&)>& draw) {
    QImage image(400, 300, kind.format);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(kind.world);
    if (!kind.clip.isEmpty()) {
        painter.setClipRect(kind.clip);
    }
    QPen pen(QColor(255, 255, 0));
    pen.setCosmetic(true);
    painter.setPen(pen);
    draw(painter);
    painter.end();
    return image;
}

// The trace painter's line and the plain polylines through the same columns.
struct LinePictures {
    QImage drawn;
    QImage plain;
};

LinePictures DrawBothWays(const TraceKind& kind, const std::vector<TraceColumn>& columns) {
    LinePictures pictures;
    pictures.drawn = DrawnLine(kind, [&](QPainter& painter) {
        std::vector<CPoint> store;
        CTracePainter trace(painter, store, WFM_DISPLAY_VECTORS, kind.scaleY, kind.offsetY);
        for (const TraceColumn& c : columns) {
            if (c.gap) {
                trace.Break();
            }
            trace.AddColumn(c.x, c.first, c.low, c.high, c.last);
        }
        trace.Finish();
    });
    pictures.plain = DrawnLine(kind, [&](QPainter& painter) {
        for (const std::vector<QPoint>& line : PlainLines(columns, kind.scaleY, kind.offsetY)) {
            if (line.size() == 1) {
                painter.drawPoint(line.front());
            } else {
                painter.drawPolyline(line.data(), static_cast<int>(line.size()));
            }
        }
    });
    return pictures;
}

// The line style draws exactly the pixels of the plain polyline through the points it
// keeps, for dense and sparse traces, a deep record's (every column spanning the wave),
// traces that run leftward or wrap around, gaps, heights beyond the image (far beyond it
// most of the way, or in and out along one edge) and clipping,
// with and without a shift of the painter, in the image formats it writes into; painters
// it does not write around (a scaled one, an image with straight alpha) draw the same.
TEST(CTracePainterTest, ALineDrawsThePixelsOfThePlainPolyline) {
    const QRect inner(37, 23, 300, 240);
    const QTransform none;
    const QTransform shift = QTransform::fromTranslate(-13, 21);
    const QTransform scaled = QTransform::fromScale(1.5, 0.75);
    const TraceKind kinds[] = {
        {"dense", 400, 1, 1, 60, 80, 0, 0, 1.0, 150.0, {}, none},
        {"dense and flat", 400, 1, 1, 2, 3, 0, 0, 1.0, 150.0, {}, none},
        {"dense, clipped", 400, 1, 1, 90, 200, 40, 0, -1.0, 150.0, inner, none},
        {"dense, scaled heights", 400, 1, 1, 400, 300, 0, 0, -0.37, 140.5, {}, none},
        {"dense, leftward", 400, -1, -1, 50, 100, 30, 0, 1.0, 150.0, inner, none},
        {"deep record", 400, 1, 1, 100, 40, 0, 0, 1.0, 150.0, inner, none, 60},
        {"deep record, premultiplied",
         400,
         1,
         1,
         100,
         40,
         60,
         0,
         -1.0,
         150.0,
         {},
         none,
         60,
         QImage::Format_ARGB32_Premultiplied},
        {"columns repeated", 600, 0, 1, 40, 60, 25, 0, 1.0, 150.0, {}, none},
        {"sparse", 60, 2, 15, 30, 140, 10, 0, 1.0, 150.0, {}, none},
        {"sparse single points", 120, 1, 6, 0, 160, 0, 0, 1.0, 150.0, inner, none},
        {"sparse, leftward", 80, -12, -1, 20, 120, 0, 0, -1.0, 150.0, {}, none},
        {"scanning", 700, 1, 2, 70, 100, 50, 150, 1.0, 150.0, {}, none},
        {"beyond the image", 400, 1, 3, 250, 500, 0, 0, 1.0, 150.0, inner, none},
        {"mostly below the image", 400, 1, 1, 40, 200, 20, 0, 1.0, 400.0, {}, none},
        {"along the bottom edge", 400, 1, 2, 6, 4, 0, 0, 1.0, 300.0, inner, none},
        {"along the top edge, shifted", 400, 1, 1, 5, 4, 15, 0, -1.0, -21.0, {}, shift},
        {"shifted", 400, 1, 1, 60, 80, 20, 0, 1.0, 150.0, inner, shift},
        {"scaled", 150, 1, 2, 60, 80, 20, 0, 1.0, 150.0, {}, scaled},
        {"straight alpha",
         150,
         1,
         1,
         60,
         80,
         20,
         0,
         1.0,
         150.0,
         {},
         none,
         6,
         QImage::Format_ARGB32},
    };
    for (const TraceKind& kind : kinds) {
        for (unsigned seed = 1; seed <= 100; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
            const LinePictures pictures = DrawBothWays(kind, RandomColumns(kind, seed, 400));
            ASSERT_TRUE(pictures.drawn == pictures.plain)
                << PixelDifferences(pictures.drawn, pictures.plain);
        }
    }
}

// Short lines where the line's own ends meet its runs: a single point, one run, a line that
// turns back within a column and lines that come back to their first pixel.
TEST(CTracePainterTest, ShortLinesDrawThePixelsOfThePlainPolyline) {
    const TraceKind kind{"short", 0, 0, 0, 0, 0, 0, 0, 1.0, 0.0, {}, QTransform()};
    const std::vector<std::vector<TraceColumn>> cases = {
        {{100, 120, 120, 120, 120, false}},
        {{100, 100, 100, 140, 140, false}},
        {{100, 140, 100, 140, 100, false}},
        {{100, 120, 100, 160, 150, false}, {101, 150, 100, 150, 100, false}},
        {{100, 100, 100, 100, 100, false},
         {101, 120, 100, 160, 150, false},
         {100, 130, 100, 130, 100, false}},
        {{100, 140, 100, 140, 140, false},
         {101, 101, 101, 101, 101, false},
         {100, 140, 140, 140, 140, false}},
        {{100, 100, 100, 140, 140, false},
         {101, 120, 120, 120, 120, false},
         {102, 100, 100, 140, 120, false},
         {101, 130, 100, 130, 100, false},
         {100, 130, 100, 130, 100, false}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const LinePictures pictures = DrawBothWays(kind, cases[i]);
        EXPECT_TRUE(pictures.drawn == pictures.plain)
            << PixelDifferences(pictures.drawn, pictures.plain);
    }
}

// Flat stretches, which the line strokes as one segment each inside the image: square waves
// running either way, ending off the image or at points inside it, through a gap; a
// stretch that turns back along its row; and the painters that get plain polylines
// (scaled, straight alpha) or a shift and a clip.
TEST(CTracePainterTest, FlatStretchesDrawThePixelsOfThePlainPolyline) {
    const auto square = [](long from, long step, int count, long low, long high) {
        std::vector<TraceColumn> columns;
        for (int i = 0; i < count; ++i) {
            const long height = (i / 37) % 2 == 0 ? low : high;
            columns.push_back({from + i * step, height, height, height, height, i == 150});
        }
        return columns;
    };
    std::vector<TraceColumn> turning = {
        {100, 90, 90, 90, 90, false},     {101, 90, 90, 90, 90, false},
        {102, 90, 90, 90, 90, false},     {103, 90, 90, 90, 90, false},
        {102, 90, 90, 90, 90, false},     {101, 90, 90, 90, 90, false},
        {101, 90, 60, 120, 120, false},   {102, 120, 120, 120, 120, false},
        {104, 120, 120, 120, 120, false}, {107, 120, 120, 120, 120, false}};
    const std::vector<std::vector<TraceColumn>> lines = {
        square(-20, 1, 440, 60, 200),  square(-20, 1, 400, 60, 200),
        square(-20, 1, 407, 60, 200),  square(-20, 1, 408, 60, 200),
        square(-20, 1, 409, 60, 200),  square(420, -1, 440, 200, 60),
        square(-30, 3, 150, -40, 340), turning,
    };
    const QRect inner(37, 23, 300, 240);
    const TraceKind kinds[] = {
        {"plain", 0, 0, 0, 0, 0, 0, 0, 1.0, 0.0, {}, QTransform()},
        {"shifted and clipped", 0, 0, 0, 0, 0, 0, 0, -1.0, 280.0, inner,
         QTransform::fromTranslate(-13, 21)},
        {"scaled", 0, 0, 0, 0, 0, 0, 0, 1.0, 0.0, {}, QTransform::fromScale(1.5, 0.75)},
        {"straight alpha",
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         1.0,
         0.0,
         {},
         QTransform(),
         6,
         QImage::Format_ARGB32},
    };
    for (const TraceKind& kind : kinds) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(std::string(kind.name) + ", line " + std::to_string(i));
            const LinePictures pictures = DrawBothWays(kind, lines[i]);
            EXPECT_TRUE(pictures.drawn == pictures.plain)
                << PixelDifferences(pictures.drawn, pictures.plain);
        }
    }
}

} // namespace
