/*
 * Checks the parts of the bus window that turn numbers into places and texts: ruler ticks,
 * threshold texts, pane rectangles, frame boxes, trace columns and the time of a cursor. Small
 * helpers build bus frames bit by bit, and the tests hand these or plain numbers to the functions
 * without opening a window. Results are compared with values worked out by hand or with a slower,
 * simpler calculation: printf for the radix texts, a walk over every sample for the columns. The
 * random inputs have fixed seeds, so a failure repeats.
 */
#include "bus/window/BusFrameBoxes.h"
#include "bus/window/BusRuler.h"
#include "bus/window/BusThreshold.h"
#include "bus/window/BusWindowLayout.h"
#include "bus/window/TraceColumns.h"
#include "libs/cursor/Cursor.h"
#include "tests/bus/window/EverySampleColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Minor ticks carry no label worth checking, so only the major ones are kept, in ruler order. Ten
// divisions give eleven labels, both ends included.
std::vector<std::string> MajorLabels(RulerKind kind, double first, double division) {
    std::vector<std::string> labels;
    for (const tagRulerTick& tick : RulerTicks(kind, first, division, 80.0F, 50, 100, 1.0F)) {
        if (tick.major) {
            labels.push_back(tick.text.str());
        }
    }
    return labels;
}

} // namespace

TEST(BusRulerTest, LabelsStepUpThroughTheUnitsAndDropTrailingZeros) {
    EXPECT_EQ(MajorLabels(RulerKind::Input, 0, 500),
              (std::vector<std::string>{"0ns", "500ns", "1us", "1.5us", "2us", "2.5us", "3us",
                                        "3.5us", "4us", "4.5us", "5us"}));
    const auto seconds = MajorLabels(RulerKind::Input, 0, 1e9);
    EXPECT_EQ(seconds.front(), "0ns");
    EXPECT_EQ(seconds[1], "1s");
    EXPECT_EQ(seconds.back(), "10s");
    // Seconds are not stepped up any further: two divisions of 2000 s read "4000s", not minutes.
    EXPECT_EQ(MajorLabels(RulerKind::Input, 0, 2000e9)[2], "4000s");
    // The first argument after the kind is the time at the left edge: 1000 ns plus ten divisions
    // of 100 ns ends at 2000 ns, "2us".
    const auto analyse = MajorLabels(RulerKind::Analyse, 1000, 100);
    EXPECT_EQ(analyse.front(), "1us");
    EXPECT_EQ(analyse[1], "1.1us");
    EXPECT_EQ(analyse.back(), "2us");
}

TEST(BusRulerTest, TicksAndLabelPlaces) {
    const auto ticks = RulerTicks(RulerKind::Analyse, 0, 100, 64.0F, 50, 300, 2.0F);
    // Ten divisions of five steps each, plus the closing tick.
    ASSERT_EQ(ticks.size(), 51U);
    EXPECT_EQ(ticks[1].x, 50 + 12); // 64 / 5 = 12.8, truncated
    EXPECT_FALSE(ticks[1].major);
    EXPECT_EQ(ticks[1].length, 10);
    EXPECT_TRUE(ticks[5].major);
    EXPECT_EQ(ticks[5].length, 20);
    EXPECT_EQ(ticks[5].textRight, ticks[5].x + 40);
    EXPECT_EQ(ticks[5].textTop, 324);
    // Each place must come from the tick's index, not from adding truncated steps: 50 steps of 12
    // would end at 600 instead of 640.
    EXPECT_EQ(ticks[50].x, 50 + 640);
}

TEST(BusThresholdTest, TextsReadAsMicrovoltsAndSign) {
    struct Case {
        const char* text;
        double microvolts;
        bool unit;
        int sign;
    };
    // The magnitude and the sign are read apart: "-200mV" gives 200000 with sign 0, while 1 stands
    // for a value that is not negative. A number without a unit gives 0 microvolts. An upper-case
    // M adds no factor, so "5MV" reads as many microvolts as five volts.
    const Case cases[] = {
        {"1.5V", 1500000.0, true, 1}, {"-200mV", 200000.0, true, 0},  {"2kV", 2e9, true, 1},
        {"0v", 0.0, true, 1},         {"3", 0.0, false, 1},           {"5MV", 5000000.0, true, 1},
        {"", 0.0, false, 1},          {"-1.25v", 1250000.0, true, 0},
    };
    for (const Case& c : cases) {
        const tagThresholdText read = ParseThresholdText(c.text);
        EXPECT_DOUBLE_EQ(read.dMicrovolts, c.microvolts) << c.text;
        EXPECT_EQ(read.bHasUnit, c.unit) << c.text;
        // Without a unit the sign is left unchecked, so these cases promise nothing about it.
        if (c.unit) {
            EXPECT_EQ(read.nSign, c.sign) << c.text;
        }
    }
}

