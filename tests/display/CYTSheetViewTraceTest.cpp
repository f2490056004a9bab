// Trace building of the waveform sheet: where known sample bytes land on the logical
// screen, the math and spectrum traces, the handles that follow the traces that are on,
// the refilled scale boxes (changed only with their choices), and the stores the receive thread
// resizes.
#include "display/CYTSheetView.h"
#include "display/TraceBuilding.h"
#include "framework/frame/CChildFrame.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "shared/UnitText.h"
#include "tests/display/SheetTestSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<CPoint> Points(CDSOWaveform& trace) {
    return trace.Points();
}

std::vector<std::string> Items(const QComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) {
        items.push_back(combo->itemText(i).toStdString());
    }
    return items;
}

int EnabledBlock(CYTSheetView& sheet) {
    const CDSOMoveBlock* blocks[] = {&sheet.m_Block1, &sheet.m_Block2, &sheet.m_Block3};
    int enabled = -1;
    for (int i = 0; i < 3; ++i) {
        if (blocks[i]->GetBlockEnable() != 0) {
            if (enabled >= 0) {
                return -2; // more than one
            }
            enabled = i;
        }
    }
    return enabled;
}

using CYTSheetViewTraceTest = CSheetTest;

TEST_F(CYTSheetViewTraceTest, ChannelSamplesLandAtTheirLogicalPoints) {
    const struct {
        unsigned char sample;
        int offset;
        const char* runState;
        long y;
    } cases[] = {
        {0x80, 0x100, "Auto", -1024}, // the offset's low byte is 0
        {0x80, 1, "Auto", -1016},     // -128 + 1
        {0x7F, 1, "Auto", -1024},     // wraps to -128
        {0xFF, 0, "Scan", kScanGapY}, // not acquired yet
        {0xFF, 0, "STOP", -8},        {0x10, -0x10, "Auto", 0},
    };
    CTestSampleBuffers buffers(4);
    Sheet().SetWaveLength(4);
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(test.sample) << " " << test.offset << " " << test.runState);
        buffers.ch1.assign(4, test.sample);
        buffers.ch2.assign(4, test.sample);
        g_CH1DexY = test.offset;
        g_CH2DexY = test.offset;
        tagWaveformParam settings = TwoChannelSettings();
        settings.strRunState = test.runState;
        Rebuild(settings);
        const std::vector<CPoint> expected = {
            {0, test.y}, {800, test.y}, {1600, test.y}, {2400, test.y}};
        EXPECT_EQ(Points(Sheet().m_WfmCH1), expected);
        EXPECT_EQ(Points(Sheet().m_WfmCH2), expected);
    }
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CYTSheetViewTraceTest, PointsStopWhereTheSamplesEnd) {
    CTestSampleBuffers buffers(10, 0x01);
    Sheet().SetWaveLength(10);
    Sheet().ResizeWaveBuffers(100); // a record announced longer than the buffers
    Rebuild(TwoChannelSettings());
    const std::vector<CPoint> ch1 = Points(Sheet().m_WfmCH1);
    ASSERT_EQ(ch1.size(), 10u);
    EXPECT_EQ(ch1.back(), CPoint(9 * 32, 8));

    // No buffers at all: no points, nothing else goes wrong.
    {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = nullptr;
        ADBufferCH2 = nullptr;
    }
    Rebuild(TwoChannelSettings());
    EXPECT_TRUE(Points(Sheet().m_WfmCH1).empty());
    EXPECT_TRUE(Points(Sheet().m_WfmCH2).empty());
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CYTSheetViewTraceTest, MathModesCombineBothChannelsWithoutWrapping) {
    const struct {
        int mode;
        unsigned char ch1;
        unsigned char ch2;
        int mathOffset;
        long y;
    } cases[] = {
        {0, 0x7F, 0x7F, 0, 2032}, {1, 0x80, 0x7F, 0, -2040}, {2, 0x80, 0x7F, 0, 2040},
        {0, 0x01, 0x02, 3, 48},   {1, 0x05, 0x01, -4, 0},
    };
    CTestSampleBuffers buffers(2);
    Sheet().SetWaveLength(2);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        buffers.ch1.assign(2, test.ch1);
        buffers.ch2.assign(2, test.ch2);
        g_MthDexY = test.mathOffset;
        tagWaveformParam settings = TwoChannelSettings();
        settings.nShow[2] = 1;
        settings.nMathMode = test.mode;
        Rebuild(settings);
        EXPECT_EQ(Points(Sheet().m_WfmMath), (std::vector<CPoint>{{0, test.y}, {1600, test.y}}));
    }

    // A math mode the sheet does not know draws nothing.
    tagWaveformParam settings = TwoChannelSettings();
    settings.nShow[2] = 1;
    settings.nMathMode = 7;
    Rebuild(settings);
    EXPECT_TRUE(Points(Sheet().m_WfmMath).empty());
}

