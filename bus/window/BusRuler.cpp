/*
 * Turns a start time and a pixel scale into ruler ticks held as values. RulerTicks walks the ticks
 * from the origin and asks RulerLabel for a text at each major one; nothing is kept between calls.
 */
#include "bus/window/BusRuler.h"

namespace {

constexpr int kTicks = 51;        // five per division over ten divisions
constexpr int kTicksPerMajor = 5; // a major tick and a label at every division
constexpr const char* kUnits[] = {"ps", "ns", "us", "ms", "s"};
constexpr int kLastUnit = 4;

} // namespace

CString RulerLabel(double ns) {
    int unit = 1;
    double value = ns;
    while (value >= 1000.0 && unit < kLastUnit) {
        ++unit;
        value /= 1000.0;
    }
    CString text;
    text.Format("%0.2f", value);
    std::string digits = text.str();
    // Two decimals are present here, so the stripping stops at the point at the latest: 100.00
    // becomes "100." and then "100", and 0.00 becomes "0".
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    if (!digits.empty() && digits.back() == '.') {
        digits.pop_back();
    }
    return CString(digits + kUnits[unit]);
}

std::vector<tagRulerTick> RulerTicks(RulerKind kind, double first, double divisionValue,
                                     float pixelsPerDivision, int x, int y, float s) {
    std::vector<tagRulerTick> ticks;
    ticks.reserve(kTicks);
    const float step = pixelsPerDivision / static_cast<float>(kTicksPerMajor);
    const float textOffset = kind == RulerKind::Input ? 10.0F : 20.0F;
    for (int i = 0; i < kTicks; ++i) {
        tagRulerTick tick;
        // Computed from i each time, so truncation does not add up: 64 pixels per division give
        // offsets 0, 12, 25, 38, 51, 64. The scale s is not applied here.
        tick.x = x + static_cast<int>(static_cast<float>(i) * step);
        tick.major = i % kTicksPerMajor == 0;
        tick.length = static_cast<int>((tick.major ? 10.0F : 5.0F) * s);
        if (tick.major) {
            const double divisions = static_cast<double>(i / kTicksPerMajor);
            tick.text = RulerLabel(first + divisions * divisionValue);
            tick.textRight = tick.x + static_cast<int>(textOffset * s);
            tick.textTop = y + static_cast<int>(12.0F * s);
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}
