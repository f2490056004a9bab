// The digitizer and both decoders on traces and settings that no instrument makes:
// random bytes, runs of random values, empty and tiny records, zero and negative time
// bases, out-of-range bits, address types and polarities. Every run must end, read
// nothing outside the traces (the sanitizer build checks) and give bits inside them.
#include "bus/CEdgeAnalyser.h"
#include "bus/CI2CDecoder.h"
#include "bus/CSPIDecoder.h"
#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Time texts for the decoders' setters: ordinary pulse widths, zero, the empty text, a negative
// time, one far longer than a record (1e9s) and one with no digits before its unit (nans).
const char* const kTimes[] = {"4.7us", "0.0ns", "", "1s", "-3us", "90ns", "1e9s", "nans", "4.0us"};

// One of values, drawn with a single step of random. The list must not be empty, as the remainder
// would divide by zero. The result is a copy, so it outlives the braced list of the call.
template <typename T> T Pick(std::mt19937& random, std::initializer_list<T> values) {
    return *(values.begin() + random() % values.size());
}

// A trace of exactly count bytes made of runs of 1 to 30 equal values. The kind is drawn once for
// the whole trace: 0 gives any byte, 1 only the two values 50 and 150, and 2 the values 40 to 159.
std::vector<BYTE> RandomTrace(std::mt19937& random, int count) {
    std::vector<BYTE> trace;
    const int kind = static_cast<int>(random() % 3);
    while (static_cast<int>(trace.size()) < count) {
        const BYTE value = kind == 0   ? static_cast<BYTE>(random() % 256)
                           : kind == 1 ? (random() % 2 == 0 ? 50 : 150)
                                       : static_cast<BYTE>(40 + random() % 120);
        trace.insert(trace.end(), 1 + random() % 30, value);
    }
    // The last run may reach past count and is cut here: a first run of 30 for a count of 10
    // leaves 10 bytes. A count of 0 skips the loop and gives an empty trace.
    trace.resize(static_cast<std::size_t>(count));
    return trace;
}

const char* RandomTime(std::mt19937& random) {
    return kTimes[random() % std::size(kTimes)];
}

// Checks frames decoded from traces of count samples. The limit of 65 bits holds even where
// SetBits asked for 1000000. Bit places are checked in frames other than "Stop"; for a count of 0
// or 1 the one place accepted is 0.
void ExpectBitsInside(const std::vector<tagBusFrame>& frames, int count) {
    for (const tagBusFrame& frame : frames) {
        EXPECT_LE(frame.vecBits.size(), 65U);
        for (const tagBusBit& bit : frame.vecBits) {
            if (frame.strLabel != "Stop") {
                EXPECT_GE(bit.nStart, 0);
                EXPECT_LT(bit.nStart, std::max(count, 1));
            }
        }
    }
}

// The fixed seed gives the same 400 rounds in every run, so the round number in a failure's trace
// is enough to find its input again. Inserting or removing a draw changes all rounds after it.
TEST(BusHostileInput, DecodersEndAndStayInsideTheTraces) {
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Every 25th round, 16 in all, has 0, 1 or 2 samples; the others have 0 to 2999. For an
        // empty trace data() may be null, so Decode must cope with that when count is 0.
        const int count =
            round % 25 == 0 ? static_cast<int>(random() % 3) : static_cast<int>(random() % 3000);
        const std::vector<BYTE> clock = RandomTrace(random, count);
        const std::vector<BYTE> data = RandomTrace(random, count);
        // Time base over WaveDots is the time one sample lasts: 40000 over 100 is 400 ns. The
        // choices include 0 for both, and times that are negative or huge.
        WaveDots = Pick(random, {0, 1, 100, 200, 40000});
        const float timeBase = Pick(random, {0.0F, -1000.0F, 1000.0F, 40000.0F, 1e9F});
        const int bits = Pick(random, {-5, 0, 1, 8, 16, 32, 1000000});

        CI2CDecoder i2c;
        i2c.SetBits(bits);
        i2c.SetHighPulseWidth(RandomTime(random));
        i2c.SetLowPulseWidth(RandomTime(random));
        i2c.SetStartBuildTime(RandomTime(random));
        i2c.SetStopConditionTime(RandomTime(random));
        i2c.SetKeepTime(RandomTime(random));
        i2c.SetAddressBits(Pick(random, {7, 10, 0, -3, 1000000}));
        i2c.SetAddressType(Pick(random, {-1, 0, 1, 2, 3, 4, 5, 6}));
        i2c.SetSdaLevelBase(Pick(random, {100, 0, 200}));
        i2c.SetSclLevelBase(Pick(random, {100, 0, 200}));
        i2c.SetTimeBase(timeBase);
        i2c.Decode(clock.data(), count, data.data());
        ExpectBitsInside(i2c.GetResults(), count);

        // The SPI decoder gets the round's traces, bit count and time base again, with polarity
        // and phase texts that go beyond "0" and "1".
        CSPIDecoder spi;
        spi.SetBits(bits);
        spi.SetHighPulseWidth(RandomTime(random));
        spi.SetLowPulseWidth(RandomTime(random));
        spi.SetStartBuildTime(RandomTime(random));
        spi.SetCPOL(Pick(random, {"0", "1", "2", "", "-1"}));
        spi.SetCPHA(Pick(random, {"0", "1", "7"}));
        spi.SetLevelBase(Pick(random, {100, 0, 200}));
        spi.SetTimeBase(timeBase);
        spi.Decode(clock.data(), count, data.data());
        ExpectBitsInside(spi.m_vecFrames, count);
    }
}

TEST(BusHostileInput, DigitizerWritesOnlyLogicLevels) {
    std::mt19937 random(9);
    CEdgeAnalyser analyser;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int count = 1 + static_cast<int>(random() % 2000);
        std::vector<signed char> samples(static_cast<std::size_t>(count));
        const int spread = 1 + static_cast<int>(random() % 256);
        for (signed char& s : samples) {
            // The remainder becomes an int before the subtraction, so the result can be negative.
            // A spread of 256 covers -128 to 127, a spread of 1 makes a flat trace of zeros.
            s = static_cast<signed char>(static_cast<int>(random() % spread) - spread / 2);
        }
        tagThresholdSettings settings;
        settings.nMode = static_cast<int>(random() % 2);
        // The two thresholds are drawn independently, so the positive one can lie below the
        // negative one or equal it.
        settings.dPositiveThreshold = Pick(random, {0.0, 5e5, 1e12, -3e5});
        settings.dNegativeThreshold = Pick(random, {0.0, 5e5, 1e12, -3e5});
        settings.nSign[0] = static_cast<int>(random() % 2);
        settings.nSign[1] = static_cast<int>(random() % 2);
        const int zero = Pick(random, {0, 100, -100, 1000});
        const float voltsPerDiv = Pick(random, {1e6F, 0.0F, -1e6F, 2.0F, 1e-6F});
        std::vector<BYTE> trace(static_cast<std::size_t>(count), 0);
        // The digitizer has to succeed for these settings too, a scale of zero or below included.
        ASSERT_TRUE(analyser.DigitizeChannel(samples.data(), count, zero, voltsPerDiv, settings,
                                             trace.data()));
        for (const BYTE b : trace) {
            ASSERT_TRUE(b == CEdgeAnalyser::kHigh || b == CEdgeAnalyser::kLow);
        }
    }
}

} // namespace
