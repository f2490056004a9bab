// Step calculators: the n-th value of the instrument's fixed scale sequences (time/div,
// volts/div, FFT frequency/div and dB/div) and the FFT level offset of a volts/div.
// Each value after the first is the previous one times 2 or 2.5, formed in floating
// point and truncated toward zero. They keep no state and take no lock; they are called
// on the user-interface thread.
//
// Indices are 1-based. An index below 1 gives 0, and so does an index whose value would
// not fit in int64 (the time sequence ends at index 56, the frequency sequence at 50).
// The Ex versions give 0 and leave the unit column and text as they were for an index
// below 1 and for one past their largest unit (see each).
#pragma once

#include "platform/CString.h"
#include "shared/FenwoldApi.h"

#include <cstdint>

// Time/div in ns: 4, 8, 20, 40, 80, 200, ...; index 31 is 40 s.
FENWOLD_API std::int64_t CalcTimeBase(int index);
// FFT frequency/div in mHz: 250, 500, 1250, 2500, ...; index 31 is 2.5 GHz.
FENWOLD_API std::int64_t CalcFqBase(int index);
// Volts/div in mV times the probe factor: 2 x probe, 5 x probe, 10 x probe, 20 x probe,
// ... The first value is 2 x probe taken as a 32-bit product (it wraps for a probe
// factor of 2^30 or more in magnitude), then widened.
FENWOLD_API std::int64_t CalcVoltBase(int index, int probe);
// FFT dB/div: 1, 2, 5, 10, 20, ...
FENWOLD_API long CalcDbBase(int index);

// Time/div as a number in the unit of `text`: the sequence starts at 4 "ns" (unit column
// 3 of the time row of `mark`); whenever a value reaches 1000 it is scaled by 0.001 and
// the unit moves one column toward "s" (index 9 gives 2.0 "us", index 31 40.0 "s").
// `column` and `text` receive the final unit. Beyond "s" (from index 36) the value is
// out of range: 0, with column and text unchanged.
FENWOLD_API float CalcTimeBaseEx(int index, int& column, CString& text);
// Volts/div as a number in the unit of `text`: the sequence starts at 2 "v" (column 1)
// for a probe factor of 1000, else at 2 x probe "mv" (column 2); units move toward "kv"
// as in CalcTimeBaseEx. Beyond "kv" the value is out of range: 0, with column and text
// unchanged. A probe factor of 0 gives 0 "mv" at every index; a negative one gives values
// that grow toward minus infinity and are out of range once they leave the float range.
FENWOLD_API float CalcVoltBaseEx(int index, int& column, CString& text, int probe);

// FFT level offset in dB (-75 to 53) for a volts/div in uV of voltScaleParam; 0 for any
// other volts/div.
FENWOLD_API int CalcFFTdBcenter(std::int64_t voltsDiv);
