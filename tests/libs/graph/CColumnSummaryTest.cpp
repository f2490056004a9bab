// The per-column summary made straight from samples against the one made from their points:
// the same runs for random records, sample steps, column mappings and height tables, while
// scanning and not; and the summary's line against the line through every point.
#include "libs/graph/CColumnSummary.h"

#include "EveryPointLine.h"
#include "libs/graph/CTracePainter.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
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

// The kinds of record the line test draws, as bytes.
std::vector<std::uint8_t> RandomRecord(int kind, std::size_t count, std::mt19937& generator) {
    std::uniform_int_distribution<int> step(-3, 3);
    std::uniform_int_distribution<int> any(0, 255);
    std::normal_distribution<double> noise(0.0, 2.0);
    std::vector<std::uint8_t> bytes(count);
    int walk = 128;
    for (std::size_t i = 0; i < count; ++i) {
        double value = 0.0;
        switch (kind) {
        case 0: // a random walk
            walk = std::clamp(walk + step(generator), 0, 255);
            value = walk;
            break;
        case 1: // noise over the whole range
            value = any(generator);
            break;
        case 2: // a noisy square wave
            value = ((i / 731) % 2 == 0 ? 60.0 : 190.0) + noise(generator);
            break;
        default: // a noisy sine
            value =
                128.0 + 90.0 * std::sin(static_cast<double>(i) / 300.0) + 10.0 * noise(generator);
            break;
        }
        bytes[i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    return bytes;
}

QImage LinePicture(const std::function<void(QPainter&)>& draw) {
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QPen pen(QColor(255, 255, 0));
    pen.setCosmetic(true);
    painter.setPen(pen);
    draw(painter);
    return image;
}

// The summary's line, as the trace draws it, and one drawPolyline through every point, on
// random walks, noise, square waves and sines of a few to a few hundred points per column:
// every pixel where they differ lies between the highest and the lowest row of the points
// of its column and the columns beside it, one row more either way; with the device's y
// running either way, the line running beyond the picture's left and right edges (its edge
// columns drawn) and beyond its top and bottom, and while scanning, with gaps.
TEST(CColumnSummaryTest, ItsLineDiffersFromTheLineThroughEveryPointOnlyWithinTheColumnsRows) {
    std::mt19937 generator(43);
    const auto real = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(generator);
    };
    int differing = 0;
    for (int record = 0; record < 200; ++record) {
        const int kind = record % 4;
        const std::size_t count = std::uniform_int_distribution<std::size_t>(300, 60000)(generator);
        std::vector<std::uint8_t> bytes = RandomRecord(kind, count, generator);
        const int offset = std::uniform_int_distribution<int>(0, 255)(generator);
        // While scanning, the byte of -1 is the scan gap: a stretch of it and a few lone ones.
        const bool scanning = record % 3 == 2;
        std::array<long, 256> heights{};
        for (std::size_t value = 0; value < heights.size(); ++value) {
            const auto v = static_cast<std::int8_t>(static_cast<std::uint8_t>(value + offset));
            heights[value] = scanning && v == -1 ? CColumnSummary::kScanGapY : v * 8L;
        }
        if (scanning) {
            const auto gap = static_cast<std::uint8_t>(255 - offset);
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(count / 3), count / 10, gap);
            for (int lone = 0; lone < 20; ++lone) {
                bytes[std::uniform_int_distribution<std::size_t>(0, count - 1)(generator)] = gap;
            }
        }
        const float xStep = 3200.0f / static_cast<float>(count);
        // Up to three times the picture's width, and up to three times its height.
        const CColumnSummary::Mapping mapping{500.0 / 3200.0 * real(0.5, 3.0), real(0.0, 1.0)};
        const double scaleY = (record % 8 < 4 ? -1.0 : 1.0) * 390.0 / 2048.0 * real(0.2, 3.0);
        const double offsetY = real(0.0, 400.0);
        SCOPED_TRACE(testing::Message() << "record " << record << ", kind " << kind << ", " << count
                                        << " points, scale " << mapping.scale << ", rows " << scaleY
                                        << " x + " << offsetY << (scanning ? ", scanning" : ""));

        CColumnSummary summary;
        summary.Make(mapping, scanning, {bytes, &heights, xStep});
        const QImage drawn = LinePicture([&](QPainter& painter) {
            std::vector<CPoint> store;
            CTracePainter trace(painter, store, WFM_DISPLAY_VECTORS, scaleY, offsetY);
            for (const CColumnSummary::Run& run : summary.Runs()) {
                if (run.afterGap) {
                    trace.Break();
                }
                trace.AddColumn(run.column, run.first, run.low, run.high, run.last);
            }
            trace.Finish();
        });
        EveryPointLine everyPoint(500);
        for (std::size_t i = 0; i < count; ++i) {
            if (heights[bytes[i]] == CColumnSummary::kScanGapY) {
                everyPoint.Break();
                continue;
            }
            const double x = static_cast<double>(CColumnSummary::XOfSample(i, xStep));
            everyPoint.Add(
                {static_cast<int>(std::floor(mapping.scale * x + mapping.fraction + 0.5)),
                 static_cast<int>(CTracePainter::ToPixel(
                     scaleY * static_cast<double>(heights[bytes[i]]) + offsetY))});
        }
        const QImage plain = LinePicture([&](QPainter& painter) { everyPoint.Draw(painter); });
        differing += drawn == plain ? 0 : 1;
        std::string where;
        ASSERT_EQ(everyPoint.Stray(drawn, plain, where), 0) << where;
    }
    // The lines do differ now and then: the pictures are not the same.
    EXPECT_GT(differing, 0);
}

} // namespace
