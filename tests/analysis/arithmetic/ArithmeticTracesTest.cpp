#include "analysis/arithmetic/ArithmeticTraces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const CRect kPane(0, 0, 400, 200); // 2 pixels per sample of 200, 1 pixel per level

TEST(ArithmeticTraces, InputSamplesLieOnTheirLevels) {
    // +50 counts at the larger scale lies on the first grid line below the top (y = 50);
    // the same samples on a channel at a tenth of the scale lie at 5 counts.
    const std::vector<std::int8_t> samples{50, 50, 0};
    const CRect box(0, 0, 300, 200);
    EXPECT_EQ(InputTrace(samples, 1.0, box, TraceBounds::Omit),
              (std::vector<TraceSegment>{{0, 50, 100, 50}, {100, 50, 200, 100}}));
    EXPECT_EQ(InputTrace(samples, 0.1, box, TraceBounds::Omit),
              (std::vector<TraceSegment>{{0, 95, 100, 95}, {100, 95, 200, 100}}));
}

TEST(ArithmeticTraces, OutOfRangeSamplesAreLeftOutOnScreenAndHeldAtTheEdgeOnPaper) {
    // -128 counts lies at level 228, +120 at level -20.
    const std::vector<std::int8_t> samples{0, -128, 0, 120, 0};
    const CRect box(10, 100, 510, 300);
    const std::vector<TraceSegment> screen = InputTrace(samples, 1.0, box, TraceBounds::Omit);
    EXPECT_TRUE(screen.empty());
    const std::vector<TraceSegment> paper = InputTrace(samples, 1.0, box, TraceBounds::Clamp);
    EXPECT_EQ(paper, (std::vector<TraceSegment>{{10, 200, 110, 300},
                                                {110, 300, 210, 200},
                                                {210, 200, 310, 100},
                                                {310, 100, 410, 200}}));
}

TEST(ArithmeticTraces, DivideMarkersAreSpikes) {
    const std::vector<double> output{1, 0, -1, 0.5};
    const std::vector<std::uint8_t> markers{0, 1, 0, 0};
    const std::vector<TraceSegment> pane = OutputTrace(output, markers, 1.0, kPane, -10);
    EXPECT_EQ(pane, (std::vector<TraceSegment>{
                        {0, 0, 100, -10}, {100, -10, 200, 200}, {200, 200, 300, 50}}));
    const std::vector<TraceSegment> paper =
        OutputTrace(output, markers, 1.0, CRect(0, 40, 400, 240), 40);
    EXPECT_EQ(paper[0], (TraceSegment{0, 40, 100, 40}));
    EXPECT_EQ(paper[1], (TraceSegment{100, 40, 200, 240}));
}

TEST(ArithmeticTraces, NothingToDrawWithoutTwoSamplesOrAFullScale) {
    const std::vector<double> output{3, 4};
    const std::vector<std::uint8_t> markers{0, 0};
    EXPECT_TRUE(OutputTrace(output, markers, 0, kPane, -10).empty());
    EXPECT_TRUE(OutputTrace(std::span(output).first(1), std::span(markers).first(1), 4, kPane, -10)
                    .empty());
    const std::vector<std::int8_t> one{5};
    EXPECT_TRUE(InputTrace(one, 1.0, kPane, TraceBounds::Omit).empty());
}

} // namespace
