// The measurement window measuring a record and exporting its results.
#include "analysis/measurement/CMeasureExport.h"
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "analysis/measurement/MeasurementKind.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/CWindowService.h"
#include "platform/GbkText.h"
#include "shared/SharedState.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ResourceIds;

// A square wave of 2500 samples, 125 at +50 counts and 125 at -50 in turn.
std::vector<unsigned char> Square() {
    std::vector<unsigned char> samples(2500);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<unsigned char>((i / 125) % 2 == 0 ? 50 : -50);
    }
    return samples;
}

using CsvTable = std::vector<std::vector<std::string>>;

// The fields of each line of a CSV export (lines end in "\r\n"; an empty field before the
// last comma is dropped).
CsvTable TableOf(const std::string& csv) {
    std::istringstream lines(csv);
    std::string line;
    CsvTable table;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            fields.push_back(cell);
        }
        table.push_back(fields);
    }
    return table;
}

// The number at the start of text (C locale); NaN when there is none.
double LeadingNumber(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    double number = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Digits after the decimal point of the number at the start of text.
int Decimals(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::size_t point = text.find('.');
    const std::size_t end = text.find(' ');
    return point < end ? static_cast<int>(end - point - 1) : 0;
}

class CMeasureExportTest : public CAnalysisWindowTest {
protected:
    CMeasureExportTest() : m_channels(Square(), std::vector<unsigned char>(2500, 0)) {
        std::lock_guard lock(g_csLock);
        g_wfmParam.llVoltDiv[0] = g_wfmParam.llVoltDiv[1] = 1000000; // 1 V
        g_wfmParam.sZeroLevel[0] = g_wfmParam.sZeroLevel[1] = 0;
        g_wfmParam.fTimeDiv = 1000000.0f; // 1 ms
        g_wfmParam.strRunState = "Run";
        WaveDots = 250;
    }

    CWaveformMeasurementView& View() {
        if (m_window == nullptr) {
            m_window = Open(kMeasurementKind);
            m_window->show();
        }
        return dynamic_cast<CWaveformMeasurementView&>(AnalysisViewOf(*m_window));
    }
    void NewRecord() {
        ASSERT_TRUE(CWindowService::Post(View().GetSafeHwnd(), WM_MEASURE_NEWDATA));
        PumpEvents();
    }
    // Exports view (View() when null) to name; the file's text (GBK as it was written).
    std::string Export(const char* name, CWaveformMeasurementView* view = nullptr) {
        m_dialogs.QueueFile(Path(name).c_str());
        EXPECT_TRUE((view != nullptr ? *view : View()).OnCommand(ID_FILE_EXPORT));
        const std::vector<unsigned char> bytes = FileContents(Path(name));
        return {bytes.begin(), bytes.end()};
    }

    CTestChannels m_channels;
    std::unique_ptr<QWidget> m_window;
};

TEST_F(CMeasureExportTest, ARecordIsMeasuredIntoTheGridAndTheSharedResults) {
    NewRecord();
    const CFlexGrid& grid = View().Grid();
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "1.0000 kHz");
    EXPECT_EQ(grid.GetTextMatrix(3, 2), "1.000 ms");
    EXPECT_EQ(grid.GetTextMatrix(5, 2), "4.00 v");
    EXPECT_EQ(grid.GetTextMatrix(13, 2), " 50 %");
    EXPECT_FLOAT_EQ(g_mesValue.fFrequency, 1000.0f);
    EXPECT_FLOAT_EQ(View().Values().fVpp, 4000000.0f);
    EXPECT_EQ(View().ValueTexts()[0], "1.0000 kHz");

    // Roll mode: every value "?", the numbers kept.
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam.strRunState = "Scan";
    }
    NewRecord();
    for (int row = 2; row < 27; ++row) {
        EXPECT_EQ(grid.GetTextMatrix(row, 2), "?") << row;
    }
    EXPECT_FLOAT_EQ(g_mesValue.fFrequency, 1000.0f);
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

