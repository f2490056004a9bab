#include "shared/ValueParsers.h"

#include "platform/NumberText.h"
#include "shared/UnitText.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace {

constexpr double kTwoTo63 = 0x1p63;

// One way of writing a value: its prefix letter (lower case; unused for the bare unit),
// the power of ten the typed number is divided by to give base units, and its rounding:
// the number times toSteps is rounded to whole steps of stepUnits integer units.
struct UnitPrefix {
    char letter;
    int exponent;
    double toSteps;
    std::int64_t stepUnits;
};

// The units of one kind of value: the unit letter (lower case), the bare unit, its
// prefixes and the integer units per base unit.
struct UnitKind {
    char unit;
    UnitPrefix bare;
    std::span<const UnitPrefix> prefixes;
    double unitsPerBase;
};

// Seconds to whole us, milliseconds to whole ns, smaller units to whole ps.
constexpr UnitPrefix kTimePrefixes[] = {
    {'m', 3, 1e6, 1000},
    {'u', 6, 1e6, 1},
    {'n', 9, 1e3, 1},
    {'p', 12, 1.0, 1},
};
constexpr UnitKind kTime{'s', {'\0', 0, 1e6, 1000000}, kTimePrefixes, 1e12};
// Kilovolts to whole mV, the other units to whole uV.
constexpr UnitPrefix kVoltPrefixes[] = {
    {'k', -3, 1e6, 1000},
    {'m', 3, 1e3, 1},
    {'u', 6, 1.0, 1},
};
constexpr UnitKind kVolt{'v', {'\0', 0, 1e6, 1}, kVoltPrefixes, 1e6};

// A parsed value in integer units (ps or uV) and in base units (s or V) for its text.
struct Quantity {
    std::int64_t value;
    float base;
    double unitsPerBase;

    void Set(std::int64_t newValue) {
        value = newValue;
        base = static_cast<float>(static_cast<double>(newValue) / unitsPerBase);
    }
    void Change(std::int64_t newValue) {
        if (newValue != value) {
            Set(newValue);
        }
    }
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

char AsciiLower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Saturates at infinity instead of converting a value beyond the float range.
float ToSingle(double x) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (std::fabs(x) > kLargest) {
        return x < 0.0 ? -kInfinity : kInfinity;
    }
    return static_cast<float>(x);
}

// A number without unit: a digit or sign first, then only digits and dots; read in
// single precision.
std::optional<float> ReadNumber(const CString& number) {
    const std::string& text = number.str();
    if (text.empty()) {
        return std::nullopt;
    }
    const bool hasSign = text[0] == '+' || text[0] == '-';
    if (!hasSign && !IsDigit(text[0])) {
        return std::nullopt;
    }
    for (std::size_t i = hasSign ? 1 : 0; i < text.size(); ++i) {
        if (!IsDigit(text[i]) && text[i] != '.') {
            return std::nullopt;
        }
    }
    return ToSingle(AtofC(number));
}

const UnitPrefix* FindPrefix(std::span<const UnitPrefix> prefixes, char letter) {
    for (const UnitPrefix& prefix : prefixes) {
        if (prefix.letter == letter) {
            return &prefix;
        }
    }
    return nullptr;
}

// Rounds the typed number x to the prefix's steps; a magnitude below one integer unit
// gives 0; empty when the value does not fit in int64.
std::optional<Quantity> ToQuantity(float x, const UnitPrefix& prefix, double unitsPerBase) {
    const double steps = x * prefix.toSteps;
    const double magnitude = std::fabs(steps * static_cast<double>(prefix.stepUnits));
    if (magnitude > 0.0 && magnitude < 1.0) {
        return Quantity{0, 0.0f, unitsPerBase};
    }
    Quantity quantity{0, 0.0f, unitsPerBase};
    if (!(std::fabs(steps) < kTwoTo63) ||
        __builtin_mul_overflow(fenwold::round(steps), prefix.stepUnits, &quantity.value)) {
        return std::nullopt;
    }
    quantity.base = static_cast<float>(x / std::pow(10.0, prefix.exponent));
    return quantity;
}