TEST(BusWindowLayoutTest, TheExampleSizeAndTheMinimum) {
    const tagBusLayout big = LayOutBusWindow(1000, 740);
    EXPECT_EQ(big.rcInput, CRect(50, 20, 970, 186));
    EXPECT_EQ(big.rcAnalyse, CRect(50, 216, 753, 710));
    EXPECT_EQ(big.rcSettings, CRect(763, 216, 970, 710));
    EXPECT_EQ(big.rcTagStrip, CRect(0, 20, 50, 710));
    // 944 x 694 is the smallest size laid out; anything below it, even 0 x 0, gets the same
    // rectangles. Compared with the larger window above, the analyse pane keeps its height of 494
    // and the input pane gives up the 46 pixels.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{944, 694}, {300, 200}, {0, 0}}) {
        const tagBusLayout small = LayOutBusWindow(w, h);
        EXPECT_EQ(small.rcInput, CRect(50, 20, 914, 140));
        EXPECT_EQ(small.rcAnalyse, CRect(50, 170, 697, 664));
    }
    // Tags sit on their traces' base lines: a quarter and three quarters of the input
    // pane, and the eighths of the analyse pane, in tag-strip pixels.
    EXPECT_EQ(big.ptTag[kTagCh1Input], CPoint(20, 20 + 166 / 4 - 30));
    EXPECT_EQ(big.ptTag[kTagCh2Input], CPoint(20, 20 + 166 / 4 - 30 + 83));
    EXPECT_EQ(big.ptTag[kTagCh1Analyse], CPoint(20, 216 + 494 / 8 - 30));
    // The quarter is truncated before it is multiplied: 494 / 4 is 123, so the step is 369.
    // Multiplying first would give 370 and put the tag one pixel lower.
    EXPECT_EQ(big.ptTag[kTagRes2], CPoint(20, 216 + 494 / 8 - 30 + 3 * (494 / 4)));
}

TEST(BusWindowLayoutTest, SettingsAreaToggleUsesTheWidthWithoutMinimum) {
    const tagBusLayout layout = LayOutBusWindow(900, 700);
    EXPECT_EQ(AnalyseFrameFor(layout, false, 900).Width(), layout.rcInput.Width());
    // 900 - 297 = 603, where the layout itself, held to its minimum width of 944, has 647. At a
    // width of 100 the difference is negative and the frame is held at 0.
    EXPECT_EQ(AnalyseFrameFor(layout, true, 900).Width(), 603);
    EXPECT_EQ(AnalyseFrameFor(layout, true, 100).Width(), 0);
}

namespace {

// Lays the bits edge to edge: bit k starts at start + k * width, so three bits of 10 from 200
// start at 200, 210 and 220.
tagBusFrame Frame(const char* label, std::vector<int> levels, int start = 0, int width = 10) {
    tagBusFrame frame;
    frame.strLabel = label;
    frame.nBitCount = static_cast<int>(levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k) {
        frame.vecBits.push_back({levels[k], width, start + static_cast<int>(k) * width});
    }
    return frame;
}

// Seven address bits, highest first, then the read/write bit and the acknowledge: nine bits of 10
// pixels from 100, ending at 190.
tagBusFrame Address(int address, int rw, int cls = 3) {
    std::vector<int> bits;
    for (int k = 6; k >= 0; --k) {
        bits.push_back((address >> k) & 1);
    }
    bits.push_back(rw);
    bits.push_back(0); // acknowledge
    tagBusFrame frame = Frame("Addr:", bits, 100);
    frame.nRW = rw;
    frame.nAddrType = cls;
    return frame;
}

// Eight data bits, highest first, and a ninth at 0. The two acknowledge arguments only fill their
// fields; they don't change the ninth bit.
tagBusFrame Data(int value, int start, int writeAck, int readAck) {
    std::vector<int> bits;
    for (int k = 7; k >= 0; --k) {
        bits.push_back((value >> k) & 1);
    }
    bits.push_back(0);
    tagBusFrame frame = Frame("Data:", bits, start);
    frame.nWriteAck = writeAck;
    frame.nReadAck = readAck;
    return frame;
}

} // namespace

