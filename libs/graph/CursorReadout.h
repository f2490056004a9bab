// The cursor readout: what two cursors measure, as the lines of text the readout block
// shows, and the engineering format of its numbers. Plain functions; any thread.
#pragma once

#include "libs/graph/GraphTypes.h"
#include "platform/CPoint.h"
#include "platform/CString.h"

#include <cstdint>
#include <vector>

struct CursorReadout {
    CURSOR_TYPE type = CURSOR_NONE;
    CPoint first; // cursor positions, cursor units
    CPoint second;
    long zero = 0;             // height of the trace's zero level, cursor units
    long trigger = 0;          // place of the trigger across, cursor units
    std::int64_t timeBase = 0; // nanoseconds per division
    float voltBase = 0.0f;     // millivolts per division
    unsigned dbBase = 0;       // decibels per division
    std::int64_t fqBase = 0;   // millihertz per division
    // 0, 1, 2: time and volts; 3: frequency and level; anything else: no readout.
    int showFlag = 0;
};

// The readout lines. Horizontal cursors give their heights from the zero level (V1, V2
// and their difference, or dB1, dB2, ΔdB at show flag 3); vertical cursors their places
// from the trigger (T1, T2, ΔT and 1/ΔT, or F1, F2, ΔF). Differences are second minus
// first; "----" stands for a value that cannot be computed. No lines without a cursor
// type or with another show flag.
std::vector<CString> CursorReadoutLines(const CursorReadout& readout);

// value with 3 significant digits and an SI prefix (p to G) before unit: "1.25mV",
// "-40.0us", "0.00V"; "----" when it is not finite.
CString FormatEngineering(double value, const char* unit);
