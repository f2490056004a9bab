#include "libs/graph/CTracePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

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

} // namespace