// An empty record shows "?" throughout; one without volts/div shows its times, one without
// samples per division its voltages, and both are the shared results.
TEST_F(CMeasureExportTest, OddRecordsShowWhatTheyDefineWithoutACrash) {
    struct Case {
        const char* what;
        int samples;
        long long voltsPerDiv;
        int dots;
        const char* frequency; // grid row 2
        const char* vpp;       // grid row 5
        float sharedFrequency;
        float sharedVpp;
    };
    for (const Case& c :
         {Case{"empty record", 0, 1000000, 250, "?", "?", 1.0f, 2.0f},
          Case{"volts/div 0", 2500, 0, 250, "1.0000 kHz", "0.00 v", 1000.0f, 0.0f},
          Case{"no samples per division", 2500, 1000000, 0, "?", "4.00 v", 0.0f, 4000000.0f}}) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(g_csLock);
            g_wfmParam.llVoltDiv[0] = c.voltsPerDiv;
            WaveDots = c.dots;
        }
        g_mesValue.fFrequency = 1.0f;
        g_mesValue.fVpp = 2.0f;
        View().SetRecordLength(c.samples);
        NewRecord();
        EXPECT_EQ(View().Grid().GetTextMatrix(2, 2), c.frequency);
        EXPECT_EQ(View().Grid().GetTextMatrix(5, 2), c.vpp);
        EXPECT_FLOAT_EQ(g_mesValue.fFrequency, c.sharedFrequency);
        EXPECT_FLOAT_EQ(g_mesValue.fVpp, c.sharedVpp);
        EXPECT_TRUE(m_dialogs.Texts().empty());
    }
}

TEST_F(CMeasureExportTest, TheTextFormPadsNamesToFourteenBytes) {
    NewRecord();
    const std::string text = Export("values.txt");
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Type          \tValue\r");
    std::getline(lines, line);
    EXPECT_EQ(line, "Frequency     \t1.0000 kHz\r");
    int count = 2;
    while (std::getline(lines, line)) {
        ++count;
        if (line.rfind("Slew rate", 0) == 0) {
            EXPECT_NE(line.find("/us\r"), std::string::npos);
        }
    }
    EXPECT_EQ(count, 26);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(CMeasureExportTest, ChineseNamesCountTwoBytesPerCharacter) {
    g_nLanguage = 1;
    NewRecord();
    const std::string text = Export("values.txt");
    const std::string frequency = *Utf8ToGbk("频率");
    const std::size_t at = text.find(frequency);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at, 15), frequency + std::string(10, ' ') + "\t");
}

