// Typed-value parsers: turn a value the user typed (a time, volts/div, a trigger level,
// a vertical position, a video line) into the integer unit of the instrument's parameter
// block, snapped and clamped to the instrument's resolution and limits, plus its
// canonical text. They keep no state and take no lock; they are called on the
// user-interface thread.
//
// Number syntax of TimeProcess, VtScaleProcess and TgVoltProcess: blanks are ignored; the
// text may end in the unit letter ('s'/'S' for times, 'v'/'V' for voltages), preceded by
// a prefix letter (times: m/M milli, u/U micro, n/N nano, p/P pico; voltages: k/K kilo,
// m/M milli, u/U micro) or by the number's last digit; without the unit letter the whole
// text is a number in seconds or volts. The number starts with a digit or a sign and has
// only digits and dots after it ("1.2.3" reads as 1.2; no exponent), and is read in
// single precision. VtPosProcess takes the bare number.
//
// A parser that rejects its text returns 0 and leaves both outputs as they were. Besides
// bad syntax it rejects a value whose integer unit would not fit in int64 (a 40-digit
// number of seconds, say). The text output is written by DataAnalyse, which leaves it as
// it was for a value of 1000 s or 1000 kV and more (the integer value is still written).
#pragma once

#include "platform/CString.h"
#include "shared/FenwoldApi.h"
#include "shared/FenwoldTypes.h"

#include <cstdint>

// A time: `value` in ps, `textOut` with 4 significant digits ("500.0 ns", "-1.200 us").
// Seconds are rounded to whole us, milliseconds to whole ns, smaller units to whole ps
// (half away from zero); a time below 1 ps in magnitude becomes 0. Limits by type:
// - TP_TRIG_TIME, with `current` the window time/div in ns: upper 20 ms for a time/div of
//   5 to 10 ns, 50 ms for 25 to 100000 ns, 50 s for 250000 to 50000000000 ns; lower
//   -4 x time/div in each of these ranges (the upper limit is tested first); no limit for
//   any other time/div (4 ns, 20 ns and 200 us of the time-base list included).
// - TP_HOLDOFF: a time below `lower` ns becomes 500 ns, else a time above `upper` s
//   becomes 10 s.
// - TP_PULSE_WIDTH, TP_SLOPE_TIME, TP_OVERTIME: 20 ns to 10 s.
// A value equal to a limit stays. Returns 1 when accepted.
FENWOLD_API int TimeProcess(CString text, std::int64_t current, CString& textOut,
                            std::int64_t& value, TIME_PROCESS_TYPE type, float lower, float upper);

// Volts/div: `value` in uV, `textOut` with 3 significant digits ("200 mv", "2.00 v").
// Kilovolts are rounded to whole mV, the other units to whole uV (half away from zero; a
// magnitude below 1 uV becomes 0). A value not above probe x smallest becomes that bound,
// else one not below probe x largest becomes that bound (`smallest`, `largest` in uV for
// probe factor 1). Returns 1 when accepted.
FENWOLD_API int VtScaleProcess(CString text, unsigned int probe, CString& textOut,
                               std::int64_t& value, int smallest, int largest);

// A trigger level: `value` in uV as VtScaleProcess reads it, truncated toward zero to a
// multiple of voltsDiv / 25 (one screen point), then limited by `source`: CH1 (0) and
// CH2 (1) keep value + position within 8 x voltsDiv either side of zero; EXT (2) clamps
// to +-1.6 V and truncates to a multiple of 8 mV; EXT/5 (3) clamps to +-8 V and truncates
// to a multiple of 40 mV; other sources have no limit. `voltsDiv` and `position` in uV.
// Rejects a volts/div below 25 uV (the screen point would be 0 uV). Returns 1 when
// accepted.
FENWOLD_API int TgVoltProcess(CString text, int source, std::int64_t voltsDiv,
                              std::int64_t position, CString& textOut, std::int64_t& value);

// A vertical position typed in divisions (no unit): `value` in screen points (25 per
// division), `textOut` as "%0.2f" divisions. With p the probe factor, an offset above
// 2 V x p (for a volts/div of 2 mV x p to 200 mV x p) or above 50 V x p (above 200 mV x p
// up to 5 V x p) becomes the whole number of divisions within that bound; other
// volts/div have no limit. The position then moves in steps of 0.04 division,
// truncated toward zero. `voltsDiv` in uV. The limit divides only by a volts/div of at
// least 2000 x p, and with p = 0 that range holds only 0 where the offset is 0 and never
// exceeds its bound, so no input divides by zero and none is rejected for it. Rejects a
// position of 2^63 hundredths of a division or more. Returns 1 when accepted.
FENWOLD_API int VtPosProcess(CString text, std::int64_t voltsDiv, unsigned short probe,
                             CString& textOut, std::int64_t& value);

// A video line counted from 1: blanks are ignored, a text with anything but digits and
// dots counts as "1", the leading integer is read and a line below 1 becomes 1; the
// 525-line standard (0) ends at 525, the 625-line standard (1) at 625, other standards
// have no end. `textOut` is the line as "%d". Always accepts: returns 1.
FENWOLD_API int TgLineProcess(CString text, unsigned int standard, CString& textOut, int& line);
