// SimSettings: the settings of the simulated instrument that its system-parameter block
// carries and that shape what it sends (record length, amplitude, running or stopped),
// and their translation to and from a block laid out by SimParameterLayout. A list
// choice is given by its name in the global list of the parameter-table library
// (CUI_Sys_table::GlobalNames(list, 0)), and the block holds its global index; the
// other settings are held as they are. The keys that no setting covers hold the fixed
// values of a freshly started instrument.
//
// Plain data, no locking of its own (the simulator guards its copy); the functions may
// be called from any thread.
#pragma once

#include "tools/instrument-sim/SimParameterLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SimChannelSettings {
    std::string voltsPerDiv = "500mV"; // "VBASE" choice: the volts/div at probe factor 1
    int fine = 0;                      // fine volts/div count, 0 .. 255 (0: the coarse value)
    std::string probe = "1X";          // "PROBE" choice
    int zeroLevel = 0;                 // screen points, 25 per division, -32768 .. 32767
    bool display = true;               // the trace is shown

    friend bool operator==(const SimChannelSettings&, const SimChannelSettings&) = default;
};

struct SimSettings {
    int depth = 4000;              // store depth, samples: one that an "ACDEPTH" choice names
    bool menuDisplay = true;       // on: records of depth x 4 / 5 samples; off: x 24 / 25
    std::string runState = "Auto"; // "TGSTATE" choice; the instrument runs unless "STOP"
    std::array<SimChannelSettings, 2> channels{SimChannelSettings{"500mV", 0, "1X", 0, true},
                                               SimChannelSettings{"1V", 0, "1X", 0, true}};
    std::string timeDiv = "200us";       // "TB" choice
    std::string windowTimeDiv = "200us"; // "WINTB" choice; the main one: zoom window off
    int windowState = 0;                 // HORIZ-WIN-STATE, 0 .. 255
    std::int64_t triggerTime = 0;        // HORIZ-TRIGTIME, picoseconds
    std::string triggerSource = "CH1";   // "TGSRC" choice
    std::string triggerType = "EDGE";    // "TGTYPE" choice
    int triggerLevel = 0;                // TRIG-VPOS, screen points, -32768 .. 32767

    // Sets the main time/div (a "TB" choice name); while the zoom window is off (window
    // state 0) the window time/div is the main one, as on the instrument.
    void SetTimeDiv(const std::string& name);
    // An empty text when every setting can be laid out, else what is wrong.
    std::string Check() const;
    // The instrument runs (its run state is not "STOP").
    bool Running() const { return runState != "STOP"; }
    // The block of layout's model holding these settings.
    std::vector<unsigned char> ToBlock(const SimParameterLayout& layout) const;
    // Writes these settings (and the model index) into block, laid out by layout, and
    // leaves the keys that no setting covers as they are.
    void StoreIn(const SimParameterLayout& layout, std::span<unsigned char> block) const;
    // These settings as block (laid out by layout) sets them. A key the model lacks, and
    // a value that names no choice or no store depth, leave the setting as it is.
    SimSettings WithBlock(const SimParameterLayout& layout,
                          std::span<const unsigned char> block) const;
    // Volts/div of channel (0 CH1, any other value CH2) at the instrument's input, in uV:
    // the coarse value with the fine count of the model's family (types 6, 8, 9, 11:
    // fiftieths of the coarse value above it; types 0, 5, 12: fiftieths of the next
    // smaller coarse value below it, at least 1 uV; other types: the coarse value). 0 when
    // voltsPerDiv names no "VBASE" choice.
    std::int64_t VoltsPerDiv(int channel, int model) const;

    friend bool operator==(const SimSettings&, const SimSettings&) = default;
};
