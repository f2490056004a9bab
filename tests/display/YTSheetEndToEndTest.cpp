// The program end to end against the simulated instrument on 127.0.0.1: connected at
// start-up, File > New opens a waveform sheet, which goes live by itself; the sheet then
// shows the instrument's sine on CH1 and its square on CH2.
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/display/SheetTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records whose phases differ: the signal moves 25 samples per record, 400 per period.
constexpr std::uint32_t kPhases = 16;

std::vector<CPoint> Points(CDSOWaveform& trace) {
    return trace.Points();
}

// Whether the points are the generator's samples of one record, one point per logical
// unit across.
bool ShowsARecordOf(const std::vector<CPoint>& points, const WaveformGenerator& generator) {
    for (std::uint32_t record = 0; record < kPhases; ++record) {
        bool all = !points.empty();
        for (std::size_t i = 0; all && i < points.size(); ++i) {
            const CPoint expected(static_cast<long>(i),
                                  generator.Sample(static_cast<std::int64_t>(i), record) * 8);
            all = points[i] == expected;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

TEST(YTSheetEndToEndTest, ALiveSheetShowsTheSineOnCh1AndTheSquareOnCh2) {
    CSavedAppGlobals saved;
    CSavedSheetGlobals sheetGlobals;
    SimOptions options;
    options.model = 8;
    CSimulatedInstrument instrument(options);
    ASSERT_TRUE(instrument.Start()) << instrument.Error();
    CParamIniFile ini;
    ConnectAtStartTo(ini, instrument.Port(), 200);
    CRecordingDialogService dialogs;
    CWaveApp app(dialogs);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(PumpUntil([&] { return !frame.LinkControl().IsConnecting(); }, kWaitLimit));
    ASSERT_EQ(g_bRunThreadR, 1);

    ASSERT_TRUE(RunChoosingKind([&] { frame.ExecuteCommand(ResourceIds::ID_FILE_NEW); },
                                QStringLiteral("YTSheet")));
    auto* window = dynamic_cast<CChildFrame*>(frame.MdiArea().currentSubWindow());
    ASSERT_NE(window, nullptr);
    auto* sheet = dynamic_cast<CYTSheetView*>(window->GetActiveView());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Wave_")));
    EXPECT_TRUE(PumpUntil([&] { return sheet->IsLive(); }, kWaitLimit));
    // The start-up sheet went live with the link as well.
    EXPECT_EQ(g_updateNum, 2);

    // A record's channels arrive one after the other, each followed by a rebuild.
    const auto showsBoth = [&] {
        return ShowsARecordOf(Points(sheet->m_WfmCH1), instrument.Generator(0)) &&
               ShowsARecordOf(Points(sheet->m_WfmCH2), instrument.Generator(1));
    };
    EXPECT_TRUE(PumpUntil(showsBoth, kWaitLimit));
    const auto record = static_cast<std::size_t>(CSimulatedInstrument::RecordLength(options));
    EXPECT_EQ(Points(sheet->m_WfmCH1).size(), record);
    EXPECT_EQ(Points(sheet->m_WfmCH2).size(), record);
    EXPECT_EQ(sheet->SampleCount(), static_cast<int>(record));
    EXPECT_TRUE(dialogs.Texts().empty());

    app.ExitInstance();
    EXPECT_EQ(g_updateNum, 0);
    instrument.Stop();
}

} // namespace
