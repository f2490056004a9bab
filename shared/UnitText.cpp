/*
 * Converts measured numbers to text with a scaled unit, and setting texts and raw bytes to
 * integers. Formatting takes its unit and printf format from the shared text tables by index, so
 * the arguments are checked before any lookup. Parsing strips spaces, splits off the suffix and
 * either multiplies the number or looks it up. No state is kept between calls.
 */
#include "shared/UnitText.h"

#include "platform/NumberText.h"
#include "shared/TextTables.h"

#include <cmath>
#include <type_traits>

namespace {

constexpr int kMarkRows = std::extent_v<decltype(mark), 0>;
constexpr int kMarkColumns = std::extent_v<decltype(mark), 1>;
constexpr int kFormatRows = std::extent_v<decltype(strFormat), 0>;
constexpr int kMaxDigits = std::extent_v<decltype(strFormat), 1>;
constexpr double kTwoTo63 = 0x1p63;
static_assert(kFormatRows == 3, "one format row for each count of integer digits, 1 to 3");

// Integer digits of a magnitude below 1000: 3, 2 or 1, and 0 below 1.
int IntegerDigits(float value) {
    const float magnitude = std::fabs(value);
    if (magnitude >= 100.0f) {
        return 3;
    }
    if (magnitude >= 10.0f) {
        return 2;
    }
    return magnitude >= 1.0f ? 1 : 0;
}

// The unit family read is digits + row - 1, so 3 digits with row 0 select family 2, volts. The
// starting unit is column + 1, hence the lower bound of -1.
bool FormatterArgumentsValid(int digits, int row, int column) {
    return digits >= 1 && digits <= kMaxDigits && row >= 1 - digits && row <= kMarkRows - digits &&
           column >= -1 && column <= kMarkColumns - 2;
}

// How a unit suffix is read: the number ends `dropped` characters before the text's end
// and is worth `multiplier` base units.
struct SuffixReading {
    int dropped;
    std::int64_t multiplier;
};

SuffixReading TimeSuffix(char prefix) {
    switch (prefix) {
    case 'n':
        return {2, 1};
    case 'u':
        return {2, 1000};
    case 'm':
        return {2, 1000000};
    // In "5s" the character before the unit is a digit, so only one character is dropped.
    default:
        return {1, 1000000000};
    }
}

SuffixReading VoltSuffix(char prefix) {
    return prefix == 'm' ? SuffixReading{2, 1000} : SuffixReading{1, 1000000};
}

// A depth choice text: its number, its suffix letter and the depth in samples.
struct DepthChoice {
    int number;
    char suffix;
    int samples;
};

// Depths are looked up because they don't follow from the text: 512K means 400000 samples.
constexpr DepthChoice kDepthChoices[] = {
    {4, 'K', 4000}, {20, 'K', 20000}, {40, 'K', 40000}, {512, 'K', 400000}, {1, 'M', 800000},
};

} // namespace

// Rejected arguments leave value and out untouched; otherwise value becomes the rounded number in
// the chosen unit. With 3 digits and column 0, 0.0042 moves from unit 1 to unit 2 as 4.2.
void DataAnalyse(float& value, int digits, CString& out, int row, int column) {
    if (!FormatterArgumentsValid(digits, row, column) || !std::isfinite(value) ||
        std::fabs(value) >= 1000.0f) {
        return;
    }
    float scaled = value;
    int unit = column + 1;
    int integerDigits = IntegerDigits(scaled);
    while (integerDigits == 0) {
        if (scaled == 0.0f) {
            // Scaling can't lift zero to 1, so it gets a fixed unit whatever the column.
            unit = 1;
            integerDigits = 1;
        } else if (unit == kMarkColumns - 1) {
            integerDigits = 1;
        } else {
            scaled *= 1000.0f;
            ++unit;
            integerDigits = IntegerDigits(scaled);
        }
    }
    // The exponent may be negative: 345 at 1 digit gives scale 0.01 and rounds to 300.
    const double scale = std::pow(10.0, digits - integerDigits);
    const double rounded = static_cast<double>(fenwold::round(scaled * scale)) / scale;
    value = static_cast<float>(rounded);
    out.Format(strFormat[integerDigits - 1][digits - 1].GetString(), rounded,
               mark[digits + row - 1][unit].GetString());
}

// Halves go away from zero, so -2.5 gives -3. Results outside the 64-bit range saturate, since
// converting them would be undefined.
std::int64_t fenwold::round(double x) {
    const double shifted = std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5);
    if (std::isnan(shifted)) {
        return 0;
    }
    if (shifted >= kTwoTo63) {
        return INT64_MAX;
    }
    if (shifted < -kTwoTo63) {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(shifted);
}

// The lowest byte comes first: 0x34, 0x12 gives 0x1234. Fewer than eight bytes are not
// sign-extended.
std::int64_t Combine(char* bytes, int count) {
    if (bytes == nullptr || count < 0 || count > 8) {
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return static_cast<std::int64_t>(value);
}

// Kind 1 yields nanoseconds and ignores factor; kind 0 yields microvolts times factor, so "20mV"
// with factor 10 gives 200000.
std::int64_t Assstring(CString text, int kind, int factor) {
    text.Remove(' ');
    const int length = text.GetLength();
    if (length < 2 || (kind != 0 && kind != 1)) {
        return 0;
    }
    const char prefix = text.GetAt(length - 2);
    const SuffixReading reading = kind == 1 ? TimeSuffix(prefix) : VoltSuffix(prefix);
    const std::int64_t number = AtoiC(text.Left(length - reading.dropped));
    std::int64_t result = number * reading.multiplier;
    if (kind == 0 && __builtin_mul_overflow(result, static_cast<std::int64_t>(factor), &result)) {
        return 0;
    }
    return result;
}

int Ass_Depthstring(CString text) {
    text.Remove(' ');
    const int length = text.GetLength();
    const char suffix = text.GetAt(length - 1);
    const int number = AtoiC(text.Left(length - 1));
    for (const DepthChoice& choice : kDepthChoices) {
        if (choice.suffix == suffix && choice.number == number) {
            return choice.samples;
        }
    }
    return 0;
}
