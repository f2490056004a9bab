// The simulated instrument's I2C and SPI traffic, read through the link from 127.0.0.1
// like any record, digitized and decoded, gives what the simulator sent.
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "tests/bus/BusTestSupport.h"
#include "tests/link/SimulatedLinkTest.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// One parameter of the suite. The name becomes the end of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct TrafficCase {
    const char* name;
    SimBusTraffic kind;
};

// ReadRecord has to run before m_data and m_clock are used; it copies them out of the shared
// channel buffers, so decoding works on samples that no longer change.
class BusSimulatorTest : public SimulatedLinkTest, public testing::WithParamInterface<TrafficCase> {
protected:
    // One record of depth 40K (32000 samples) through the link; the two channels.
    void ReadRecord(SimBusTraffic kind) {
        SimOptions options;
        options.depth = 40000;
        options.bus = kind;
        Connect(options);
        // The buffers are made for the depth the instrument was given, before a record is
        // requested.
        ASSERT_EQ(MallocWaveDataBuf(options.depth, 0, 0.8f), 1);
        g_GridNum = 16.0f;
        RequestOneRecord();
        ASSERT_TRUE(WaitFor([&] { return SheetNotices() == 1; }, kWaitLimit)); // once per record
        // The notice alone is not enough: the copy below waits for the poll to end as well.
        ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
        const int length = waveDataLen;
        m_data.assign(ADBufferCH1, ADBufferCH1 + length);
        m_clock.assign(ADBufferCH2, ADBufferCH2 + length);
    }

    std::vector<signed char> m_data;
    std::vector<signed char> m_clock;
};

TEST_P(BusSimulatorTest, TrafficDecodesToWhatWasSent) {
    const SimBusTraffic kind = GetParam().kind;
    ReadRecord(kind);
    ASSERT_EQ(m_data.size(), 32000U);
    // The simulator's traffic follows from the record number and the length, so the same two
    // values generate the expected transactions or words again below.
    const std::uint32_t record = m_instrument->RecordNumber();
    const int length = static_cast<int>(m_data.size());
    const std::vector<BYTE> data = Digitize(m_data);
    const std::vector<BYTE> clock = Digitize(m_clock);
    const int dots = WaveDots;
    ASSERT_GT(dots, 0);
    if (kind == SimBusTraffic::I2C) {
        CI2CDecoder decoder;
        // The factor dots cancels when the decoder divides by WaveDots, which leaves 400 ns a
        // sample whatever the record's samples per division; the SPI branch gets 10 ns in the same
        // way.
        decoder.SetTimeBase(400.0F * static_cast<float>(dots));
        decoder.Decode(clock.data(), length, data.data());
        const std::vector<I2CTransaction> sent =
            BusTrafficGenerator::SimulatorI2C(record, length, I2CTiming{});
        // Without a lower limit, a record with no traffic would match an empty decoding and pass.
        EXPECT_GT(sent.size(), 40U);
        EXPECT_EQ(I2CText(decoder.GetResults()), ExpectedI2C(sent));
        return;
    }
    const SpiTiming timing = BusTrafficGenerator::SimulatorSpiTiming(kind);
    CSPIDecoder decoder;
    // The decoder takes polarity and phase as texts, chosen from the timing the traffic was
    // generated with.
    decoder.SetCPOL(timing.cpol == 0 ? "0" : "1");
    decoder.SetCPHA(timing.cpha == 0 ? "0" : "1");
    decoder.SetTimeBase(10.0F * static_cast<float>(dots));
    decoder.Decode(clock.data(), length, data.data());
    const std::vector<std::uint32_t> sent =
        BusTrafficGenerator::SimulatorSpiWords(record, length, timing);
    EXPECT_GT(sent.size(), 100U);
    EXPECT_EQ(SpiWords(decoder.m_vecFrames), std::vector<unsigned>(sent.begin(), sent.end()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BusSimulatorTest,
                         testing::Values(TrafficCase{"I2C", SimBusTraffic::I2C},
                                         TrafficCase{"Spi0", SimBusTraffic::Spi0},
                                         TrafficCase{"Spi1", SimBusTraffic::Spi1},
                                         TrafficCase{"Spi2", SimBusTraffic::Spi2},
                                         TrafficCase{"Spi3", SimBusTraffic::Spi3}),
                         [](const testing::TestParamInfo<TrafficCase>& info) {
                             // Gives test names that end in /I2C or /Spi0 instead of an index.
                             return info.param.name;
                         });

} // namespace
