// The program end to end against the simulated instrument on 127.0.0.1: File > New opens a
// tabular data window, which goes live by itself and lists the samples of the instrument's
// CH1 sine, page by page.
#include "analysis/tabular/CWaveformTabularView.h"
#include "framework/frame/CChildFrame.h"
#include "shared/SharedState.h"
#include "tests/app/CSimulatedRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Whether the first `rows` pairs are the voltages of record `record` of the sine.
bool ListsRecord(const CWaveformTabularView& view, const WaveformGenerator& sine,
                 std::uint32_t record, int rows, float voltsPerDiv, int zero) {
    for (int i = 0; i < rows; ++i) {
        const float volts = static_cast<float>(sine.Sample(i, record) - zero) * voltsPerDiv / 25;
        if (view.Pairs()[static_cast<std::size_t>(i)].y != volts) {
            return false;
        }
    }
    return true;
}

TEST(TabularEndToEndTest, ALiveWindowListsTheSamplesOfTheSine) {
    SimOptions options;
    options.model = 8;
    CSimulatedRun program(options);
    ASSERT_TRUE(program.Start());
    CChildFrame* window = program.NewWindow(QStringLiteral("WaveformTabular"));
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<CWaveformTabularView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Data_")));
    EXPECT_TRUE(PumpUntil([&] { return view->IsLive(); }, kWaitLimit));

    const CFlexGrid& grid = view->FlexGrid();
    ASSERT_TRUE(PumpUntil([&] { return !grid.GetTextMatrix(2, 2).IsEmpty(); }, kWaitLimit));
    float voltsPerDiv = 0.0f;
    int zero = 0;
    int length = 0;
    {
        std::lock_guard lock(g_csLock);
        voltsPerDiv = static_cast<float>(g_wfmParam.llVoltDiv[0]);
        zero = g_wfmParam.sZeroLevel[0];
        length = waveDataLen.load();
    }
    ASSERT_GT(length, 400);
    EXPECT_EQ(view->SampleCount(), length);
    EXPECT_EQ(window->m_nPageCount, (length + 3199) / 3200);
    // One of the records the instrument sent, sample by sample: the sine's phase moves
    // from record to record and repeats after period / shift records.
    const WaveformGenerator sine = program.Instrument().Generator(0);
    const int rows = std::min(length, 3200);
    const int phases = sine.Shape().period / sine.Shape().recordShift;
    bool listed = false;
    for (int record = 0; record < phases && !listed; ++record) {
        listed =
            ListsRecord(*view, sine, static_cast<std::uint32_t>(record), rows, voltsPerDiv, zero);
    }
    EXPECT_TRUE(listed);
    for (const int line : {0, 99, rows - 1}) {
        const TabularCells texts =
            TabularPairTexts(view->Pairs()[static_cast<std::size_t>(line)], false);
        EXPECT_EQ(grid.GetTextMatrix(line + 2, 1), texts.x) << line;
        EXPECT_EQ(grid.GetTextMatrix(line + 2, 2), texts.y) << line;
    }
    EXPECT_EQ(grid.GetTextMatrix(2, 0), "1");
    EXPECT_TRUE(program.Dialogs().Texts().empty());
    SaveScreenshotIfAsked(program.Frame(), *window);

    program.Exit();
    EXPECT_EQ(g_updateNum, 0);
}

} // namespace
