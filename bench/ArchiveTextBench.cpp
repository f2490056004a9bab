// Reading a 16 MiB archive text that is not valid GBK (Chinese and ASCII text with a
// broken byte every KiB and a euro sign, 0x80, every 100 bytes), through one converter
// for the whole text, against the plain way measured once in the same run: the text
// converted piece by piece, each GBK byte or pair through a converter of its own.
#include "bench/ProcessorTime.h"
#include "platform/CArchive.h"
#include "tests/platform/ArchiveTextReference.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTextBytes = std::size_t{16} << 20;

// 1 KiB blocks: a broken byte (0xFF), then words with a euro sign after each.
std::string TestText() {
    const std::string words = "\xB5\xE7\xD1\xB9 CH1 2V \xCA\xBE\xB2\xA8\xC6\xF7 \x80";
    std::string block = "\xFF";
    while (block.size() < 1024) {
        block += words;
    }
    block.resize(1024);
    std::string text;
    text.reserve(kTextBytes);
    while (text.size() < kTextBytes) {
        text += block;
    }
    return text;
}

// The archive bytes of the text: 0xFF, 0xFFFF, the 32-bit length, the bytes.
std::vector<std::uint8_t> ArchiveOf(const std::string& text) {
    std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF};
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(text.size() >> (8 * i)));
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

void BM_ReadNonGbkText(benchmark::State& state) {
    const std::string text = TestText();
    const std::vector<std::uint8_t> bytes = ArchiveOf(text);
    const std::clock_t plainStart = std::clock();
    benchmark::DoNotOptimize(PlainGbkToUtf8Replacing(text));
    const double plainMs = ProcessorMs(plainStart);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        CArchive in(bytes);
        CString loaded;
        in >> loaded;
        benchmark::DoNotOptimize(loaded.GetString());
    }
    ReportAgainstPlain(state, start, plainMs);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kTextBytes));
}
BENCHMARK(BM_ReadNonGbkText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
