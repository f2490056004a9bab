/*
 * Checks how exports pick units and lay out lines. ExportUnit reads a unit from a cell's text and
 * gives the divisor for the raw numbers; the CSV export applies the units of the first row's cells
 * to all pairs, while the text export writes the cell texts themselves. Lines splits an export at
 * its line ends and Parsed reads the numbers back.
 */
#include "analysis/tabular/TabularExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const TabularTitles kTitles{"Num", "Time", "Voltage"};

// The numbers of a CSV line "x,y".
std::pair<double, double> Parsed(const std::string& line) {
    // The first strtod stops at the comma and end + 1 steps over it, so the line must contain one.
    char* end = nullptr;
    const double x = std::strtod(line.c_str(), &end);
    const double y = std::strtod(end + 1, nullptr);
    return {x, y};
}

std::vector<std::string> Lines(const CString& text) {
    std::vector<std::string> lines;
    std::string rest = text.str();
    for (std::size_t at; (at = rest.find("\r\n")) != std::string::npos; rest.erase(0, at + 2)) {
        lines.push_back(rest.substr(0, at));
    }
    // Text left over here means the last line had no CRLF, so every export must end with one.
    EXPECT_TRUE(rest.empty());
    return lines;
}

} // namespace

TEST(TabularExportTest, UnitsAndDivisorsFollowTheCellText) {
    struct Case {
        const char* text;
        int kind;
        const char* unit;
        double divisor;
    };
    // Divisors lead back to the raw units: 1.250us has 1e3 because times are held in ns, and 1.20v
    // has 1e6 because voltages are held in microvolts. An empty cell falls back to s or v, but a
    // frequency gets no unit and divisor 1.
    const Case cases[] = {
        {"-4.000 ns", kTabularTimeUnit, "ns", 1},
        {"1.250us", kTabularTimeUnit, "us", 1e3},
        {"12.00 ms", kTabularTimeUnit, "ms", 1e6},
        {"1.000s", kTabularTimeUnit, "s", 1e9},
        {"", kTabularTimeUnit, "s", 1e9},
        {"-120 mv", kTabularVoltageUnit, "mv", 1e3},
        {"1.20v", kTabularVoltageUnit, "v", 1e6},
        {"", kTabularVoltageUnit, "v", 1e6},
        {"9.7656kHz", kTabularFrequencyUnit, "kHz", 1e6},
        {"1.0000 MHz", kTabularFrequencyUnit, "MHz", 1e9},
        {"0.0000mHz", kTabularFrequencyUnit, "", 1},
        {"", kTabularFrequencyUnit, "", 1},
        {"-40.0dB", kTabularLevelUnit, "dB", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects 0, so a divisor left unset fails.
        double divisor = 0;
        EXPECT_EQ(ExportUnit(c.text, c.kind, divisor), c.unit);
        EXPECT_EQ(divisor, c.divisor);
    }
}

TEST(TabularExportTest, CsvNamesMsAndMvAndDividesThePairs) {
    // -2,500,000 ns / 1e6 gives -2.5 ms and 120,000 / 1e3 gives 120 mv. The second pair uses the
    // same divisors, so -4,500 becomes -4.5.
    const std::vector<TabularPair> pairs = {{-2'500'000.0f, 120'000.0f}, {1'250'000.0f, -4'500.0f}};
    const CString csv = TabularExportCsv(kTitles, {"-2.500ms", "120mv"}, false, pairs);
    const std::vector<std::string> lines = Lines(csv);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Time (ms),Voltage (mv)");
    EXPECT_EQ(lines[1], "-2.500000,120.000000");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [x, y] = Parsed(lines[i + 1]);
        EXPECT_DOUBLE_EQ(x, pairs[i].x / 1e6);
        EXPECT_NEAR(y, pairs[i].y / 1e3, 1e-6);
    }
}

TEST(TabularExportTest, SpectrumCsvWithEmptyFirstRowKeepsMillihertz) {
    // Without first-row texts the frequency divisor is 1, so 9765.625 is written unscaled.
    const std::vector<TabularPair> pairs = {{0, -40}, {9765.625f, -12}};
    const std::vector<std::string> lines =
        Lines(TabularExportCsv({"Num", "Freq", "Power"}, {}, true, pairs));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Freq (),Power (dB)");
    EXPECT_EQ(lines[2], "9765.625000,-12.000000");
}

TEST(TabularExportTest, TextListsEveryRowWithEmptyCellsAsTabs) {
    const std::vector<CString> numbers = {"3201", "3202", "3203"};
    // One row of cells for three numbers: the numbers set the line count, and rows without cells
    // keep their two tabs.
    const std::vector<TabularCells> cells = {{"1.000us", "12.0mv"}};
    const std::vector<std::string> lines = Lines(TabularExportText(kTitles, numbers, cells));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Num\tTime\t\tVoltage");
    EXPECT_EQ(lines[1], "3201\t1.000us\t12.0mv");
    EXPECT_EQ(lines[3], "3203\t\t");
}
