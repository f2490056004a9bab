// The places of the Res2 row's texts in the bus window's analyse pane, on the screen, in the
// exported bitmap and on a 600-dot printer page: no text meets another text, a box outline
// or a marker line, a box text stays inside its box, a direction label stands in no box,
// and keeps its place on the idle line where it fits. With many frames in a narrow pane the
// texts that do not fit are shortened or left out; with few in a wide one every text shows
// whole.
#include "bus/window/BusPaneDrawing.h"

#include "bus/window/CBusAnalysis.h"
#include "tests/bus/BusTestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
        // The label that would run into its own box (and, above the box row, into the
        // box's marker line) ends just before the box, on the idle line.
        const int addressLeft = map.ox + static_cast<int>(36 * map.xs);
        EXPECT_LT(places[1].label.right(), addressLeft - 1);
        EXPECT_GT(places[1].label.left(), map.ox + static_cast<int>(14 * map.xs));
        EXPECT_EQ(places[1].label.bottom() + 1, idle);
        EXPECT_LT(boxTop, places[1].label.top());
        EXPECT_TRUE(places[0].label.isEmpty());
    }
}

TEST(FrameTextPlacesTest, ATextNeverLeavesThePaneWhereItsBoxRunsBeyondIt) {
    const tagPaneMapping map{0, 0, 1.2F, 494.0F / 800.0F, QRect(0, 0, 703, 494)};
    const QFontMetrics metrics(FrameBoxFont(nullptr));
    for (const int start : {520, 560, 575, 590}) {
        SCOPED_TRACE(start);
        tagFrameBox box = Box(400, start, "Data:3C", "W2", 420);
        box.nWidth = 200; // ends beyond the pane's right edge
        const std::vector<tagFrameTextPlace> places = FrameTextPlaces({box}, map, metrics);
        ASSERT_EQ(places.size(), 1u);
        if (!places[0].text.isEmpty()) {
            EXPECT_TRUE(map.clip.contains(places[0].text));
        }
        if (!places[0].label.isEmpty()) {
            EXPECT_TRUE(map.clip.contains(places[0].label));
        }
    }
}

// An image of the given dots per inch, to measure the box font on or to draw into.
QImage DeviceAt(int dotsPerInch, QSize size = QSize(8, 8)) {
    QImage device(size, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    return device;
}

// The lines the Res2 row draws, as the pane maps them: each box's outline and, for a
// marked box, its two sides carried up to the pane's top.
struct RowLines {
    std::vector<QRect> outlines; // the boxes whole, lines included
    std::vector<QRect> lines;    // one-pixel rectangles of every line
};

RowLines LinesOf(const std::vector<tagFrameBox>& boxes, const tagPaneMapping& map) {
    RowLines row;
    const int y0 = map.oy + static_cast<int>(670 * map.ys);
    const int y1 = y0 + static_cast<int>(60 * map.ys);
    for (const tagFrameBox& box : boxes) {
        const int x1 = map.ox + static_cast<int>(box.nStart * map.xs);
        const int x2 = map.ox + static_cast<int>((box.nStart + box.nWidth) * map.xs);
        row.outlines.push_back(QRect(QPoint(x1, y0), QPoint(x2, y1)));
        row.lines.push_back(QRect(QPoint(x1, y0), QPoint(x2, y0)));
        row.lines.push_back(QRect(QPoint(x1, y1), QPoint(x2, y1)));
        const int top = box.bMarkers ? map.oy : y0;
        row.lines.push_back(QRect(QPoint(x1, top), QPoint(x1, y1)));
        row.lines.push_back(QRect(QPoint(x2, top), QPoint(x2, y1)));
    }
    return row;
}

struct Shown {
    int wholeTexts = 0;
    int shortTexts = 0;
    int labels = 0;
};

// Every claim of FrameTextPlaces on one layout; what it shows, counted.
Shown ExpectClearTexts(const std::vector<tagFrameBox>& boxes,
                       const std::vector<tagFrameTextPlace>& places, const tagPaneMapping& map) {
    Shown shown;
    const RowLines row = LinesOf(boxes, map);
    std::vector<QRect> texts;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const tagFrameTextPlace& place = places[i];
        if (!place.text.isEmpty()) {
            const std::string& whole = boxes[i].strText.str();
            const std::string value = whole.substr(whole.find(':') + 1);
            EXPECT_TRUE(place.strText.str() == whole || place.strText.str() == value) << whole;
            ++(place.strText.str() == whole ? shown.wholeTexts : shown.shortTexts);
            const QRect inside = row.outlines[i].adjusted(1, 1, -1, -1);
            EXPECT_TRUE(inside.contains(place.text)) << "box " << i << " " << whole;
            texts.push_back(place.text);
        }
        if (!place.label.isEmpty()) {
            ++shown.labels;
            for (const QRect& outline : row.outlines) {
                EXPECT_FALSE(outline.intersects(place.label)) << "label " << i;
            }
            texts.push_back(place.label);
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(map.clip.contains(texts[i]));
        for (const QRect& line : row.lines) {
            EXPECT_FALSE(line.intersects(texts[i])) << "text " << i << " crosses a line";
        }
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(texts[i].intersects(texts[j])) << i << " meets " << j;
        }
    }
    return shown;
}

