#include "bus/CI2CDecoder.h"
#include "tests/bus/BusTestSupport.h"

#include <gtest/gtest.h>

namespace {

BusRecord Traffic(const std::vector<I2CTransaction>& transactions, const I2CTiming& timing = {},
                  LineShape shape = {}) {
    return BusTrafficGenerator(shape).I2C(transactions, timing);
}

// The trace ends idle after the STOP: the search for a further START (or the clock check
// after it) fails, Decode gives 0, and the frames and the frame count stay.
TEST(CI2CDecoder, WriteOfOneByteGivesAddressDataAndStop) {
    CI2CDecoder decoder;
    int result = -1;
    const std::vector<tagBusFrame> frames =
        DecodeI2C(Traffic({I2CTransaction::Write(0x50, {0xA5})}), decoder, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(decoder.GetFrameCount(), 2);
    ASSERT_EQ(frames.size(), 3U);
    EXPECT_EQ(frames[0].strLabel, "Addr:");
    EXPECT_EQ(frames[0].vecBits.size(), 9U);
    EXPECT_EQ(frames[0].nBitCount, 9);
    EXPECT_EQ(frames[0].nRW, 0);
    EXPECT_EQ(frames[1].strLabel, "Data:");
    EXPECT_EQ(frames[1].nBitCount, 9);
    EXPECT_EQ(frames[1].nWriteAck, 1);
    EXPECT_EQ(frames[2].strLabel, "Stop");
    EXPECT_EQ(frames[2].nBitCount, 1);
    ASSERT_EQ(frames[2].vecBits.size(), 1U);
    EXPECT_EQ(frames[2].vecBits[0].nLevel, 1);
    EXPECT_EQ(I2CText(frames),
              (std::vector<FrameText>{
                  {"Addr:", 0xA0, 8, "A"}, {"Data:", 0xA5, 8, "A"}, {"Stop", 0, 0, ""}}));
}

struct TrafficCase {
    const char* name;
    std::vector<I2CTransaction> transactions;
};

class I2CTraffic : public testing::TestWithParam<TrafficCase> {};

// Transactions of every kind, on lines with rise times and noise, decode to what was
// sent; a repeated START is neither a STOP nor a data bit.
TEST_P(I2CTraffic, DecodesToWhatWasSent) {
    CI2CDecoder decoder;
    const std::vector<tagBusFrame> frames = DecodeI2C(Traffic(GetParam().transactions), decoder);
    EXPECT_EQ(I2CText(frames), ExpectedI2C(GetParam().transactions));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, I2CTraffic,
    testing::Values(
        TrafficCase{"Write", {I2CTransaction::Write(0x50, {0xA5})}},
        TrafficCase{"ReadWithNack", {I2CTransaction::Read(0x3C, {0x12, 0xFE})}},
        TrafficCase{"RegisterRead", {I2CTransaction::RegisterRead(0x68, 0x75, {0x71, 0x00})}},
        TrafficCase{"UnansweredAddress", {I2CTransaction::Unanswered(0x21, false)}},
        TrafficCase{"Mixed",
                    {I2CTransaction::Write(0x50, {0x00, 0xFF, 0x55}),
                     I2CTransaction::RegisterRead(0x1D, 0x0F, {0xE5}),
                     I2CTransaction::Read(0x7F, {0x80}), I2CTransaction::Unanswered(0x08, true),
                     I2CTransaction::Write(0x01, {0x01})}}),
    [](const testing::TestParamInfo<TrafficCase>& info) { return info.param.name; });

TEST(CI2CDecoder, RegisterReadMarksReadWriteAndAcknowledges) {
    CI2CDecoder decoder;
    const std::vector<tagBusFrame> frames =
        DecodeI2C(Traffic({I2CTransaction::RegisterRead(0x68, 0x75, {0x71, 0x42})}), decoder);
    ASSERT_EQ(frames.size(), 6U);
    EXPECT_EQ(frames[0].nRW, 0);
    EXPECT_EQ(frames[1].nWriteAck, 1);
    EXPECT_EQ(frames[2].strLabel, "Addr:");
    EXPECT_EQ(frames[2].nRW, 1);
    EXPECT_EQ(frames[3].nReadAck, 1);
    EXPECT_EQ(frames[4].nReadAck, 0);
    EXPECT_EQ(frames[5].strLabel, "Stop");
}

// The clock's high phase against the nominal width: 40 % over passes, 45 % over drops the
// transaction and stops with the high-phase error. Nominal 8.0 us is 20 samples.
TEST(CI2CDecoder, HighPhaseLimits) {
    struct Case {
        int high;
        bool decodes;
    };
    for (const Case c : {Case{28, true}, Case{29, false}, Case{12, true}, Case{11, false}}) {
        SCOPED_TRACE(c.high);
        I2CTiming timing;
        timing.high = c.high;
        CI2CDecoder decoder;
        decoder.SetHighPulseWidth("8.0us");
        int result = -1;
        const std::vector<I2CTransaction> sent = {I2CTransaction::Write(0x50, {0xA5})};
        const std::vector<tagBusFrame> frames =
            DecodeI2C(Traffic(sent, timing, IdealLines()), decoder, &result);
        if (c.decodes) {
            EXPECT_EQ(I2CText(frames), ExpectedI2C(sent));
        } else {
            EXPECT_TRUE(frames.empty());
            EXPECT_EQ(result, 0);
            EXPECT_EQ(decoder.GetErrorText(), "高电平错误");
        }
    }
}

// The address filter keeps transactions whose first address byte is of the selected
// class; a refused transaction leaves no frame and decoding goes on at the next START.
TEST(CI2CDecoder, AddressClassesFilterTransactions) {
    struct Case {
        int type;
        std::uint8_t firstByte;
        bool kept;
    };
    const Case cases[] = {
        {CI2CDecoder::kGeneralCall, 0x00, true}, {CI2CDecoder::kGeneralCall, 0xA0, false},
        {CI2CDecoder::kStartByte, 0x01, true},   {CI2CDecoder::kHighSpeed, 0x09, true},
        {CI2CDecoder::kHighSpeed, 0xA0, false},  {CI2CDecoder::kTenBit, 0xF0, true},
        {CI2CDecoder::kTenBit, 0xA0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << int(c.firstByte));
        I2CTransaction first = I2CTransaction::Write(0, {0x3C, 0x11});
        first.segments[0].bytes[0].value = c.firstByte;
        // The second transaction's class matches every filter but the general call's.
        I2CTransaction second = I2CTransaction::Write(0, {0x22});
        second.segments[0].bytes[0].value = c.firstByte;
        CI2CDecoder decoder;
        decoder.SetAddressType(c.type);
        const std::vector<I2CTransaction> sent = {first, I2CTransaction::Write(0x50, {0x77}),
                                                  second};
        const std::vector<FrameText> texts = I2CText(DecodeI2C(Traffic(sent), decoder));
        std::vector<I2CTransaction> kept;
        if (c.kept) {
            kept = {first, second};
        }
        if (c.type == CI2CDecoder::kTenBit) {
            // A plain address passes the 10-bit filter too.
            kept = sent;
        }
        std::vector<FrameText> expected = ExpectedI2C(kept);
        if ((c.type == CI2CDecoder::kGeneralCall && c.kept) ||
            (c.type == CI2CDecoder::kTenBit && c.firstByte == 0xF0)) {
            // After a general call, or a 10-bit header, the next byte is an address byte.
            for (FrameText& text : expected) {
                if (text.value == 0x3C || text.value == 0x22) {
                    text.label = "Addr:";
                }
            }
        }
        EXPECT_EQ(texts, expected);
    }
}

// The CBUS filter refuses a plain address and an acknowledged CBUS address; an
// unacknowledged CBUS address is kept.
TEST(CI2CDecoder, CbusFilterKeepsOnlyUnacknowledgedCbusAddresses) {
    CI2CDecoder decoder;
    decoder.SetAddressType(CI2CDecoder::kCbus);
    I2CTransaction acknowledged = I2CTransaction::Write(0, {0x10});
    acknowledged.segments[0].bytes[0].value = 0x02;
    const I2CTransaction unacknowledged = I2CTransaction::Unanswered(0x01, false);
    const std::vector<tagBusFrame> frames = DecodeI2C(
        Traffic({I2CTransaction::Write(0x50, {0x33}), acknowledged, unacknowledged}), decoder);
    EXPECT_EQ(I2CText(frames), ExpectedI2C({unacknowledged}));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].nAddrType, CI2CDecoder::kCbus);
}

