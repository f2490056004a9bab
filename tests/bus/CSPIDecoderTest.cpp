#include "bus/CSPIDecoder.h"
#include "tests/bus/BusTestSupport.h"

#include <gtest/gtest.h>

namespace {

void Configure(CSPIDecoder& decoder, const SpiTiming& timing) {
    decoder.SetCPOL(timing.cpol == 0 ? "0" : "1");
    decoder.SetCPHA(timing.cpha == 0 ? "0" : "1");
    decoder.SetBits(timing.bits);
}

// Every mode and word size, bursts apart by idle time, on lines with rise times and
// noise: one frame per burst, each bit sampled where the mode says.
TEST(CSPIDecoder, ModesAndWordSizes) {
    const std::vector<std::uint32_t> words = {0xA5C3F00FU, 0x00000001U, 0x80000000U,
                                              0x5A5A5A5AU, 0xFFFFFFFFU, 0x12345678U};
    for (int mode = 0; mode < 4; ++mode) {
        for (const int bits : {8, 16, 32}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " bits " << bits);
            SpiTiming timing;
            timing.cpol = mode / 2;
            timing.cpha = mode % 2;
            timing.bits = bits;
            std::vector<std::uint32_t> sent;
            for (const std::uint32_t word : words) {
                sent.push_back(bits == 32 ? word : word & ((1U << bits) - 1U));
            }
            CSPIDecoder decoder;
            Configure(decoder, timing);
            const std::vector<tagBusFrame> frames =
                DecodeSpi(BusTrafficGenerator().Spi(sent, timing), decoder);
            EXPECT_EQ(SpiWords(frames), std::vector<unsigned>(sent.begin(), sent.end()));
            EXPECT_EQ(decoder.m_nFrameCount, static_cast<int>(sent.size()));
            for (const tagBusFrame& frame : frames) {
                EXPECT_EQ(frame.strLabel, "Data:");
                EXPECT_EQ(frame.nBitCount, bits);
                ASSERT_FALSE(frame.vecBits.empty());
                EXPECT_EQ(frame.vecBits[0].nWidth, 10);
            }
        }
    }
}

// Mode 1 samples the last sample before each falling clock edge.
TEST(CSPIDecoder, DefaultModeSamplesBeforeFallingEdges) {
    SpiTiming timing;
    BusTrafficGenerator generator(IdealLines());
    const BusRecord record = generator.Spi({0xC5}, timing);
    CSPIDecoder decoder;
    const std::vector<tagBusFrame> frames = DecodeSpi(record, decoder);
    ASSERT_EQ(frames.size(), 1U);
    ASSERT_EQ(frames[0].vecBits.size(), 8U);
    for (const tagBusBit& bit : frames[0].vecBits) {
        const auto i = static_cast<std::size_t>(bit.nStart);
        EXPECT_EQ(record.clockLogic[i], 1);
        EXPECT_EQ(record.clockLogic[i + 1], 0);
    }
}

// Phases of 0.6 and 1.4 times the nominal width pass; beyond them the burst is skipped.
TEST(CSPIDecoder, PhaseLimits) {
    struct Case {
        int half;
        bool decodes;
    };
    for (const Case c : {Case{6, true}, Case{14, true}, Case{5, false}, Case{15, false}}) {
        SCOPED_TRACE(c.half);
        SpiTiming timing;
        timing.half = c.half;
        CSPIDecoder decoder;
        decoder.SetHighPulseWidth("100ns");
        decoder.SetLowPulseWidth("100ns");
        const std::vector<tagBusFrame> frames =
            DecodeSpi(BusTrafficGenerator(IdealLines()).Spi({0x3C, 0xC3}, timing), decoder);
        if (c.decodes) {
            EXPECT_EQ(SpiWords(frames), (std::vector<unsigned>{0x3C, 0xC3}));
        } else {
            EXPECT_TRUE(frames.empty());
        }
    }
}

// A burst that follows too short an idle clock is not taken for the start of a word.
TEST(CSPIDecoder, BurstWithoutIdleClockIsSkipped) {
    SpiTiming timing;
    timing.idle = 10; // with the last clock phase 190 ns, below the 250 ns build time
    CSPIDecoder decoder;
    EXPECT_TRUE(DecodeSpi(BusTrafficGenerator().Spi({0x3C, 0xC3}, timing), decoder).empty());
}

// A data line that never changes is read as the level it holds.
TEST(CSPIDecoder, ConstantDataLineReadsAsItsLevel) {
    for (const std::uint32_t word : {0x00U, 0xFFU}) {
        SpiTiming timing;
        const BusRecord record = BusTrafficGenerator().Spi({word, word, word}, timing);
        const std::vector<signed char> flat(record.data.size(), word == 0 ? 1 : 99);
        CSPIDecoder decoder;
        EXPECT_EQ(SpiWords(DecodeSpi(BusRecord{flat, record.clock, {}, {}}, decoder)),
                  (std::vector<unsigned>{word, word, word}));
    }
}

TEST(CSPIDecoder, TraceEndingInsideBurstMakesNoFrameForIt) {
    SpiTiming timing;
    BusRecord record = BusTrafficGenerator().Spi({0x81, 0x7E}, timing);
    const std::size_t cut = record.data.size() - timing.idle - 5 * timing.half;
    record.data.resize(cut);
    record.clock.resize(cut);
    CSPIDecoder decoder;
    EXPECT_EQ(SpiWords(DecodeSpi(record, decoder)), (std::vector<unsigned>{0x81}));
}

TEST(CSPIDecoder, UnknownPolarityDecodesNothing) {
    SpiTiming timing;
    CSPIDecoder decoder;
    decoder.SetCPOL("2");
    EXPECT_TRUE(DecodeSpi(BusTrafficGenerator().Spi({0x81}, timing), decoder).empty());
}

} // namespace
