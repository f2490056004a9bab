#include "libs/graph/CTracePainter.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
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

} // namespace
