/*
 * Walks one cycle of the source channel's signal, with its phase step removed, to the first
 * crossing of the level, and returns the shift that centres that crossing in a record.
 */
#include "tools/instrument-sim/SimTrigger.h"

#include <algorithm>

std::optional<std::int64_t> TriggerShift(const SimSettings& settings,
                                         const std::array<WaveformGenerator, 2>& generators,
                                         bool falling, std::int64_t length) {
    if (settings.triggerType != "EDGE") {
        return std::nullopt;
    }
    int source = 0;
    if (settings.triggerSource == "CH2") {
        source = 1;
    } else if (settings.triggerSource != "CH1") {
        return std::nullopt;
    }
    const std::size_t ch = static_cast<std::size_t>(source);
    const int level = settings.triggerLevel - settings.channels[ch].zeroLevel;
    const WaveformGenerator steady = SteadyGenerator(generators[ch]);
    const std::int64_t period = std::max(steady.Shape().period, 1);
    for (std::int64_t p = 0; p < period; ++p) {
        // At p = 0 this reads the cycle's last sample, so a crossing at the wrap, such as a square
        // wave's rising edge, is found.
        const int before = steady.Sample(p - 1 + period, 0);
        const int at = steady.Sample(p, 0);
        const bool crosses =
            falling ? (before > level && at <= level) : (before < level && at >= level);
        if (crosses) {
            // Default sine, level 0, rising, length 4000: p is 0, the shift -2000, and sample 2000
            // reads index 0.
            return p - length / 2;
        }
    }
    return std::nullopt;
}

WaveformGenerator SteadyGenerator(const WaveformGenerator& generator) {
    WaveShape shape = generator.Shape();
    shape.recordShift = 0;
    return WaveformGenerator(shape);
}
