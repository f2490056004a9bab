// The input pane's raw channel: its columns drawn with the spans filled give the same
// pixels as drawing every column step and span as a line, and the same pixels as a line
// from each sample to the next through every sample; one drawPolyline through the same
// points differs from it only next to pixels both set.
#include "bus/window/BusPaneDrawing.h"

#include "tests/bus/window/EverySampleColumns.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(BusPaneDrawingTest, RawChannelDrawsTheColumnsAsLinesWould) {
    std::mt19937 random(8);
    std::uniform_int_distribution<int> noise(-30, 30);
    for (const int count : {300, 3200, 640000}) {
        std::vector<std::int8_t> samples(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int s = static_cast<int>(std::lround(100 * std::sin(i * 0.002))) + noise(random);
            samples[static_cast<std::size_t>(i)] =
                static_cast<std::int8_t>(std::clamp(s, -128, 127));
        }
        tagPaneMapping map;
        map.ox = 4;
        map.oy = 6;
        map.xs = 480.0F / static_cast<float>(count);
        map.ys = 0.3F;
        map.clip = QRect(0, 0, 500, 130);
        QImage drawn(500, 130, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            DrawRawTrace(painter, samples.data(), count, 200, map, Qt::red);
        }
        QImage lines(drawn.size(), QImage::Format_RGB32);
        lines.fill(Qt::white);
        QPainter painter(&lines);
        painter.setPen(QPen(Qt::red, 1));
        const std::vector<tagColumnSpan> columns =
            EverySampleColumns(count, map.xs, map.ox, [&](int i) {
                return map.oy + static_cast<int>((200 - samples[static_cast<std::size_t>(i)]) *
                                                 static_cast<double>(map.ys));
            });
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (k > 0) {
                painter.drawLine(columns[k - 1].x, columns[k - 1].yLast, columns[k].x,
                                 columns[k].yFirst);
            }
            painter.drawLine(columns[k].x, columns[k].yMin, columns[k].x, columns[k].yMax);
        }
        painter.end();
        EXPECT_EQ(drawn, lines) << count;
    }
}

} // namespace

namespace {

// Kinds of record: a random walk, noise over the whole range, a noisy square and a sine,
// each beyond the pane's top or bottom edge at times.
std::vector<std::int8_t> RandomRecord(int kind, int count, std::mt19937& random) {
    std::uniform_int_distribution<int> step(-40, 40);
    std::uniform_int_distribution<int> any(-128, 127);
    std::vector<std::int8_t> samples(static_cast<std::size_t>(count));
    int v = any(random);
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case 0:
            v = std::clamp(v + step(random), -128, 127);
            break;
        case 1:
            v = any(random);
            break;
        case 2:
            v = ((i / 37) % 2 != 0 ? 110 : -110) + step(random) / 8;
            break;
        default:
            v = static_cast<int>(std::lround(127 * std::sin(i * 0.01)));
            break;
        }
        samples[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(v);
    }
    return samples;
}

bool Lit(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           image.pixel(x, y) != QColor(Qt::black).rgb();
}

// Whether (x, y) or one of its eight neighbours is set in both pictures, or lies beyond
// their edges (where a line that leaves the picture runs on).
bool TouchesBoth(const QImage& a, const QImage& b, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const bool beyond = !a.rect().contains(x + dx, y + dy);
            if (beyond || (Lit(a, x + dx, y + dy) && Lit(b, x + dx, y + dy))) {
                return true;
            }
        }
    }
    return false;
}

TEST(BusPaneDrawingTest, RawChannelIsALineFromEachSampleToTheNextAndNearlyOnePolyline) {
    std::mt19937 random(39);
    int polylinesDiffering = 0;
    for (int run = 0; run < 240; ++run) {
        const int kind = run % 4;
        const int width = std::uniform_int_distribution<int>(40, 900)(random);
        const int height = std::uniform_int_distribution<int>(60, 180)(random);
        const int count = std::uniform_int_distribution<int>(2, 6000)(random);
        const int base = run % 2 == 0 ? 100 : 300; // CH1 or CH2 of the input pane
        SCOPED_TRACE(testing::Message() << "run " << run << ", " << count << " samples on " << width
                                        << " x " << height);
        const std::vector<std::int8_t> samples = RandomRecord(kind, count, random);
        tagPaneMapping map;
        map.xs = static_cast<float>(width) / static_cast<float>(count);
        map.ys = static_cast<float>(height) / 400.0F;
        map.clip = QRect(0, 0, width, height);
        QImage drawn(width, height, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        {
            QPainter painter(&drawn);
            DrawRawTrace(painter, samples.data(), count, base, map, Qt::white);
        }
        QPolygon points;
        for (int i = 0; i < count; ++i) {
            points << QPoint(static_cast<int>(static_cast<float>(i) * map.xs),
                             static_cast<int>((base - samples[static_cast<std::size_t>(i)]) *
                                              static_cast<double>(map.ys)));
        }
        QImage segments(drawn.size(), QImage::Format_RGB32);
        segments.fill(Qt::black);
        QImage polyline(drawn.size(), QImage::Format_RGB32);
        polyline.fill(Qt::black);
        {
            QPainter painter(&segments);
            painter.setPen(QPen(Qt::white, 1));
            for (int i = 1; i < count; ++i) {
                painter.drawLine(points[i - 1], points[i]);
            }
            QPainter line(&polyline);
            line.setPen(QPen(Qt::white, 1));
            line.drawPolyline(points);
        }
        ASSERT_EQ(drawn, segments);
        const QPoint last = points.back();
        if (drawn.rect().contains(last)) {
            EXPECT_TRUE(Lit(drawn, last.x(), last.y()));
        }
        if (drawn != polyline) {
            ++polylinesDiffering;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (Lit(drawn, x, y) != Lit(polyline, x, y)) {
                    ASSERT_TRUE(TouchesBoth(drawn, polyline, x, y)) << x << ", " << y;
                }
            }
        }
    }
    // The polyline's own rules do set other pixels: the comparison is not empty.
    EXPECT_GT(polylinesDiffering, 0);
}

} // namespace
