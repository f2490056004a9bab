// The volts/div stepping of the property dialog's spin control: from the typed volts/div
// text, one step up or down the connected model's "VBASE" list (coarse) or one fiftieth of
// the list entry at or below the value, times the probe factor (fine). Plain code; any
// thread.
#pragma once

#include "platform/CString.h"

#include <string>
#include <vector>

struct VoltSpinState {
    CString text;       // the volts/div text, rewritten with 3 significant digits
    int spinOffset = 0; // list steps the text has moved from the instrument's position
};

// One spin step. names: the "VBASE" choice names (volts at probe factor 1); fine: 0
// coarse, 1 fine, any other value leaves the value; delta: the spin's proposed change of
// position (positive: a larger volts/div); probe: the channel's probe factor; base: the
// channel's volts/div list position. Returns false and leaves state unchanged when the
// text is empty or cannot be read, the list is empty, or the value is already at the end
// of the list in the direction of delta.
bool SpinVoltText(VoltSpinState& state, const std::vector<std::string>& names, int fine, int delta,
                  int probe, int base);
