/*
 * Checks how sample records become line segments in pixels. Small hand-worked records fix the
 * mapping of counts and results to levels, the two treatments of out-of-range samples, the divide
 * markers and the cases that draw nothing. A last test then runs long noisy records through the
 * trace functions and through the point-by-point reference, and requires the same segments in the
 * same order.
 */
#include "analysis/arithmetic/ArithmeticTraces.h"

#include "tests/analysis/arithmetic/PointByPointTraces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

const CRect kPane(0, 0, 400, 200); // 2 pixels per sample of 200, 1 pixel per level

TEST(ArithmeticTraces, InputSamplesLieOnTheirLevels) {
    // +50 counts at the larger scale lies on the first grid line below the top (y = 50);
    // the same samples on a channel at a tenth of the scale lie at 5 counts.
    const std::vector<std::int8_t> samples{50, 50, 0};
    const CRect box(0, 0, 300, 200);
    // Sample i lies at x = i * width / n, here 0, 100 and 200, so the last point stops short of
    // the right edge at 300.
    EXPECT_EQ(InputTrace(samples, 1.0, box, TraceBounds::Omit),
              (std::vector<TraceSegment>{{0, 50, 100, 50}, {100, 50, 200, 100}}));
    EXPECT_EQ(InputTrace(samples, 0.1, box, TraceBounds::Omit),
              (std::vector<TraceSegment>{{0, 95, 100, 95}, {100, 95, 200, 100}}));
}

TEST(ArithmeticTraces, OutOfRangeSamplesAreLeftOutOnScreenAndHeldAtTheEdgeOnPaper) {
    // -128 counts lies at level 228, +120 at level -20.
    const std::vector<std::int8_t> samples{0, -128, 0, 120, 0};
    const CRect box(10, 100, 510, 300);
    // A segment needs both of its ends in range. Here each sample in range has only out-of-range
    // neighbours, so nothing is left to draw.
    const std::vector<TraceSegment> screen = InputTrace(samples, 1.0, box, TraceBounds::Omit);
    EXPECT_TRUE(screen.empty());
    // Clamping moves the point but keeps its segments: level 228 would be y = 328 in this box and
    // is held at 300, level -20 would be 80 and is held at 100.
    const std::vector<TraceSegment> paper = InputTrace(samples, 1.0, box, TraceBounds::Clamp);
    EXPECT_EQ(paper, (std::vector<TraceSegment>{{10, 200, 110, 300},
                                                {110, 300, 210, 200},
                                                {210, 200, 310, 100},
                                                {310, 100, 410, 200}}));
}

TEST(ArithmeticTraces, DivideMarkersAreSpikes) {
    const std::vector<double> output{1, 0, -1, 0.5};
    const std::vector<std::uint8_t> markers{0, 1, 0, 0};
    // With max 1 and a height of 200, y = (1 - output) * 100, so 0.5 lies at 50. Sample 1 would
    // lie at 100, but its marker puts it at -10, above the pane and not clamped to it.
    const std::vector<TraceSegment> pane = OutputTrace(output, markers, 1.0, kPane, -10);
    EXPECT_EQ(pane, (std::vector<TraceSegment>{
                        {0, 0, 100, -10}, {100, -10, 200, 200}, {200, 200, 300, 50}}));
    const std::vector<TraceSegment> paper =
        OutputTrace(output, markers, 1.0, CRect(0, 40, 400, 240), 40);
    // On paper the marker height equals the top edge, where output 1 also lies, so the first
    // segment is flat.
    EXPECT_EQ(paper[0], (TraceSegment{0, 40, 100, 40}));
    EXPECT_EQ(paper[1], (TraceSegment{100, 40, 200, 240}));
}

TEST(ArithmeticTraces, NothingToDrawWithoutTwoSamplesOrAFullScale) {
    const std::vector<double> output{3, 4};
    const std::vector<std::uint8_t> markers{0, 0};
    // A full scale of 0 has to be caught before the height is divided by it.
    EXPECT_TRUE(OutputTrace(output, markers, 0, kPane, -10).empty());
    EXPECT_TRUE(OutputTrace(std::span(output).first(1), std::span(markers).first(1), 4, kPane, -10)
                    .empty());
    const std::vector<std::int8_t> one{5};
    EXPECT_TRUE(InputTrace(one, 1.0, kPane, TraceBounds::Omit).empty());
}

// Samples of a sine with noise that runs past the input range, flat runs and rare extremes.
std::vector<std::int8_t> NoisySine(std::size_t n, unsigned seed) {
    // A fixed seed gives the same record on each run, so a failing case can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-10, 10);
    std::uniform_int_distribution<int> rare(0, 299);
    std::vector<std::int8_t> samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        int s = static_cast<int>(std::lround(120 * std::sin(static_cast<double>(i) * 0.0007))) +
                noise(random);
        if (rare(random) == 0) {
            s = rare(random) % 2 == 0 ? -128 : 127;
        }
        if (i % 1009 < 50) {
            s = -20;
        }
        // The sine and noise reach 130, which would wrap to -126 if narrowed without the clamp.
        samples[i] = static_cast<std::int8_t>(std::clamp(s, -128, 127));
    }
    return samples;
}

TEST(ArithmeticTraces, ColumnsTakenAtOnceGiveTheSegmentsOfEveryPoint) {
    struct Case {
        std::size_t n;
        double factor;
        CRect box;
    };
    // The cases include fewer samples than columns (300 over 425 pixels), boxes one and zero
    // pixels wide, a negative and a zero factor, and a factor of 300 that throws most samples far
    // out of range.
    const Case cases[] = {
        {3200, 1.0, CRect(0, 0, 425, 128)},     {640000, 1.0, CRect(0, 0, 425, 128)},
        {640000, 0.8, CRect(7, 3, 600, 203)},   {100000, -0.37, CRect(0, 0, 333, 97)},
        {300, 1.0, CRect(0, 0, 425, 128)},      {64000, 0.0, CRect(0, 0, 425, 128)},
        {64000, 2.5, CRect(0, 0, 1, 128)},      {64000, 1.0, CRect(0, 0, 0, 128)},
        {50000, 1e-3, CRect(10, 40, 210, 240)}, {64000, 300.0, CRect(0, 0, 425, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.n << " samples, factor " << c.factor << ", width " << c.box.Width());
        const std::vector<std::int8_t> samples = NoisySine(c.n, static_cast<unsigned>(c.n));
        for (const TraceBounds bounds : {TraceBounds::Omit, TraceBounds::Clamp}) {
            EXPECT_EQ(InputTrace(samples, c.factor, c.box, bounds),
                      PointByPointInput(samples, c.factor, c.box, bounds));
        }
        std::vector<double> output(c.n);
        std::vector<std::uint8_t> markers(c.n);
        for (std::size_t i = 0; i < c.n; ++i) {
            // Adding samples taken at seven times the step makes the output differ in shape from
            // the input trace.
            output[i] = samples[i] * c.factor + samples[(i * 7) % c.n] * 0.5;
            // Sample 0 is a marker in each case, so the first column always starts with one.
            markers[i] = i % 4999 == 0 ? 1 : 0;
        }
        output[c.n / 3] = 1e6; // far above the top edge
        EXPECT_EQ(OutputTrace(output, markers, 150.0, c.box, -10),
                  PointByPointOutput(output, markers, 150.0, c.box, -10));
    }
}

} // namespace
