/*
 * Pure functions on time and threshold texts and on times in nanoseconds, with no state between
 * calls.
 */
#include "bus/BusTimeText.h"

#include <cmath>
#include <limits>

CString NumericPart(const CString& value) {
    std::string kept;
    for (const char ch : value.str()) {
        if ((ch >= '0' && ch <= '9') || ch == '.') {
            kept += ch;
        }
    }
    return CString(std::move(kept));
}

bool EndsInUnit(const CString& text, char letter) {
    if (text.IsEmpty()) {
        return false;
    }
    const char last = text.GetAt(text.GetLength() - 1);
    // letter must be lower case: 's' - 'a' + 'A' gives 'S'.
    const char upper = static_cast<char>(letter - 'a' + 'A');
    return last == letter || last == upper;
}

double LimitToRecordSpan(double ns, float nsPerDiv) {
    const double limit = 10.0 * static_cast<double>(nsPerDiv);
    // There is no lower limit: at 500 ns per division 6000 becomes 5000, while -20 stays.
    return ns > limit ? limit : ns;
}

int TruncatedNs(double ns) {
    if (std::isnan(ns)) {
        return 0;
    }
    // Casting a double outside the int range is undefined, so both ends are settled first.
    if (ns >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (ns <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(ns);
}

ScaledTime ScaleTime(double ns) {
    // The largest unit is tried first: 1500 fails two tests and gives {1.5, 1}.
    if (ns >= 1e9) {
        return {ns / 1e9, 3};
    }
    if (ns >= 1e6) {
        return {ns / 1e6, 2};
    }
    if (ns >= 1000.0) {
        return {ns / 1000.0, 1};
    }
    if (ns >= 1.0) {
        return {ns, 0};
    }
    return {0.0, 0};
}
