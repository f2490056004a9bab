// The threshold texts of the bus window's area page ("1.5V", "-200mV", "2kV") read as a
// magnitude in microvolts and a sign flag. Plain computation; any thread.
#pragma once

#include "platform/CString.h"

struct tagThresholdText {
    double dMicrovolts = 0.0; // magnitude
    bool bHasUnit = false;    // the text ends in "V" or "v"; otherwise the value is 0
    int nSign = 1;            // 1 without a leading "-", 0 with one; kept only with a unit
};

// The text's last character must be "V" or "v"; a leading "-" gives sign 0; the number
// at the head (after the "-") is volts, millivolts before "mV"/"mv", kilovolts before
// "kV"/"kv" (lower-case prefixes only).
tagThresholdText ParseThresholdText(const CString& text);