TEST_F(CYTSheetViewTraceTest, SpectrumFillsTheMathTraceAndTheMathBuffer) {
    CTestSampleBuffers buffers(3000);
    for (std::size_t i = 0; i < buffers.ch1.size(); ++i) {
        buffers.ch1[i] = static_cast<unsigned char>(100 + std::lround(60 * std::sin(i * 0.3)));
    }
    tagWaveformParam settings = TwoChannelSettings();
    settings.nShow[2] = 1;
    settings.nMathMode = 3;
    settings.nFFTSource = 0;
    settings.nFFTWindow = 0;
    settings.nFFTdBCenter = -20;
    settings.nFFTdBDiv = 10;
    Rebuild(settings);

    std::array<std::uint8_t, kSpectrumPoints> expected{};
    ASSERT_TRUE(BuildSpectrum(buffers.ch1, 0, -20, 10, expected));
    const std::vector<CPoint> points = Points(Sheet().m_WfmMath);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(kSpectrumPoints));
    for (int i = 0; i < kSpectrumPoints; ++i) {
        ASSERT_EQ(points[i], CPoint(static_cast<long>(i * 1.28), (100 - expected[i]) * 8)) << i;
        ASSERT_EQ(buffers.math[i], expected[i]) << i;
    }
    // Positions without a bin, the skipped one among them, lie below the screen.
    for (const int i : {1, 2, 91, 2498}) {
        EXPECT_EQ(points[i].y, -1232) << i;
    }
    EXPECT_NE(points[2496].y, -1232);
    // The spectrum alone takes part; its handle is the enabled one.
    EXPECT_EQ(Sheet().m_WfmCH1.m_bEnable, 0);
    EXPECT_EQ(Sheet().m_WfmCH2.m_bEnable, 0);
    EXPECT_TRUE(Points(Sheet().m_WfmCH1).empty());
    EXPECT_EQ(EnabledBlock(Sheet()), 2);
}

TEST_F(CYTSheetViewTraceTest, SpectrumWritesNoMoreThanTheMathBufferHolds) {
    CTestSampleBuffers buffers(1000, 0x20);
    std::vector<unsigned char> math(1100, 0xAA); // the last 100 bytes stand guard
    {
        std::lock_guard lock(g_csLock);
        ADBufferMath = math.data();
    }
    tagWaveformParam settings = TwoChannelSettings();
    settings.nShow[2] = 1;
    settings.nMathMode = 3;
    settings.nFFTdBDiv = 5;
    Rebuild(settings);
    std::array<std::uint8_t, kSpectrumPoints> expected{};
    ASSERT_TRUE(BuildSpectrum(buffers.ch1, 0, 0, 5, expected));
    EXPECT_TRUE(std::equal(math.begin(), math.begin() + 1000, expected.begin()));
    EXPECT_TRUE(
        std::all_of(math.begin() + 1000, math.end(), [](unsigned char b) { return b == 0xAA; }));
    EXPECT_EQ(Points(Sheet().m_WfmMath).size(), static_cast<std::size_t>(kSpectrumPoints));

    // Another source is a silent input.
    settings.nFFTSource = 2;
    Rebuild(settings);
    ASSERT_TRUE(BuildSpectrum({}, 0, 0, 5, expected));
    EXPECT_EQ(Points(Sheet().m_WfmMath)[0].y, (100 - expected[0]) * 8);

    // No dB/div yet: no spectrum, the buffer as it was.
    math.assign(1100, 0xAA);
    settings.nFFTdBDiv = 0;
    Rebuild(settings);
    EXPECT_TRUE(Points(Sheet().m_WfmMath).empty());
    EXPECT_TRUE(std::all_of(math.begin(), math.end(), [](unsigned char b) { return b == 0xAA; }));
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CYTSheetViewTraceTest, TheEnabledHandleFollowsTheTracesThatAreOn) {
    // Each case starts from the handle the case before left.
    const struct {
        int ch1, ch2, math, mathMode;
        int panelCh2; // g_wfmShow[1]
        int block;    // enabled afterwards
    } cases[] = {
        {1, 1, 0, 0, 1, 0}, // both on, CH1's handle kept
        {0, 1, 0, 0, 1, 1}, // CH2 alone
        {1, 1, 0, 0, 1, 1}, // both on: CH2's handle kept
        {1, 0, 1, 0, 1, 0}, // one channel on: its handle, math or not
        {0, 0, 1, 0, 1, 2}, // math alone
        {0, 0, 0, 0, 1, 2}, // nothing on: unchanged
        {1, 1, 0, 0, 0, 0}, // CH2 hidden on the panel: CH1 alone is on
        {1, 1, 1, 3, 1, 2}, // the spectrum takes over
    };
    CTestSampleBuffers buffers(8);
    Sheet().SetWaveLength(8);
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.ch1 << test.ch2 << test.math << " mode "
                                        << test.mathMode << " panel " << test.panelCh2);
        g_wfmShow[1] = test.panelCh2;
        tagWaveformParam settings = TwoChannelSettings();
        settings.nShow[0] = test.ch1;
        settings.nShow[1] = test.ch2;
        settings.nShow[2] = test.math;
        settings.nMathMode = test.mathMode;
        settings.nFFTdBDiv = 10;
        Rebuild(settings);
        ASSERT_EQ(EnabledBlock(Sheet()), test.block);
    }
}

