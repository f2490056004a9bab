// The control panel's eye icons on waveform sheets that are stopped, live or opened from a
// file: a click repaints every sheet at once, with no record arriving; a trace hidden while
// a record came is built from that record when it is shown again, and a save then holds it;
// a hidden channel's handle moves on with its scale boxes and readout.
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "libs/graph/GraphPaint.h"
#include "panel/CPartTreeView.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/FileBytes.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/display/SheetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kPoints = 100;
// Inside the screen at zoom 5 (100 %), away from the handles at its left, device pixels.
const QRect kInside(40, 40, 480, 380);
const char* const kTraceNames[] = {"CH1", "CH2", "Math"};

// CH1 and CH2 in the time display with their sum shown as the math trace.
tagWaveformParam ThreeTraceSettings() {
    tagWaveformParam settings = TwoChannelSettings();
    settings.nShow[2] = 1;
    settings.nMathMode = 0;
    return settings;
}

// A record: CH1 at ch1 and CH2 at ch2 counts, flat.
void Fill(CTestSampleBuffers& buffers, std::uint8_t ch1, std::uint8_t ch2) {
    std::fill(buffers.ch1.begin(), buffers.ch1.end(), ch1);
    std::fill(buffers.ch2.begin(), buffers.ch2.end(), ch2);
}

CDSOWaveform& TraceOf(CYTSheetView& sheet, int trace) {
    return trace == 0 ? sheet.m_WfmCH1 : trace == 1 ? sheet.m_WfmCH2 : sheet.m_WfmMath;
}

std::vector<CPoint> PointsOf(CYTSheetView& sheet, int trace) {
    CDSOWaveform& wave = TraceOf(sheet, trace);
    std::lock_guard lock(wave.m_csWave);
    return wave.Points();
}

std::vector<std::uint8_t> Store(CYTSheetView& sheet) {
    CArchive ar;
    sheet.Serialize(ar);
    return ar.GetData();
}

// The cursor readout's record: its cursors' places and its bases.
std::vector<std::uint8_t> InfoRecord(CYTSheetView& sheet) {
    CArchive ar;
    sheet.m_Info.Serialize(ar);
    return ar.GetData();
}

// Pixels of the trace's colour inside the screen, the scene drawn from scratch.
int TracePixels(CYTSheetView& sheet, int trace) {
    QImage image(625, 500, QImage::Format_RGB32);
    sheet.RenderScene(image, QPoint());
    return PixelCount(image, kInside, graph::ToQColor(TraceOf(sheet, trace).GetWfmColor()));
}

class CYTSheetViewEyeTest : public CSheetTest {
protected:
    void SetUp() override {
        CWindowService::Install(&m_windows);
        SetClientSize(QSize(625, 500));
        Sheet().SetWaveLength(kPoints);
        m_tree.resize(300, 2400);
        m_tree.expandAll();
        m_tree.show();
    }
    void TearDown() override { CWindowService::Install(nullptr); }

    // A click on the eye of CH1 (0), CH2 (1) or Math (2) in the parameter tree.
    void ClickEye(int trace) {
        QTreeWidgetItem* item = m_tree.FindNode(4 + trace);
        ASSERT_NE(item, nullptr);
        const QPoint eye = m_tree.StateIconRect(item).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(eye), m_tree.viewport()->mapToGlobal(QPointF(eye)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_tree.viewport(), &event);
        }
    }

    // A new sheet window, shown, with stores for the record.
    std::unique_ptr<QWidget> OpenShown(const CString& path = CString()) {
        std::unique_ptr<QWidget> window = OpenSheet(path);
        if (window != nullptr) {
            window->resize(Frame().size());
            window->show();
            ViewOf(*window).SetWaveLength(kPoints);
        }
        return window;
    }

    // Sheet() saved to a .wfm file and the file opened in a new sheet window, shown; null
    // when it cannot be.
    std::unique_ptr<QWidget> OpenedCopy() {
        const QTemporaryDir folder;
        const std::string path = folder.path().toStdString() + "/sheet.wfm";
        if (!folder.isValid() || !WriteFileSafely(path, Store(Sheet()))) {
            return nullptr;
        }
        return OpenShown(path.c_str());
    }

    // The sheet takes the record in the shared state, live, and builds it.
    static void TakeRecord(CYTSheetView& sheet) {
        sheet.StartLiveUpdate();
        sheet.OnWaveDataReady();
        QCoreApplication::sendPostedEvents();
    }

    CQtWindowService m_windows;
    CPartTreeView m_tree{m_views, m_resources};
};

