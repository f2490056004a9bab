// WaveformGenerator: the deterministic test signals of the simulated instrument, as the
// signed 8-bit samples of one channel. Immutable after construction; any thread may call it.
//
// Record r is the signal shifted by r x recordShift samples: sample i of record r is the
// value at position p = (i + r x recordShift) mod period of the shape, so consecutive
// records differ only by phase and any sample can be computed from (index, record).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class WaveKind { Sine, Square, Ramp, Record };

// One channel's signal. Amplitude and offset are in sample counts (one count is one step
// of the signed 8-bit sample), taken within -32768..32767; period and recordShift in
// samples.
struct WaveShape {
    WaveKind kind = WaveKind::Sine;
    int amplitude = 100;  // peak, counts
    int offset = 0;       // added to every sample, counts
    int period = 400;     // samples per cycle; values below 1 count as 1
    int recordShift = 25; // phase advance from one record to the next, samples
};

class WaveformGenerator {
public:
    explicit WaveformGenerator(const WaveShape& shape) : m_shape(shape) {}

    // Sample `index` (0-based) of record `record` (0-based), clamped to -128..127:
    //   Sine:   offset + round(amplitude x sin(2 pi p / period))
    //   Square: offset + amplitude for p < period / 2, else offset - amplitude
    //   Ramp:   offset - amplitude + (2 x amplitude x p) / period (integer division)
    //   Record: offset - amplitude + r mod (2 x |amplitude| + 1), the same for every sample
    //           of the record, so that two channels show which record they come from
    signed char Sample(std::int64_t index, std::uint32_t record) const;
    // Fills out with samples first, first + 1, ... of record `record`.
    void Fill(std::uint32_t record, std::int64_t first, std::span<signed char> out) const;

    const WaveShape& Shape() const { return m_shape; }

    // "sine", "square", "ramp" or "record"; nothing for any other text.
    static std::optional<WaveKind> KindFromName(std::string_view name);

private:
    int Period() const;
    // Position of the sample in the cycle, 0 .. Period() - 1.
    std::int64_t Position(std::int64_t index, std::uint32_t record) const;

    WaveShape m_shape;
};
