#include "shared/StepCalculators.h"

#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace {

// FFT level offset in dB belonging to each volts/div of voltScaleParam, in its order.
constexpr int kFFTdBCenter[] = {-75, -67, -61, -55, -47, -41, -35, -27, -21, -15,
                                -7,  -1,  5,   13,  19,  25,  33,  39,  45,  53};
static_assert(std::extent_v<decltype(kFFTdBCenter)> == std::extent_v<decltype(voltScaleParam)>);

static_assert(sizeof(long) == sizeof(std::int64_t), "CalcDbBase returns the int64 sequence");

constexpr double kTwoTo63 = 0x1p63;
constexpr int kTimeMarkRow = 3;
constexpr int kVoltMarkRow = 2;

// The sequence is stretched by 2.5 at the indices with this remainder modulo 3, else
// doubled.
float StepFactor(int index, int stretchRemainder) {
    return index % 3 == stretchRemainder ? 2.5f : 2.0f;
}

// Value at a 1-based index of a sequence starting with `first`; 0 for an index below 1
// or a value beyond the int64 range.
std::int64_t StepValue(std::int64_t first, int index, int stretchRemainder) {
    if (index < 1) {
        return 0;
    }
    std::int64_t value = first;
    for (int i = 2; i <= index && value != 0; ++i) {
        const double product = static_cast<double>(value) * StepFactor(i, stretchRemainder);
        if (!(product >= -kTwoTo63 && product < kTwoTo63)) {
            return 0;
        }
        value = static_cast<std::int64_t>(product);
    }
    return value;
}

// A sequence in display units: it starts at `first` in unit column `firstColumn` of row
// `markRow` of `mark`; a value reaching 1000 is scaled by 0.001 and its unit moves one
// column left.
struct UnitSequence {
    float first;
    int firstColumn;
    int stretchRemainder;
    int markRow;
};

// Value at a 1-based index with its unit; 0 with column and text unchanged for an index
// below 1 or a value beyond the row's first unit or the float range.
float StepValueEx(const UnitSequence& sequence, int index, int& column, CString& text) {
    if (index < 1) {
        return 0.0f;
    }
    float value = sequence.first;
    int unit = sequence.firstColumn;
    for (int i = 2; i <= index && value != 0.0f; ++i) {
        value *= StepFactor(i, sequence.stretchRemainder);
        if (!std::isfinite(value)) {
            return 0.0f;
        }
        if (value >= 1000.0f) {
            if (unit == 0) {
                return 0.0f;
            }
            value = static_cast<float>(value * 0.001);
            --unit;
        }
    }
    column = unit;
    text = mark[sequence.markRow][unit];
    return value;
}

// 2 x probe as a 32-bit product: wraps instead of overflowing.
std::int32_t TwiceProbe(int probe) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(probe) * 2u);
}

} // namespace

std::int64_t CalcTimeBase(int index) {
    return StepValue(4, index, 0);
}

std::int64_t CalcFqBase(int index) {
    return StepValue(250, index, 0);
}

std::int64_t CalcVoltBase(int index, int probe) {
    return StepValue(TwiceProbe(probe), index, 2);
}

long CalcDbBase(int index) {
    return static_cast<long>(StepValue(1, index, 0));
}

float CalcTimeBaseEx(int index, int& column, CString& text) {
    return StepValueEx({4.0f, 3, 0, kTimeMarkRow}, index, column, text);
}

float CalcVoltBaseEx(int index, int& column, CString& text, int probe) {
    const UnitSequence sequence =
        probe == 1000 ? UnitSequence{2.0f, 1, 2, kVoltMarkRow}
                      : UnitSequence{static_cast<float>(TwiceProbe(probe)), 2, 2, kVoltMarkRow};
    return StepValueEx(sequence, index, column, text);
}

int CalcFFTdBcenter(std::int64_t voltsDiv) {
    for (std::size_t i = 0; i < std::extent_v<decltype(kFFTdBCenter)>; ++i) {
        if (voltScaleParam[i] == voltsDiv) {
            return kFFTdBCenter[i];
        }
    }
    return 0;
}
