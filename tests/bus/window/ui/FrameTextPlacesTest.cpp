// The places of the Res2 row's texts in the bus window's analyse pane, on the screen and on
// a 600-dot printer page: a direction label never runs into a box's name and value, and
// keeps its place on the idle line where it fits.
#include "bus/window/BusPaneDrawing.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A box 90 samples wide; label null for none.
tagFrameBox Box(int idleFrom, int start, const char* text, const char* label, int labelX) {
    tagFrameBox box;
    box.nIdleFrom = idleFrom;
    box.nStart = start;
    box.nWidth = 90;
    box.strText = text;
    box.bLabel = label != nullptr;
    box.strLabel = label != nullptr ? label : "";
    box.nLabelX = labelX;
    return box;
}

// A write to address 50 after a stop box: the address box starts 2 samples after the
// label's place (20 samples after the stop box), as the decoder lays out a fast bus; then
// a data box far enough away for its label to fit.
std::vector<tagFrameBox> WriteBoxes() {
    tagFrameBox stop = Box(0, 10, "T", nullptr, 0);
    stop.nWidth = 4;
    return {stop, Box(14, 36, "Addr:50", "W2", 34), Box(126, 400, "Data:3C", "W1", 146)};
}

struct Resolution {
    const char* name;
    int dotsPerInch;
    tagPaneMapping map;
};

TEST(FrameTextPlacesTest, LabelsNeverMeetBoxTextsAndStayOnTheIdleLineWhereTheyFit) {
    const Resolution resolutions[] = {
        {"screen", 96, {0, 0, 1.2F, 494.0F / 800.0F, QRect(0, 0, 703, 494)}},
        {"600-dot page", 600, {600, 400, 7.0F, 2800.0F / 800.0F, QRect(600, 400, 3600, 2800)}},
    };
    const std::vector<tagFrameBox> boxes = WriteBoxes();
    for (const Resolution& resolution : resolutions) {
        SCOPED_TRACE(resolution.name);
        QImage device(8, 8, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(resolution.dotsPerInch / 0.0254 + 0.5);
        device.setDotsPerMeterX(dotsPerMetre);
        device.setDotsPerMeterY(dotsPerMetre);
        const QFontMetrics metrics(FrameBoxFont(&device), &device);
        const std::vector<tagFrameTextPlace> places =
            FrameTextPlaces(boxes, resolution.map, metrics);
        ASSERT_EQ(places.size(), boxes.size());

        std::vector<QRect> texts;
        for (const tagFrameTextPlace& place : places) {
            texts.push_back(place.text);
            if (!place.label.isEmpty()) {
                texts.push_back(place.label);
            }
        }
        ASSERT_EQ(texts.size(), 5u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(texts[i].intersects(texts[j])) << i << " meets " << j;
            }
        }

        const tagPaneMapping& map = resolution.map;
        const int idle = map.oy + static_cast<int>(700 * map.ys);
        const int boxTop = map.oy + static_cast<int>(670 * map.ys);
        // The label that fits: its left end 20 samples after the box before, its bottom on
        // the idle line.
        EXPECT_EQ(places[2].label.left(), map.ox + static_cast<int>(146 * map.xs));
        EXPECT_EQ(places[2].label.bottom() + 1, idle);
        // The label that did not fit stands at its x above the box row.
        EXPECT_EQ(places[1].label.left(), map.ox + static_cast<int>(34 * map.xs));
        EXPECT_LT(places[1].label.bottom(), boxTop);
        EXPECT_TRUE(places[0].label.isEmpty());
    }
}

} // namespace
