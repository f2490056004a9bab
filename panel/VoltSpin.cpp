/*
 * Steps a volts/div value along the choice list. SpinVoltText parses the text and the list into
 * millivolts, moves the value to a list entry (coarse) or by an amount based on FineStep (fine),
 * and turns the result back into text. It works on a copy of the offset and writes the state only
 * at the end, so the early returns leave the state as it was.
 */
#include "panel/VoltSpin.h"

#include "shared/UnitText.h"
#include "shared/ValueParsers.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr float kMicroToMilli = 1000.0f;
constexpr float kFineDivisor = 50.0f;
constexpr float kMilliToKilo = 1000000.0f;

// The fine step (mV at probe 1) of the list entry at or below e.
float FineStep(const std::vector<float>& v, float e, int delta) {
    const int n = static_cast<int>(v.size());
    float step = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const float low = v[static_cast<std::size_t>(i)];
        const float high = v[static_cast<std::size_t>(i + 1)];
        if (i == n - 2) {
            // The last interval holds both its ends, so the top entry steps by a fiftieth of the
            // entry below it.
            if (low <= e && e <= high) {
                step = low / kFineDivisor;
            }
        } else if (i == 0 ? (low <= e && e < high) : (low < e && e < high)) {
            step = low / kFineDivisor;
        } else if (e == high) {
            // On an entry between two intervals the direction decides: with 50, 100, 200 and 500
            // mV and a value of 100, the step down is 50 / 50 = 1 mV and the step up 100 / 50 = 2
            // mV.
            step = (delta < 0 ? low : high) / kFineDivisor;
        }
    }
    return step;
}

} // namespace

bool SpinVoltText(VoltSpinState& state, const std::vector<std::string>& names, int fine, int delta,
                  int probe, int base) {
    if (state.text.IsEmpty() || names.empty()) {
        return false;
    }
    const int n = static_cast<int>(names.size());
    const std::int64_t lo = Assstring(CString(names.front()), 0, 1);
    const std::int64_t hi = Assstring(CString(names.back()), 0, 1);
    CString normalised;
    std::int64_t value = 0;
    if (VtScaleProcess(state.text, static_cast<unsigned int>(std::max(probe, 0)), normalised, value,
                       static_cast<int>(lo), static_cast<int>(hi)) == 0) {
        return false;
    }
    float e = static_cast<float>(value) / kMicroToMilli;
    std::vector<float> v; // list entries in mV with the probe factor
    for (const std::string& name : names) {
        v.push_back(static_cast<float>(Assstring(CString(name), 0, probe) / 1000));
    }
    // Positions beyond either end give the end entry, so the + 1 and + 2 below cannot leave the
    // list.
    const auto at = [&v, n](int position) {
        return v[static_cast<std::size_t>(std::clamp(position, 0, n - 1))];
    };
    int offset = state.spinOffset;
    const float step = fine == 1 ? FineStep(v, e, delta) : 0.0f;
    if (delta > 0 && (fine == 0 || fine == 1)) {
        if (v.back() <= e) {
            return false;
        }
        if (fine == 0) {
            // Only a value already on this entry moves on to the next; any other value lands on
            // this entry and the offset stays.
            if (at(base + offset + 1) == e) {
                ++offset;
            }
            e = at(base + offset + 1);
        } else {
            e += static_cast<float>(probe) * step;
            // The offset follows a fine step only when the value reaches the next entry.
            if (at(base + offset + 2) <= e) {
                ++offset;
            }
        }
    } else if (delta < 0 && (fine == 0 || fine == 1)) {
        if (v.front() >= e) {
            return false;
        }
        if (fine == 0) {
            // The offset stops falling once base + offset is -1, which stands for entry 0.
            if (base + offset >= 0) {
                --offset;
            }
            e = at(base + offset + 1);
        } else if (e == v.back()) {
            e -= static_cast<float>(probe) * step;
            --offset;
        } else {
            e -= static_cast<float>(probe) * step;
            if (at(base + offset + 1) > e) {
                --offset;
            }
        }
    }
    // With delta 0, or fine neither 0 nor 1, e arrives here unchanged and the call only rewrites
    // the text.
    e /= kMilliToKilo;
    CString text;
    DataAnalyse(e, 3, text, 0, -1);
    state.text = text;
    state.spinOffset = offset;
    return true;
}