TEST_F(CYTSheetViewTraceTest, ScaleBoxesAreRefilledFromTheSettings) {
    std::string model = "Roroz-402";
    ASSERT_NE(g_UISysTable.ConfigueParam(model.data(), 0), 0);
    const std::vector<std::string>& windowTimes = g_UISysTable.GetUISysData("WINTB")->names;
    ASSERT_GT(windowTimes.size(), 20u);
    CTestSampleBuffers buffers(8);
    Sheet().SetWaveLength(8);
    QComboBox* volts = Frame().m_pVoltCombo;
    QComboBox* time = Frame().m_pTimeCombo;

    tagWaveformParam settings = TwoChannelSettings();
    settings.nProbeIndex[0] = 1; // 10x
    settings.nWinTimeBaseIndex = 12;
    Rebuild(settings);
    std::vector<std::string> probe10;
    for (int j = 0; j < nVtParam[4]; ++j) {
        probe10.push_back(strVtParam[4][j].str());
    }
    EXPECT_EQ(Items(volts), probe10);
    EXPECT_EQ(Items(time), windowTimes);
    EXPECT_EQ(time->currentIndex(), 12);
    EXPECT_EQ(Sheet().m_WfmCH1.GetVtScaleIndex(), settings.nVoltIndex[0]);

    // A fine-adjusted channel gets the custom entry, once, and the custom scale index.
    settings.nVoltFine[0] = 3;
    settings.llVoltDiv[0] = 1230000;
    Rebuild(settings);
    Rebuild(settings);
    ASSERT_EQ(volts->count(), 12);
    float kilovolts = 1230000 / 1e9f;
    CString custom;
    DataAnalyse(kilovolts, 3, custom, 0, -1);
    EXPECT_EQ(volts->itemText(11).toStdString(), custom.str());
    EXPECT_EQ(Sheet().m_WfmCH1.GetVtScaleIndex(), 11);

    // A probe row the tables do not have leaves the box empty.
    settings.nVoltFine[0] = 0;
    settings.nProbeIndex[0] = 7;
    Rebuild(settings);
    EXPECT_EQ(volts->count(), 0);

    // The spectrum: dB/div and frequency/div choices.
    settings.nShow[2] = 1;
    settings.nMathMode = 3;
    settings.nFFTdBIndex = 2;
    settings.nFFTdBDiv = 5;
    settings.nWinTimeBaseIndex = 10;
    Rebuild(settings);
    ASSERT_EQ(volts->count(), 5);
    EXPECT_EQ(volts->currentText().toStdString(), strDbParam[2].str());
    ASSERT_EQ(time->count(), 31);
    EXPECT_EQ(time->currentText().toStdString(), strFqParam[1][20].str());
    EXPECT_EQ(Frame().m_nDomainMode, 1);

    // Back in the time domain with the next record.
    Rebuild(TwoChannelSettings());
    EXPECT_EQ(Frame().m_nDomainMode, 0);
    EXPECT_EQ(Items(time), windowTimes);
}

