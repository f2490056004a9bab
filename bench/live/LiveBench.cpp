// The live benchmark: the program's own application object, headless, following the
// simulated instrument on 127.0.0.1 as a user runs it (data poll at the program's
// default), in the scenarios below. Each scenario starts the instrument and the program,
// opens its windows through File > New, lets the records flow for a moment and then
// measures a span of the event loop (CLiveMeter): processor time per record of the whole
// process (the simulated instrument's thread left out), records per second, resident
// memory; then, in a second span of the same length, the longest lateness of a 5 ms timer
// on the user-interface thread and what that timer costs itself (not counted in the
// first span's figures). At the end it prints the table of the scenarios with their
// goals, medians over the runs.
//
// Run it with scripts/live-bench. Options (before Google Benchmark's own):
//   --seconds=N  the measured span of each run, seconds (default 5)
//   --runs=N     runs of each scenario (default 1); the table shows the medians
// Not a test: it runs only when asked.
#include "app/CMainFrame.h"
#include "bench/live/CLiveMeter.h"
#include "bench/live/CLiveProgram.h"

#include <QApplication>
#include <QByteArray>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kDeepestDepth = 800'000; // records of 640,000 samples
constexpr int kSmallestDepth = 4'000;  // records of 3,200 samples
constexpr auto kSettle = 1500ms;       // records flow this long before the span

// What a scenario's row shows in its figure column.
enum class Shown { ProcessorPerRecord, Resident, ProcessorPerSecond };

struct Scenario {
    const char* name; // the benchmark's name
    const char* row;  // the table's row
    const char* goal;
    int depth;       // the instrument's store depth
    int sheets;      // waveform sheets, the one the start-up opens included
    bool otherKinds; // one window of each other kind as well
    bool covered;    // the first sheet maximised over the others
    bool stopped;    // the instrument stopped during the span
    Shown shown;
};

const Scenario kScenarios[] = {
    {"OneDeepSheet", "one waveform sheet, deepest depth (640,000 samples)", "<= 8 ms",
     kDeepestDepth, 1, false, false, false, Shown::ProcessorPerRecord},
    {"NineSmallSheets", "nine sheets, smallest depth", "<= 8 ms", kSmallestDepth, 9, false, false,
     false, Shown::ProcessorPerRecord},
    {"SixKindsDeep", "one window of each of the six kinds, deepest depth", "<= 40 ms",
     kDeepestDepth, 1, true, false, false, Shown::ProcessorPerRecord},
    {"SixKindsCovered", "the same, five of them covered by a maximised sheet",
     "covered windows cost nothing until shown", kDeepestDepth, 1, true, true, false,
     Shown::ProcessorPerRecord},
    {"NineDeepSheets", "nine sheets, deepest depth: memory", "<= 300 MB", kDeepestDepth, 9, false,
     false, false, Shown::Resident},
    {"StoppedSheet", "one live sheet, instrument stopped: fixed cost", "<= 3 ms per second",
     kSmallestDepth, 1, false, false, true, Shown::ProcessorPerSecond},
};

// The other kinds, by their document names, in the order File > New opens them.
const char* const kOtherKinds[] = {"WaveformTabular", "WaveformMeasurement", "PowerSpectrum",
                                   "Arithmetic", "AnalyseBus"};

struct Options {
    int seconds = 5;
    int runs = 1;
};

Options g_options;
std::map<std::string, std::vector<LiveFigures>> g_figures; // per scenario name, per run

// Opens the scenario's windows and lays them out; false when one did not open.
bool OpenWindows(CLiveProgram& program, const Scenario& scenario, benchmark::State& state) {
    for (int i = 1; i < scenario.sheets; ++i) {
        if (!program.NewWindow(QStringLiteral("YTSheet"))) {
            state.SkipWithError("File > New did not open a waveform sheet");
            return false;
        }
    }
    if (scenario.otherKinds) {
        for (const char* kind : kOtherKinds) {
            if (!program.NewWindow(QString::fromLatin1(kind))) {
                state.SkipWithError((std::string("File > New did not open ") + kind).c_str());
                return false;
            }
        }
    }
    QMdiArea& area = program.Frame().MdiArea();
    area.tileSubWindows();
    if (scenario.covered) {
        area.subWindowList(QMdiArea::CreationOrder).front()->showMaximized();
    }
    return true;
}

