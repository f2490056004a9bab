// LogicVcd: writes logic traces (the bus digitizer's bytes, 50 high and 150 low) as a
// Value Change Dump file, one wire per trace, one time unit per sample, so that other
// decoders (sigrok-cli's -I vcd) read the same logic as ours. Used by the bus tests and
// the bus benchmark. Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

struct LogicWire {
    std::string name;                                  // wire name, no spaces
    const std::vector<unsigned char>* trace = nullptr; // bytes: 50 high, anything else low
};

// Writes the wires (1 to 90, all of the same length) to path; false when the file
// cannot be written, there are no wires or too many, or the traces differ in length.
bool WriteLogicVcd(const std::string& path, const std::vector<LogicWire>& wires);
