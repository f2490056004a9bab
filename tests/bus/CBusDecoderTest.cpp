#include "bus/CBusDecoder.h"

#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The edges of a trace as the plain scan finds them.
std::vector<int> PlainEdges(const BYTE* trace, int count, int mid) {
    std::vector<int> edges;
    for (int i = 1; i < count; ++i) {
        const int before = CBusDecoder::Level(trace[i - 1]) - mid;
        const int after = CBusDecoder::Level(trace[i]) - mid;
        if ((before < 0 && after > 0) || (before > 0 && after < 0)) {
            edges.push_back(i);
        }
    }
    return edges;
}

// Opens the conversions of the decoder base to the tests.
class OpenDecoder : public CBusDecoder {
public:
    OpenDecoder() : CBusDecoder(8, "", "", "", "", "", "") {}
    int DecodeFrame(const BYTE*, int, const BYTE*) override { return 0; }
    int Decode(const BYTE*, int, const BYTE*) override { return 0; }
    int Samples(const char* text) {
        TakeWaveDots();
        return SamplesOf(ParseTime(text));
    }
};

TEST(CBusDecoder, ParseTimeReadsNumberAndUnit) {
    const std::pair<const char*, double> cases[] = {
        {"4.7us", 4700.0}, {"250ns", 250.0}, {"1.5ms", 1.5e6}, {"2s", 2e9},    {"4.7uS", 4700.0},
        {"4.7US", 4.7e9},  {"4.7u", 0.0},    {"", 0.0},        {"0.0ns", 0.0}, {"90ns", 90.0},
    };
    for (const auto& [text, ns] : cases) {
        EXPECT_DOUBLE_EQ(CBusDecoder::ParseTime(text), ns) << text;
    }
}

TEST(CBusDecoder, PulseWidthAndWaitRules) {
    EXPECT_TRUE(CBusDecoder::PulseWidthFits(60.0, 100.0));
    EXPECT_TRUE(CBusDecoder::PulseWidthFits(140.0, 100.0));
    EXPECT_FALSE(CBusDecoder::PulseWidthFits(59.9, 100.0));
    EXPECT_FALSE(CBusDecoder::PulseWidthFits(140.1, 100.0));
    EXPECT_TRUE(CBusDecoder::WaitFits(95.0, 100.0));
    EXPECT_TRUE(CBusDecoder::WaitFits(1000.0, 100.0));
    EXPECT_FALSE(CBusDecoder::WaitFits(94.9, 100.0));
}

TEST(CBusDecoder, TimeTextsBecomeTruncatedSampleCounts) {
    WaveDots = 200;
    OpenDecoder decoder;
    decoder.SetTimeBase(1000.0F);
    EXPECT_EQ(decoder.Samples("4.7us"), 940);
    EXPECT_EQ(decoder.Samples("4.99ns"), 0);
    EXPECT_EQ(decoder.Samples("20s"), 1 << 30);
    decoder.SetTimeBase(0.0F);
    EXPECT_EQ(decoder.Samples("4.7us"), 0);
}

TEST(CBusDecoder, LevelsMidLevelAndEdges) {
    const BYTE trace[] = {150, 150, 50, 50, 100, 150, 50};
    EXPECT_EQ(CBusDecoder::MidLevel(trace, 7), 0);
    std::vector<int> edges;
    EXPECT_EQ(CBusDecoder::ReadLine(trace, 7, edges), 0);
    EXPECT_EQ(edges, (std::vector<int>{2, 6}));
    // A flat trace reads as the level it holds against a mid level of 0.
    const BYTE high[] = {50, 50, 50};
    EXPECT_EQ(CBusDecoder::MidLevel(high, 3), 0);
    EXPECT_EQ(CBusDecoder::ReadLine(high, 3, edges), 0);
    EXPECT_TRUE(edges.empty());
}

// The one-pass reading of a line agrees with MidLevel and the plain edge scan on traces of runs of
// random bytes, two-level and not, of every length around the word size; its runs where the
// line is not high hold exactly the samples at or below the mid level, and the first of
// them at or after each index is found.
TEST(CBusDecoder, ReadLineMatchesMidLevelAndEdges) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        const int count = round % 40 == 0 ? 0 : static_cast<int>(random() % 300);
        const bool twoLevel = round % 2 == 0;
        std::vector<BYTE> trace;
        while (static_cast<int>(trace.size()) < count) {
            const BYTE value =
                twoLevel ? (random() % 2 == 0 ? 50 : 150) : static_cast<BYTE>(random() % 256);
            trace.insert(trace.end(), 1 + random() % 12, value);
        }
        trace.resize(static_cast<std::size_t>(count));
        std::vector<int> edges;
        std::vector<CBusDecoder::tagRun> lowRuns;
        const int mid = CBusDecoder::ReadLine(trace.data(), count, edges, &lowRuns);
        EXPECT_EQ(mid, CBusDecoder::MidLevel(trace.data(), count)) << round;
        EXPECT_EQ(edges, PlainEdges(trace.data(), count, mid)) << round;
        std::vector<bool> inRuns(static_cast<std::size_t>(count), false);
        for (std::size_t r = 0; r < lowRuns.size(); ++r) {
            ASSERT_LT(lowRuns[r].nFirst, lowRuns[r].nEnd);
            ASSERT_TRUE(r == 0 || lowRuns[r - 1].nEnd < lowRuns[r].nFirst) << round;
            std::fill(inRuns.begin() + lowRuns[r].nFirst, inRuns.begin() + lowRuns[r].nEnd, true);
        }
        int next = count;
        for (int i = count - 1; i >= 0; --i) {
            const bool low = CBusDecoder::Level(trace[static_cast<std::size_t>(i)]) <= mid;
            EXPECT_EQ(inRuns[static_cast<std::size_t>(i)], low) << round << " " << i;
            next = low ? i : next;
            EXPECT_EQ(CBusDecoder::FirstInRuns(lowRuns, i, count), next) << round << " " << i;
        }
    }
}

} // namespace
