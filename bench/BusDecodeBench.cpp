// Digitizing and decoding a two-channel record of 1,048,576 samples and building the boxes
// the analyse pane shows: I2C traffic (about 1,800 transactions of writes, register reads
// with repeated START, reads and unanswered addresses) and SPI traffic (mode 1, 8-bit
// words), as the bus window's analysis does once per record. The START search's worst case: SCL
// held high (with or without a short low every 4,096 samples), SDA toggling at every sample, at 1
// ns a sample, for build and keep times from 1 us to 5 ms, so that every SDA fall is a START to
// check; and the SPI idle check's (a clock pulse at every other sample or every 4,096). After the
// benchmarks, the straightforward way to decode the same I2C and SPI logic, sigrok-cli over a VCD
// file, is timed once in the same run and the ratios are printed (skipped when sigrok-cli is not
// installed).
#include "bus/CEdgeAnalyser.h"
#include "bus/CI2CDecoder.h"
#include "bus/CSPIDecoder.h"
#include "bus/window/CBusAnalysis.h"
#include "shared/SharedState.h"
#include "tools/instrument-sim/BusTrafficGenerator.h"
#include "tools/instrument-sim/LogicVcd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSamples = 1 << 20;
constexpr int kWaveDots = 100;
constexpr float kI2CTimeBase = 40000.0F; // 400 ns a sample
constexpr float kSpiTimeBase = 1000.0F;  // 10 ns a sample

const BusRecord& I2CRecord() {
    static const BusRecord record =
        BusTrafficGenerator::SimulatorRecord(SimBusTraffic::I2C, 0, kSamples);
    return record;
}

const BusRecord& SpiRecord() {
    static const BusRecord record =
        BusTrafficGenerator::SimulatorRecord(SimBusTraffic::Spi1, 0, kSamples);
    return record;
}

// The work of one record: both channels digitized, decoded, and the boxes built.
struct BusPass {
    CBusAnalysis analysis{kSamples};

    BusPass() {
        analysis.m_fVoltDiv[0] = analysis.m_fVoltDiv[1] = 1000000.0F;
        analysis.m_nWaveDots = kWaveDots;
        analysis.m_dFracStart = 0.0;
        analysis.m_dFracEnd = 1.0;
    }
    std::size_t Run(const BusRecord& record) {
        analysis.Refresh(reinterpret_cast<const std::int8_t*>(record.data.data()),
                         reinterpret_cast<const std::int8_t*>(record.clock.data()), kSamples);
        return analysis.Boxes().size();
    }
    std::size_t I2C() {
        analysis.m_strBusType = "I2C";
        analysis.m_strLine1 = "SDA";
        analysis.m_strLine2 = "SCL";
        analysis.m_fTimeBase = kI2CTimeBase;
        return Run(I2CRecord());
    }
    std::size_t Spi() {
        analysis.m_strBusType = "SPI";
        analysis.m_strLine1 = "DATA";
        analysis.m_strLine2 = "CLK";
        analysis.m_fTimeBase = kSpiTimeBase;
        return Run(SpiRecord());
    }
    // The logic traces of the last run, clock and data.
    std::vector<BYTE> Trace(int channel) const {
        const std::span<const BYTE> trace = analysis.Trace(channel);
        return {trace.begin(), trace.end()};
    }
};

void BM_I2CDigitizeAndDecode(benchmark::State& state) {
    BusPass pass;
    std::size_t boxes = 0;
    for (auto _ : state) {
        boxes = pass.I2C();
        benchmark::DoNotOptimize(boxes);
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples);
}
BENCHMARK(BM_I2CDigitizeAndDecode)->Unit(benchmark::kMillisecond);

void BM_SpiDigitizeAndDecode(benchmark::State& state) {
    BusPass pass;
    std::size_t boxes = 0;
    for (auto _ : state) {
        boxes = pass.Spi();
        benchmark::DoNotOptimize(boxes);
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples);
}
BENCHMARK(BM_SpiDigitizeAndDecode)->Unit(benchmark::kMillisecond);

const char* const kStartTimes[] = {"1us", "100us", "1ms", "5ms"};

