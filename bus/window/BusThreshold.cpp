/*
 * Reads a voltage text from its end: the last character decides whether it counts at all, the one
 * before it picks the multiplier, and the sign is kept apart.
 */
#include "bus/window/BusThreshold.h"

#include "platform/NumberText.h"

tagThresholdText ParseThresholdText(const CString& text) {
    tagThresholdText result;
    const int length = text.GetLength();
    if (length == 0 || (text.GetAt(length - 1) != 'V' && text.GetAt(length - 1) != 'v')) {
        return result;
    }
    result.bHasUnit = true;
    const bool negative = text.GetAt(0) == '-';
    result.nSign = negative ? 0 : 1;
    const double magnitude = AtofC(text.GetString() + (negative ? 1 : 0));
    // "-200mV" gives 200 * 1000 = 200000 with sign 0; a lone "V" has no character before it to
    // read.
    const char prefix = length >= 2 ? text.GetAt(length - 2) : '\0';
    if (prefix == 'm') {
        result.dMicrovolts = magnitude * 1000.0;
    } else if (prefix == 'k') {
        result.dMicrovolts = magnitude * 1000.0 * 1000.0 * 1000.0;
    } else {
        result.dMicrovolts = magnitude * 1000.0 * 1000.0;
    }
    return result;
}
