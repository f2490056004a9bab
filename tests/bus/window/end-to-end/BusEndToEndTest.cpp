// The program end to end against the simulated instrument on 127.0.0.1 with I2C traffic on
// CH1 (SDA) and CH2 (SCL): File > New opens a bus window, which goes live by itself; the
// stop time typed into its panel puts the whole record between the cursors, and the window
// decodes each record into the addresses and data that the instrument sent. With
// KALVENN_SCREENSHOT set to a file name, the program's picture is saved there.
#include "bus/setup/CBusSetupDlg.h"
#include "bus/window/CAnalyseView.h"
#include "bus/window/CAnalyse_BusView.h"
#include "bus/window/CInputView.h"
#include "framework/frame/CChildFrame.h"
#include "shared/SharedState.h"
#include "tests/app/CSimulatedRun.h"
#include "tests/bus/BusTestSupport.h"
#include "tests/bus/window/PanelTyping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A store depth of 20000 gives records of 16000 samples, 1000 a division: at 400 us a
// division one sample lasts 400 ns, the timing of the traffic and of the window's defaults.
constexpr int kDepth = 20000;
constexpr int kRecordLength = kDepth * 4 / 5;
constexpr float kTimePerDiv = 400000.0F;

TEST(BusEndToEndTest, LiveI2CTrafficIsShownWithItsAddressesAndData) {
    SimOptions options;
    options.model = 8;
    options.depth = kDepth;
    options.bus = SimBusTraffic::I2C;
    options.timeDiv = "400us";
    CSimulatedRun run(options);
    ASSERT_TRUE(run.Start());
    CChildFrame* window = run.NewWindow(QStringLiteral("AnalyseBus"));
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<CAnalyse_BusView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Bus_")));
    EXPECT_TRUE(PumpUntil([&] { return view->IsLive(); }, kWaitLimit));
    ASSERT_TRUE(PumpUntil(
        [&] { return view->SampleCount() == kRecordLength && view->m_fTimePerDiv == kTimePerDiv; },
        kWaitLimit));

    // Stop time 4 ms (ten divisions): cursor 2 at the end of the record. It is typed as
    // soon as the window holds a deep record, which may be before the window drew it.
    CBusSetupDlg& panel = view->SetupDlg();
    TypeWithUnit(panel.m_edStopTime, panel.m_cbStopUnit, "4", "ms");

    const CBusAnalysis& analysis = view->AnalyseView().Analysis();
    const CInputView& input = view->InputView();
    ASSERT_TRUE(PumpUntil([&] { return analysis.Frames().size() > 40; }, kWaitLimit))
        << analysis.Frames().size() << " frames in samples " << analysis.Start() << "-"
        << analysis.End() << " of " << view->SampleCount() << "; cursor 2 at pixel "
        << input.Data().m_ptCursor[1].x << " of " << input.width() << ", sample "
        << input.Data().m_nCursorIndex[1];
    EXPECT_GE(analysis.WindowCount(), kRecordLength - 2);
    view->StopUpdate();
    PumpFor(300ms);

    // The frames are those of one record the instrument sent.
    const std::vector<FrameText> shown = I2CText(analysis.Frames());
    bool matched = false;
    for (std::uint32_t record = 0; record <= run.Instrument().RecordNumber() && !matched;
         ++record) {
        const auto sent = BusTrafficGenerator::SimulatorI2C(record, kRecordLength, I2CTiming{});
        matched = shown == ExpectedI2C(sent);
    }
    EXPECT_TRUE(matched);
    // Every address of the traffic is shown, in hexadecimal, in the frames' boxes.
    std::set<std::string> addresses;
    for (const tagFrameBox& box : analysis.Boxes()) {
        if (box.strText.str().rfind("Addr:", 0) == 0) {
            addresses.insert(box.strText.str());
        }
    }
    EXPECT_EQ(addresses, (std::set<std::string>{"Addr:21", "Addr:3C", "Addr:50", "Addr:68"}));
    EXPECT_TRUE(run.Dialogs().Texts().empty());

    // The picture shows the first transactions: stop time 400 us.
    TypeWithUnit(panel.m_edStopTime, panel.m_cbStopUnit, "400", "us");
    PumpFor(100ms);
    SaveScreenshotIfAsked(run.Frame(), *window);
    run.Exit();
    EXPECT_EQ(g_updateNum, 0);
}

} // namespace