TEST(CI2CDecoder, TenAddressBitsMakeElevenBitAddressFrames) {
    CI2CDecoder decoder;
    decoder.SetAddressBits(10);
    // The eleven bits of address and R/W run into the first data byte; its third bit, 0,
    // is the acknowledge.
    I2CTransaction transaction = I2CTransaction::Write(0x50, {0x1F});
    const std::vector<tagBusFrame> frames = DecodeI2C(Traffic({transaction}), decoder);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].strLabel, "Addr:");
    EXPECT_EQ(frames[0].vecBits.size(), 12U);
    EXPECT_EQ(frames[0].nBitCount, 12);
}

// A slave that stretches the low phase after an acknowledge to just under the nominal
// low width: the check of the next low phase starts where the stretch check began, not
// inside the acknowledge's high phase.
TEST(CI2CDecoder, ClockStretchCheckNeverLooksBack) {
    I2CTiming timing;
    timing.low = 29;
    CI2CDecoder decoder;
    decoder.SetLowPulseWidth("12.5us");
    const std::vector<I2CTransaction> sent = {I2CTransaction::Write(0x50, {0xA5, 0x5A})};
    EXPECT_EQ(I2CText(DecodeI2C(Traffic(sent, timing, IdealLines()), decoder)), ExpectedI2C(sent));
}

