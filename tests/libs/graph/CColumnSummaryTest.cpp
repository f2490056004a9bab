// The per-column summary made straight from samples against the one made from their points:
// the same runs for random records, sample steps, column mappings and height tables, while
// scanning and not.
#include "libs/graph/CColumnSummary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

bool operator==(const CColumnSummary::Run& a, const CColumnSummary::Run& b) {
    return a.column == b.column && a.first == b.first && a.low == b.low && a.high == b.high &&
           a.last == b.last && a.afterGap == b.afterGap;
}

// A channel's heights with its offset (a turned order; while scanning the byte of -1 is the
// scan gap), as the sheet makes them, or a table in no order at all.
std::array<long, 256> Heights(int offset, bool scrambled, bool scanning, std::mt19937& generator) {
    std::array<long, 256> heights{};
    std::uniform_int_distribution<long> any(-1600, 1600);
    for (std::size_t value = 0; value < heights.size(); ++value) {
        const auto v = static_cast<std::int8_t>(static_cast<std::uint8_t>(value + offset));
        heights[value] = scrambled             ? any(generator)
                         : scanning && v == -1 ? CColumnSummary::kScanGapY
                                               : v * 8;
    }
    return heights;
}

TEST(CColumnSummaryTest, SamplesGiveTheRunsOfTheirPoints) {
    std::mt19937 generator(29);
    struct Case {
        std::size_t count;
        double scale;    // device pixels per trace unit
        double fraction; // of the shift
        int offset;
        bool scrambled;
        bool scanning;
    };
    const Case cases[] = {
        {640000, 500.0 / 3200, 0.0, 0, false, false},
        {640000, 500.0 / 3200, 0.37, 77, false, false},
        {768000, 3600.0 / 3200, 0.5, 200, false, false},
        {3840, 100.0 / 3200, 0.99, 3, false, false},
        {3840, 3600.0 / 3200, 0.2, 0, true, false},
        // A small record on a narrow sheet: a few samples per column, where the search
        // starts from the mapping's guess; columns far beyond the device's range.
        {3200, 300.0 / 3200, 0.25, 20, false, false},
        {3200, 1000.0 / 3200, 0.7, 128, false, false},
        {3200, 1e5, 0.5, 0, false, false},
        {100000, 700.0 / 3200, 0.1, 9, false, true},
        {1, 1.0, 0.0, 0, false, false},
        {0, 1.0, 0.0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " samples, scale " << c.scale << ", offset " << c.offset
                     << (c.scrambled ? ", scrambled" : "") << (c.scanning ? ", scanning" : ""));
        // A noisy sine with flat stretches and runs of the scan-gap byte.
        std::vector<std::uint8_t> bytes(c.count);
        std::uniform_int_distribution<int> noise(-6, 6);
        for (std::size_t i = 0; i < c.count; ++i) {
            const double phase = static_cast<double>(i) / 5000.0;
            bytes[i] = (i / 20000) % 5 == 4
                           ? static_cast<std::uint8_t>(255 - c.offset)
                           : static_cast<std::uint8_t>(static_cast<int>(90 * std::sin(phase)) +
                                                       noise(generator));
        }
        const std::array<long, 256> heights = Heights(c.offset, c.scrambled, c.scanning, generator);
        const float xStep = c.count > 0 ? 3200.0f / static_cast<float>(c.count) : 0.0f;
        const CColumnSummary::Mapping mapping{c.scale, c.fraction};

        CColumnSummary fromSamples;
        fromSamples.Make(mapping, c.scanning, {bytes, &heights, xStep});
        std::vector<CPoint> points;
        for (std::size_t i = 0; i < c.count; ++i) {
            points.emplace_back(CColumnSummary::XOfSample(i, xStep), heights[bytes[i]]);
        }
        CColumnSummary fromPoints;
        fromPoints.Begin(mapping, c.scanning);
        fromPoints.Add(points);
        fromPoints.End();
        ASSERT_EQ(fromSamples.Runs().size(), fromPoints.Runs().size());
        for (std::size_t i = 0; i < fromPoints.Runs().size(); ++i) {
            ASSERT_TRUE(fromSamples.Runs()[i] == fromPoints.Runs()[i]) << "run " << i;
        }
        EXPECT_TRUE(fromSamples.IsCurrent(mapping, c.scanning));
    }
}

} // namespace
