// The real link against the simulated instrument over UDP on 127.0.0.1: the command
// channel sends, the link receives and handles, the simulator answers.
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "tests/link/SimulatedLinkTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

const HWND kArithmeticWindow = FakeHandle(11);

// Adds a live arithmetic window, which is told of new records also while printing.
class LinkIntegrationTest : public SimulatedLinkTest {
protected:
    void SetUp() override {
        SimulatedLinkTest::SetUp();
        m_host.AddView(m_arithmetic);
    }

    CFakeLinkView m_arithmetic{LinkViewKind::Arithmetic, kArithmeticWindow, true};
};

struct RecordCase {
    const char* name;
    int depth;
    bool menuDisplay;
    float ratio;
    float gridNum;
    int length;
    int waveDots;

    friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }
};

const RecordCase kRecordCases[] = {
    {"4K", 4000, true, 0.8f, 16.0f, 3200, 200},
    {"1M", 800000, false, 0.96f, 19.2f, 768000, 40000},
};

class LinkRecordTest : public LinkIntegrationTest,
                       public testing::WithParamInterface<RecordCase> {};

TEST_P(LinkRecordTest, ArrivesSampleForSample) {
    const RecordCase& c = GetParam();
    SimOptions options;
    options.depth = c.depth;
    options.menuDisplay = c.menuDisplay;
    Connect(options);
    ASSERT_EQ(MallocWaveDataBuf(c.depth, 0, c.ratio), 1);
    g_GridNum = c.gridNum;

    RequestOneRecord();
    // A deep record takes some thousand hand-shakes: allow for a loaded machine (the
    // sanitizer build runs beside the other tests).
    ASSERT_TRUE(WaitFor([&] { return SheetNotices() == 1; }, kWaitLimit));
    ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    EXPECT_EQ(waveDataLen, c.length);
    EXPECT_EQ(WaveDots, c.waveDots);
    EXPECT_EQ(Mismatches(m_instrument->RecordNumber(), c.length), 0);
    // One notice per record, after both channels, to every live view.
    EXPECT_EQ(SheetNotices(), 1u);
    EXPECT_EQ(m_windows.Posted(WM_ARITH_NEWDATA).size(), 1u);
    EXPECT_EQ(m_host.Updates(), (std::vector<int>{c.length, c.length}));
}

INSTANTIATE_TEST_SUITE_P(Depths, LinkRecordTest, testing::ValuesIn(kRecordCases),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return info.param.name;
                         });

TEST_F(LinkIntegrationTest, EachRecordIsAnnouncedOnce) {
    Connect({});
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
    for (int round = 1; round <= 3; ++round) {
        RequestOneRecord();
        ASSERT_TRUE(WaitFor([&] { return SheetNotices() == 1u * round; }, kWaitLimit)) << round;
        ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(SheetNotices(), 3u);
    EXPECT_EQ(m_link.Replies().IncompleteRecordCount(), 0u);
}

TEST_F(LinkIntegrationTest, WatchdogRecoversADroppedReply) {
    Connect({});
    m_instrument->InjectFault(SimFault::DropFrame);
    Queue({.nCode = CMD_READ_SYSPARAM});
    Queue({.nCode = CMD_READ_SCREEN});
    ASSERT_TRUE(
        WaitFor([&] { return m_instrument->CommandCount(CMD_READ_SYSPARAM) == 1; }, kWaitLimit));
    const auto lost = std::chrono::steady_clock::now();
    // The next command waits for the hand-shake that the lost reply never gives back.
    ASSERT_TRUE(
        WaitFor([&] { return m_instrument->CommandCount(CMD_READ_SCREEN) == 1; }, kWaitLimit));
    // The watchdog counts from the send, a little before the simulator counted it.
    EXPECT_GE(std::chrono::steady_clock::now() - lost, CInstrumentLink::kReplyTimeout - 50ms);
}

TEST_F(LinkIntegrationTest, DamagedRepliesReleaseTheHandshakeAndChangeNothing) {
    Connect({});
    g_pSysParamBuffer = new char[256]();
    g_SysParamLen = 256;
    int locks = 0;
    for (const SimFault fault :
         {SimFault::TruncateFrame, SimFault::CorruptFrame, SimFault::BadChecksum}) {
        m_instrument->InjectFault(fault);
        Queue({.nCode = CMD_LOCK, .nParam = 1, .llValue = 1});
        ++locks;
        ASSERT_TRUE(
            WaitFor([&] { return m_instrument->CommandCount(CMD_LOCK) == locks; }, kWaitLimit));
    }
    // A damaged reply releases the hand-shake at once: the next command goes out well
    // before the watchdog would have released it.
    const auto queued = std::chrono::steady_clock::now();
    Queue({.nCode = CMD_READ_SCREEN});
    ASSERT_TRUE(
        WaitFor([&] { return m_instrument->CommandCount(CMD_READ_SCREEN) == 1; }, kWaitLimit));
    EXPECT_LT(std::chrono::steady_clock::now() - queued, CInstrumentLink::kReplyTimeout);
    EXPECT_EQ(g_ReadWfm, 0);
    delete[] g_pSysParamBuffer;
    g_pSysParamBuffer = nullptr;
    g_SysParamLen = 0;
}

TEST_F(LinkIntegrationTest, UnannouncedAndOverlongRecordsStayInsideTheBuffers) {
    Connect({});
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
    m_instrument->InjectFault(SimFault::UnannouncedRecord);
    RequestOneRecord();
    ASSERT_TRUE(WaitFor([&] { return SheetNotices() == 1; }, kWaitLimit));
    ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    EXPECT_EQ(waveDataLen, 3200);

    // An overlong record cannot be stored whole: it is never shown.
    m_instrument->InjectFault(SimFault::OverlongRecord, 2);
    RequestOneRecord();
    ASSERT_TRUE(WaitFor([&] { return m_link.Replies().IncompleteRecordCount() == 1; }, kWaitLimit));
    ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    EXPECT_EQ(waveDataLen, g_DepthSize);
    EXPECT_EQ(SheetNotices(), 1u);
}

TEST_F(LinkIntegrationTest, AbortEmptiesTheQueue) {
    Connect({});
    m_instrument->InjectFault(SimFault::Abort);
    g_WaveTransOver = 0;
    Queue({.nCode = CMD_READ_SYSPARAM});
    ASSERT_TRUE(
        WaitFor([&] { return m_host.QueueClears() == 1 && g_WaveTransOver == 1; }, kWaitLimit));
    EXPECT_EQ(m_channel.QueueLength(), 0u);
}

TEST_F(LinkIntegrationTest, DisconnectAndReconnectLeaveNoExtraThreads) {
    Connect({});
    Queue({.nCode = CMD_READ_SYSPARAM});
    const int linked = ThreadCount();
    for (int i = 0; i < 3; ++i) {
        m_channel.StopSender();
        m_link.Stop();
        ASSERT_EQ(m_link.Start(), TRUE);
        Queue({.nCode = CMD_READ_SYSPARAM});
    }
    ASSERT_TRUE(
        WaitFor([&] { return m_instrument->CommandCount(CMD_READ_SYSPARAM) == 4; }, kWaitLimit));
    // A joined thread leaves the task list a moment after the join returns.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == linked; }, kWaitLimit)) << ThreadCount();
}

} // namespace