TEST_F(CMeasureExportTest, TheCsvHoldsThisWindowsOwnNumbersAndParsesAsATable) {
    NewRecord();
    g_mesValue.fFrequency = 5.0f; // as if another window measured last
    const std::string csv = Export("values.csv");
    const CsvTable table = TableOf(csv);
    ASSERT_EQ(table.size(), 26u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Type", "Value"}));
    EXPECT_EQ(table[1], (std::vector<std::string>{"Frequency(Hz)", "1000.000000"}));
    EXPECT_EQ(table[12][0], "Pos.Duty(%)");
    EXPECT_DOUBLE_EQ(std::strtod(table[12][1].c_str(), nullptr), 50.0);
    EXPECT_EQ(table[4][0], "Vpp(uv)");
    EXPECT_DOUBLE_EQ(std::strtod(table[4][1].c_str(), nullptr), 4000000.0);
    EXPECT_EQ(table[25][0], "Slew rate(uv/us)");
    for (const auto& row : table) {
        EXPECT_EQ(row.size(), 2u);
    }
    EXPECT_NE(csv.find("Frequency(Hz),1000.000000,\r\n"), std::string::npos);
}

// A window opened from the .mes file of a live window exports the live window's CSV within
// the digits of the texts it holds, for either channel; an item shown as "?" writes "?" in
// both.
TEST_F(CMeasureExportTest, AReopenedWindowExportsTheLiveWindowsNumbersWithinTheTextsDigits) {
    // CH2: a sine of 80 counts, five cycles of 500 samples.
    for (std::size_t i = 0; i < m_channels.m_ch2.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(i) / 500.0;
        m_channels.m_ch2[i] = static_cast<unsigned char>(std::lround(80.0 * std::sin(phase)));
    }
    for (const int source : {0, 1}) {
        SCOPED_TRACE(source);
        View().SetSource(source);
        NewRecord();
        const std::array<CString, 25> texts = View().ValueTexts();
        const std::string name = "ch" + std::to_string(source + 1);
        const CsvTable live = TableOf(Export((name + ".csv").c_str()));
        ASSERT_FALSE(SaveAs(*m_window, (name + ".mes").c_str()).empty());
        const std::unique_ptr<QWidget> window =
            Open(kMeasurementKind, CString(Path((name + ".mes").c_str()).c_str()));
        ASSERT_NE(window, nullptr);
        auto& reopened = dynamic_cast<CWaveformMeasurementView&>(AnalysisViewOf(*window));
        ASSERT_EQ(reopened.ValueTexts(), texts);
        const CsvTable table = TableOf(Export((name + "-reopened.csv").c_str(), &reopened));
        ASSERT_EQ(live.size(), 26u);
        ASSERT_EQ(table.size(), 26u);
        EXPECT_EQ(table[0], live[0]);
        int numbers = 0;
        for (std::size_t item = 0; item < texts.size(); ++item) {
            const std::string& text = texts[item].str();
            SCOPED_TRACE(text);
            const std::vector<std::string>& expected = live[item + 1];
            const std::vector<std::string>& row = table[item + 1];
            ASSERT_EQ(expected.size(), 2u);
            ASSERT_EQ(row.size(), 2u);
            EXPECT_EQ(row[0], expected[0]);
            if (text == "?") {
                EXPECT_EQ(expected[1], "?");
                EXPECT_EQ(row[1], "?");
                continue;
            }
            ++numbers;
            const double liveNumber = LeadingNumber(expected[1]);
            const double number = LeadingNumber(row[1]);
            const double shown = LeadingNumber(text);
            // Half a unit of the text's last digit, in the CSV's unit.
            const double unit = shown != 0.0 ? number / shown : 1.0;
            const double halfDigit = 0.5 * std::pow(10.0, -Decimals(text)) * std::fabs(unit);
            EXPECT_NEAR(number, liveNumber, halfDigit * 1.001 + std::fabs(liveNumber) * 1e-6);
        }
        EXPECT_GE(numbers, 18);
    }
}

// Where a window shows no value - before its first measurement, or a text of a damaged
// file - its CSV says "?" rather than a number that reads as measured.
TEST_F(CMeasureExportTest, AnItemThatShowsNoValueWritesAQuestionMark) {
    const CsvTable never = TableOf(Export("never.csv"));
    ASSERT_EQ(never.size(), 26u);
    for (std::size_t row = 1; row < never.size(); ++row) {
        EXPECT_EQ(never[row], (std::vector<std::string>{never[row][0], "?"})) << row;
    }
    std::array<CString, 25> texts;
    texts.fill("1.00 v");
    texts[0] = "2.5000 kHz";
    texts[1] = "4OO.0 us";
    texts[11] = " 50 %";
    texts[13] = "1.00 V";
    texts[24] = "";
    View().SetStoredTexts(texts);
    const CsvTable table = TableOf(Export("stored.csv"));
    ASSERT_EQ(table.size(), 26u);
    EXPECT_EQ(table[1][1], "2500.000000");
    EXPECT_EQ(table[2][1], "?");
    EXPECT_EQ(table[4][1], "1000000.000000");
    EXPECT_EQ(table[12][1], "50.000000");
    EXPECT_EQ(table[14][1], "?");
    EXPECT_EQ(table[25][1], "?");
}

TEST_F(CMeasureExportTest, TheEndingPicksTheFormAndAFailedWriteSaysSo) {
    NewRecord();
    for (const char* name : {"values.CSV", "values.dat"}) {
        EXPECT_TRUE(Export(name).empty()) << name;
    }
    EXPECT_EQ(
        m_dialogs.Texts(),
        std::vector<CString>(2, "Nothing was exported: the file name must end in .txt or .csv."));
    // A name without an ending takes the text filter's.
    EXPECT_TRUE(Export("values").empty());
    EXPECT_FALSE(FileContents(Path("values.txt")).empty());
    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].filter,
              "Text Files(*.txt)|*.txt|CSV Files(*.csv)|*.csv|All Files(*.*)|*.*|");
    EXPECT_EQ(dialogs[0].initialName, "");
    EXPECT_EQ(g_bFileProcess, 0);

    // Twice to one name: the second asks before it replaces the first.
    Export("twice.txt");
    m_dialogs.Clear();
    m_dialogs.QueueAnswer(IDYES);
    EXPECT_FALSE(Export("twice.txt").empty());
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    m_dialogs.Clear();
    m_dialogs.QueueFile("/nonexistent/folder/values.txt");
    View().OnCommand(ID_FILE_EXPORT);
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Export the file fail!"});
}

TEST_F(CMeasureExportTest, NoToTheReplaceQuestionKeepsTheFileAndTheFilterGivesTheEnding) {
    NewRecord();
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    WriteFileContents(Path("kept.txt"), old);
    m_dialogs.QueueFile(Path("kept.txt").c_str());
    m_dialogs.QueueAnswer(IDNO);
    m_dialogs.QueueCancel();
    EXPECT_TRUE(View().OnCommand(ID_FILE_EXPORT));
    EXPECT_EQ(FileContents(Path("kept.txt")), old);
    EXPECT_EQ(m_dialogs.FileDialogs().size(), 2u); // No brings the dialog back
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);

    // A name without an ending under "CSV Files" is exported as CSV with ".csv".
    m_dialogs.Clear();
    m_dialogs.QueueFile(Path("plain").c_str(), 1);
    EXPECT_TRUE(View().OnCommand(ID_FILE_EXPORT));
    const std::vector<unsigned char> csv = FileContents(Path("plain.csv"));
    EXPECT_EQ(std::string(csv.begin(), csv.end()).substr(0, 13), "Type,Value,\r\n");
    EXPECT_TRUE(FileContents(Path("plain")).empty());
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

} // namespace