TEST_F(CYTSheetViewTraceTest, TheReceiveThreadOnlyCountsAndTheStoresStay) {
    CYTSheetView& sheet = Sheet();
    sheet.SetWaveLength(100);
    EXPECT_EQ(sheet.SampleCount(), 100);
    EXPECT_EQ(sheet.BufferCapacity(), 100);
    EXPECT_EQ(sheet.m_WfmCH1.m_arrPoint.size(), 100u);
    EXPECT_GE(sheet.m_WfmMath.m_vecPoint.capacity(), 100u);

    std::thread receive([&] {
        std::lock_guard lock(g_csLock);
        sheet.ResizeWaveBuffers(768000);
    });
    receive.join();
    EXPECT_EQ(sheet.SampleCount(), 768000);
    EXPECT_EQ(sheet.BufferCapacity(), 100);
    EXPECT_EQ(sheet.m_WfmCH1.m_arrPoint.size(), 100u);

    sheet.ResizeWaveBuffers(-5);
    EXPECT_EQ(sheet.SampleCount(), 0);

    // A deep record: the drawing stores hold what a paint hands the painter at a time.
    sheet.SetWaveLength(640000);
    EXPECT_EQ(sheet.BufferCapacity(), 640000);
    for (const CDSOWaveform* trace : {&sheet.m_WfmCH1, &sheet.m_WfmCH2, &sheet.m_WfmMath}) {
        EXPECT_EQ(trace->m_arrPoint.size(), 1024u);
    }
}

TEST_F(CYTSheetViewTraceTest, PivotsFollowTheZeroLevelsWhileLive) {
    CTestSampleBuffers buffers(8);
    Sheet().SetWaveLength(8);
    tagWaveformParam settings = TwoChannelSettings();
    settings.sZeroLevel[0] = 10;
    settings.sZeroLevel[1] = -20;
    settings.sTrigLevel = 5;
    settings.nTrigTimePos = 4;
    settings.nShow[2] = 1;
    settings.nMathMode = 1;

    // A static sheet keeps its pivots.
    Rebuild(settings);
    EXPECT_EQ(Sheet().m_WfmCH1.GetPivot(), CPoint(0, 0));

    Sheet().StartLiveUpdate();
    Rebuild(settings);
    EXPECT_EQ(Sheet().m_WfmCH1.GetPivot(), CPoint(0, 80));
    EXPECT_EQ(Sheet().m_WfmCH2.GetPivot(), CPoint(0, -160));
    EXPECT_EQ(Sheet().m_WfmMath.GetPivot(), CPoint(0, 240));
    EXPECT_EQ(Sheet().m_wfmParam.sZeroLevel[2], 30);
    Sheet().StopLiveUpdate();
}

// Counts the changes of a box's entries and of its selection.
struct ComboChanges {
    explicit ComboChanges(QComboBox* combo) {
        QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, [this] { ++rows; });
        QObject::connect(combo->model(), &QAbstractItemModel::rowsRemoved, [this] { ++rows; });
        QObject::connect(combo, &QComboBox::currentIndexChanged, [this] { ++selections; });
    }
    int rows = 0;
    int selections = 0;
};

TEST_F(CYTSheetViewTraceTest, ScaleBoxesChangeOnlyWithTheirChoices) {
    std::string model = "Roroz-402";
    ASSERT_NE(g_UISysTable.ConfigueParam(model.data(), 0), 0);
    CTestSampleBuffers buffers(100, 0x02);
    Sheet().SetWaveLength(100);
    tagWaveformParam settings = TwoChannelSettings();
    settings.nVoltFine[0] = 3;
    Rebuild(settings);
    ComboChanges volts(Frame().m_pVoltCombo);
    ComboChanges time(Frame().m_pTimeCombo);
    const int voltEntries = Frame().m_pVoltCombo->count();

    for (int i = 0; i < 3; ++i) {
        Rebuild(settings);
        Sheet().repaint();
    }
    EXPECT_EQ(volts.rows + volts.selections + time.rows + time.selections, 0);
    EXPECT_EQ(Frame().m_pVoltCombo->count(), voltEntries);

    // Another time/div: a new selection; another probe: new volts/div entries.
    settings.nWinTimeBaseIndex += 1;
    settings.nProbeIndex[0] = 1;
    Rebuild(settings);
    EXPECT_EQ(time.rows, 0);
    EXPECT_EQ(time.selections, 1);
    EXPECT_GT(volts.rows, 0);
    EXPECT_TRUE(Frame().HasCustomVoltScale());
}

} // namespace
