/*
 * Checks the text shown for a pair of cursors, comparing whole strings so that label, sign, digits
 * and unit all count. FormatEngineering is tested alone; the other tests fill a CursorReadout with
 * positions, a reference and a scale, then call CursorReadoutLines. In the expected values 200
 * position units make one division. Later steps in a test reuse the same readout, so fields set
 * earlier still apply.
 */
#include "libs/graph/CursorReadout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::vector<std::string> Texts(const std::vector<CString>& lines) {
    std::vector<std::string> texts;
    for (const CString& line : lines) {
        texts.push_back(line.str());
    }
    return texts;
}

TEST(CursorReadoutTest, FormatsWithThreeDigitsAndAPrefix) {
    struct Case {
        double value;
        const char* text;
    };
    // The prefix is chosen after rounding to three digits: 999.6 rounds to 1000 and so becomes
    // 1.00k. Past the end prefixes the digits give way instead, as in 0.25p and 4000G.
    const Case cases[] = {
        {0.0, "0.00V"},
        {1.25, "1.25V"},
        {-0.0004, "-400uV"},
        {0.0125, "12.5mV"},
        {999.6, "1.00kV"},
        {0.0009996, "1.00mV"},
        {2.5e-13, "0.25pV"},
        {4.0e12, "4000GV"},
        {std::numeric_limits<double>::quiet_NaN(), "----"},
        {std::numeric_limits<double>::infinity(), "----"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatEngineering(c.value, "V").str(), c.text) << c.value;
    }
}

TEST(CursorReadoutTest, HorizontalCursorsReadLevelsFromTheZero) {
    CursorReadout readout;
    readout.type = CURSOR_HORIZONTAL;
    readout.first = CPoint(0, 240); // 1 division above a zero level at 40
    readout.second = CPoint(0, -60);
    readout.zero = 40;
    readout.voltBase = 500.0f; // mV per division
    EXPECT_EQ(Texts(CursorReadoutLines(readout)),
              (std::vector<std::string>{"V1: 500mV", "V2: -250mV", "\u0394V: -750mV"}));

    // Flag 3 keeps the geometry but swaps the scale: +1 and -0.5 divisions at 10 dB each give 10.0
    // and -5.00.
    readout.showFlag = 3;
    readout.dbBase = 10;
    EXPECT_EQ(Texts(CursorReadoutLines(readout)),
              (std::vector<std::string>{"dB1: 10.0dB", "dB2: -5.00dB", "\u0394dB: -15.0dB"}));
}

TEST(CursorReadoutTest, VerticalCursorsReadPlacesFromTheTrigger) {
    CursorReadout readout;
    readout.type = CURSOR_VERTICAL;
    readout.first = CPoint(-100, 0);
    readout.second = CPoint(300, 0);
    readout.trigger = -100;
    readout.timeBase = 1000; // 1 us per division
    EXPECT_EQ(Texts(CursorReadoutLines(readout)),
              (std::vector<std::string>{"T1: 0.00s", "T2: 2.00us", "\u0394T: 2.00us",
                                        "1/\u0394T: 500kHz"}));

    // Coinciding cursors make the time difference zero, so its reciprocal has no finite value and
    // prints as dashes.
    readout.second = readout.first;
    EXPECT_EQ(CursorReadoutLines(readout).back().str(), "1/\u0394T: ----");

    readout.showFlag = 3;
    readout.fqBase = 50'000; // 50 Hz per division
    readout.second = CPoint(100, 0);
    EXPECT_EQ(Texts(CursorReadoutLines(readout)),
              (std::vector<std::string>{"F1: 0.00Hz", "F2: 50.0Hz", "\u0394F: 50.0Hz"}));
}

TEST(CursorReadoutTest, NothingWithoutACursorTypeOrWithAnotherShowFlag) {
    CursorReadout readout;
    EXPECT_TRUE(CursorReadoutLines(readout).empty());
    readout.type = CURSOR_HORIZONTAL;
    for (const int flag : {-1, 4}) {
        readout.showFlag = flag;
        EXPECT_TRUE(CursorReadoutLines(readout).empty()) << flag;
    }
}

} // namespace
