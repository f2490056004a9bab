// The program end to end against the simulated instrument on 127.0.0.1: File > New opens an
// arithmetic window, which goes live by itself; with CH1 - CH2 chosen it shows the
// instrument's sine and square and their difference, record after record. With
// KALVENN_SCREENSHOT set to a file name, the window's picture is saved there.
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"
#include "analysis/arithmetic/CArithmeticView.h"
#include "framework/frame/CChildFrame.h"
#include "shared/SharedState.h"
#include "tests/app/CSimulatedRun.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>

namespace {

using namespace std::chrono_literals;

TEST(ArithmeticEndToEndTest, ALiveWindowSubtractsTheSquareFromTheSine) {
    SimOptions options;
    options.model = 8;
    CSimulatedRun run(options);
    ASSERT_TRUE(run.Start());
    CChildFrame* window = run.NewWindow(QStringLiteral("Arithmetic"));
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<CArithmeticView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Arith_")));
    EXPECT_TRUE(PumpUntil([&] { return view->IsLive(); }, kWaitLimit));

    CArithmeticDlg& dlg = view->Dialog();
    QComboBox* operation = dlg.SetupDlg().m_cbOperation;
    operation->setCurrentIndex(1);
    emit operation->activated(1);

    // CH1 - CH2 on the larger channel's scale at sample i of the record the window holds.
    const auto difference = [&](std::size_t i) {
        const ArithmeticInputs in = dlg.Snapshot().Inputs();
        const CommonScale scale = CommonScaleOf(in.scale[0], in.scale[1]);
        return in.ch1[i] * scale.factor[0] - in.ch2[i] * scale.factor[1];
    };
    // The window takes a record at once and computes its output in a later turn of the
    // event loop: wait for a record of both channels whose output is shown.
    const auto showsBoth = [&] {
        const std::span<const double> out = dlg.Result().Output();
        const std::size_t n = dlg.Snapshot().Channel(0).size();
        const auto shown = [&](std::size_t i) {
            return std::abs(out[i] - difference(i)) <= 1e-9 * std::max(1.0, std::abs(out[i]));
        };
        return IsARecordOf(dlg.Snapshot().Channel(0), run.Instrument().Generator(0)) &&
               IsARecordOf(dlg.Snapshot().Channel(1), run.Instrument().Generator(1)) &&
               dlg.Result().Max() > 0 && n > 0 && out.size() == n && shown(0) && shown(n / 2) &&
               shown(n - 1);
    };
    ASSERT_TRUE(PumpUntil(showsBoth, kWaitLimit));
    const auto record = static_cast<std::size_t>(CSimulatedInstrument::RecordLength(options));
    EXPECT_EQ(dlg.Snapshot().Channel(0).size(), record);
    // The output is CH1 - CH2 on the larger channel's scale, sample for sample.
    EXPECT_EQ(dlg.Snapshot().Inputs().op, ArithOperation::Subtract);
    ASSERT_EQ(dlg.Result().Output().size(), record);
    for (std::size_t i = 0; i < record; i += 97) {
        EXPECT_DOUBLE_EQ(dlg.Result().Output()[i], difference(i));
    }
    EXPECT_TRUE(run.Dialogs().Texts().empty());

    SaveScreenshotIfAsked(run.Frame(), *window, true);
    run.Exit();
    EXPECT_EQ(g_updateNum, 0);
}

} // namespace
