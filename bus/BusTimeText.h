// The texts of the bus setup panel's value edits: what a typed value keeps, when a text
// carries its unit, how a time is limited to the record span and how a cursor time is
// shown with a unit. Plain functions; any thread.
#pragma once

#include "platform/CString.h"

#include <array>

// The items of the panel's time unit lists, in list order.
inline constexpr std::array<const char*, 4> kBusTimeUnits = {"ns", "us", "ms", "s"};

// value without the characters that are neither digits nor '.'.
CString NumericPart(const CString& value);
// Whether text ends in letter in either case ('s' for times, 'v' for thresholds).
bool EndsInUnit(const CString& text, char letter);
// ns limited to 10 divisions of nsPerDiv (ns per division); a limit that is not a
// number leaves ns as it is.
double LimitToRecordSpan(double ns, float nsPerDiv);
// ns truncated toward zero into the int range; a value that is not a number gives 0.
int TruncatedNs(double ns);

// A time shown with the largest unit of kBusTimeUnits that keeps it at least 1.
struct ScaledTime {
    double value = 0; // in the unit below
    int unit = 0;     // index in kBusTimeUnits
};
// ns at least 1e9 in s, at least 1e6 in ms, at least 1000 in us, at least 1 in ns;
// anything smaller (negatives and values that are not numbers included) is 0 ns.
ScaledTime ScaleTime(double ns);
