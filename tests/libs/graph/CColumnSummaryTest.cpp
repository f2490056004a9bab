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

// The summary of the samples' points, made point by point.
CColumnSummary FromPoints(const std::vector<std::uint8_t>& bytes,
                          const std::array<long, 256>& heights, float xStep,
                          const CColumnSummary::Mapping& mapping, bool scanning) {
    std::vector<CPoint> points;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        points.emplace_back(CColumnSummary::XOfSample(i, xStep), heights[bytes[i]]);
    }
    CColumnSummary summary;
    summary.Begin(mapping, scanning);
    summary.Add(points);
    summary.End();
    return summary;
}

void ExpectSameRuns(const CColumnSummary& made, const CColumnSummary& expected) {
    ASSERT_EQ(made.Runs().size(), expected.Runs().size());
    for (std::size_t i = 0; i < expected.Runs().size(); ++i) {
        ASSERT_TRUE(made.Runs()[i] == expected.Runs()[i]) << "run " << i;
    }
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
        ExpectSameRuns(fromSamples, FromPoints(bytes, heights, xStep, mapping, c.scanning));
        EXPECT_TRUE(fromSamples.IsCurrent(mapping, c.scanning));
    }
}

// One summary through a live view's records: new samples of the same length, step and
// mapping, then a scroll by a fraction of a pixel, a zoom, a shorter record and a new step.
TEST(CColumnSummaryTest, EveryRecordGetsTheRunsOfItsOwnSamples) {
    std::mt19937 generator(31);
    std::uniform_int_distribution<int> byte(0, 255);
    std::array<long, 256> heights{};
    for (std::size_t value = 0; value < heights.size(); ++value) {
        heights[value] = static_cast<std::int8_t>(static_cast<std::uint8_t>(value + 20)) * 8;
    }
    struct Record {
        std::size_t count;
        float xStep;
        CColumnSummary::Mapping mapping;
    };
    const Record records[] = {
        {3200, 1.0f, {430.0 / 3200, 0.25}}, {3200, 1.0f, {430.0 / 3200, 0.25}},
        {3200, 1.0f, {430.0 / 3200, 0.75}}, {3200, 1.0f, {860.0 / 3200, 0.75}},
        {2000, 1.0f, {860.0 / 3200, 0.75}}, {2000, 1.6f, {860.0 / 3200, 0.75}},
        {2000, 1.6f, {860.0 / 3200, 0.75}},
    };
    CColumnSummary summary;
    for (std::size_t r = 0; r < std::size(records); ++r) {
        SCOPED_TRACE(r);
        const Record& record = records[r];
        std::vector<std::uint8_t> bytes(record.count);
        for (std::uint8_t& value : bytes) {
            value = static_cast<std::uint8_t>(byte(generator));
        }
        summary.Make(record.mapping, false, {bytes, &heights, record.xStep});
        ExpectSameRuns(summary, FromPoints(bytes, heights, record.xStep, record.mapping, false));
    }
}

} // namespace
