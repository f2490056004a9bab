// Filling one 3200-row page of the tabular list from a 768,000-sample record, against the
// straightforward fill of every page of the record (all 240 pages computed, as a list that
// does not page would), timed in the same run. BM_PageFill times the pairs and texts of
// the page; BM_PageChange adds what a page change does to the grid: the row numbers of
// the new page and the page's 6400 cell texts. BM_RecordToShownGrid times what a new
// record costs a shown list (the page's pairs, the texts of the rows in sight, the
// paint) against formatting and writing every row of the page, in processor time.
#include "analysis/tabular/TabularGridLayout.h"
#include "analysis/tabular/TabularPage.h"
#include "bench/ProcessorTime.h"
#include "libs/grid/CFlexGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSamples = 768000;
constexpr int kPages = kSamples / kTabularWaveRows;
constexpr int kShownPage = 120;

std::vector<signed char> TestRecord() {
    std::vector<signed char> s(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        s[static_cast<std::size_t>(i)] =
            static_cast<signed char>(std::lround(90 * std::sin(i * 2.0 * 3.14159265 / 9600)));
    }
    return s;
}

constexpr TabularChannelScale kScale{100000.0f, 20, 1000000.0f, 0, 100};

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The straightforward fill: every page of the record, its pairs and texts.
double PlainFillMs(const std::vector<signed char>& samples, std::vector<TabularPair>& pairs) {
    std::vector<TabularCells> cells;
    const auto start = std::chrono::steady_clock::now();
    for (int page = 1; page <= kPages; ++page) {
        FillChannelPage(kScale, samples, page, kTabularWaveRows, pairs, cells);
        benchmark::DoNotOptimize(cells.data());
    }
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

void Report(benchmark::State& state, double plainMs, std::chrono::steady_clock::duration spent) {
    const double pageMs =
        Milliseconds(spent) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["page_ms"] = pageMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = pageMs > 0 ? plainMs / pageMs : 0.0;
    state.SetItemsProcessed(state.iterations() * kTabularWaveRows);
}

void BM_PageFill(benchmark::State& state) {
    const std::vector<signed char> samples = TestRecord();
    std::vector<TabularPair> pairs(kSamples);
    const double plainMs = PlainFillMs(samples, pairs);
    std::vector<TabularCells> cells;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        FillChannelPage(kScale, samples, kShownPage, kTabularWaveRows, pairs, cells);
        benchmark::DoNotOptimize(cells.data());
    }
    Report(state, plainMs, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_PageFill)->Unit(benchmark::kMillisecond);

void BM_PageChange(benchmark::State& state) {
    const std::vector<signed char> samples = TestRecord();
    std::vector<TabularPair> pairs(kSamples);
    CFlexGrid grid;
    const TabularTitles titles{"NO.", "Time", "Voltage"};
    LayOutTabularGrid(grid, kTabularWaveRows, 1, titles);
    std::vector<TabularCells> cells;
    const auto plainStart = std::chrono::steady_clock::now();
    PlainFillMs(samples, pairs);
    FillChannelPage(kScale, samples, kShownPage, kTabularWaveRows, pairs, cells);
    WriteTabularCells(grid, cells);
    const double plainMs = Milliseconds(std::chrono::steady_clock::now() - plainStart);
    int page = kShownPage;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        page = page == kShownPage ? kShownPage + 1 : kShownPage;
        LayOutTabularGrid(grid, kTabularWaveRows,
                          static_cast<long long>(page - 1) * kTabularWaveRows + 1, titles);
        FillChannelPage(kScale, samples, page, kTabularWaveRows, pairs, cells);
        WriteTabularCells(grid, cells);
    }
    Report(state, plainMs, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

void BM_RecordToShownGrid(benchmark::State& state) {
    const std::vector<signed char> samples = TestRecord();
    std::vector<TabularPair> pairs(kSamples);
    CFlexGrid grid;
    LayOutTabularGrid(grid, kTabularWaveRows, 1, {"NO.", "Time", "Voltage"});
    grid.resize(600, 500); // about 25 rows in sight
    grid.show();
    QApplication::processEvents();
    std::vector<TabularCells> cells;
    const double plainMs = TimeOf(
        [&] {
            FillChannelPage(kScale, samples, 1, kTabularWaveRows, pairs, cells);
            WriteTabularCells(grid, cells);
            grid.repaint();
        },
        3);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        const int rows = FillChannelPairs(kScale, samples, 1, kTabularWaveRows, pairs);
        ShowTabularPairs(grid, kTabularWaveRows,
                         std::vector<TabularPair>(pairs.begin(), pairs.begin() + rows), false);
        grid.repaint();
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_RecordToShownGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
