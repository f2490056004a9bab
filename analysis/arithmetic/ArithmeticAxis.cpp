/*
 * Both kinds of label share one scaling step, which returns the reduced value with the index of
 * its unit, so number and unit stay matched.
 */
#include "analysis/arithmetic/ArithmeticAxis.h"

namespace {

constexpr const char* kVoltUnit[3] = {"mv", "v", "kv"};
constexpr const char* kTimeUnit[5] = {"ps", "ns", "us", "ms", "s"};

struct Scaled {
    double value;
    int unit;
};

// value divided by 1000 while it is at least 1000 and the unit index below last.
Scaled ScaleDown(double value, int unit, int last) {
    while (value >= 1000 && unit < last) {
        value /= 1000;
        ++unit;
    }
    return {value, unit};
}

} // namespace

std::array<CString, 5> VoltAxisLabels(double fullScale) {
    const Scaled v = ScaleDown(fullScale, 0, 2);
    const char* unit = kVoltUnit[v.unit];
    CString top;
    top.Format("%0.2f%s", v.value, unit);
    CString half;
    half.Format("%0.2f%s", v.value / 2, unit);
    // The negatives reuse the finished texts, so they mirror the positive labels digit for digit.
    return {top, half, CString("0") + unit, "-" + half, "-" + top};
}

CString TimeAxisUnit(double ns) {
    // The start and last index must equal those in TimeAxisLabel, or the two would name different
    // units.
    return kTimeUnit[ScaleDown(ns, 1, 4).unit];
}

CString TimeAxisLabel(double ns) {
    const Scaled t = ScaleDown(ns, 1, 4);
    CString number;
    number.Format("%0.2f", t.value);
    std::string text = number.str();
    // The point stops this loop, so zeros before it survive: "500.00" becomes "500." and then
    // "500".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return CString(text) + kTimeUnit[t.unit];
}
