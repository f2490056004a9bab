/*
 * Reads a value text by splitting it at its first blank: the right part is looked up as a unit,
 * the left part is parsed as a number, and the two are multiplied and divided by the item's
 * factor. The item's CSV unit decides which row of the shared mark table may match, so a time unit
 * in a voltage text is refused. One item number indexes both the texts and the field table, so
 * their orders must agree.
 */
#include "analysis/MeasureTextNumbers.h"

#include "shared/TextTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The rows of the engineering units (shared mark table): volts, seconds, hertz.
constexpr int kVoltRow = 2;
constexpr int kSecondRow = 3;
constexpr int kHertzRow = 4;
constexpr double kNanoPerUnit = 1e9; // field value of one unit of a row's first column
constexpr std::string_view kPercent = "%";

// The mark row of the texts of a CSV unit; -1 for the per-cent items.
int MarkRow(std::string_view csvUnit) {
    if (csvUnit == "Hz") {
        return kHertzRow;
    }
    if (csvUnit == "ns") {
        return kSecondRow;
    }
    // Both "uv" and "uv/us" end here, so the slew rate is read with the voltage marks.
    return csvUnit == kPercent ? -1 : kVoltRow;
}

// The CSV value of one `unit` of the item's texts; nothing for a unit its texts never use.
std::optional<double> UnitValue(std::string_view unit, std::string_view csvUnit) {
    const int row = MarkRow(csvUnit);
    if (row < 0) {
        return unit == kPercent ? std::optional<double>(1.0) : std::nullopt;
    }
    double value = kNanoPerUnit;
    for (const CString& mark : ::mark[row]) {
        // An empty mark matches nothing but still takes up its column, so the division below runs
        // for it too. In the hertz row the third column is therefore worth 1e9 / 1000 / 1000 =
        // 1000.
        if (!mark.IsEmpty() && unit == mark.str()) {
            return value;
        }
        value /= 1000.0;
    }
    return std::nullopt;
}

} // namespace

// The position of a row is its item number; moving a row would pair a text with another item's
// field and unit.
const std::array<MeasureField, kMeasureItemCount> kMeasureFields = {{
    {&tagMeasureValue::fFrequency, "Hz", 1},   {&tagMeasureValue::fPeriod, "ns", 1},
    {&tagMeasureValue::fVavg, "uv", 1},        {&tagMeasureValue::fVpp, "uv", 1},
    {&tagMeasureValue::fVrms, "uv", 1},        {&tagMeasureValue::fVmin, "uv", 1},
    {&tagMeasureValue::fVmax, "uv", 1},        {&tagMeasureValue::fRiseTime, "ns", 1},
    {&tagMeasureValue::fFallTime, "ns", 1},    {&tagMeasureValue::fPosWidth, "ns", 1},
    {&tagMeasureValue::fNegWidth, "ns", 1},    {&tagMeasureValue::fPosDuty, "%", 100},
    {&tagMeasureValue::fNegDuty, "%", 100},    {&tagMeasureValue::fVamp, "uv", 1},
    {&tagMeasureValue::fVtop, "uv", 1},        {&tagMeasureValue::fVbase, "uv", 1},
    {&tagMeasureValue::fOvershoot, "%", 100},  {&tagMeasureValue::fPreshoot, "%", 100},
    {&tagMeasureValue::fTopTime, "ns", 1},     {&tagMeasureValue::fBaseTime, "ns", 1},
    {&tagMeasureValue::fRiseWidth, "ns", 1},   {&tagMeasureValue::fFallWidth, "ns", 1},
    {&tagMeasureValue::fCycleMean, "uv", 1},   {&tagMeasureValue::fCycleRms, "uv", 1},
    {&tagMeasureValue::fSlewRate, "uv/us", 1},
}};

std::optional<float> MeasureTextNumber(int item, const CString& text) {
    if (item < 0 || item >= kMeasureItemCount) {
        return std::nullopt;
    }
    const MeasureField& field = kMeasureFields[static_cast<std::size_t>(item)];
    std::string_view shown = text.str();
    // For an empty or all-blank text the search gives npos, which the minimum cuts to the length.
    // Nothing is left then, and the missing blank below ends the reading.
    shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
    const std::size_t blank = shown.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    // Everything after the first blank counts as the unit, so a second or trailing blank makes the
    // lookup fail.
    const std::optional<double> unit = UnitValue(shown.substr(blank + 1), field.unit);
    double number = 0.0;
    const char* end = shown.data() + blank;
    const auto [stop, error] = std::from_chars(shown.data(), end, number);
    // Requiring the parse to stop at the blank refuses a number with trailing characters, such as
    // "1.5x". The finite test is needed because from_chars also accepts "inf" and "nan".
    if (!unit || error != std::errc() || stop != end || !std::isfinite(number)) {
        return std::nullopt;
    }
    // The arithmetic stays in double and is narrowed once: "2.5000 kHz" is 2.5 x 1000 / 1, and "50
    // %" is 50 x 1 / 100.
    return static_cast<float>(number * *unit / static_cast<double>(field.factor));
}

tagMeasureValue MeasureTextValues(const MeasureTexts& texts) {
    tagMeasureValue values{};
    for (int item = 0; item < kMeasureItemCount; ++item) {
        const std::optional<float> number =
            MeasureTextNumber(item, texts[static_cast<std::size_t>(item)]);
        // A text that shows no number and one that shows zero both leave 0 here.
        values.*kMeasureFields[static_cast<std::size_t>(item)].field = number.value_or(0.0f);
    }
    return values;
}
