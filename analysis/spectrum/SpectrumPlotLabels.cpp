#include "analysis/spectrum/SpectrumPlotLabels.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

// Unit letters of each axis, by unit index.
constexpr std::string_view kTimeUnits = "num ";
constexpr std::string_view kAmplitudeUnits = "m k";
constexpr std::string_view kFrequencyUnits = "m kMG";

// A scale's starting unit and the value of one division in it. Indices outside their
// ranges keep the value as held and show no letter.
struct Scale {
    int unit = -1;
    double value = 0;
};

char UnitLetter(std::string_view units, int unit) {
    return unit >= 0 && unit < static_cast<int>(units.size()) ? units[unit] : '\0';
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

Scale TimeScale(int timeBaseIndex, float nsPerDiv) {
    if (timeBaseIndex < 0 || timeBaseIndex > 30) {
        return {-1, nsPerDiv};
    }
    const int unit = timeBaseIndex <= 6 ? 0 : timeBaseIndex <= 15 ? 1 : timeBaseIndex <= 24 ? 2 : 3;
    return {unit, nsPerDiv / std::pow(1000.0, unit)};
}

Scale AmplitudeScale(int probeIndex, int voltIndex, int mvPerDiv) {
    // Last volts/div index still shown in millivolts, by probe; probe 3 starts in volts.
    constexpr int kLastMilli[] = {7, 4, 1, -1};
    if (probeIndex < 0 || probeIndex > 3 || voltIndex < 0 || voltIndex > 10) {
        return {-1, static_cast<double>(mvPerDiv)};
    }
    int unit = voltIndex <= kLastMilli[probeIndex] ? 0 : 1;
    if (probeIndex == 3 && voltIndex >= 9) {
        unit = 2;
    }
    return {unit, mvPerDiv / std::pow(1000.0, unit)};
}

Scale FrequencyScale(int timeBaseIndex, float mhzPerDiv) {
    if (timeBaseIndex < 0 || timeBaseIndex > 30) {
        return {-1, mhzPerDiv};
    }
    const int unit = timeBaseIndex <= 1    ? 4
                     : timeBaseIndex <= 10 ? 3
                     : timeBaseIndex <= 19 ? 2
                     : timeBaseIndex <= 28 ? 1
                                           : 0;
    return {unit, mhzPerDiv / std::pow(1000.0, unit)};
}

// Whether value shown with decimals decimals reads 1000 or more: a value a rounding keeps
// below 1000 (4 x 249.999999 of a float's 250 MHz per division) reads "1000.0000".
bool ReadsThousand(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) >= 1000 * scale;
}

// Labels 0..divisions x the scale's value with decimals decimals, each moving the scale up a
// unit where the label would read 1000 or more.
std::vector<std::string> RisingLabels(Scale scale, int divisions, std::string_view units,
                                      int decimals) {
    const std::string format = "%3." + std::to_string(decimals) + "f";
    std::vector<std::string> labels;
    for (int i = 0; i <= divisions; ++i) {
        if (ReadsThousand(i * scale.value, decimals) && scale.unit >= 0) {
            scale.value /= 1000;
            ++scale.unit;
        }
        labels.push_back(
            TrimPlotLabel(Format(format.c_str(), i * scale.value), UnitLetter(units, scale.unit)));
    }
    return labels;
}

} // namespace

std::string TrimPlotLabel(const std::string& formatted, char unit) {
    const std::size_t point = formatted.find('.');
    if (point == std::string::npos) {
        return formatted;
    }
    for (std::size_t decimal = 1; point + decimal < formatted.size() && decimal <= 4; ++decimal) {
        if (formatted[point + decimal] == '0') {
            const std::size_t at = decimal == 1 ? point : point + decimal;
            std::string text = formatted.substr(0, at);
            if (unit != '\0') {
                text += unit;
            }
            return text;
        }
    }
    return formatted;
}

std::vector<std::string> TimeLabels(int timeBaseIndex, float nsPerDiv) {
    return RisingLabels(TimeScale(timeBaseIndex, nsPerDiv), 5, kTimeUnits, 3);
}

std::vector<std::string> FrequencyLabels(int timeBaseIndex, float mhzPerDiv) {
    return RisingLabels(FrequencyScale(timeBaseIndex, mhzPerDiv), 10, kFrequencyUnits, 4);
}

std::vector<std::string> AmplitudeLabels(int probeIndex, int voltIndex, int mvPerDiv) {
    Scale scale = AmplitudeScale(probeIndex, voltIndex, mvPerDiv);
    std::vector<std::string> labels;
    for (int i = 0; i <= 4; ++i) {
        double value = (2 * i - 4) * scale.value;
        if (std::fabs(std::trunc(value)) >= 1000 && scale.unit >= 0) {
            scale.value /= 1000;
            ++scale.unit;
            value = (2 * i - 4) * scale.value;
        }
        labels.push_back(
            TrimPlotLabel(Format("%3.3f", value), UnitLetter(kAmplitudeUnits, scale.unit)));
    }
    return labels;
}

std::vector<std::string> LevelLabels(int referenceDb, int dbPerDiv) {
    std::vector<std::string> labels;
    for (int i = 0; i <= 8; ++i) {
        // 64 bits: a damaged file may hold any level and step.
        labels.push_back(
            std::to_string(std::int64_t{referenceDb} + (i - 4) * std::int64_t{dbPerDiv}));
    }
    return labels;
}
