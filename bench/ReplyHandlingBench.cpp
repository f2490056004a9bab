// The reply handling of one record of the deepest store depth (800000 samples, 640000
// announced, 32000-sample chunks of CH1 and CH2, then the end frame), against a plain
// copy of the same sample bytes into the same buffers. The frames are built before the
// timing starts; the host has no views.
#include "link/CInstrumentLink.h"
#include "link/FrameCodec.h"
#include "link/ILinkHost.h"
#include "link/ProtocolCodes.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kDepth = 800000;
constexpr std::uint32_t kAnnounced = 640000;
constexpr std::size_t kChunkSamples = 32000;
constexpr std::size_t kChunkSampleOffset = 6; // sub-code and channel come first

using Bytes = std::vector<unsigned char>;

class CNoViewsHost : public ILinkHost {
public:
    void UpdateViewsValue(int) override {}
    void ClearCommandQueue() override {}
    int GetViewCount() const override { return 0; }
    ILinkView* GetViewAt(int) const override { return nullptr; }
};

// Buffers of the deepest record, made once for the whole run.
bool PrepareBuffers() {
    static const bool ready =
        ObligateMemSpace() == 1 && MallocWaveDataBuf(kDepth, 0, 0.8f) >= 0 && g_DepthSize == kDepth;
    return ready;
}

// The frames of one record: announcement, interleaved chunks of both channels, end.
std::vector<Bytes> RecordFrames() {
    std::vector<Bytes> frames;
    frames.push_back(BuildReplyFrame(
        RSP_WAVE, Bytes{WAVE_ANNOUNCE, static_cast<unsigned char>(kAnnounced & 0xFF),
                        static_cast<unsigned char>((kAnnounced >> 8) & 0xFF),
                        static_cast<unsigned char>((kAnnounced >> 16) & 0xFF)}));
    for (std::size_t first = 0; first < kAnnounced; first += kChunkSamples) {
        for (unsigned char channel : {0, 1}) {
            Bytes payload = {WAVE_CHUNK, channel};
            for (std::size_t i = 0; i < kChunkSamples; ++i) {
                payload.push_back(static_cast<unsigned char>((first + i) * (channel + 3)));
            }
            frames.push_back(BuildReplyFrame(RSP_WAVE, payload));
        }
    }
    frames.push_back(BuildReplyFrame(RSP_WAVE, Bytes{WAVE_END}));
    return frames;
}

void BM_HandleRecord(benchmark::State& state) {
    if (!PrepareBuffers()) {
        state.SkipWithError("sample buffers not available");
        return;
    }
    const std::vector<Bytes> frames = RecordFrames();
    CNoViewsHost host;
    CInstrumentLink link(host);
    for (auto _ : state) {
        for (const Bytes& frame : frames) {
            link.Replies().HandleRead(frame.data(), frame.size());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kAnnounced);
}
BENCHMARK(BM_HandleRecord)->Unit(benchmark::kMicrosecond);

void BM_CopySamples(benchmark::State& state) {
    if (!PrepareBuffers()) {
        state.SkipWithError("sample buffers not available");
        return;
    }
    const std::vector<Bytes> frames = RecordFrames();
    for (auto _ : state) {
        std::size_t stored[2] = {0, 0};
        for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
            const Bytes& frame = frames[i];
            const unsigned char channel = frame[5];
            const std::size_t samples = frame.size() - kChunkSampleOffset - 1;
            unsigned char* target = channel == 0 ? ADBufferCH1 : ADBufferCH2;
            std::memcpy(target + stored[channel], frame.data() + kChunkSampleOffset, samples);
            stored[channel] += samples;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kAnnounced);
}
BENCHMARK(BM_CopySamples)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