void RunScenario(benchmark::State& state, const Scenario& scenario) {
    for (auto _ : state) {
        SimOptions options;
        options.depth = scenario.depth;
        CLiveProgram program(options);
        if (const std::string error = program.Start(); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!OpenWindows(program, scenario, state)) {
            return;
        }
        CLiveMeter meter(program.InstrumentThreads());
        PumpUntil([&] { return meter.MostRecords() >= 2; }, 20s);
        PumpFor(kSettle);
        if (scenario.stopped) {
            program.Instrument().SetRunning(false);
            PumpFor(kSettle);
        }
        const LiveFigures figures = meter.Measure(std::chrono::seconds(g_options.seconds));
        state.SetIterationTime(figures.seconds);
        state.counters["ms_per_record"] =
            figures.records > 0 ? figures.processorMs / figures.records : 0.0;
        state.counters["records_per_s"] = figures.records / figures.seconds;
        state.counters["rss_mb"] = figures.residentMb;
        state.counters["longest_late_ms"] = figures.longestLateMs;
        state.counters["late_off_cpu_ms"] = figures.longestLateOffCpuMs;
        state.counters["probe_ms_per_s"] = figures.probeMsPerS;
        g_figures[scenario.name].push_back(figures);
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Of> double MedianOf(const std::vector<LiveFigures>& runs, Of of) {
    std::vector<double> values;
    for (const LiveFigures& figures : runs) {
        values.push_back(of(figures));
    }
    return Median(values);
}

double PerRecord(double ms, int records) {
    return records > 0 ? ms / records : 0.0;
}

void PrintTable() {
    std::printf(
        "\n| scenario | figure | goal | records/s | RSS | longest wait of the UI thread (of it off "
        "the processor) | "
        "UI thread per record | cost of the 5 ms timer |\n|---|---|---|---|---|---|---|---|\n");
    double longestLate = 0;
    for (const Scenario& scenario : kScenarios) {
        const auto found = g_figures.find(scenario.name);
        if (found == g_figures.end() || found->second.empty()) {
            continue;
        }
        const std::vector<LiveFigures>& runs = found->second;
        const double perRecord = MedianOf(
            runs, [](const LiveFigures& f) { return PerRecord(f.processorMs, f.records); });
        const double perSecond =
            MedianOf(runs, [](const LiveFigures& f) { return f.processorMs / f.seconds; });
        const double resident = MedianOf(runs, [](const LiveFigures& f) { return f.residentMb; });
        const double late = MedianOf(runs, [](const LiveFigures& f) { return f.longestLateMs; });
        const double offCpu =
            MedianOf(runs, [](const LiveFigures& f) { return f.longestLateOffCpuMs; });
        longestLate = std::max(longestLate, late);
        std::string figure(32, '\0');
        switch (scenario.shown) {
        case Shown::ProcessorPerRecord:
            figure.resize(
                std::snprintf(figure.data(), figure.size(), "%.1f ms CPU per record", perRecord));
            break;
        case Shown::Resident:
            figure.resize(std::snprintf(figure.data(), figure.size(), "%.0f MB RSS", resident));
            break;
        case Shown::ProcessorPerSecond:
            figure.resize(
                std::snprintf(figure.data(), figure.size(), "%.1f ms CPU per second", perSecond));
            break;
        }
        std::printf(
            "| %s | %s | %s | %.1f | %.0f MB | %.1f ms (%.1f ms) | %.1f ms | %.1f ms/s |\n",
            scenario.row, figure.c_str(), scenario.goal,
            MedianOf(runs, [](const LiveFigures& f) { return f.records / f.seconds; }), resident,
            late, offCpu,
            MedianOf(runs,
                     [](const LiveFigures& f) { return PerRecord(f.uiProcessorMs, f.records); }),
            MedianOf(runs, [](const LiveFigures& f) { return f.probeMsPerS; }));
    }
    std::printf("| longest wait of the user-interface thread | %.1f ms | <= 20 ms | | | | | |\n",
                longestLate);
    std::printf(
        "\nMedians of %d run(s) of %d s each; CPU: the whole process less the simulated "
        "instrument's thread, measured without the 5 ms timer, whose lateness and own cost come "
        "from a second span of the same length.\n",
        g_options.runs, g_options.seconds);
}

// Takes --seconds=N and --runs=N out of the arguments.
void TakeOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--seconds=")) {
            g_options.seconds = std::max(1, std::atoi(argv[i] + 10));
        } else if (arg.starts_with("--runs=")) {
            g_options.runs = std::max(1, std::atoi(argv[i] + 7));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

// Qt's offscreen platform warns on every window it lays out; the rest goes through.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints"))) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    TakeOptions(argc, argv);
    qInstallMessageHandler(QuietOffscreenWarnings);
    QApplication application(argc, argv);
    for (const Scenario& scenario : kScenarios) {
        benchmark::RegisterBenchmark(
            scenario.name, [&scenario](benchmark::State& state) { RunScenario(state, scenario); })
            ->Iterations(1)
            ->Repetitions(g_options.runs)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
