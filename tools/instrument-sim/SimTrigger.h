// SimTrigger: where the simulated instrument's edge trigger puts its records. With the
// edge trigger on CH1 or CH2 and a level the source's signal crosses, every record shows
// the signals at the same phase, with the source crossing the level on the chosen slope
// at the middle of the record, so a changed level, slope or source moves the traces as on
// a real instrument. Any other trigger type or source, or a level the signal never
// crosses, leaves the trigger unfired: records run free, one phase step apart.
//
// Plain code; any thread.
#pragma once

#include "tools/instrument-sim/SimSettings.h"
#include "tools/instrument-sim/WaveformGenerator.h"

#include <array>
#include <cstdint>
#include <optional>

// The shift in samples that, added to every sample index of a record of `length` samples
// drawn without the record-to-record phase step (WaveShape::recordShift 0), puts the
// trigger point at sample length / 2; nullopt when the trigger does not fire. The level
// is settings.triggerLevel less the source channel's zero level, in counts; falling:
// the level is crossed downwards (edge slope 1), else upwards.
std::optional<std::int64_t> TriggerShift(const SimSettings& settings,
                                         const std::array<WaveformGenerator, 2>& generators,
                                         bool falling, std::int64_t length);

// The generator's signal without the record-to-record phase step.
WaveformGenerator SteadyGenerator(const WaveformGenerator& generator);
