// Digitizing and decoding a two-channel record of 1,048,576 samples: I2C traffic (about
// 1,800 transactions of writes, register reads with repeated START, reads and unanswered
// addresses) and SPI traffic (mode 1, 8-bit words), as the bus window does on every
// redraw. The START search's worst case: SCL held high (with or without a short low
// every 4,096 samples), SDA toggling at every sample, at 1 ns a sample, for build and keep
// times from 1 us to 5 ms, so that every SDA fall is a START to check. After the benchmarks, the
// straightforward way to decode the same I2C and SPI logic, sigrok-cli over a VCD file, is timed
// once in the same run and the ratios are printed (skipped when sigrok-cli is not installed).
#include "bus/CEdgeAnalyser.h"
#include "bus/CI2CDecoder.h"
#include "bus/CSPIDecoder.h"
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

// The work of one redraw: both channels digitized, then decoded.
struct BusPass {
    CEdgeAnalyser analyser;
    std::vector<BYTE> data = std::vector<BYTE>(kSamples);
    std::vector<BYTE> clock = std::vector<BYTE>(kSamples);

    void Digitize(const BusRecord& record) {
        analyser.Reserve(kSamples);
        analyser.DigitizeChannel(record.data.data(), kSamples, 0, 1000000.0F, {}, data.data());
        analyser.DigitizeChannel(record.clock.data(), kSamples, 0, 1000000.0F, {}, clock.data());
    }
    std::size_t I2C(CI2CDecoder& decoder) {
        Digitize(I2CRecord());
        WaveDots = kWaveDots;
        decoder.SetTimeBase(kI2CTimeBase);
        decoder.Decode(clock.data(), kSamples, data.data());
        return static_cast<std::size_t>(decoder.GetFrameCount());
    }
    std::size_t Spi(CSPIDecoder& decoder) {
        Digitize(SpiRecord());
        WaveDots = kWaveDots;
        decoder.SetTimeBase(kSpiTimeBase);
        decoder.Decode(clock.data(), kSamples, data.data());
        return decoder.m_vecFrames.size();
    }
};

void BM_I2CDigitizeAndDecode(benchmark::State& state) {
    BusPass pass;
    CI2CDecoder decoder;
    std::size_t frames = 0;
    for (auto _ : state) {
        frames = pass.I2C(decoder);
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples);
}
BENCHMARK(BM_I2CDigitizeAndDecode)->Unit(benchmark::kMillisecond);

void BM_SpiDigitizeAndDecode(benchmark::State& state) {
    BusPass pass;
    CSPIDecoder decoder;
    std::size_t frames = 0;
    for (auto _ : state) {
        frames = pass.Spi(decoder);
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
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
    CI2CDecoder i2c;
    CSPIDecoder spi;
    const Times oursI2C = BestOf([&] { pass.I2C(i2c); });
    const std::string i2cVcd = (folder / "i2c.vcd").string();
    WriteLogicVcd(i2cVcd, {{"scl", &pass.clock}, {"sda", &pass.data}});
    const Times theirsI2C = SigrokTimes(i2cVcd, "i2c:scl=scl:sda=sda");
    std::size_t transactions = 0;
    for (const tagBusFrame& frame : i2c.GetResults()) {
        transactions += frame.strLabel == "Stop" ? 1 : 0;
    }
    const Times oursSpi = BestOf([&] { pass.Spi(spi); });
    const std::string spiVcd = (folder / "spi.vcd").string();
    WriteLogicVcd(spiVcd, {{"clk", &pass.clock}, {"data", &pass.data}});
    const Times theirsSpi = SigrokTimes(spiVcd, "spi:clk=clk:mosi=data:cpol=0:cpha=1");
    const std::string i2cWhat = "I2C, " + std::to_string(kSamples) + " samples, " +
                                std::to_string(transactions) + " transactions";
    const std::string spiWhat = "SPI, " + std::to_string(kSamples) + " samples, " +
                                std::to_string(spi.m_vecFrames.size()) + " words";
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