TEST(BusFrameBoxesTest, AddressDataAndStopOfAWrite) {
    const std::vector<tagBusFrame> frames = {Address(0x5A, 0), Data(0x3C, 200, 1, 0),
                                             Frame("Stop", {1}, 300, 7)};
    const auto boxes = I2CFrameBoxes(frames, tagBoxSettings{});
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[0].strText, "Addr:5A");
    EXPECT_EQ(boxes[0].nStart, 100);
    EXPECT_EQ(boxes[0].nWidth, 70); // the seven address bits
    EXPECT_TRUE(boxes[0].bLabel);
    EXPECT_EQ(boxes[0].strLabel, "W2");
    EXPECT_EQ(boxes[0].nLabelX, 20);
    EXPECT_EQ(boxes[1].strText, "Data:3C");
    EXPECT_EQ(boxes[1].nWidth, 80);
    // The idle line starts where the address box ends, 100 + 70, and not at 190 after the
    // read/write and acknowledge bits.
    EXPECT_EQ(boxes[1].nIdleFrom, 170);
    EXPECT_EQ(boxes[2].strText, "T");
    EXPECT_EQ(boxes[2].nWidth, 7);
    EXPECT_FALSE(boxes[2].bMarkers);
}

TEST(BusFrameBoxesTest, ReadLabelsRadixAndStartByte) {
    tagBoxSettings binary;
    binary.nRadix = 0;
    // Binary keeps its leading zeros, one digit for each of the seven address bits.
    EXPECT_EQ(I2CFrameBoxes({Address(0x05, 1)}, binary)[0].strText, "Addr:0000101");
    // The letter follows the address's read/write bit; the digit follows the acknowledge field of
    // the data frame after it, 2 when set and 1 when clear.
    EXPECT_EQ(I2CFrameBoxes({Address(0x05, 1), Data(1, 200, 0, 1)}, binary)[0].strLabel, "R2");
    EXPECT_EQ(I2CFrameBoxes({Address(0x05, 1), Data(1, 200, 0, 0)}, binary)[0].strLabel, "R1");
    EXPECT_EQ(I2CFrameBoxes({Address(0x05, 0), Data(1, 200, 0, 0)}, binary)[0].strLabel, "W1");
    tagBusFrame start = Address(0x00, 1, 1);
    const auto boxes = I2CFrameBoxes({start, Data(1, 200, 0, 0)}, tagBoxSettings{});
    // Address class 1 changes the label, and the text is 1 although the seven address bits are all
    // 0.
    EXPECT_EQ(boxes[0].strText, "SBit:1");
    EXPECT_EQ(FrameValueText(12, 0, 1, ""), "14");
    EXPECT_EQ(FrameValueText(12, 0, 2, ""), "12");
    // A radix outside 0 to 3 returns the fallback text unchanged.
    EXPECT_EQ(FrameValueText(12, 0, 7, "kept"), "kept");
}

// The octal, decimal and hexadecimal texts are printf's, whatever the value's size.
TEST(BusFrameBoxesTest, ValueTextsAreThoseOfPrintf) {
    std::mt19937_64 random(27);
    const char* const formats[] = {"%llo", "%llu", "%llX"};
    for (int i = 0; i < 2000; ++i) {
        // Shifting by 0 to 63 spreads the values over all lengths; unshifted ones would nearly all
        // be close to 64 bits long.
        const std::uint64_t value = random() >> (random() % 64);
        for (int radix = 1; radix <= 3; ++radix) {
            // The longest text is octal: 22 digits for 64 bits, plus the terminator.
            char expected[32];
            std::snprintf(expected, sizeof expected, formats[radix - 1],
                          static_cast<unsigned long long>(value));
            ASSERT_EQ(FrameValueText(value, 8, radix, ""), expected) << value;
        }
    }
    EXPECT_EQ(FrameValueText(0, 8, 3, ""), "0");
    EXPECT_EQ(FrameValueText(0xFFFFFFFFFFFFFFFFULL, 64, 3, ""), "FFFFFFFFFFFFFFFF");
}

TEST(BusFrameBoxesTest, SpiWordsShorterThanTheBitsLeaveNoBox) {
    tagBusFrame word = Frame("Data:", {1, 0, 1, 0, 0, 1, 0, 1}, 40, 5);
    tagBusFrame shortWord = Frame("Data:", {1, 1, 1}, 200, 5);
    const auto boxes = SPIFrameBoxes({word, shortWord}, tagBoxSettings{});
    // Only the eight-bit word gets a box, 8 * 5 = 40 pixels wide; the three-bit one is left out
    // without an empty entry.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].strText, "Data:A5");
    EXPECT_EQ(boxes[0].nWidth, 40);
}

