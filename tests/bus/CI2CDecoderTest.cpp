#include "bus/CI2CDecoder.h"
#include "tests/bus/BusTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

BusRecord Traffic(const std::vector<I2CTransaction>& transactions, const I2CTiming& timing = {},
                  LineShape shape = {}) {
    return BusTrafficGenerator(shape).I2C(transactions, timing);
}

// The ideal levels of traffic as logic traces, SCL and SDA.
struct tagTraces {
    std::vector<BYTE> scl;
    std::vector<BYTE> sda;
};
tagTraces IdealTraces(const std::vector<I2CTransaction>& transactions,
                      const I2CTiming& timing = {}) {
    const BusRecord record = Traffic(transactions, timing, IdealLines());
    return tagTraces{LogicTrace(record.clockLogic), LogicTrace(record.dataLogic)};
}

// Index of the first high sample of the clock's pulse-th rise, counted from 0.
std::size_t ClockRise(const std::vector<BYTE>& scl, int pulse) {
    int seen = -1;
    for (std::size_t i = 1; i < scl.size(); ++i) {
        if (scl[i - 1] == CEdgeAnalyser::kLow && scl[i] == CEdgeAnalyser::kHigh &&
            ++seen == pulse) {
            return i;
        }
    }
    return 0;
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
// The earlier transactions stay: the refused address frame is not in the list yet, so
// cutting back to the last address frame would remove the transaction before it.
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

// The clock's pulse index (as StretchClock counts it) of the first rise of kind in the
// first transaction of sent, in segment.
int RiseOf(const std::vector<I2CTransaction>& sent, I2CRise kind, int segment) {
    const std::vector<I2CRisePlace> rises = I2CClockRises(sent);
    const auto rise = std::find_if(rises.begin(), rises.end(), [&](const I2CRisePlace& r) {
        return r.kind == kind && r.segment == segment;
    });
    return static_cast<int>(rise - rises.begin());
}

// The low phase before a STOP or a repeated START may last any time from the low pulse
// width less 40 % (4.0 us: 10 samples, so 6) up: a slave stretches it as long as it
// likes. After a shorter one neither is seen: the STOP follows a NACK, so the read is
// dropped (no error text); the repeated START follows an acknowledge, and the
// clock-stretching check ends the decode.
TEST(CI2CDecoder, LowPhaseBeforeStopOrRepeatedStart) {
    const std::vector<I2CTransaction> sent = {
        I2CTransaction::RegisterRead(0x68, 0x75, {0x71, 0x42})};
    struct Case {
        I2CRise kind;
        const char* errorWhenShort;
    };
    for (const Case c : {Case{I2CRise::Stop, ""}, Case{I2CRise::RepeatedStart, "Wait低电平错误"}}) {
        for (const int low : {5, 6, 10, 14, 15, 40, 1000}) {
            SCOPED_TRACE(testing::Message() << (c.kind == I2CRise::Stop ? "STOP" : "Sr")
                                            << " after " << low << " samples low");
            BusRecord record = Traffic(sent, {}, IdealLines());
            StretchClock(record, RiseOf(sent, c.kind, 1), false, low - I2CTiming{}.low,
                         IdealLines());
            CI2CDecoder decoder;
            int result = -1;
            const std::vector<FrameText> texts = I2CText(DecodeI2C(record, decoder, &result));
            if (low >= 6) {
                EXPECT_EQ(texts, ExpectedI2C(sent));
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(decoder.GetErrorText(), c.errorWhenShort);
                EXPECT_EQ(std::count(texts.begin(), texts.end(), FrameText{"Stop", 0, 0, ""}), 0);
            }
        }
    }
}

// Stretching is taken only where the rules allow it: after an acknowledge. A low phase
// inside a byte (here the one before a NACK's clock) is still held to +-40 %: the part of
// the transaction since its last START or repeated START goes and decoding stops with the
// low-phase error.
TEST(CI2CDecoder, StretchInsideAByteIsAClockError) {
    const I2CTransaction read = I2CTransaction::Read(0x3C, {0x12, 0xFE});
    BusRecord record = Traffic({I2CTransaction::Write(0x50, {0x01}), read}, {}, IdealLines());
    // Rises: the write's 18 bits and its STOP, then the read's address and first byte; the
    // NACK's clock is the 9th rise of the second byte.
    StretchClock(record, 18 + 1 + 9 + 9 + 8, false, 30, IdealLines());
    CI2CDecoder decoder;
    int result = -1;
    const std::vector<tagBusFrame> frames = DecodeI2C(record, decoder, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(decoder.GetErrorText(), "低电平错误");
    EXPECT_EQ(I2CText(frames), ExpectedI2C({I2CTransaction::Write(0x50, {0x01})}));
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
    // The address frame counted, the cut frame not, and one less at the end.
    EXPECT_EQ(decoder.GetFrameCount(), 0);
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[1].strLabel, "Data:");
    ASSERT_EQ(frames[1].vecBits.size(), 9U);
    EXPECT_EQ(frames[1].nBitCount, 3);
    for (const tagBusBit& bit : frames[1].vecBits) {
        EXPECT_EQ(bit.nLevel, 0);
    }
}

// A trace cut after a data bit 1: the cut frame is filled up with 1s, its acknowledge
// reads as none, and its transaction goes; the complete transaction before it stays.
TEST(CI2CDecoder, TransactionCutAfterABitOneIsDropped) {
    const I2CTiming timing;
    const std::vector<I2CTransaction> complete = {I2CTransaction::Write(0x3C, {0x81})};
    BusRecord record = BusTrafficGenerator(IdealLines())
                           .I2C({complete[0], I2CTransaction::Write(0x50, {0x0F})}, timing);
    // Cut after the fifth data bit's clock pulse of the second transaction.
    const std::size_t cut =
        static_cast<std::size_t>(BusTrafficGenerator::I2CLength(complete[0], timing) +
                                 std::max(timing.idle, timing.startSetup) + timing.startHold +
                                 14 * (timing.low + timing.high) + timing.low / 2);
    record.data.resize(cut);
    record.clock.resize(cut);
    CI2CDecoder decoder;
    int result = -1;
    EXPECT_EQ(I2CText(DecodeI2C(record, decoder, &result)), ExpectedI2C(complete));
    EXPECT_EQ(result, 0);
}

// A trace cut in the clock's low phase after an acknowledge: the phase runs into the end,
// and the frames so far are kept, with no frame after them.
TEST(CI2CDecoder, CutInTheLowPhaseAfterAnAcknowledge) {
    const I2CTiming timing;
    BusRecord record =
        BusTrafficGenerator(IdealLines()).I2C({I2CTransaction::Write(0x50, {0xA5, 0xFF})}, timing);
    const std::size_t cut =
        static_cast<std::size_t>(std::max(timing.idle, timing.startSetup) + timing.startHold +
                                 18 * (timing.low + timing.high) + 3);
    record.data.resize(cut);
    record.clock.resize(cut);
    CI2CDecoder decoder;
    int result = -1;
    EXPECT_EQ(I2CText(DecodeI2C(record, decoder, &result)),
              (std::vector<FrameText>{{"Addr:", 0xA0, 8, "A"}, {"Data:", 0xA5, 8, "A"}}));
    EXPECT_EQ(result, 1);
}

// A repeated START that follows an acknowledged byte: SDA rises while SCL is low, SCL
// rises, SDA falls while SCL is high. It is recognised as one (not only after a byte
// nobody acknowledged), and it is no STOP, which needs SDA low when SCL rises: a register
// read shows neither a STOP in its middle nor its read address as data.
TEST(CI2CDecoder, RepeatedStartAfterAcknowledgedByte) {
    const std::vector<I2CTransaction> sent = {
        I2CTransaction::RegisterRead(0x68, 0x75, {0x71, 0x42})};
    const tagTraces traces = IdealTraces(sent);
    CI2CDecoder decoder;
    EXPECT_EQ(I2CText(DecodeI2CTraces(traces.scl, traces.sda, decoder)), ExpectedI2C(sent));
}

// After an acknowledged byte, SDA low when SCL rises is the first bit of the next byte,
// not a repeated START: a repeated START needs SDA high at the rise.
TEST(CI2CDecoder, DataByteStartingWithZeroIsNoRepeatedStart) {
    const std::vector<I2CTransaction> sent = {I2CTransaction::Write(0x50, {0x3C, 0x00, 0x11})};
    const tagTraces traces = IdealTraces(sent);
    CI2CDecoder decoder;
    EXPECT_EQ(I2CText(DecodeI2CTraces(traces.scl, traces.sda, decoder)), ExpectedI2C(sent));
}

// A register read whose read part fails (a clock high phase three times too long):
// only the frames since the repeated START go; the register write before it was
// complete and stays, and so does the transaction before.
TEST(CI2CDecoder, FailureAfterRepeatedStartKeepsTheCompleteWrite) {
    const I2CTransaction before = I2CTransaction::Write(0x50, {0x01});
    const I2CTransaction read = I2CTransaction::RegisterRead(0x68, 0x75, {0x71});
    BusRecord record = Traffic({before, read}, {}, IdealLines());
    // Clock falls: the write's START and 18 bits, the register write's START and 18 bits,
    // the repeated START and the read address's 9 bits; fall 48 ends the first read bit.
    StretchClock(record, 1 + 18 + 1 + 18 + 1 + 9, true, 24, IdealLines());
    CI2CDecoder decoder;
    int result = -1;
    const std::vector<tagBusFrame> frames = DecodeI2C(record, decoder, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(decoder.GetErrorText(), "高电平错误");
    std::vector<FrameText> expected = ExpectedI2C({before});
    expected.push_back(FrameText{"Addr:", 0xD0, 8, "A"});
    expected.push_back(FrameText{"Data:", 0x75, 8, "A"});
    EXPECT_EQ(I2CText(frames), expected);
}

// A sampling window exactly half high reads 1. The clock rises through one sample
// between the thresholds, so the window holds two samples; SDA is high in the first and
// low in the second, where the bit sent is 0.
TEST(CI2CDecoder, SamplingWindowHalfHighReadsOne) {
    const std::vector<I2CTransaction> sent = {I2CTransaction::Write(0x50, {0xA5})};
    tagTraces traces = IdealTraces(sent);
    // Pulse 10: the second bit of the data byte (a 0).
    const std::size_t rise = ClockRise(traces.scl, 10);
    ASSERT_GT(rise, 2U);
    traces.scl[rise - 1] = 120; // level -20: neither high nor low
    traces.sda[rise - 2] = CEdgeAnalyser::kHigh;
    traces.sda[rise - 1] = CEdgeAnalyser::kLow;
    CI2CDecoder decoder;
    const std::vector<tagBusFrame> frames = DecodeI2CTraces(traces.scl, traces.sda, decoder);
    ASSERT_EQ(frames.size(), 3U);
    EXPECT_EQ(frames[1].vecBits[1].nStart, static_cast<int>(rise) - 2);
    EXPECT_EQ(frames[1].vecBits[1].nWidth, 2 + 20);
    EXPECT_EQ(I2CText(frames)[1], (FrameText{"Data:", 0xE5, 8, "A"}));
}

// A STOP must come later than the stop-condition time after the clock's rise: with
// "4.0us" (10 samples) SDA may rise 12 samples after SCL (its last low sample 11 after),
// not 11.
TEST(CI2CDecoder, StopTooEarlyForTheStopTime) {
    const std::vector<I2CTransaction> sent = {I2CTransaction::Write(0x50, {0xA5})};
    for (const int setup : {12, 11}) {
        SCOPED_TRACE(setup);
        I2CTiming timing;
        timing.stopSetup = setup;
        const tagTraces traces = IdealTraces(sent, timing);
        CI2CDecoder decoder;
        const std::vector<FrameText> texts =
            I2CText(DecodeI2CTraces(traces.scl, traces.sda, decoder));
        if (setup == 12) {
            EXPECT_EQ(texts, ExpectedI2C(sent));
        } else {
            EXPECT_EQ(std::count(texts.begin(), texts.end(), FrameText{"Stop", 0, 0, ""}), 0);
        }
    }
}

// The keep window of a START (10 samples) must end before the last sample: SDA falls at
// sample 20 with SCL high to the end (and rises again on the last two samples, so that the
// search has a second edge). With 30 samples the window ends on the last one and there is
// no START; with 31 the START holds, and decoding stops at the clock that never falls.
TEST(CI2CDecoder, StartKeepWindowAtTheLastSample) {
    for (const int count : {30, 31}) {
        SCOPED_TRACE(count);
        const std::vector<BYTE> scl(static_cast<std::size_t>(count), CEdgeAnalyser::kHigh);
        std::vector<BYTE> sda(static_cast<std::size_t>(count), CEdgeAnalyser::kLow);
        std::fill(sda.begin(), sda.begin() + 20, CEdgeAnalyser::kHigh);
        std::fill(sda.end() - 2, sda.end(), CEdgeAnalyser::kHigh);
        CI2CDecoder decoder;
        int result = -1;
        EXPECT_TRUE(DecodeI2CTraces(scl, sda, decoder, &result).empty());
        EXPECT_EQ(result, 0);
        EXPECT_EQ(decoder.GetErrorText(), count == 30 ? "没有满足的开始条件" : "低电平错误");
    }
}

// The keep time counts from the first SDA-low sample of the START, that sample included:
// SCL must be high there and on the samples after it up to the keep time. 80 samples, SDA
// high on 0-19, low on 20-77 and high again on 78-79, SCL high from 0 to its fall (and
// again after a one-sample dip):
// - keep time 4.0 us (10 samples), SCL falling at 29: the tenth sample of the window is
//   low and no START is accepted; the search runs out of SDA edges with the position
//   still at 0, so the error is "no bus signal";
// - falling at 30 the START holds; no clock pulse follows it, so the address frame,
//   filled up at the end of the trace, has no acknowledge and is dropped, without an
//   error text;
// - keep time 0.4 us (1 sample), SCL falling with SDA at 20: no START either;
// - SCL low only at 20, the window's first sample: no START.
// In the last two the search likewise ends with "no bus signal".
TEST(CI2CDecoder, StartKeepWindow) {
    struct Case {
        const char* keep;
        int fall;
        int end; // first high sample after the fall
        const char* error;
    };
    const Case cases[] = {
        {"4.0us", 29, 80, "没有符合条件的总线信号"},
        {"4.0us", 30, 80, ""},
        {"0.4us", 20, 80, "没有符合条件的总线信号"},
        {"4.0us", 20, 21, "没有符合条件的总线信号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keep << " " << c.fall << " " << c.end);
        std::vector<BYTE> scl(80, CEdgeAnalyser::kHigh);
        std::fill(scl.begin() + c.fall, scl.begin() + c.end, CEdgeAnalyser::kLow);
        std::vector<BYTE> sda(80, CEdgeAnalyser::kLow);
        std::fill(sda.begin(), sda.begin() + 20, CEdgeAnalyser::kHigh);
        std::fill(sda.begin() + 78, sda.end(), CEdgeAnalyser::kHigh);
        CI2CDecoder decoder;
        decoder.SetKeepTime(c.keep);
        int result = -1;
        EXPECT_TRUE(DecodeI2CTraces(scl, sda, decoder, &result).empty());
        EXPECT_EQ(result, 0);
        EXPECT_EQ(decoder.GetErrorText(), c.error);
    }
}

// The same on traffic: SCL high for the 10 samples from the START's SDA fall gives the
// transaction; for 9 it has no START, and nothing is decoded.
TEST(CI2CDecoder, StartHeldForTheKeepTime) {
    const std::vector<I2CTransaction> sent = {I2CTransaction::Write(0x50, {0xA5})};
    for (const int hold : {10, 9}) {
        SCOPED_TRACE(hold);
        I2CTiming timing;
        timing.startHold = hold;
        const tagTraces traces = IdealTraces(sent, timing);
        CI2CDecoder decoder;
        int result = -1;
        const std::vector<FrameText> texts =
            I2CText(DecodeI2CTraces(traces.scl, traces.sda, decoder, &result));
        if (hold == 10) {
            EXPECT_EQ(texts, ExpectedI2C(sent));
        } else {
            EXPECT_TRUE(texts.empty());
            EXPECT_EQ(result, 0);
            EXPECT_EQ(decoder.GetErrorText(), "没有符合条件的总线信号");
        }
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
