/*
 * Checks where TriggerShift places a record within a steady signal. A shift counts as right when
 * the samples on either side of the record's middle, read back through At, straddle the trigger
 * level in the wanted direction. The other tests check that level and slope change the shift, and
 * that no shift comes back for a trigger that cannot fire.
 */
#include "tools/instrument-sim/SimTrigger.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr std::int64_t kLength = 1000;

// CH1 swings from -100 to 100 and CH2 from -50 to 70 (60 around an offset of 10). The levels in
// the test tables are chosen against these ranges, so changing a shape means checking the tables
// again.
const std::array<WaveformGenerator, 2> kGenerators{
    WaveformGenerator(WaveShape{WaveKind::Sine, 100, 0, 400, 25}),
    WaveformGenerator(WaveShape{WaveKind::Square, 60, 10, 200, 25})};

// The sample of the steady signal that lands at record index i under shift.
int At(int channel, std::int64_t i, std::int64_t shift) {
    return SteadyGenerator(kGenerators[static_cast<std::size_t>(channel)]).Sample(i + shift, 0);
}

TEST(SimTriggerTest, EdgeTriggerPutsTheLevelCrossingAtTheMiddle) {
    struct Case {
        const char* name;
        const char* source;
        int level; // TRIG-VPOS, screen points
        int zero;  // the source's zero level
        bool falling;
    };
    const Case cases[] = {
        {"CH1 rising at 0", "CH1", 0, 0, false},
        {"CH1 rising at 50", "CH1", 50, 0, false},
        {"CH1 falling at 50", "CH1", 50, 0, true},
        {"CH1 rising at -30 above a zero of -60", "CH1", -30, -60, false},
        {"CH2 rising through its offset", "CH2", 20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSettings settings;
        settings.triggerSource = c.source;
        settings.triggerLevel = c.level;
        const int channel = settings.triggerSource == "CH2" ? 1 : 0;
        settings.channels[static_cast<std::size_t>(channel)].zeroLevel = c.zero;
        const std::optional<std::int64_t> shift =
            TriggerShift(settings, kGenerators, c.falling, kLength);
        ASSERT_TRUE(shift.has_value());
        // Samples are measured from the source's zero level, the trigger level from the screen's
        // middle: -30 with a zero of -60 means the signal has to cross 30.
        const int level = c.level - c.zero;
        // With 1000 samples the crossing must fall between indices 499 and 500.
        const int before = At(channel, kLength / 2 - 1, *shift);
        const int at = At(channel, kLength / 2, *shift);
        if (c.falling) {
            EXPECT_TRUE(before > level && at <= level) << before << " " << at;
        } else {
            EXPECT_TRUE(before < level && at >= level) << before << " " << at;
        }
    }
}

TEST(SimTriggerTest, LevelAndSlopeMoveTheTraces) {
    SimSettings settings;
    const auto rising = TriggerShift(settings, kGenerators, false, kLength);
    const auto falling = TriggerShift(settings, kGenerators, true, kLength);
    // Set only after the first two shifts are taken, so that those differ in slope alone.
    settings.triggerLevel = 70;
    const auto higher = TriggerShift(settings, kGenerators, false, kLength);
    ASSERT_TRUE(rising && falling && higher);
    EXPECT_NE(*rising, *falling);
    EXPECT_NE(*rising, *higher);
}

TEST(SimTriggerTest, TriggerThatCannotFireLeavesTheRecordsFree) {
    struct Case {
        const char* name;
        const char* type;
        const char* source;
        int level;
    };
    // The last two rows lie one point beyond the sine's peaks of 100 and -100.
    const Case cases[] = {
        {"video trigger", "VIDEO", "CH1", 0},
        {"pulse trigger", "PULSE", "CH1", 0},
        {"alternate trigger", "SWAP", "CH1", 0},
        {"external source", "EDGE", "EXT", 0},
        {"level above the signal", "EDGE", "CH1", 101},
        {"level below the signal", "EDGE", "CH1", -101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSettings settings;
        settings.triggerType = c.type;
        settings.triggerSource = c.source;
        settings.triggerLevel = c.level;
        EXPECT_FALSE(TriggerShift(settings, kGenerators, false, kLength).has_value());
    }
}

} // namespace