// A value with an optional unit letter and prefix, converted to integer units.
std::optional<Quantity> ParseQuantity(CString text, const UnitKind& kind) {
    text.Remove(' ');
    const int length = text.GetLength();
    CString number = text;
    const UnitPrefix* prefix = &kind.bare;
    if (length > 0 && AsciiLower(text.GetAt(length - 1)) == kind.unit) {
        const char before = text.GetAt(length - 2);
        if (const UnitPrefix* letter = FindPrefix(kind.prefixes, AsciiLower(before))) {
            prefix = letter;
            number = text.Left(length - 2);
        } else if (IsDigit(before)) {
            number = text.Left(length - 1);
        } else {
            return std::nullopt;
        }
    }
    const std::optional<float> x = ReadNumber(number);
    if (!x) {
        return std::nullopt;
    }
    return ToQuantity(*x, *prefix, kind.unitsPerBase);
}

void WriteVoltText(Quantity quantity, CString& textOut, std::int64_t& value) {
    value = quantity.value;
    float kilovolts = quantity.base / 1000.0f;
    DataAnalyse(kilovolts, 3, textOut, 0, -1);
}

// Upper and lower limits of the trigger time in ps for a window time/div in ns.
struct TrigTimeLimits {
    std::int64_t lower;
    std::int64_t upper;
};

std::optional<TrigTimeLimits> TrigTimeLimitsFor(std::int64_t timeDiv) {
    std::int64_t upper = 0;
    if (timeDiv >= 5 && timeDiv <= 10) {
        upper = 20'000'000'000;
    } else if (timeDiv >= 25 && timeDiv <= 100'000) {
        upper = 50'000'000'000;
    } else if (timeDiv >= 250'000 && timeDiv <= 50'000'000'000) {
        upper = 50'000'000'000'000;
    } else {
        return std::nullopt;
    }
    return TrigTimeLimits{-4000 * timeDiv, upper};
}

constexpr std::int64_t kHoldOffLowPs = 500'000;
constexpr std::int64_t kTenSecondsPs = 10'000'000'000'000;
constexpr std::int64_t kShortestEventPs = 20'000;

void LimitTime(Quantity& time, TIME_PROCESS_TYPE type, std::int64_t current, float lower,
               float upper) {
    switch (type) {
    case TP_TRIG_TIME:
        if (const std::optional<TrigTimeLimits> limits = TrigTimeLimitsFor(current)) {
            if (time.value > limits->upper) {
                time.Set(limits->upper);
            } else if (time.value < limits->lower) {
                time.Set(limits->lower);
            }
        }
        break;
    case TP_HOLDOFF:
        if (time.base * 1e9 < lower) {
            time.Set(kHoldOffLowPs);
        } else if (time.base > upper) {
            time.Set(kTenSecondsPs);
        }
        break;
    case TP_PULSE_WIDTH:
    case TP_SLOPE_TIME:
    case TP_OVERTIME:
        if (time.value < kShortestEventPs) {
            time.Set(kShortestEventPs);
        } else if (time.value > kTenSecondsPs) {
            time.Set(kTenSecondsPs);
        }
        break;
    }
}

std::int64_t TruncateToMultiple(std::int64_t value, std::int64_t step) {
    return value / step * step;
}

std::int64_t Clamp(std::int64_t value, std::int64_t bound) {
    return value > bound ? bound : (value < -bound ? -bound : value);
}

// The trigger level limited for its source. For CH1 and CH2 the bound and the sum are
// formed in 128 bits; with the positive bound of a volts/div of 25 uV or more a limited
// value lies strictly between the value and -position, so it fits in int64.
std::int64_t LimitTriggerLevel(std::int64_t value, int source, std::int64_t voltsDiv,
                               std::int64_t position) {
    switch (source) {
    case 0:
    case 1: {
        const __int128 bound = static_cast<__int128>(voltsDiv) * 8;
        const __int128 sum = static_cast<__int128>(value) + position;
        if (sum > bound) {
            return static_cast<std::int64_t>(bound - position);
        }
        if (sum < -bound) {
            return static_cast<std::int64_t>(-bound - position);
        }
        return value;
    }
    case 2:
        return TruncateToMultiple(Clamp(value, 1'600'000), 8000);
    case 3:
        return TruncateToMultiple(Clamp(value, 8'000'000), 40'000);
    default:
        return value;
    }
}

// The offset bound in uV of a vertical position for a volts/div, or empty for none.
std::optional<std::int64_t> PositionBound(std::int64_t voltsDiv, std::int64_t probe) {
    if (voltsDiv >= 2000 * probe && voltsDiv <= 200'000 * probe) {
        return 2'000'000 * probe;
    }
    if (voltsDiv > 200'000 * probe && voltsDiv <= 5'000'000 * probe) {
        return 50'000'000 * probe;
    }
    return std::nullopt;
}

} // namespace