// A window zoomed in on a fast bus: the address box starts 2 samples after the stop box
// before it, and is so wide that its text starts well inside it. The label's own place,
// 20 samples after the stop box, then lies inside the address box, between its left edge
// and its text, touching no line or text; the place just before the box is too narrow.
// The label goes above the box row at its own place, never into the box.
TEST(FrameTextPlacesTest, ALabelWhosePlaceFallsInsideABoxGoesAboveTheRow) {
    tagFrameBox stop = Box(0, 4, "T", nullptr, 0);
    stop.nWidth = 1;
    tagFrameBox address = Box(5, 7, "Addr:50", "W2", 25);
    address.nWidth = 800;
    const std::vector<tagFrameBox> boxes = {stop, address};
    for (const int dotsPerInch : {96, 600}) {
        SCOPED_TRACE(dotsPerInch);
        const float scale = static_cast<float>(dotsPerInch) / 96.0F;
        const int width = static_cast<int>(703 * scale);
        const int height = static_cast<int>(494 * scale);
        const tagPaneMapping map{0, 0, 6.0F * scale, static_cast<float>(height) / 800.0F,
                                 QRect(0, 0, width, height)};
        const QImage device = DeviceAt(dotsPerInch);
        const QFontMetrics metrics(FrameBoxFont(&device), &device);
        const std::vector<tagFrameTextPlace> places = FrameTextPlaces(boxes, map, metrics);
        ASSERT_EQ(places.size(), boxes.size());
        const Shown shown = ExpectClearTexts(boxes, places, map);
        EXPECT_EQ(shown.labels, 1);
        EXPECT_EQ(places[1].strText, "Addr:50");
        // Its own place, above the box row.
        EXPECT_EQ(places[1].label.left(), static_cast<int>(25 * map.xs));
        EXPECT_LT(places[1].label.bottom(), static_cast<int>(670 * map.ys));
    }
}

// The simulated instrument's I2C traffic (writes, reads, register reads, an unanswered
// address) over length samples, decoded over the whole record as the pane does.
class FrameTextLayoutTest : public testing::Test {
protected:
    void Decode(int length) {
        m_record = BusTrafficGenerator(IdealLines())
                       .I2C(BusTrafficGenerator::SimulatorI2C(7, length, I2CTiming{}), I2CTiming{},
                            length);
        m_analysis.AllocSampleBuffers(length);
        m_analysis.m_fTimeBase = kI2CTimeBase;
        m_analysis.m_fVoltDiv[0] = m_analysis.m_fVoltDiv[1] = 1000000.0F;
        m_analysis.m_nWaveDots = kTestWaveDots;
        m_analysis.m_dFracStart = 0.0;
        m_analysis.m_dFracEnd = 1.0;
        m_analysis.Refresh(reinterpret_cast<const std::int8_t*>(m_record.data.data()),
                           reinterpret_cast<const std::int8_t*>(m_record.clock.data()), length);
    }

    BusRecord m_record;
    CBusAnalysis m_analysis{0};
};

// The pane's mapping of the whole window onto a plot of width x height at (ox, oy).
tagPaneMapping MappingFor(const CBusAnalysis& analysis, int ox, int oy, int width, int height) {
    return {ox, oy, static_cast<float>(width) / static_cast<float>(analysis.WindowCount()),
            static_cast<float>(height) / 800.0F, QRect(ox, oy, width, height)};
}

