/*
 * Checks the parsers that turn typed text into an integer setting plus a display text. Most of
 * them read a number with an optional unit, round or snap it, clamp it to limits that depend on
 * other settings, and then write the value and the text. They return 1 on success, and on 0 both
 * outputs must be as before, which the tests prove by presetting them. The line parser differs in
 * that it turns even unreadable text into a valid line. Limits are met by clamping, while text
 * that is malformed or too large for the result is refused.
 */
#include "shared/ValueParsers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

// Preset for the value output. No successful case expects this number, so finding it again means
// that nothing was written.
constexpr std::int64_t kUntouched = 123456789;

// A number of 40 digits: infinite in single precision.
const std::string kFortyDigits = "1" + std::string(39, '0');

struct TimeCase {
    const char* text;
    // Matters for TP_TRIG_TIME, whose limits depend on it; the cases of the other types pass 0.
    std::int64_t timeDiv; // window time/div in ns
    TIME_PROCESS_TYPE type;
    std::int64_t value; // ps
    const char* out;
};

// Runs cases that must succeed. The bounds matter for the hold-off type, where lower is in
// nanoseconds and upper in seconds; the other tests keep the defaults of 0.
void ExpectTimes(const TimeCase* begin, const TimeCase* end, float lower = 0, float upper = 0) {
    for (const TimeCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c->text << "\" time/div " << c->timeDiv << " type " << c->type);
        std::int64_t value = kUntouched;
        CString out("old");
        EXPECT_EQ(TimeProcess(c->text, c->timeDiv, out, value, c->type, lower, upper), 1);
        EXPECT_EQ(value, c->value);
        EXPECT_EQ(out.str(), c->out);
    }
}

