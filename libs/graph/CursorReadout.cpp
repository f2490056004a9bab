/*
 * Turns two cursor positions into readout text, working in plain volts, decibels, seconds or hertz
 * until the last step. The cursor type chooses heights or places, and the show flag chooses which
 * base scales them. Both paths subtract their reference, multiply by the size of one cursor unit
 * and hand the two values to a shared builder that adds their difference. Prefix and digit count
 * are chosen last, separately for each value.
 */
#include "libs/graph/CursorReadout.h"

#include "libs/graph/GraphGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr const char* kNoValue = "----";

// SI prefixes from 10^-12 to 10^9, three decades apart.
constexpr std::array<const char*, 8> kPrefixes = {"p", "n", "u", "m", "", "k", "M", "G"};
constexpr int kLowestExponent = -12;

CString Line(const char* label, const CString& value) {
    CString line;
    line.Format("%s: %s", label, value.GetString());
    return line;
}

// Three lines: the first value, the second and their difference, each in `unit`.
std::vector<CString> PairLines(const char* first, const char* second, const char* delta, double a,
                               double b, const char* unit) {
    // The difference comes from the unrounded values, so it can differ in its last digit from the
    // texts above it: 1.004 and 2.006 show as 1.00 and 2.01, yet their difference shows as 1.00.
    return {Line(first, FormatEngineering(a, unit)), Line(second, FormatEngineering(b, unit)),
            Line(delta, FormatEngineering(b - a, unit))};
}

std::vector<CString> LevelLines(const CursorReadout& r, bool spectrum) {
    // Size of one cursor unit, a division being 200 of them. At 500 mV per division it is 0.0025
    // V, so a cursor 300 units above zero reads 750mV. The cast keeps 10 dB / 200 from becoming 0
    // in whole numbers.
    const double perUnit = spectrum ? static_cast<double>(r.dbBase) / graph::kDivision
                                    : r.voltBase / 1000.0 / graph::kDivision;
    const double a = static_cast<double>(r.first.y - r.zero) * perUnit;
    const double b = static_cast<double>(r.second.y - r.zero) * perUnit;
    if (spectrum) {
        return PairLines("dB1", "dB2", "\u0394dB", a, b, "dB");
    }
    return PairLines("V1", "V2", "\u0394V", a, b, "V");
}

std::vector<CString> PlaceLines(const CursorReadout& r, bool spectrum) {
    const double perUnit = spectrum ? static_cast<double>(r.fqBase) / 1000.0 / graph::kDivision
                                    : static_cast<double>(r.timeBase) * 1.0e-9 / graph::kDivision;
    const double a = static_cast<double>(r.first.x - r.trigger) * perUnit;
    const double b = static_cast<double>(r.second.x - r.trigger) * perUnit;
    if (spectrum) {
        return PairLines("F1", "F2", "\u0394F", a, b, "Hz");
    }
    std::vector<CString> lines = PairLines("T1", "T2", "\u0394T", a, b, "s");
    const double delta = b - a;
    // The magnitude keeps the frequency positive when the second cursor stands left of the first.
    lines.push_back(Line("1/\u0394T", delta == 0.0
                                          ? CString(kNoValue)
                                          : FormatEngineering(1.0 / std::abs(delta), "Hz")));
    return lines;
}

} // namespace

std::vector<CString> CursorReadoutLines(const CursorReadout& readout) {
    if (readout.showFlag < 0 || readout.showFlag > 3) {
        return {};
    }
    const bool spectrum = readout.showFlag == 3;
    switch (readout.type) {
    case CURSOR_HORIZONTAL:
        return LevelLines(readout, spectrum);
    case CURSOR_VERTICAL:
        return PlaceLines(readout, spectrum);
    default:
        return {};
    }
}

CString FormatEngineering(double value, const char* unit) {
    if (!std::isfinite(value)) {
        return CString(kNoValue);
    }
    const int highest = kLowestExponent + 3 * (static_cast<int>(kPrefixes.size()) - 1);
    int exponent = 0;
    if (value != 0.0) {
        // Zero skips this because its logarithm is infinite. Rounding down, not towards 0, gives
        // 0.5 the exponent -3 and so 500m.
        exponent = 3 * static_cast<int>(std::floor(std::log10(std::abs(value)) / 3.0));
        exponent = std::clamp(exponent, kLowestExponent, highest);
    }
    double mantissa = value / std::pow(10.0, exponent);
    // The limits sit where rounding adds a digit: 99.96 with one decimal would print as 100.0,
    // four digits.
    int decimals = std::abs(mantissa) >= 99.95 ? 0 : (std::abs(mantissa) >= 9.995 ? 1 : 2);
    // Rounding up to 1000 moves to the next prefix.
    if (std::abs(mantissa) >= 999.5 && exponent < highest) {
        // 0.9996 arrives as 999.6 with exponent -3 and leaves as 1.00 without a prefix. At G there
        // is no next prefix, so larger mantissas stay.
        exponent += 3;
        mantissa /= 1000.0;
        decimals = 2;
    }
    CString text;
    text.Format("%.*f%s%s", decimals, mantissa,
                kPrefixes[static_cast<std::size_t>((exponent - kLowestExponent) / 3)], unit);
    return text;
}