TEST_F(FrameTextLayoutTest, ManyFramesInANarrowPaneShortenOrLeaveOutWhatDoesNotFit) {
    struct Case {
        const char* name;
        int length;        // samples of traffic
        int dotsPerInch;   // of the device
        int ox, oy;        // plot origin
        int width, height; // plot
        bool allWhole;     // every text fits whole
    };
    const Case cases[] = {
        {"two transactions, wide screen pane", 1600, 96, 0, 0, 1320, 494, true},
        {"many frames, screen pane at its narrowest", 20000, 96, 0, 0, 647, 494, false},
        {"many frames, pane narrowed by hand", 20000, 96, 0, 0, 300, 494, false},
        {"the whole of a long record, screen", 120000, 96, 0, 0, 703, 494, false},
        {"many frames, exported bitmap", 20000, 96, 32, 2, 699, 490, false},
        {"many frames, 600-dot page", 20000, 600, 600, 471, 3600, 2357, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decode(c.length);
        const std::vector<tagFrameBox>& boxes = m_analysis.Boxes();
        ASSERT_GE(boxes.size(), c.allWhole ? 7u : 100u);
        const QImage device = DeviceAt(c.dotsPerInch);
        const QFontMetrics metrics(FrameBoxFont(&device), &device);
        const tagPaneMapping map = MappingFor(m_analysis, c.ox, c.oy, c.width, c.height);
        const std::vector<tagFrameTextPlace> places = FrameTextPlaces(boxes, map, metrics);
        ASSERT_EQ(places.size(), boxes.size());
        const Shown shown = ExpectClearTexts(boxes, places, map);
        int labelled = 0;
        for (const tagFrameBox& box : boxes) {
            labelled += box.bLabel && !box.strLabel.IsEmpty() ? 1 : 0;
        }
        if (c.allWhole) {
            // Every address and data box shows its name and value, every label shows; a
            // STOP box is one sample wide, too narrow for its "T".
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const bool stop = boxes[i].strText == "T";
                EXPECT_EQ(places[i].strText, stop ? CString() : boxes[i].strText);
            }
            EXPECT_EQ(shown.labels, labelled);
        } else {
            EXPECT_LT(shown.wholeTexts + shown.labels, static_cast<int>(boxes.size()) + labelled);
        }
    }
}

TEST_F(FrameTextLayoutTest, DrawnTextsLeaveEveryBoxOutlineWhole) {
    struct Case {
        const char* name;
        int dotsPerInch;
        QRect plot;
        QSize picture;
    };
    const Case cases[] = {
        {"screen pane", 96, QRect(0, 0, 647, 494), QSize(647, 494)},
        {"exported bitmap", 96, QRect(32, 2, 699, 490), QSize(773, 534)},
        {"600-dot page", 600, QRect(600, 471, 3600, 2357), QSize(4800, 3300)},
    };
    Decode(20000);
    const QColor back(0, 0, 0);
    const QColor boxColour(0, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture = DeviceAt(c.dotsPerInch, c.picture);
        ASSERT_EQ(picture.logicalDpiY(), c.dotsPerInch);
        picture.fill(back);
        const tagPaneMapping map =
            MappingFor(m_analysis, c.plot.left(), c.plot.top(), c.plot.width(), c.plot.height());
        {
            QPainter painter(&picture);
            DrawFrames(painter, m_analysis, map, boxColour, back, QColor(0, 255, 0));
        }
        const RowLines row = LinesOf(m_analysis.Boxes(), map);
        for (const QRect& outline : row.outlines) {
            for (int y = outline.top() + 1; y < outline.bottom(); ++y) {
                ASSERT_EQ(picture.pixelColor(outline.left(), y), boxColour)
                    << outline.left() << ", " << y;
                ASSERT_EQ(picture.pixelColor(outline.right(), y), boxColour)
                    << outline.right() << ", " << y;
            }
            for (int x = outline.left(); x <= outline.right(); ++x) {
                ASSERT_EQ(picture.pixelColor(x, outline.bottom()), boxColour) << x;
            }
        }
    }
}

} // namespace