TEST(TraceColumnsTest, ColumnsHoldWhatEverySampleDrawsThere) {
    std::vector<int> y(5000);
    for (std::size_t i = 0; i < y.size(); ++i) {
        // Neighbouring samples differ widely (0, 62, 27, ...), so a column that misses one of its
        // samples is likely to show a wrong minimum or maximum.
        y[i] = static_cast<int>((i * 7919U) % 97U);
    }
    const float xs = 300.0F / 5000.0F;
    std::vector<tagColumnSpan> columns;
    TraceColumns(
        5000, xs, 10, 0, 400, [&](int i) { return y[static_cast<std::size_t>(i)]; }, columns);
    std::map<int, std::pair<int, int>> naive;
    for (int i = 0; i < 5000; ++i) {
        // Uses the float product and truncation on purpose: in other arithmetic a sample at a
        // column's edge could land one pixel away.
        const int x = 10 + static_cast<int>(static_cast<float>(i) * xs);
        auto [it, added] =
            naive.try_emplace(x, y[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]);
        it->second.first = std::min(it->second.first, y[static_cast<std::size_t>(i)]);
        it->second.second = std::max(it->second.second, y[static_cast<std::size_t>(i)]);
    }
    // Must stop the test on a mismatch, as the lookups below would add a zero entry for an unknown
    // x.
    ASSERT_EQ(columns.size(), naive.size());
    for (const tagColumnSpan& c : columns) {
        EXPECT_EQ(c.yMin, naive[c.x].first);
        EXPECT_EQ(c.yMax, naive[c.x].second);
    }
    // A clip reads only its columns and their neighbours.
    TraceColumns(
        5000, xs, 10, 100, 110, [&](int i) { return y[static_cast<std::size_t>(i)]; }, columns);
    // The vector still held the full trace's columns, so this also shows that a call replaces its
    // contents.
    EXPECT_LE(columns.size(), 14U);
    EXPECT_GE(columns.front().x, 98);
}

TEST(TraceColumnsTest, SampleColumnsMatchEverySampleAtAnyScale) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> value(-128, 127);
    std::vector<std::int8_t> samples(640000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Each stretch of 3001 samples opens with 40 equal ones, which mixes flat runs with noise.
        samples[i] = static_cast<std::int8_t>(i % 3001 < 40 ? 7 : value(random) / (1 + i % 5));
    }
    struct Case {
        int count;
        float width; // pixels across
        float ys;    // pixels per count; not monotonic when 0
    };
    // The scales run from about 1520 samples a pixel to 3 pixels a sample, with y falling or
    // rising as the value grows. With ys 0 the extreme values no longer give the extreme places: 0
    // and 7 map to 0 and 12, but 6 maps to 36.
    for (const Case c :
         {Case{640000, 421.0F, 0.3F}, Case{640000, 1000.0F, -0.25F}, Case{3200, 421.0F, 1.7F},
          Case{300, 900.0F, 0.5F}, Case{50000, 333.0F, 0.0F}}) {
        SCOPED_TRACE(testing::Message() << c.count << " samples, ys " << c.ys);
        const float xs = c.width / static_cast<float>(c.count);
        const auto yOfValue = [&](int v) {
            return c.ys != 0.0F ? 20 + static_cast<int>((100 - v) * static_cast<double>(c.ys))
                                : (v * v) % 37;
        };
        std::vector<tagColumnSpan> columns;
        SampleColumns(samples.data(), c.count, xs, 3, 0, 2000, yOfValue, columns);
        EXPECT_TRUE(columns == EverySampleColumns(c.count, xs, 3, [&](int i) {
                        return yOfValue(samples[static_cast<std::size_t>(i)]);
                    }));
    }
}

TEST(CursorTest, KeepsItsStateAndTellsTheTimeOfItsPosition) {
    Cursor cursor(CPoint(1, 0), CPoint(1, 0), 0.0, 0.0, 0.0, CRect(1, 0, 0, 0), 0, RGB(0, 255, 0));
    cursor.set_currect(CRect(1, 0, 1, 100));
    EXPECT_EQ(cursor.get_currect().Width(), 0);
    cursor.set_selflag(1);
    EXPECT_EQ(cursor.get_selflag(), 1);
    EXPECT_EQ(cursor.MoveCursor(CPoint(200, 40), 1000.0F, 80.0F), 1);
    // Only x follows the mouse; the 40 is dropped and y stays 0.
    EXPECT_EQ(cursor.get_curpt(), CPoint(200, 0));
    // 200 pixels / 80 per division * 1000 = 2500.
    EXPECT_DOUBLE_EQ(cursor.get_timevalue(), 2500.0);
    // A division of 0 pixels must give time 0 instead of a division by zero, and the move still
    // reports 1.
    EXPECT_EQ(cursor.MoveCursor(CPoint(50, 0), 1000.0F, 0.0F), 1);
    EXPECT_DOUBLE_EQ(cursor.get_timevalue(), 0.0);
    cursor.set_curclr(RGB(0, 255, 64));
    EXPECT_EQ(cursor.get_curclr(), RGB(0, 255, 64));
}
