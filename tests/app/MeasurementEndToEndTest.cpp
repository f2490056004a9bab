// The program end to end against the simulated instrument on 127.0.0.1: File > New opens
// a measurement window, which goes live by itself and shows the frequency and amplitude of
// the instrument's CH1 sine within the instrument's resolution.
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "framework/frame/CChildFrame.h"
#include "shared/SharedState.h"
#include "tests/app/CSimulatedRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>

namespace {

using namespace std::chrono_literals;

TEST(MeasurementEndToEndTest, ALiveWindowShowsTheFrequencyAndAmplitudeOfTheSine) {
    SimOptions options;
    options.model = 8;
    CSimulatedRun program(options);
    ASSERT_TRUE(program.Start());
    CChildFrame* window = program.NewWindow(QStringLiteral("WaveformMeasurement"));
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<CWaveformMeasurementView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Measure_")));
    EXPECT_TRUE(PumpUntil([&] { return view->IsLive(); }, kWaitLimit));

    ASSERT_TRUE(PumpUntil([&] { return view->Values().fFrequency > 0.0f; }, kWaitLimit));
    float timePerDiv = 0.0f;
    float voltsPerDiv = 0.0f;
    {
        std::lock_guard lock(g_csLock);
        timePerDiv = g_wfmParam.fTimeDiv;
        voltsPerDiv = static_cast<float>(g_wfmParam.llVoltDiv[0]);
    }
    const WaveformGenerator sine = program.Instrument().Generator(0);
    // One period of the sine lasts its samples x time/div / samples per division.
    const double period = 400.0 * timePerDiv / WaveDots.load();
    const tagMeasureValue& values = view->Values();
    EXPECT_NEAR(values.fPeriod, period, period / 400.0);
    EXPECT_NEAR(values.fFrequency, 1e9 / period, 1e9 / period / 400.0);
    // 2 x 100 counts at 25 counts per division, within one count.
    const double peakToPeak = 200.0 / 25.0 * voltsPerDiv;
    EXPECT_NEAR(values.fVpp, peakToPeak, voltsPerDiv / 25.0);
    EXPECT_NEAR(values.fVmax, peakToPeak / 2, voltsPerDiv / 25.0);
    EXPECT_NEAR(values.fVrms, peakToPeak / 2 / std::sqrt(2.0), voltsPerDiv / 25.0);
    EXPECT_EQ(view->Grid().GetTextMatrix(5, 2), "4.00 v"); // Vpp of the 2 V sine
    EXPECT_NE(view->Grid().GetTextMatrix(2, 2), "?");
    EXPECT_EQ(g_mesValue.fFrequency, values.fFrequency);
    EXPECT_EQ(sine.Sample(100, 0), 100); // the peak the amplitude comes from
    EXPECT_TRUE(program.Dialogs().Texts().empty());

    program.Exit();
    EXPECT_EQ(g_updateNum, 0);
}

} // namespace
