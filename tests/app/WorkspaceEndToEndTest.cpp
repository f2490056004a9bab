// The program end to end against the simulated instrument on 127.0.0.1: a workspace of one
// live window of every kind, saved, opened and saved again, gives the same bytes in every
// generation.
#include "app/CMainFrame.h"
#include "app/CWorkspaceFile.h"
#include "framework/frame/CChildFrame.h"
#include "platform/FileBytes.h"
#include "tests/app/CSimulatedRun.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The document names of the six kinds, as File > New lists them.
const char* const kKinds[] = {"YTSheet",       "WaveformMeasurement", "WaveformTabular",
                              "PowerSpectrum", "Arithmetic",          "AnalyseBus"};

// Where two files first differ; the shorter one's size when one begins the other.
std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
    const auto [end, other] = std::mismatch(
        a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())),
        b.begin());
    return static_cast<std::size_t>(end - a.begin());
}

TEST(WorkspaceEndToEndTest, ALiveWindowOfEveryKindOpensAgainAndSavesTheSameBytes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = [&](const char* name) { return folder.path().toStdString() + "/" + name; };
    const auto contents = [](const std::string& file) {
        return ReadWholeFile(file, CWorkspaceFile::kReadLimit).value_or(Bytes{});
    };
    SimOptions options;
    options.model = 8;
    CSimulatedRun program(options);
    ASSERT_TRUE(program.Start());
    // The start-up sheet goes: the workspace holds the six windows opened here.
    qDeleteAll(program.Frame().MdiArea().subWindowList());
    for (const char* kind : kKinds) {
        ASSERT_NE(program.NewWindow(QString::fromLatin1(kind)), nullptr) << kind;
    }
    // A few records reach the live windows; then the instrument stops, so that the
    // windows hold the same record while the workspace goes to a file.
    const std::uint32_t first = program.Instrument().RecordNumber();
    ASSERT_TRUE(
        PumpUntil([&] { return program.Instrument().RecordNumber() >= first + 3; }, kWaitLimit));
    program.Instrument().SetRunning(false);
    PumpFor(1500ms);
    CWorkspaceFile& workspace = program.Frame().Workspace();
    const std::string live = path("live.wrk");
    ASSERT_TRUE(workspace.Write(live.c_str(), "live.wrk"));
    program.Frame().OnDisconnect();

    // Two generations: the live windows' file, and the file of the windows that opened it.
    Bytes saved = contents(live);
    ASSERT_FALSE(saved.empty());
    std::string from = live;
    for (const char* name : {"first.wrk", "second.wrk"}) {
        SCOPED_TRACE(name);
        workspace.OnCloseWorkspace();
        program.Dialogs().Clear();
        ASSERT_TRUE(workspace.Open(from.c_str()));
        PumpFor(300ms);
        ASSERT_EQ(program.Frame().MdiArea().subWindowList().size(), std::size(kKinds));
        from = path(name);
        ASSERT_TRUE(workspace.Write(from.c_str(), "live.wrk"));
        const Bytes again = contents(from);
        // The same bytes: as long, and no byte apart.
        EXPECT_EQ(again.size(), saved.size());
        EXPECT_EQ(FirstDifference(again, saved), saved.size());
        EXPECT_TRUE(program.Dialogs().Texts().empty());
    }
    program.Exit();
}

} // namespace
