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

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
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
    // Exports View() to name; the file's text (GBK as it was written).
    std::string Export(const char* name) {
        m_dialogs.QueueFile(Path(name).c_str());
        EXPECT_TRUE(View().OnCommand(ID_FILE_EXPORT));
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
    std::istringstream lines(csv);
    std::string line;
    std::vector<std::vector<std::string>> table;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            fields.push_back(cell);
        }
        table.push_back(fields);
    }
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