// Each eye, clicked off and on again, repaints a stopped sheet, a sheet opened from a file
// and a live sheet at once - no record comes meanwhile - without the trace, then with it.
TEST_F(CYTSheetViewEyeTest, AClickOnAnEyeRepaintsEverySheetAtOnce) {
    CTestSampleBuffers buffers(kPoints);
    Fill(buffers, 0x10, 0xF0);
    Rebuild(ThreeTraceSettings());
    std::unique_ptr<QWidget> opened = OpenedCopy();
    ASSERT_NE(opened, nullptr);
    std::unique_ptr<QWidget> live = OpenShown();
    TakeRecord(ViewOf(*live));
    const std::array<CYTSheetView*, 3> sheets = {&Sheet(), &ViewOf(*opened), &ViewOf(*live)};
    PumpFor(200ms);

    for (int trace = 0; trace < 3; ++trace) {
        SCOPED_TRACE(kTraceNames[trace]);
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(shown ? "shown" : "hidden");
            std::array<CPaintCounter, 3> paints;
            for (std::size_t i = 0; i < sheets.size(); ++i) {
                sheets[i]->viewport()->installEventFilter(&paints[i]);
            }
            ClickEye(trace);
            EXPECT_TRUE(PumpUntil(
                [&] {
                    return std::ranges::all_of(
                        paints, [](const CPaintCounter& counter) { return counter.m_nPaints > 0; });
                },
                500ms));
            for (std::size_t i = 0; i < sheets.size(); ++i) {
                SCOPED_TRACE(i);
                sheets[i]->viewport()->removeEventFilter(&paints[i]);
                const int pixels = TracePixels(*sheets[i], trace);
                EXPECT_TRUE(shown ? pixels > 400 : pixels == 0) << pixels;
            }
        }
    }
    ViewOf(*live).StopLiveUpdate();
}

// CH1, CH2 or Math hidden while a record comes and shown again once the records have
// stopped: the sheet draws it from the record it holds, and a save then holds the trace a
// sheet that showed it all along holds, in a file of the same length. A sheet out of view
// builds it only when it is saved or comes into view.
TEST_F(CYTSheetViewEyeTest, ATraceHiddenWhileARecordCameIsBuiltFromItWhenShownAgain) {
    CTestSampleBuffers buffers(kPoints);
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam = ThreeTraceSettings();
    }
    // The last record, taken by a sheet that shows every trace.
    Fill(buffers, 0x20, 0xE8);
    std::unique_ptr<QWidget> reference = OpenShown();
    CYTSheetView& allShown = ViewOf(*reference);
    TakeRecord(allShown);
    const std::vector<std::uint8_t> allShownFile = Store(allShown);
    allShown.StopLiveUpdate();

    for (const bool inView : {true, false}) {
        for (int trace = 0; trace < 3; ++trace) {
            SCOPED_TRACE(testing::Message()
                         << kTraceNames[trace] << (inView ? "" : " out of view"));
            CYTSheetView& sheet = Sheet();
            Fill(buffers, 0x10, 0xF0);
            TakeRecord(sheet);
            ClickEye(trace);
            Fill(buffers, 0x20, 0xE8);
            TakeRecord(sheet);
            sheet.StopLiveUpdate();
            Frame().setVisible(inView);
            ClickEye(trace);
            PumpFor(100ms);

            const std::vector<CPoint> expected = PointsOf(allShown, trace);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(PointsOf(sheet, trace) == expected, inView);
            const std::vector<std::uint8_t> file = Store(sheet);
            EXPECT_EQ(PointsOf(sheet, trace), expected);
            EXPECT_EQ(file.size(), allShownFile.size());
            std::unique_ptr<QWidget> reopened = OpenShown();
            CArchive ar(file);
            ViewOf(*reopened).Serialize(ar);
            EXPECT_EQ(PointsOf(ViewOf(*reopened), trace), expected);
            Frame().show();
            EXPECT_GT(TracePixels(sheet, trace), 400);
        }
    }
}

// On a sheet opened from a file, the eye hides CH1 while its handle is the enabled one: the
// handle moves to CH2, and the scale boxes and the readout take CH2's scales at once.
TEST_F(CYTSheetViewEyeTest, AReopenedSheetHandsAHiddenChannelsHandleOnWithItsScales) {
    CTestSampleBuffers buffers(kPoints);
    Rebuild(TwoChannelSettings());
    std::unique_ptr<QWidget> window = OpenedCopy();
    ASSERT_NE(window, nullptr);
    CYTSheetView& opened = ViewOf(*window);
    CChildFrame& frame = static_cast<CChildFrame&>(*window);
    opened.m_Cursor1.SetCursorType(CURSOR_HORIZONTAL);
    opened.m_Cursor2.SetCursorType(CURSOR_HORIZONTAL);
    ASSERT_EQ(opened.m_Block1.GetBlockEnable(), 1);
    const QString ch1Volts = frame.m_pVoltCombo->currentText();
    const std::vector<std::uint8_t> ch1Readout = InfoRecord(opened);

    ClickEye(0);
    PumpFor(100ms);
    EXPECT_EQ(opened.m_Block2.GetBlockEnable(), 1);
    EXPECT_EQ(frame.m_pVoltCombo->currentIndex(), opened.m_WfmCH2.GetVtScaleIndex());
    EXPECT_EQ(frame.m_pTimeCombo->currentIndex(), opened.m_WfmCH2.GetHzScaleIndex());
    EXPECT_NE(frame.m_pVoltCombo->currentText(), ch1Volts);
    EXPECT_NE(InfoRecord(opened), ch1Readout);
}

} // namespace
