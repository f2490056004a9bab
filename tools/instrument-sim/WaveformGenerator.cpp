/*
 * Computes each sample afresh from its index and record number: the pair is folded into a position
 * within one cycle, the shape's formula is applied there and the result is clamped. Nothing is
 * carried between calls, so samples may be asked for in any order.
 */
#include "tools/instrument-sim/WaveformGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr std::int64_t kSampleMin = -128;
constexpr std::int64_t kSampleMax = 127;
// Amplitude and offset are taken within 16 bits, which keeps every product in 64 bits.
constexpr std::int64_t kLevelMin = -32768;
constexpr std::int64_t kLevelMax = 32767;

signed char ClampSample(std::int64_t value) {
    return static_cast<signed char>(std::clamp(value, kSampleMin, kSampleMax));
}

} // namespace

int WaveformGenerator::Period() const {
    return std::max(m_shape.period, 1);
}

std::int64_t WaveformGenerator::Position(std::int64_t index, std::uint32_t record) const {
    const std::int64_t period = Period();
    // Both factors are reduced first, so the product stays below 2^62 whatever the record number.
    // With shift 25 and period 400, record 17 gives 425, which the next line folds to 25.
    const std::int64_t shift = (static_cast<std::int64_t>(m_shape.recordShift) % period) *
                               (static_cast<std::int64_t>(record) % period);
    const std::int64_t position = (index % period + shift % period) % period;
    // The remainder keeps the dividend's sign: index -1 of record 0 arrives as -1 and, for period
    // 400, becomes 399.
    return position < 0 ? position + period : position;
}

signed char WaveformGenerator::Sample(std::int64_t index, std::uint32_t record) const {
    const std::int64_t period = Period();
    const std::int64_t p = Position(index, record);
    const std::int64_t amplitude =
        std::clamp<std::int64_t>(m_shape.amplitude, kLevelMin, kLevelMax);
    const std::int64_t offset = std::clamp<std::int64_t>(m_shape.offset, kLevelMin, kLevelMax);
    switch (m_shape.kind) {
    case WaveKind::Sine: {
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(p) / static_cast<double>(period);
        return ClampSample(offset + std::llround(static_cast<double>(amplitude) * std::sin(angle)));
    }
    case WaveKind::Square:
        return ClampSample(p < period / 2 ? offset + amplitude : offset - amplitude);
    case WaveKind::Ramp:
        // Stops short of the peak: amplitude 100, offset 0, period 400 and p = 399 give -100 + 199
        // = 99.
        return ClampSample(offset - amplitude + (2 * amplitude * p) / period);
    case WaveKind::Record:
        // The + 1 keeps the divisor above 0 at amplitude 0; at amplitude 100 and offset 0 the
        // level climbs from -100 to 100 and starts over at record 201.
        return ClampSample(offset - amplitude +
                           static_cast<std::int64_t>(record) % (2 * std::abs(amplitude) + 1));
    }
    return ClampSample(offset);
}

void WaveformGenerator::Fill(std::uint32_t record, std::int64_t first,
                             std::span<signed char> out) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = Sample(first + static_cast<std::int64_t>(i), record);
    }
}

std::optional<WaveKind> WaveformGenerator::KindFromName(std::string_view name) {
    if (name == "sine") {
        return WaveKind::Sine;
    }
    if (name == "square") {
        return WaveKind::Square;
    }
    if (name == "ramp") {
        return WaveKind::Ramp;
    }
    if (name == "record") {
        return WaveKind::Record;
    }
    return std::nullopt;
}
