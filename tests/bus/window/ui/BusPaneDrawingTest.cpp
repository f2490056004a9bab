// The input pane's raw channel: its columns drawn with the spans filled give the same
// pixels as drawing every column step and span as a line.
#include "bus/window/BusPaneDrawing.h"

#include "tests/bus/window/EverySampleColumns.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