int TimeProcess(CString text, std::int64_t current, CString& textOut, std::int64_t& value,
                TIME_PROCESS_TYPE type, float lower, float upper) {
    std::optional<Quantity> time = ParseQuantity(std::move(text), kTime);
    if (!time) {
        return 0;
    }
    LimitTime(*time, type, current, lower, upper);
    value = time->value;
    DataAnalyse(time->base, 4, textOut, 0, -1);
    return 1;
}

int VtScaleProcess(CString text, unsigned int probe, CString& textOut, std::int64_t& value,
                   int smallest, int largest) {
    std::optional<Quantity> volts = ParseQuantity(std::move(text), kVolt);
    if (!volts) {
        return 0;
    }
    const std::int64_t low = static_cast<std::int64_t>(probe) * smallest;
    const std::int64_t high = static_cast<std::int64_t>(probe) * largest;
    if (volts->value <= low) {
        volts->Set(low);
    } else if (volts->value >= high) {
        volts->Set(high);
    }
    WriteVoltText(*volts, textOut, value);
    return 1;
}

int TgVoltProcess(CString text, int source, std::int64_t voltsDiv, std::int64_t position,
                  CString& textOut, std::int64_t& value) {
    if (voltsDiv < 25) {
        return 0;
    }
    std::optional<Quantity> level = ParseQuantity(std::move(text), kVolt);
    if (!level) {
        return 0;
    }
    level->Change(TruncateToMultiple(level->value, voltsDiv / 25));
    level->Change(LimitTriggerLevel(level->value, source, voltsDiv, position));
    WriteVoltText(*level, textOut, value);
    return 1;
}

int VtPosProcess(CString text, std::int64_t voltsDiv, unsigned short probe, CString& textOut,
                 std::int64_t& value) {
    text.Remove(' ');
    const std::optional<float> number = ReadNumber(text);
    if (!number) {
        return 0;
    }
    float divisions = *number;
    const double offset = static_cast<double>(voltsDiv) * divisions;
    if (const std::optional<std::int64_t> bound = PositionBound(voltsDiv, probe);
        bound && std::fabs(offset) > static_cast<double>(*bound)) {
        // voltsDiv is at least 2000 x probe here; it is 0 only with probe 0, where the
        // offset is 0 (or NaN) and never exceeds the bound of 0.
        const std::int64_t whole = *bound / voltsDiv;
        divisions = static_cast<float>(offset < 0.0 ? -whole : whole);
    }
    const double hundredths = divisions * 100.0;
    if (!(std::fabs(hundredths) < kTwoTo63)) {
        return 0;
    }
    const std::int64_t steps = TruncateToMultiple(fenwold::round(hundredths), 4);
    const double position = static_cast<double>(steps) / 100.0;
    textOut.Format("%0.2f", position);
    value = fenwold::round(position * 25.0);
    return 1;
}

int TgLineProcess(CString text, unsigned int standard, CString& textOut, int& line) {
    text.Remove(' ');
    for (const char ch : text.str()) {
        if (!IsDigit(ch) && ch != '.') {
            text = "1";
            break;
        }
    }
    int typed = AtoiC(text);
    if (typed < 1) {
        typed = 1;
    }
    if (standard == 0 && typed > 525) {
        typed = 525;
    } else if (standard == 1 && typed > 625) {
        typed = 625;
    }
    line = typed;
    textOut.Format("%d", line);
    return 1;
}