// A number without a unit is in seconds, and the case of the unit does not matter. The value is
// rounded but the text comes from the number as typed: 0.0000015ms is 1.5 ns, which is stored as 2
// ns = 2'000 ps while the text still says 1.500 ns.
TEST(ValueParsersTest, TimeProcessReadsUnitsAndRounds) {
    // Time/div 4 and 20 are used because no trigger time limits apply to them, so only reading and
    // rounding show here.
    const TimeCase cases[] = {
        {"1.5ms", 0, TP_PULSE_WIDTH, 1'500'000'000, "1.500 ms"},
        {"500ns", 0, TP_PULSE_WIDTH, 500'000, "500.0 ns"},
        {"2", 20, TP_TRIG_TIME, 2'000'000'000'000, "2.000 s"},
        {"5S", 4, TP_TRIG_TIME, 5'000'000'000'000, "5.000 s"},
        {"1.5MS", 4, TP_TRIG_TIME, 1'500'000'000, "1.500 ms"},
        {"-1.2us", 4, TP_TRIG_TIME, -1'200'000, "-1.200 us"},
        {"3US", 4, TP_TRIG_TIME, 3'000'000, "3.000 us"},
        {"+7NS", 4, TP_TRIG_TIME, 7'000, "7.000 ns"},
        {"250ps", 4, TP_TRIG_TIME, 250, "250.0 ps"},
        {" 5 n s ", 4, TP_TRIG_TIME, 5'000, "5.000 ns"},
        {"1.2.3ms", 4, TP_TRIG_TIME, 1'200'000'000, "1.200 ms"},
        // Seconds to whole microseconds, milliseconds to whole nanoseconds.
        {"1.0000004s", 4, TP_TRIG_TIME, 1'000'000'000'000, "1.000 s"},
        {"0.0000015ms", 4, TP_TRIG_TIME, 2'000, "1.500 ns"},
        {"1.5ps", 4, TP_TRIG_TIME, 2, "1.500 ps"},
        // Below one picosecond: value and text are 0.
        {"0.0000004us", 20, TP_TRIG_TIME, 0, "0.000 ms"},
        {"0.6ps", 4, TP_TRIG_TIME, 0, "0.000 ms"},
        {"-0.4PS", 4, TP_TRIG_TIME, 0, "0.000 ms"},
        // The largest time that fits in int64 picoseconds; 1000 s and more keep the text.
        {"9000000s", 4, TP_TRIG_TIME, 9'000'000'000'000'000'000, "old"},
    };
    ExpectTimes(std::begin(cases), std::end(cases));
}

// The lower limit is four divisions before zero: at 40 ns/div that is -160 ns, so -3us becomes
// -160'000 ps. The upper limit goes by range of time/div: 20 ms at 5 and 10 ns, 50 ms from 25 ns
// to 100 us, and 50 s from 250 us to 50 s.
TEST(ValueParsersTest, TimeProcessTriggerTimeLimits) {
    const TimeCase cases[] = {
        {"-3us", 40, TP_TRIG_TIME, -160'000, "-160.0 ns"},
        {"30ms", 5, TP_TRIG_TIME, 20'000'000'000, "20.00 ms"},
        {"-1us", 5, TP_TRIG_TIME, -20'000, "-20.00 ns"},
        {"-20ns", 5, TP_TRIG_TIME, -20'000, "-20.00 ns"}, // equal to the limit
        {"20ms", 10, TP_TRIG_TIME, 20'000'000'000, "20.00 ms"},
        {"60ms", 25, TP_TRIG_TIME, 50'000'000'000, "50.00 ms"},
        {"-1ms", 25, TP_TRIG_TIME, -100'000, "-100.0 ns"},
        {"-1ms", 100'000, TP_TRIG_TIME, -400'000'000, "-400.0 us"},
        {"60ms", 100'000, TP_TRIG_TIME, 50'000'000'000, "50.00 ms"},
        {"60s", 250'000, TP_TRIG_TIME, 50'000'000'000'000, "50.00 s"},
        {"-2ms", 250'000, TP_TRIG_TIME, -1'000'000'000, "-1.000 ms"},
        {"60s", 50'000'000'000, TP_TRIG_TIME, 50'000'000'000'000, "50.00 s"},
        // No limits for the time/div values between and beyond the ranges.
        {"60s", 4, TP_TRIG_TIME, 60'000'000'000'000, "60.00 s"},
        {"-1ms", 4, TP_TRIG_TIME, -1'000'000'000, "-1.000 ms"},
        {"60s", 11, TP_TRIG_TIME, 60'000'000'000'000, "60.00 s"},
        {"60s", 20, TP_TRIG_TIME, 60'000'000'000'000, "60.00 s"},
        {"60s", 200'000, TP_TRIG_TIME, 60'000'000'000'000, "60.00 s"},
        {"-1ms", 200'000, TP_TRIG_TIME, -1'000'000'000, "-1.000 ms"},
        {"60s", 50'000'000'001, TP_TRIG_TIME, 60'000'000'000'000, "60.00 s"},
        {"60s", INT64_MAX, TP_TRIG_TIME, 60'000'000'000'000, "60.00 s"},
        {"-60s", INT64_MIN, TP_TRIG_TIME, -60'000'000'000'000, "-60.00 s"},
    };
    ExpectTimes(std::begin(cases), std::end(cases));
}

// These types use limits that do not depend on time/div, from 20 ns to 10 s. Both ends are
// inclusive, so 20ns and 10s come back unchanged.
TEST(ValueParsersTest, TimeProcessEventTimeLimits) {
    const TimeCase cases[] = {
        {"5ns", 0, TP_PULSE_WIDTH, 20'000, "20.00 ns"},
        {"20s", 0, TP_PULSE_WIDTH, 10'000'000'000'000, "10.00 s"},
        {"20ns", 0, TP_SLOPE_TIME, 20'000, "20.00 ns"},
        {"-1ms", 0, TP_SLOPE_TIME, 20'000, "20.00 ns"},
        {"10s", 0, TP_OVERTIME, 10'000'000'000'000, "10.00 s"},
        {"11s", 0, TP_OVERTIME, 10'000'000'000'000, "10.00 s"},
        {"2.5us", 0, TP_OVERTIME, 2'500'000, "2.500 us"},
        // A type without limits.
        {"60s", 0, static_cast<TIME_PROCESS_TYPE>(9), 60'000'000'000'000, "60.00 s"},
    };
    ExpectTimes(std::begin(cases), std::end(cases));
}

// The bounds decide only whether to clamp, not what to clamp to. With a lower bound of 1000 ns,
// 800ns is too short and becomes 500 ns, which is itself below that bound.
TEST(ValueParsersTest, TimeProcessHoldOffUsesFixedClampValues) {
    const TimeCase limits100ns10s[] = {
        {"50ns", 0, TP_HOLDOFF, 500'000, "500.0 ns"},
        {"100ns", 0, TP_HOLDOFF, 100'000, "100.0 ns"},
        {"1.5s", 0, TP_HOLDOFF, 1'500'000'000'000, "1.500 s"},
        {"11s", 0, TP_HOLDOFF, 10'000'000'000'000, "10.00 s"},
    };
    // 100 is in nanoseconds and 10 in seconds. A time equal to the lower bound is kept, as the
    // 100ns case shows.
    ExpectTimes(std::begin(limits100ns10s), std::end(limits100ns10s), 100.0f, 10.0f);
    // The clamp values stay 500 ns and 10 s whatever the bounds are.
    const TimeCase limits1us1s[] = {
        {"800ns", 0, TP_HOLDOFF, 500'000, "500.0 ns"},
        {"2s", 0, TP_HOLDOFF, 10'000'000'000'000, "10.00 s"},
        {"0.5s", 0, TP_HOLDOFF, 500'000'000'000, "500.0 ms"},
    };
    ExpectTimes(std::begin(limits1us1s), std::end(limits1us1s), 1000.0f, 1.0f);
}

// A number needs a digit on both sides of its point, and after it only one known unit may follow.
// Spaces are dropped first, so "1 0 m" is read as 10m and fails on the unit. The last texts are
// well formed but too large: 10000000s is 10^19 ps, above the int64 maximum of about 9.22 * 10^18.
TEST(ValueParsersTest, TimeProcessRejectsBadText) {
    const std::string texts[] = {
        "ks",         "1e3s",      "abc",
        "",           "s",         "ms",
        "5.s",        "5xs",       ".5ms",
        "5ms5",       "1,5ms",     "--5s",
        "5-s",        "1 0 m",     kFortyDigits + "s",
        kFortyDigits, "10000000s", "100000000000000ms",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        std::int64_t value = kUntouched;
        CString out("old");
        // Uses a time/div without limits, so an oversized time cannot be saved by clamping.
        EXPECT_EQ(TimeProcess(text, 4, out, value, TP_TRIG_TIME, 0, 0), 0);
        EXPECT_EQ(value, kUntouched);
        EXPECT_EQ(out.str(), "old");
    }
}

struct VoltCase {
    const char* text;
    // Multiplies both bounds: a largest of 10 V with probe 1000 allows 10 kV.
    unsigned int probe;
    int smallest; // uV
    int largest;  // uV
    // In uV, with the probe factor already included.
    std::int64_t value;
    const char* out;
};

// M is read as milli in either case, and a number without a unit is in volts. Kilovolts are
// rounded to whole millivolts: 0.0012346kV is 1234.6 mV, which gives 1235 mV = 1'235'000 uV. The
// last case needs a negative smallest bound, since a positive one would lift the 0 to that bound.
TEST(ValueParsersTest, VtScaleProcessReadsAndClamps) {
    const VoltCase cases[] = {
        {"5uV", 1, 1, 10'000'000, 5, "5.00 uv"},
        {"5UV", 1, 1, 10'000'000, 5, "5.00 uv"},
        {"200mV", 1, 2000, 10'000'000, 200'000, "200 mv"},
        {"200 M V", 1, 2000, 10'000'000, 200'000, "200 mv"},
        {"2V", 1, 2000, 10'000'000, 2'000'000, "2.00 v"},
        {"3", 1, 2000, 10'000'000, 3'000'000, "3.00 v"},
        {"1.5KV", 1000, 2000, 10'000'000, 1'500'000'000, "1.50 kv"},
        {"0.0012346kV", 1, 1, 10'000'000, 1'235'000, "1.23 v"}, // whole mV for kilovolts
        {"100V", 1, 2000, 10'000'000, 10'000'000, "10.0 v"},
        {"10V", 1, 2000, 10'000'000, 10'000'000, "10.0 v"}, // equal to the bound
        {"100kV", 1000, 2000, 10'000'000, 10'000'000'000, "10.0 kv"},
        {"9kV", 1000, 2000, 10'000'000, 9'000'000'000, "9.00 kv"},
        {"1mV", 1, 2000, 10'000'000, 2000, "2.00 mv"},
        {"-1V", 10, 2000, 10'000'000, 20'000, "20.0 mv"},
        {"0.4uV", 1, -5, 10'000'000, 0, "0.00 v"}, // below 1 uV: 0
    };
    for (const VoltCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" probe " << c.probe);
        std::int64_t value = kUntouched;
        CString out("old");
        EXPECT_EQ(VtScaleProcess(c.text, c.probe, out, value, c.smallest, c.largest), 1);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(out.str(), c.out);
    }
}

// Text that cannot be read must not be clamped into range. 10000000000000V is 10^19 uV, beyond
// int64, and is refused although the largest bound is only 10 V.
TEST(ValueParsersTest, VtScaleProcessRejectsBadText) {
    const std::string texts[] = {
        "5xV",
        "V",
        "abc",
        "",
        "1e3V",
        "5.V",
        "kV",
        "5Vm",
        "5s",
        "+-5V",
        kFortyDigits + "V",
        "10000000000000V",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        std::int64_t value = kUntouched;
        CString out("old");
        EXPECT_EQ(VtScaleProcess(text, 1, out, value, 2000, 10'000'000), 0);
        EXPECT_EQ(value, kUntouched);
        EXPECT_EQ(out.str(), "old");
    }
}

// A level is cut towards zero to whole screen points of voltsDiv / 25: at 1 V/div a point is 40
// mV, so 123mV becomes 3 points = 120 mV. Sources 0 and 1 are limited to eight divisions either
// side, shifted by the position: with position 0.5 V the range is -8.5 V to 7.5 V. Source 3
// reaches 8 V even at 200 mV/div, where eight divisions would be 1.6 V, and source 5 lets 100 V
// through.
TEST(ValueParsersTest, TgVoltProcessSnapsAndLimits) {
    struct LevelCase {
        const char* text;
        int source;
        std::int64_t voltsDiv;
        std::int64_t position;
        std::int64_t value;
        const char* out;
    };
    // In the last two cases the level lies outside a range of 200 uV either side of -position, so
    // the nearer end is returned. For INT64_MIN the lower end is 2^63 - 200, which equals
    // INT64_MAX - 199. Such values are too large for the display text, which keeps its old
    // content.
    const LevelCase cases[] = {
        {"123mV", 0, 1'000'000, 0, 120'000, "120 mv"},
        {"9V", 0, 1'000'000, 0, 8'000'000, "8.00 v"},
        {"-9V", 0, 1'000'000, 500'000, -8'500'000, "-8.50 v"},
        {"9V", 1, 1'000'000, 500'000, 7'500'000, "7.50 v"},
        {"-123mV", 1, 1'000'000, 0, -120'000, "-120 mv"},
        {"1.234V", 2, 200'000, 0, 1'232'000, "1.23 v"},
        {"2V", 2, 200'000, 0, 1'600'000, "1.60 v"},
        {"-2V", 2, 200'000, 0, -1'600'000, "-1.60 v"},
        {"10mV", 2, 75'000, 0, 8'000, "8.00 mv"}, // 9 mV on screen, then 8 mV steps
        {"9V", 3, 200'000, 0, 8'000'000, "8.00 v"},
        {"1.23V", 3, 200'000, 0, 1'200'000, "1.20 v"},
        {"-1.23V", 3, 200'000, 0, -1'200'000, "-1.20 v"},
        {"100V", 5, 1'000'000, 0, 100'000'000, "100 v"},
        {"1uV", 0, 25, 0, 1, "1.00 uv"}, // the smallest volts/div: 1 uV per point
        {"0.4uV", 0, 2000, 0, 0, "0.00 v"},
        // Sums and bounds beyond the int64 range are worked out in 128 bits.
        {"1V", 0, INT64_MAX, INT64_MIN, 0, "0.00 v"}, // below one screen point
        {"-1V", 0, 25, INT64_MAX, 200 - INT64_MAX, "old"},
        {"1V", 1, 25, INT64_MIN, INT64_MAX - 199, "old"},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" source " << c.source);
        std::int64_t value = kUntouched;
        CString out("old");
        EXPECT_EQ(TgVoltProcess(c.text, c.source, c.voltsDiv, c.position, out, value), 1);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(out.str(), c.out);
    }
}

// Volts/div must be at least 25 uV, because below that a screen point would be less than 1 uV, the
// smallest step of the value.
TEST(ValueParsersTest, TgVoltProcessRejects) {
    struct RejectCase {
        std::string text;
        std::int64_t voltsDiv;
    };
    const RejectCase cases[] = {
        {"1V", 24},          {"1V", 0},       {"1V", -1'000'000},
        {"abc", 1'000'000},  {"", 1'000'000}, {kFortyDigits + "V", 1'000'000},
        {"1e3V", 1'000'000},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" volts/div " << c.voltsDiv);
        std::int64_t value = kUntouched;
        CString out("old");
        EXPECT_EQ(TgVoltProcess(c.text, 0, c.voltsDiv, 0, out, value), 0);
        EXPECT_EQ(value, kUntouched);
        EXPECT_EQ(out.str(), "old");
    }
}

// The text is in divisions of 25 screen points, cut towards zero: 2.47 * 25 = 61.75 gives 61
// points, and the text is rebuilt from those as 61 / 25 = 2.44. The limit is a voltage turned into
// whole divisions: 50 V at 3 V/div is 16 divisions, or 400 points. Volts/div is divided by the
// probe factor before the limit is chosen, so 1 V/div with probe 10 gets the 2 V limit of 100
// mV/div.
TEST(ValueParsersTest, VtPosProcessStepsAndLimits) {
    struct PositionCase {
        std::string text;
        std::int64_t voltsDiv;
        unsigned short probe;
        std::int64_t value; // screen points
        const char* out;    // divisions
    };
    // The number with 40 digits succeeds here because the limit for 100 mV/div brings it down to
    // 20 divisions.
    const PositionCase cases[] = {
        {"2.47", 100'000, 1, 61, "2.44"},
        {"-2.47", 100'000, 1, -61, "-2.44"},
        {" 2 . 47 ", 100'000, 1, 61, "2.44"},
        {"0.05", 100'000, 1, 1, "0.04"},
        {"0.03", 100'000, 1, 0, "0.00"},
        {"50", 100'000, 1, 500, "20.00"},
        {"-50", 100'000, 1, -500, "-20.00"},
        {"20", 100'000, 1, 500, "20.00"},   // 2 V exactly stays
        {"10", 1'000'000, 1, 250, "10.00"}, // 10 V within 50 V
        {"60", 1'000'000, 1, 1250, "50.00"},
        {"60", 3'000'000, 1, 400, "16.00"},     // whole divisions within 50 V
        {"100", 10'000'000, 1, 2500, "100.00"}, // no limit above 5 V/div
        {"500", 1000, 1, 12500, "500.00"},      // none below 2 mV/div
        {"50", 1'000'000, 10, 500, "20.00"},    // 100 mV/div with a x10 probe
        {kFortyDigits, 100'000, 1, 500, "20.00"},
        // Probe factor 0 or volts/div 0: the offset never needs a division.
        {"5", 0, 0, 125, "5.00"},
        {"5", 100'000, 0, 125, "5.00"},
        {"5", 0, 1, 125, "5.00"},
        {"-5", -100'000, 1, -125, "-5.00"},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c.text << "\" volts/div " << c.voltsDiv << " probe " << c.probe);
        std::int64_t value = kUntouched;
        CString out("old");
        EXPECT_EQ(VtPosProcess(c.text, c.voltsDiv, c.probe, out, value), 1);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(out.str(), c.out);
    }
}

// Only a plain number is accepted, so even a unit such as V or div is refused. The last three
// cases have no limit to clamp them, and 10^20 divisions would be 2.5 * 10^21 points, more than
// int64 holds.
TEST(ValueParsersTest, VtPosProcessRejects) {
    struct RejectCase {
        std::string text;
        std::int64_t voltsDiv;
        unsigned short probe;
    };
    const RejectCase cases[] = {
        {"1e2", 100'000, 1},
        {"abc", 100'000, 1},
        {"", 100'000, 1},
        {".5", 100'000, 1},
        {"5V", 100'000, 1},
        {"5div", 100'000, 1},
        {kFortyDigits, 0, 0},
        {kFortyDigits, 10'000'000, 1},
        {"100000000000000000000", 10'000'000, 1},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" volts/div " << c.voltsDiv);
        std::int64_t value = kUntouched;
        CString out("old");
        EXPECT_EQ(VtPosProcess(c.text, c.voltsDiv, c.probe, out, value), 0);
        EXPECT_EQ(value, kUntouched);
        EXPECT_EQ(out.str(), "old");
    }
}

TEST(ValueParsersTest, TgLineProcessAlwaysGivesALine) {
    struct LineCase {
        const char* text;
        unsigned int standard;
        int line;
    };
    const LineCase cases[] = {
        {"abc", 0, 1},    {"700", 1, 625},
        {"12.7", 0, 12},  {"700", 0, 525},
        {"525", 0, 525},  {"526", 0, 525},
        {"625", 1, 625},  {"700", 2, 700},
        {"0", 0, 1},      {"", 1, 1},
        {" 3 0 ", 0, 30}, {"-5", 2, 1},
        {".9", 0, 1},     {"99999999999", 7, INT_MAX},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" standard " << c.standard);
        // -1 is below the lowest line, so a call that fails to write the line is noticed.
        int line = -1;
        CString out("old");
        EXPECT_EQ(TgLineProcess(c.text, c.standard, out, line), 1);
        EXPECT_EQ(line, c.line);
        // The text shows the line after clamping, not what was typed: 700 with standard 0 reads
        // 525.
        EXPECT_EQ(out.str(), std::to_string(c.line));
    }
}

} // namespace
