// The program end to end against the simulated instrument on 127.0.0.1: File > New opens a
// power-spectrum window, which goes live by itself; it shows the instrument's CH1 sine
// (400 samples a period) record after record, and the sine's bin - 2048 / 400 = 5.12, so
// bin 5 - is the highest of the spectrum past the constant's own bins. With
// KALVENN_SCREENSHOT set to a file name, the program's picture is saved there.
#include "analysis/FftSpectrum.h"
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"
#include "analysis/spectrum/CPowerSpectrumView.h"
#include "app/CMainFrame.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "shared/SharedState.h"
#include "tests/app/CSimulatedRun.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kSineBin = 5;

// The plot position that takes bin k.
int PositionOfBin(int k) {
    for (int i = 0, bin = 0; i < kSpectrumPositions; ++i) {
        if (PositionTakesBin(i) && bin++ == k) {
            return i;
        }
    }
    return -1;
}

TEST(PowerSpectrumEndToEndTest, ALiveWindowShowsTheSineAndItsBin) {
    SimOptions options;
    options.model = 8;
    CSimulatedRun run(options);
    ASSERT_TRUE(run.Start());
    CChildFrame* window = run.NewWindow(QStringLiteral("PowerSpectrum"));
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<CPowerSpectrumView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Power_")));
    EXPECT_TRUE(PumpUntil([&] { return view->IsLive(); }, kWaitLimit));

    // The window takes a record at once and shows it, with the settings that came with it,
    // in a later turn of the event loop: wait for a record of the sine that is shown.
    const CSpectrumComputation& computation = view->Panel().Computation();
    const auto showsTheSine = [&] {
        const std::vector<std::int8_t>& ch1 = computation.GetChannel(0);
        const SpectrumScales& scales = computation.GetSpectrumScales();
        std::lock_guard lock(g_csLock);
        return computation.GetSampleCount() > 2048 &&
               IsARecordOf(
                   std::span(ch1).first(static_cast<std::size_t>(computation.GetSampleCount())),
                   run.Instrument().Generator(0)) &&
               scales.referenceDb == g_wfmParam.nFFTdBCenter &&
               scales.dbPerDiv == g_wfmParam.nFFTdBDiv;
    };
    ASSERT_TRUE(PumpUntil(showsTheSine, kWaitLimit));
    const int n = computation.GetSampleCount();
    EXPECT_EQ(n, CSimulatedInstrument::RecordLength(options));

    // The spectrum the window draws is that of the record it holds.
    const SpectrumScales& scales = computation.GetSpectrumScales();
    const std::int8_t* samples = computation.GetChannel(0).data();
    EXPECT_EQ(
        computation.GetOrdinates(),
        ComputeSpectrumOrdinates(samples, n, WIN_HANNING, scales.referenceDb, scales.dbPerDiv));
    // The sine's bin is the highest past the constant (100 - s enters the FFT) and the
    // bins the window spreads it over.
    std::vector<short> input(kSpectrumPositions, 0);
    for (int i = 0; i < std::min(n, kSpectrumPositions); ++i) {
        input[static_cast<std::size_t>(i)] = static_cast<short>(100 - samples[i]);
    }
    std::array<int, 1024> bins{};
    FftSpectrum(bins.data(), input.data(), WIN_HANNING);
    const auto highest = std::max_element(bins.begin() + 2, bins.end());
    EXPECT_EQ(highest - bins.begin(), kSineBin);
    // On the plot no point past the constant's bins stands above the sine's.
    const SpectrumOrdinates& ordinates = computation.GetOrdinates();
    const std::uint8_t sine = ordinates[static_cast<std::size_t>(PositionOfBin(kSineBin))];
    for (int i = PositionOfBin(2); i < kSpectrumPositions; ++i) {
        if (ordinates[static_cast<std::size_t>(i)] != kNoBin) {
            EXPECT_GE(ordinates[static_cast<std::size_t>(i)], sine) << i;
        }
    }
    EXPECT_LT(sine, kSpectrumPlotHeight)
        << "reference " << scales.referenceDb << " dB, " << scales.dbPerDiv << " dB/div; bin "
        << bins[kSineBin] << "; instrument " << g_wfmParam.nFFTdBCenter << " dB, "
        << g_wfmParam.nFFTdBDiv << " dB/div";
    EXPECT_TRUE(run.Dialogs().Texts().empty());

    SaveScreenshotIfAsked(run.Frame(), *window);

    // Its file opens again through File > Open, in a window of its own titled with the path.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("live.psm")).toStdString();
    run.Dialogs().QueueFile(path.c_str());
    view->OnFileSaveAs();
    run.Dialogs().QueueFile(path.c_str());
    run.Frame().ExecuteCommand(ResourceIds::ID_FILE_OPEN);
    auto* opened = dynamic_cast<CChildFrame*>(run.Frame().MdiArea().currentSubWindow());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, window);
    auto* copy = dynamic_cast<CPowerSpectrumView*>(opened->GetActiveView());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetTitle()), path);
    const CSpectrumComputation& reopened = copy->Panel().Computation();
    EXPECT_EQ(reopened.GetSampleCount(), n);
    EXPECT_TRUE(IsARecordOf(std::span(reopened.GetChannel(0)).first(static_cast<std::size_t>(n)),
                            run.Instrument().Generator(0)));
    EXPECT_TRUE(run.Dialogs().Texts().empty());
    run.Exit();
    EXPECT_EQ(g_updateNum, 0);
}

} // namespace
