/*
 * Pins down WaveformGenerator's arithmetic, first with a table of single samples and then with
 * properties that hold across records. Record r is expected to be the same signal read r times
 * recordShift samples later, apart from the Record kind, whose level depends on the record number
 * instead. Fill is checked against Sample, so the table vouches for both.
 */
#include "tools/instrument-sim/WaveformGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The initialiser order is name, shape, sample index, record number, expected count; a shape lists
// kind, amplitude, offset, period and record shift.
struct SampleCase {
    const char* name;
    WaveShape shape;
    std::int64_t index;
    std::uint32_t record;
    int expected;
};

const WaveShape kSine{WaveKind::Sine, 100, 0, 400, 25};
const WaveShape kSquare{WaveKind::Square, 60, 0, 200, 25};
const WaveShape kRamp{WaveKind::Ramp, 100, 0, 400, 25};

// Expected values follow integer division that drops the fraction: the ramp's last sample is -100
// + 200 x 399 / 400 = -100 + 199 = 99, and record 1 starts at -100 + 12 = -88. Results are limited
// to -128 .. 127. The Record kind ignores the index and steps through 2 x 50 + 1 = 101 levels, so
// record 101 is back at -50, or -40 with an offset of 10.
const SampleCase kSampleCases[] = {
    {"sine at 0", kSine, 0, 0, 0},
    {"sine at an eighth", kSine, 50, 0, 71},
    {"sine at a quarter", kSine, 100, 0, 100},
    {"sine at a half", kSine, 200, 0, 0},
    {"sine at three quarters", kSine, 300, 0, -100},
    {"sine one period on", kSine, 500, 0, 100},
    {"sine with offset", {WaveKind::Sine, 100, 20, 400, 25}, 100, 0, 120},
    {"sine clamped high", {WaveKind::Sine, 200, 0, 400, 25}, 100, 0, 127},
    {"sine clamped low", {WaveKind::Sine, 200, 0, 400, 25}, 300, 0, -128},
    {"square first half", kSquare, 0, 0, 60},
    {"square end of first half", kSquare, 99, 0, 60},
    {"square second half", kSquare, 100, 0, -60},
    {"square end of period", kSquare, 199, 0, -60},
    {"square with offset", {WaveKind::Square, 60, -10, 200, 25}, 150, 0, -70},
    {"ramp start", kRamp, 0, 0, -100},
    {"ramp middle", kRamp, 200, 0, 0},
    {"ramp last sample", kRamp, 399, 0, 99},
    {"ramp wraps", kRamp, 400, 0, -100},
    {"record 1 shifts by 25", kRamp, 0, 1, -100 + 2 * 100 * 25 / 400},
    {"record 16 is a whole period on", kSine, 100, 16, 100},
    {"huge amplitude saturates", {WaveKind::Square, 1000000, 0, 200, 25}, 150, 0, -128},
    {"period 0 counts as 1", {WaveKind::Sine, 100, 7, 0, 25}, 12345, 3, 7},
    {"negative period counts as 1", {WaveKind::Ramp, 100, 0, -5, 25}, 9, 0, -100},
    {"record 0 at the bottom", {WaveKind::Record, 50, 0, 400, 25}, 777, 0, -50},
    {"record 7 seven counts up", {WaveKind::Record, 50, 0, 400, 25}, 0, 7, -43},
    {"record wraps after 2 x amplitude + 1", {WaveKind::Record, 50, 10, 400, 25}, 5, 101, -40},
    {"record of amplitude 0 is the offset", {WaveKind::Record, 0, 3, 400, 25}, 5, 9, 3},
};

TEST(WaveformGeneratorTest, SamplesFollowTheShape) {
    for (const SampleCase& c : kSampleCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WaveformGenerator(c.shape).Sample(c.index, c.record), c.expected);
    }
}

TEST(WaveformGeneratorTest, EachRecordIsTheSignalShiftedByTheRecordShift) {
    for (const WaveShape& shape : {kSine, kSquare, kRamp}) {
        const WaveformGenerator generator(shape);
        // Record 40 shifts by 1000 samples, more than two periods of 400, so wrapping is covered
        // too.
        for (const std::uint32_t record : {1u, 2u, 7u, 40u}) {
            // 3199 and 639999 are the last samples of a period for both lengths, 200 and 400, so
            // any shift from there crosses a period boundary.
            for (const std::int64_t index : {0, 1, 199, 3199, 639999}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(shape.kind) << " record "
                                                << record << " index " << index);
                EXPECT_EQ(generator.Sample(index, record),
                          generator.Sample(index + record * shape.recordShift, 0));
            }
        }
    }
}

TEST(WaveformGeneratorTest, ConsecutiveRecordsDiffer) {
    const WaveformGenerator generator(kSine);
    std::vector<signed char> first(400);
    std::vector<signed char> second(400);
    // Both buffers hold one full sine period; the second starts 25 samples, a sixteenth of a
    // period, later.
    generator.Fill(0, 0, first);
    generator.Fill(1, 0, second);
    EXPECT_NE(first, second);
}

TEST(WaveformGeneratorTest, LargeRecordNumbersStayInTheCycle) {
    const WaveformGenerator generator(kRamp);
    // The largest record number times 25 does not fit in 32 bits, so a product that wrapped there
    // would land on another phase.
    const std::uint32_t record = std::numeric_limits<std::uint32_t>::max();
    // (2^32 - 1) mod 400 = 95, and 95 x 25 mod 400 = 375.
    EXPECT_EQ(generator.Sample(0, record), generator.Sample(375, 0));
    // 2 x 100 x 375 / 400 is 187 in integer division, which makes the expected value 87.
    EXPECT_EQ(generator.Sample(0, record), -100 + 2 * 100 * 375 / 400);
}

TEST(WaveformGeneratorTest, FillMatchesSample) {
    const WaveformGenerator generator(kSquare);
    // 333 samples span more than one 200-sample period without being a multiple of it, so the run
    // includes edges of the square.
    std::array<signed char, 333> samples{};
    generator.Fill(5, 1000, samples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // ASSERT rather than EXPECT stops at the first differing sample instead of reporting
        // hundreds.
        ASSERT_EQ(samples[i], generator.Sample(1000 + static_cast<std::int64_t>(i), 5)) << i;
    }
}

TEST(WaveformGeneratorTest, KindsByName) {
    EXPECT_EQ(WaveformGenerator::KindFromName("sine"), WaveKind::Sine);
    EXPECT_EQ(WaveformGenerator::KindFromName("square"), WaveKind::Square);
    EXPECT_EQ(WaveformGenerator::KindFromName("ramp"), WaveKind::Ramp);
    EXPECT_EQ(WaveformGenerator::KindFromName("record"), WaveKind::Record);
    // Names must match exactly: case counts and a trailing space is not trimmed.
    for (const char* bad : {"", "Sine", "triangle", "sine "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WaveformGenerator::KindFromName(bad).has_value());
    }
}

} // namespace
