// Axis texts of the arithmetic window's plots, on the screen and on the printed page.
// Vertical axes carry five labels from the top edge down (the full scale, half of it, 0,
// and the two negatives); time axes one label per division line.
//
// Any thread (pure functions).
#pragma once

#include "platform/CString.h"

#include <array>

// Labels of a vertical axis whose top edge stands for fullScale millivolts: "%0.2f" with
// the unit "mv", "v" or "kv" (the value divided by 1000 while it is at least 1000, at most
// twice), then half of it, "0" with the unit, and the two negatives. 8000 mV gives
// "8.00v", "4.00v", "0v", "-4.00v", "-8.00v".
std::array<CString, 5> VoltAxisLabels(double fullScale);

// Label of a time of ns nanoseconds: the unit "ns", "us", "ms" or "s" (divided by 1000
// while at least 1000, at most three times), "%0.2f" without trailing zeros and point:
// 1500 gives "1.5us", 500 "500ns".
CString TimeAxisLabel(double ns);
// The unit that TimeAxisLabel gives ns ("ns" .. "s").
CString TimeAxisUnit(double ns);
