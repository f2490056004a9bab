#include "display/TraceBuilding.h"

#include "analysis/FftSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

struct ChannelCase {
    std::uint8_t sample;
    int offset;
    bool scan;
    int y;
};

TEST(TraceBuildingTest, ChannelSamplesAddTheOffsetsLowByteModulo256) {
    const ChannelCase cases[] = {
        {0x80, 0x100, false, -1024}, // only the low byte of the offset counts
        {0x80, 1, false, -1016},     // -127 points
        {0x7F, 0, false, 1016},      {0x00, -1, false, -8}, // offset -1 is the byte 0xFF
        {0xFF, 0, true, kScanGapY},                         // not acquired yet in scan mode
        {0xFF, 0, false, -8},                               // an ordinary -1 otherwise
        {0xFE, 1, true, kScanGapY},                         // the gap is the sum, not the raw byte
        {0x10, 0x1F0, false, 0},                            // 0x10 + 0xF0 wraps to 0
    };
    for (const ChannelCase& c : cases) {
        EXPECT_EQ(ChannelSampleY(c.sample, c.offset, c.scan), c.y)
            << "sample " << int{c.sample} << " offset " << c.offset;
    }
}

TEST(TraceBuildingTest, MathSamplesCombineSignedBytesWithoutWrapping) {
    struct MathCase {
        int mode;
        std::uint8_t ch1;
        std::uint8_t ch2;
        int offset;
        int y;
    };
    const MathCase cases[] = {
        {0, 0x7F, 0x7F, 0, 2032},   // 254 points: no 8-bit wrap
        {0, 0x80, 0x80, 3, -2024},  // -256 + 3
        {1, 0x7F, 0x80, 0, 2040},   // 127 - (-128)
        {2, 0x7F, 0x80, -5, -2080}, // -128 - 127 - 5
    };
    for (const MathCase& c : cases) {
        int y = 0;
        ASSERT_TRUE(MathSampleY(c.mode, c.ch1, c.ch2, c.offset, y)) << c.mode;
        EXPECT_EQ(y, c.y) << "mode " << c.mode;
    }
    int y = 77;
    EXPECT_FALSE(MathSampleY(3, 1, 1, 0, y));
    EXPECT_FALSE(MathSampleY(-1, 1, 1, 0, y));
    EXPECT_EQ(y, 77);
}

TEST(TraceBuildingTest, InstrumentWindowsMapToTransformWindows) {
    EXPECT_EQ(FftWindowType(0), WIN_HANNING);
    EXPECT_EQ(FftWindowType(1), WIN_FLATTOP);
    EXPECT_EQ(FftWindowType(2), WIN_RECTANGULAR);
    EXPECT_EQ(FftWindowType(3), WIN_RECTANGULAR);
    EXPECT_EQ(FftWindowType(-7), WIN_RECTANGULAR);
}

TEST(TraceBuildingTest, MathPivotFollowsTheMode) {
    const int expected[] = {(20 + 5) * 8, (5 - 20) * 8, (20 - 5) * 8, 0};
    for (int mode = 0; mode < 4; ++mode) {
        int y = -1;
        ASSERT_TRUE(MathPivotY(mode, 5, 20, y));
        EXPECT_EQ(y, expected[mode]) << "mode " << mode;
    }
    int y = 9;
    EXPECT_FALSE(MathPivotY(4, 5, 20, y));
    EXPECT_EQ(y, 9);
}

// The spectrum of a silent record: every bin at -70 dB.
class SpectrumTest : public testing::Test {
protected:
    std::vector<std::uint8_t> Build(std::span<const std::uint8_t> samples, int center, int div) {
        std::vector<std::uint8_t> out(kSpectrumPoints, 0xAA);
        EXPECT_TRUE(BuildSpectrum(samples, 2, center, div, out));
        return out;
    }

    // The byte 0 lies on the centre line.
    std::vector<std::uint8_t> m_silence = std::vector<std::uint8_t>(kSpectrumPoints, 0);
};

// A record of kSpectrumPoints samples in the sample coding (signed counts of points above
// the centre line): a sine of `cycles` periods per kFftSize samples and `amplitude`
// points around the line `centre`.
std::vector<std::uint8_t> SineRecord(int cycles, int amplitude, int centre, double phase) {
    std::vector<std::uint8_t> record(kSpectrumPoints);
    for (int i = 0; i < kSpectrumPoints; ++i) {
        const double angle = 2 * std::numbers::pi * cycles * i / kFftSize + phase;
        const long count = centre + std::lround(amplitude * std::sin(angle));
        record[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(count));
    }
    return record;
}

// The spectrum position that shows bin `bin`: the used positions take the bins in order.
int PositionOfBin(const std::vector<std::uint8_t>& out, int bin) {
    int used = 0;
    for (int i = 0; i < kSpectrumPoints; ++i) {
        if (out[i] != kSpectrumNoBin && used++ == bin) {
            return i;
        }
    }
    return -1;
}

TEST_F(SpectrumTest, UsesExactly1024BinsAndMarksTheOtherPositions) {
    const std::vector<std::uint8_t> out = Build(m_silence, -70, 10);
    EXPECT_EQ(std::count(out.begin(), out.end(), kSpectrumNoBin), kSpectrumPoints - 1024);
    // Positions 0, 3, 6, 9 of the first decades, even ones of the last, not 2498.
    const int used[] = {0, 3, 6, 9, 10, 13, 90, 92, 98, 2496};
    const int unused[] = {1, 2, 4, 5, 7, 8, 91, 99, 2498, 2499};
    for (int i : used) {
        EXPECT_NE(out[i], kSpectrumNoBin) << i;
    }
    for (int i : unused) {
        EXPECT_EQ(out[i], kSpectrumNoBin) << i;
    }
}

