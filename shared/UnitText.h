// Unit texts: the engineering formatter (4.200 ms, -12.5 v), rounding, little-endian
// byte combination and the readers of the instrument's choice texts with a unit suffix
// (500ns, 200mV, 512K). They keep no state and take no lock; they are called on the
// user-interface thread.
//
// `round` is declared in namespace fenwold (fenwold::round) because the C library's
// double round(double) already owns the name in the global namespace.
#pragma once

#include "platform/CString.h"
#include "shared/FenwoldApi.h"

#include <cstdint>

// Formats `value` with `digits` significant digits (1 to 8) and a unit of row
// digits + row - 1 of `mark` (0 to 7): 3 digits with row 0 are volts ("kv", "v", "mv",
// "uv", "div"), 4 digits seconds ("s" ... "ps"), 5 digits hertz ("GHz" ... "mHz"), and 3
// digits with row 3 decibels ("dB", "mdB"). The value is given in the row's first unit
// when column is -1; column + 1 (0 to 4) is the unit of the value as given. While the
// value is below 1 it is multiplied by 1000 (in single precision) and the unit moves one
// column right; at the row's last column (4) a value still below 1 prints with one
// integer digit. Exactly 0 prints in column 1. The value is then rounded half away from
// zero to digits - integer digits decimals and written back into `value`, and `out`
// becomes the number and unit as `strFormat` gives them ("" when the integer digits
// outnumber `digits`).
// Leaves `value` and `out` untouched when the magnitude is 1000 or more, the value is not
// finite, or digits, row or column are outside the ranges above.
FENWOLD_API void DataAnalyse(float& value, int digits, CString& out, int row, int column);

namespace fenwold {
// trunc(x + 0.5) for x of 0 or more, trunc(x - 0.5) below: half away from zero. NaN
// gives 0; values beyond the int64 range give its nearest end.
FENWOLD_API std::int64_t round(double x);
} // namespace fenwold

// The first `count` bytes as an unsigned little-endian number; 8 bytes from 0x80 up in
// the last byte give the negative int64 of the same bits. 0 for a count below 0 or above
// 8, and for a null pointer.
FENWOLD_API std::int64_t Combine(char* bytes, int count);

// Reads an integer with a unit suffix, blanks ignored. Kind 1, time in ns: "500ns" 500,
// "2.50us" 2000 (the fraction is dropped), "5ms" 5000000, anything else ending in one
// letter as seconds ("10.0s" 10000000000). Kind 0, voltage in uV times `factor`: "200mV"
// 200000 x factor, anything else ending in one letter as volts ("1.00V" 1000000 x
// factor). The number is the text's leading integer (0 when it has none). Any other
// kind, a text of fewer than two characters, or a result beyond the int64 range gives 0.
FENWOLD_API std::int64_t Assstring(CString text, int kind, int factor);

// Store depth in samples of a depth choice text, blanks ignored: "4K" 4000, "20K" 20000,
// "40K" 40000, "512K" 400000, "1M" 800000; 0 for every other text.
FENWOLD_API int Ass_Depthstring(CString text);
