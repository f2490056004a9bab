// The program end to end against the simulated instrument on 127.0.0.1: File > New opens an
// arithmetic window, which goes live by itself; with CH1 - CH2 chosen it shows the
// instrument's sine and square and their difference, record after record. With
// KALVENN_SCREENSHOT set to a file name, the window's picture is saved there.
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"
#include "analysis/arithmetic/CArithmeticView.h"
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "app/frame/CChildFrame.h"
#include "app/resources/ResourceIds.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

// Records whose phases differ: the signal moves 25 samples per record, 400 per period.
constexpr std::uint32_t kPhases = 16;

// Whether samples are the generator's samples of one record.
bool IsARecordOf(std::span<const std::int8_t> samples, const WaveformGenerator& generator) {
    for (std::uint32_t record = 0; record < kPhases; ++record) {
        bool all = !samples.empty();
        for (std::size_t i = 0; all && i < samples.size(); ++i) {
            all = samples[i] == generator.Sample(static_cast<std::int64_t>(i), record);
        }
        if (all) {
            return true;
        }
    }
    return false;
}

TEST(ArithmeticEndToEndTest, ALiveWindowSubtractsTheSquareFromTheSine) {
    CSavedAppGlobals saved;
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
    ASSERT_TRUE(PumpUntil([&] { return !frame.LinkControl().IsConnecting(); }, 5s));
    ASSERT_EQ(g_bRunThreadR, 1);

    ASSERT_TRUE(RunChoosingKind([&] { frame.ExecuteCommand(ResourceIds::ID_FILE_NEW); },
                                QStringLiteral("Arithmetic")));
    auto* window = dynamic_cast<CChildFrame*>(frame.MdiArea().currentSubWindow());
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<CArithmeticView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Arith_")));
    EXPECT_TRUE(PumpUntil([&] { return view->IsLive(); }, 2s));

    CArithmeticDlg& dlg = view->Dialog();
    QComboBox* operation = dlg.SetupDlg().m_cbOperation;
    operation->setCurrentIndex(1);
    emit operation->activated(1);

    const auto showsBoth = [&] {
        return IsARecordOf(dlg.Snapshot().Channel(0), instrument.Generator(0)) &&
               IsARecordOf(dlg.Snapshot().Channel(1), instrument.Generator(1)) &&
               dlg.Result().Max() > 0;
    };
    ASSERT_TRUE(PumpUntil(showsBoth, 10s));
    const auto record = static_cast<std::size_t>(CSimulatedInstrument::RecordLength(options));
    EXPECT_EQ(dlg.Snapshot().Channel(0).size(), record);
    // The output is CH1 - CH2 on the larger channel's scale, sample for sample.
    const ArithmeticInputs in = dlg.Snapshot().Inputs();
    EXPECT_EQ(in.op, ArithOperation::Subtract);
    const CommonScale scale = CommonScaleOf(in.scale[0], in.scale[1]);
    ASSERT_EQ(dlg.Result().Output().size(), record);
    for (std::size_t i = 0; i < record; i += 97) {
        EXPECT_DOUBLE_EQ(dlg.Result().Output()[i],
                         in.ch1[i] * scale.factor[0] - in.ch2[i] * scale.factor[1]);
    }
    EXPECT_TRUE(dialogs.Texts().empty());

    if (const char* shot = std::getenv("KALVENN_SCREENSHOT"); shot != nullptr) {
        window->showMaximized();
        PumpUntil([] { return false; }, 600ms);
        frame.grab().save(QString::fromUtf8(shot));
    }
    app.ExitInstance();
    EXPECT_EQ(g_updateNum, 0);
    instrument.Stop();
}

} // namespace