TEST_F(SpectrumTest, ALevelAtTheReferenceIsTheCentreLine) {
    const std::vector<std::uint8_t> out = Build(m_silence, -70, 10);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[90], 100);
    EXPECT_EQ(SpectrumValueY(out[0]), 0);
    EXPECT_EQ(SpectrumValueY(kSpectrumNoBin), -1232);
}

TEST_F(SpectrumTest, LevelsAboveTheReferenceClipDifferentlyInTheLastDecade) {
    // With 10 dB per division the silent -70 dB lies 45 dB above a reference of -115
    // and 90 dB above one of -160.
    std::vector<std::uint8_t> out = Build(m_silence, -115, 10);
    EXPECT_EQ(out[0], 55);
    EXPECT_EQ(out[90], 55);
    out = Build(m_silence, -160, 10);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[90], 10);
}

TEST_F(SpectrumTest, LevelsFarBelowTheReferenceStopAtTheFloor) {
    // -70 dB is 60 below a reference of -10; the floor holds it at -40: t = -40.
    const std::vector<std::uint8_t> out = Build(m_silence, -10, 10);
    EXPECT_EQ(out[0], 140);
    EXPECT_EQ(out[3], 140);
}

TEST_F(SpectrumTest, AShortRecordIsPaddedWithSilenceAndNoRecordIsSilent) {
    const std::vector<std::uint8_t> full = Build(m_silence, -70, 10);
    const std::vector<std::uint8_t> none = Build({}, -70, 10);
    const std::vector<std::uint8_t> shortRecord = Build(std::span(m_silence).first(100), -70, 10);
    EXPECT_EQ(none, full);
    EXPECT_EQ(shortRecord, full);
}

TEST_F(SpectrumTest, ASineShowsItsPeakAtItsBinsPosition) {
    // A sine of 64 cycles per 2048 samples lands in bin 64: the 65th used position.
    const std::vector<std::uint8_t> out = Build(SineRecord(64, 100, 0, 0), 0, 10);
    const int position = PositionOfBin(out, 64);
    ASSERT_GE(position, 0);
    const auto highest = std::min_element(out.begin(), out.end());
    EXPECT_EQ(highest - out.begin(), position);
}

// A pure sine that swings below and above the centre line (half its bytes are 0x80..0xFF)
// shows one peak, at its bin; with 10 dB per division a value is one dB, and every other
// used position lies at least 40 dB below the peak. The reference -40 dB keeps the peak
// below the top of the range and the floor below 40 dB under the peak. With a window the
// peak's own lobe (the neighbouring bins) is left out.
TEST_F(SpectrumTest, ASineAroundTheCentreLineIsOnePeakAtItsBin) {
    struct Case {
        int cycles;
        int amplitude;
        double phase;
        int window; // the instrument's setting: 0 Hanning, 1 flat top, 2 rectangular
        int lobe;   // bins beside the peak that belong to it
    };
    const Case cases[] = {
        {64, 50, 0.0, 2, 0}, {64, 100, 0.0, 2, 0}, {100, 127, 0.3, 2, 0}, {301, 75, 1.0, 2, 0},
        {5, 100, 0.0, 2, 0}, {64, 100, 0.0, 0, 1}, {301, 75, 1.0, 0, 1},  {100, 100, 0.0, 1, 4},
    };
    constexpr int kCentre = -40;
    constexpr int kApart = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycles << " cycles, amplitude " << c.amplitude
                                        << ", window " << c.window);
        const std::vector<std::uint8_t> record = SineRecord(c.cycles, c.amplitude, 0, c.phase);
        ASSERT_GT(
            std::count_if(record.begin(), record.end(), [](std::uint8_t b) { return b >= 0x80; }),
            kSpectrumPoints / 3);
        std::vector<std::uint8_t> out(kSpectrumPoints);
        ASSERT_TRUE(BuildSpectrum(record, c.window, kCentre, 10, out));
        const int peak = PositionOfBin(out, c.cycles);
        ASSERT_GE(peak, 0);
        ASSERT_GT(out[peak], 0); // not clipped at the top
        int bin = 0;
        for (int i = 0; i < kSpectrumPoints; ++i) {
            if (out[i] == kSpectrumNoBin) {
                continue;
            }
            if (std::abs(bin - c.cycles) > c.lobe) {
                EXPECT_GE(out[i] - out[peak], kApart) << "bin " << bin << " at position " << i;
            }
            ++bin;
        }
    }
}

TEST(TraceBuildingTest, SpectrumWithoutScaleOrRoomChangesNothing) {
    std::vector<std::uint8_t> out(kSpectrumPoints, 7);
    EXPECT_FALSE(BuildSpectrum({}, 0, 0, 0, out));
    EXPECT_FALSE(BuildSpectrum({}, 0, 0, -5, out));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t v) { return v == 7; }));
    std::vector<std::uint8_t> tooShort(kSpectrumPoints - 1, 7);
    EXPECT_FALSE(BuildSpectrum({}, 0, 0, 10, tooShort));
    EXPECT_TRUE(
        std::all_of(tooShort.begin(), tooShort.end(), [](std::uint8_t v) { return v == 7; }));
}

} // namespace