void BM_I2CStartSearchWorstCase(benchmark::State& state) {
    const char* const time = kStartTimes[state.range(0)];
    const int gap = static_cast<int>(state.range(1));
    std::vector<BYTE> scl(kSamples, CEdgeAnalyser::kHigh);
    std::vector<BYTE> sda(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        sda[static_cast<std::size_t>(i)] = i % 2 == 0 ? CEdgeAnalyser::kHigh : CEdgeAnalyser::kLow;
    }
    for (int i = gap; gap > 0 && i < kSamples; i += gap) {
        scl[static_cast<std::size_t>(i)] = CEdgeAnalyser::kLow;
    }
    CI2CDecoder decoder;
    decoder.SetStartBuildTime(time);
    decoder.SetKeepTime(time);
    WaveDots = kWaveDots;
    decoder.SetTimeBase(100.0F); // 1 ns a sample
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.Decode(scl.data(), kSamples, sda.data()));
    }
    state.SetLabel(std::string(time) + (gap > 0 ? ", SCL low every 4096" : ", SCL high"));
}
BENCHMARK(BM_I2CStartSearchWorstCase)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The SPI idle check's worst case: the idle time before every rising clock edge is checked.
// The clock idles low with a one-sample pulse every `gap` samples (2: a pulse at every other
// sample, the most checks a record can ask for), DATA toggling, at 1 ns a sample, for build
// times from 1 us to 1 ms. Each check reads back from its edge only to the pulse before it,
// so the time stays the same for any build time.
void BM_SpiIdleCheckWorstCase(benchmark::State& state) {
    const char* const time = kStartTimes[state.range(0)];
    const int gap = static_cast<int>(state.range(1));
    std::vector<BYTE> clk(kSamples, CEdgeAnalyser::kLow);
    std::vector<BYTE> data(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        data[static_cast<std::size_t>(i)] = i % 2 == 0 ? CEdgeAnalyser::kHigh : CEdgeAnalyser::kLow;
    }
    for (int i = gap - 1; i < kSamples; i += gap) {
        clk[static_cast<std::size_t>(i)] = CEdgeAnalyser::kHigh;
    }
    CSPIDecoder decoder;
    decoder.SetStartBuildTime(time);
    decoder.SetBits(1);
    decoder.SetSamplesPerDivision(kWaveDots);
    decoder.SetTimeBase(100.0F); // 1 ns a sample
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.Decode(clk.data(), kSamples, data.data()));
    }
    state.SetLabel(std::string(time) + ", a clock pulse every " + std::to_string(gap));
}
BENCHMARK(BM_SpiIdleCheckWorstCase)
    ->ArgsProduct({{0, 1, 2}, {2, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Wall-clock and processor time of some work, seconds. The processor time is the
// figure to compare on a busy machine, where the wall clock also counts waiting.
struct Times {
    double wall = 0.0;
    double cpu = 0.0;
};

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The best of several passes of ours.
template <typename Pass> Times BestOf(Pass pass) {
    Times best{1e9, 1e9};
    for (int i = 0; i < 20; ++i) {
        const double wall = WallSeconds();
        const double cpu = ThreadCpuSeconds();
        pass();
        best.cpu = std::min(best.cpu, ThreadCpuSeconds() - cpu);
        best.wall = std::min(best.wall, WallSeconds() - wall);
    }
    return best;
}

// sigrok-cli over the VCD of the same logic, all its threads counted; negative when it
// fails.
Times SigrokTimes(const std::string& vcd, const std::string& decoder) {
    const std::string command =
        "sigrok-cli -I vcd -i '" + vcd + "' -P " + decoder + " > /dev/null 2>&1";
    const double wall = WallSeconds();
    const double cpu = ChildrenCpuSeconds();
    if (std::system(command.c_str()) != 0) {
        return Times{-1.0, -1.0};
    }
    return Times{WallSeconds() - wall, ChildrenCpuSeconds() - cpu};
}

void Report(const char* what, const Times& ours, const Times& theirs) {
    std::printf("%s: ours %.2f ms (processor %.2f ms), sigrok-cli %.3f s (processor %.3f s): "
                "%.0fx by the clock, %.0fx by processor time\n",
                what, ours.wall * 1e3, ours.cpu * 1e3, theirs.wall, theirs.cpu,
                theirs.wall / ours.wall, theirs.cpu / ours.cpu);
}

void CompareWithSigrok() {
    if (std::system("sigrok-cli --version > /dev/null 2>&1") != 0) {
        std::printf("sigrok-cli not installed: no comparison\n");
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvenn-bus-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    BusPass pass;
    const Times oursI2C = BestOf([&] { pass.I2C(); });
    const std::string i2cVcd = (folder / "i2c.vcd").string();
    const std::vector<BYTE> sda = pass.Trace(0);
    const std::vector<BYTE> scl = pass.Trace(1);
    WriteLogicVcd(i2cVcd, {{"scl", &scl}, {"sda", &sda}});
    const Times theirsI2C = SigrokTimes(i2cVcd, "i2c:scl=scl:sda=sda");
    std::size_t transactions = 0;
    for (const tagBusFrame& frame : pass.analysis.Frames()) {
        transactions += frame.strLabel == "Stop" ? 1 : 0;
    }
    const Times oursSpi = BestOf([&] { pass.Spi(); });
    const std::string spiVcd = (folder / "spi.vcd").string();
    const std::vector<BYTE> data = pass.Trace(0);
    const std::vector<BYTE> clock = pass.Trace(1);
    WriteLogicVcd(spiVcd, {{"clk", &clock}, {"data", &data}});
    const Times theirsSpi = SigrokTimes(spiVcd, "spi:clk=clk:mosi=data:cpol=0:cpha=1");
    const std::string i2cWhat = "I2C, " + std::to_string(kSamples) + " samples, " +
                                std::to_string(transactions) + " transactions";
    const std::string spiWhat = "SPI, " + std::to_string(kSamples) + " samples, " +
                                std::to_string(pass.analysis.Frames().size()) + " words";
    Report(i2cWhat.c_str(), oursI2C, theirsI2C);
    Report(spiWhat.c_str(), oursSpi, theirsSpi);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CompareWithSigrok();
    return 0;
}
