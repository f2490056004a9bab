// The program against the simulated instrument, whose CH1 and CH2 both carry the record
// number in every sample: a live waveform sheet is rebuilt once per record and never
// holds channels of two records; over a lossy line the status bar counts the records
// that were not shown.
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

// The distinct heights of a trace's points (screen coordinates).
std::set<int> Heights(CDSOWaveform& trace) {
    std::lock_guard lock(trace.m_csWave);
    std::set<int> heights;
    for (const CPoint& point : trace.Points()) {
        heights.insert(point.y);
    }
    return heights;
}

class CMainFrameRecordTest : public ::testing::Test {
protected:
    // Connects the program at start-up to an instrument sending the record number on both
    // channels at one volts/div, with records of four chunks a channel, and makes the
    // first sheet live.
    void Connect(const SimNoise& noise) {
        SimOptions options;
        options.ch1 = {WaveKind::Record, 50, 0, 400, 25};
        options.ch2 = options.ch1;
        options.channels[1] = options.channels[0];
        options.chunkSamples = 800;
        options.noise = noise;
        m_instrument = std::make_unique<CSimulatedInstrument>(options);
        ASSERT_TRUE(m_instrument->Start()) << m_instrument->Error();
        ConnectAtStartTo(m_ini, m_instrument->Port(), 50);
        ASSERT_TRUE(m_app.InitInstance());
        CMainFrame& frame = *m_app.MainFrame();
        ASSERT_TRUE(PumpUntil([&] { return !frame.LinkControl().IsConnecting(); }, kWaitLimit));
        ASSERT_EQ(g_bRunThreadR, 1);
        // The program starts with one empty sheet.
        if (frame.MdiArea().subWindowList().isEmpty()) {
            ASSERT_TRUE(frame.ExecuteCommand(ResourceIds::ID_FILE_NEW));
        }
        ASSERT_FALSE(frame.MdiArea().subWindowList().isEmpty());
        auto* window = static_cast<CChildFrame*>(frame.MdiArea().subWindowList().front());
        m_sheet = static_cast<CYTSheetView*>(window->GetActiveView());
        ASSERT_NE(m_sheet, nullptr);
        m_sheet->installEventFilter(&m_notices);
        m_nReadsBefore = m_instrument->CommandCount(CMD_READ_WAVE);
        m_sheet->StartLiveUpdate();
    }

    void TearDown() override {
        m_app.ExitInstance();
        if (m_instrument) {
            m_instrument->Stop();
        }
    }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    std::unique_ptr<CSimulatedInstrument> m_instrument;
    CYTSheetView* m_sheet = nullptr;
    CMessageCounter m_notices{WM_WAVE_NEWDATA};
    int m_nReadsBefore = 0; // channel reads before the counting began
};

TEST_F(CMainFrameRecordTest, LiveSheetIsRebuiltOncePerRecordFromOneAcquisition) {
    Connect({});
    int mixed = 0;
    std::optional<int> offset; // CH1 height - CH2 height of one record
    const bool enough = PumpUntil(
        [&] {
            const std::set<int> ch1 = Heights(m_sheet->m_WfmCH1);
            const std::set<int> ch2 = Heights(m_sheet->m_WfmCH2);
            if (!ch1.empty() && !ch2.empty()) {
                // Every sample of a record is its number: a trace is flat, and CH1 and CH2
                // of one record stand the same distance apart.
                const bool flat = ch1.size() == 1 && ch2.size() == 1;
                const int apart = *ch1.begin() - *ch2.begin();
                mixed += !flat || apart != offset.value_or(apart);
                offset = apart;
            }
            return m_notices.Count() >= 8;
        },
        kWaitLimit);
    ASSERT_TRUE(enough) << m_notices.Count() << " records";
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(offset, 0); // both channels at one volts/div and zero level
    // Each poll reads CH2 and CH1; the first and the last may lie across the count.
    const int polls = (m_instrument->CommandCount(CMD_READ_WAVE) - m_nReadsBefore) / 2;
    EXPECT_GE(m_notices.Count(), polls - 1);
    EXPECT_LE(m_notices.Count(), polls + 1);
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CMainFrameRecordTest, StatusBarCountsTheRecordsALossyLineSpoilt) {
    SimNoise noise;
    noise.replies = {0.05, 0.05};
    noise.seed = 7;
    Connect(noise);
    CMainFrame& frame = *m_app.MainFrame();
    auto* pane = frame.findChild<QLabel*>(QStringLiteral("IncompleteRecords"));
    ASSERT_NE(pane, nullptr);
    CReplyHandler& replies = frame.LinkControl().Link().Replies();
    ASSERT_TRUE(PumpUntil([&] { return replies.IncompleteRecordCount() >= 2; }, kWaitLimit));
    m_sheet->StopLiveUpdate(); // no more data polls: the count stays
    // The pane follows the status poll (every 500 ms).
    const auto shown = [&] {
        const std::string text = pane->text().toStdString();
        return text == "Incomplete records: " + std::to_string(replies.IncompleteRecordCount());
    };
    EXPECT_TRUE(PumpUntil([&] { return !pane->text().endsWith(QStringLiteral(": 0")) && shown(); },
                          kWaitLimit))
        << pane->text().toStdString();
}

} // namespace