TEST(CI2CDecoder, LinesWithoutTransitionsHaveNoStart) {
    const std::vector<signed char> high(2000, 100);
    const std::vector<signed char> low(2000, 0);
    for (const auto* sda : {&high, &low}) {
        CI2CDecoder decoder;
        int result = -1;
        const std::vector<tagBusFrame> frames =
            DecodeI2C(BusRecord{*sda, high, {}, {}}, decoder, &result);
        EXPECT_TRUE(frames.empty());
        EXPECT_EQ(result, 0);
        EXPECT_EQ(decoder.GetErrorText(), "没有满足的开始条件");
    }
}

// Every decode starts afresh: a second run over other traffic gives only that traffic.
TEST(CI2CDecoder, EachDecodeStartsAfresh) {
    CI2CDecoder decoder;
    const std::vector<I2CTransaction> first = {I2CTransaction::Write(0x50, {0x01}),
                                               I2CTransaction::Write(0x50, {0x02}),
                                               I2CTransaction::Write(0x50, {0x03})};
    const std::vector<I2CTransaction> second = {I2CTransaction::Read(0x3C, {0x44})};
    EXPECT_EQ(I2CText(DecodeI2C(Traffic(first), decoder)), ExpectedI2C(first));
    EXPECT_EQ(I2CText(DecodeI2C(Traffic(second), decoder)), ExpectedI2C(second));
    EXPECT_EQ(I2CText(DecodeI2C(Traffic(first), decoder)), ExpectedI2C(first));
}

// A trace cut inside a data byte: the frame passes its remaining clock checks at the end
// of the trace and is filled up with the last sampled bit (a 0, which also reads as an
// acknowledge, so the frame is kept).
TEST(CI2CDecoder, FrameCutByTheEndOfTheTrace) {
    const I2CTiming timing;
    BusRecord record =
        BusTrafficGenerator(IdealLines()).I2C({I2CTransaction::Write(0x50, {0x0F})}, timing);
    // Cut after the third data bit's clock pulse.
    const std::size_t cut =
        static_cast<std::size_t>(std::max(timing.idle, timing.startSetup) + timing.startHold +
                                 12 * (timing.low + timing.high) + timing.low / 2);
    record.data.resize(cut);
    record.clock.resize(cut);
    CI2CDecoder decoder;
    int result = -1;
    const std::vector<tagBusFrame> frames = DecodeI2C(record, decoder, &result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[1].strLabel, "Data:");
    ASSERT_EQ(frames[1].vecBits.size(), 9U);
    EXPECT_EQ(frames[1].nBitCount, 3);
    for (const tagBusBit& bit : frames[1].vecBits) {
        EXPECT_EQ(bit.nLevel, 0);
    }
}

TEST(CI2CDecoder, ClassifiesAddressBytes) {
    const std::pair<std::uint8_t, int> cases[] = {
        {0xF6, CI2CDecoder::kTenBit},      {0xA0, CI2CDecoder::kPlain},
        {0x10, CI2CDecoder::kPlain},       {0x0B, CI2CDecoder::kHighSpeed},
        {0x02, CI2CDecoder::kCbus},        {0x06, CI2CDecoder::kCbus},
        {0x01, CI2CDecoder::kStartByte},   {0x05, CI2CDecoder::kStartByte},
        {0x00, CI2CDecoder::kGeneralCall}, {0x04, CI2CDecoder::kGeneralCall},
    };
    for (const auto& [byte, type] : cases) {
        tagBusFrame frame;
        for (int bit = 7; bit >= 0; --bit) {
            frame.vecBits.push_back(tagBusBit{(byte >> bit) & 1, 0, 0});
        }
        EXPECT_EQ(CI2CDecoder::ClassifyAddress(frame), type) << int(byte);
    }
}

} // namespace
