// The connection control against the simulated instrument over UDP on 127.0.0.1: connect
// downloads the configuration text and the key table, sizes the parameter block and
// starts the status poll; disconnect stops the instrument, the views and every thread;
// the instrument's faults end a connect cleanly.
#include "framework/control/CLinkControl.h"
#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "link/CParamControl.h"
#include "link/FrameCodec.h"
#include "link/ProtocolCodes.h"
#include "shared/SharedState.h"
#include "tests/framework/control/ControlTestSupport.h"
#include "tests/link/LinkTestSupport.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kModel = 8; // "Roroz-402"

// The second argument is the number of characters in the name without a terminator: 13 for
// /protocol.inf and 16 for /keyprotocol.inf. The tests compare whole frames with these, so a
// changed name needs a changed count.
const Bytes kConfigRequest = FileRequestFrame("/protocol.inf", 13);
const Bytes kKeyTableRequest = FileRequestFrame("/keyprotocol.inf", 16);

// Joins the control, a settings model and a frame log to a simulator. The ticks come from the
// tests, which call OnTimer themselves, so a test decides when each step of a connect or a poll
// happens.
class CLinkControlSimulatedTest : public ::testing::Test {
protected:
    // The log sits between the command channel and the link: the sender hands its frames to m_log,
    // whose target is the control's link. The frames can therefore be read by a test and still
    // reach the instrument.
    void SetUp() override {
        g_hMainWnd = FakeHandle(1);
        g_hLeftWnd = FakeHandle(2);
        m_control.SetParamControl(&m_model);
        m_log.SetTarget(&m_control.Link());
        m_model.m_Sender.AttachSender(&m_log);
    }

    // Disconnects a test that ended while connected or connecting, for example after a failed
    // assertion. The sender is stopped before the simulator it talks to. Each test has to call
    // StartInstrument, because m_instrument is used here without a check.
    void TearDown() override {
        if (g_bRunThreadR != 0 || m_control.IsConnecting()) {
            m_control.OnDisconnect();
        }
        // Tests that added no view can pass through here too, since the control ignores the
        // removal of a view it does not hold.
        for (CFakeAnalysisView* view : {&m_sheet, &m_measurement}) {
            m_control.RemoveView(view);
        }
        m_model.m_Sender.StopSender();
        m_instrument->Stop();
    }

    // Starts the simulator and points the link at it.
    void StartInstrument() {
        SimOptions options;
        options.model = kModel;
        options.fileChunkBytes = 400;
        m_instrument = std::make_unique<CSimulatedInstrument>(options);
        ASSERT_TRUE(m_instrument->Start()) << m_instrument->Error();
        g_nConnectType = 1;
        g_nLANIP = 0x7F000001; // 127.0.0.1
        g_nPort = m_instrument->Port();
        // With 0 here the first file request would stay in the queue, as no earlier answer exists
        // that could release it.
        g_bSend = 1;
        // The baseline is taken once the simulator runs, so its threads are part of the count.
        // Later comparisons happen while it is still running and must come back to this number.
        m_threadsBefore = ThreadCount();
    }

    // Ticks the connect timer until the connect has finished or failed.
    bool DriveConnect(std::chrono::milliseconds limit) {
        // The tick is part of the polled condition, so each look at the state also advances the
        // connect by one step. True means that connecting has ended, whether with a link or
        // without one.
        return WaitFor(
            [&] {
                m_control.OnTimer(CLinkControl::IDT_CONNECT_STEP);
                return !m_control.IsConnecting();
            },
            limit);
    }

    // Injects fault into the answers to the first `times` requests of one file.
    void FaultOnRequests(const Bytes& request, SimFault fault, int times) {
        // The counter rises for matching requests alone, because the comparison comes first. With
        // times = 1 the first request sees 0 < 1 and is spoilt, while the repeat sees 1 < 1 and is
        // answered normally. Call this before OnConnect, or the first request may pass uncounted.
        m_log.SetOnFrame([this, request, fault, times](const Bytes& frame) {
            if (frame == request && m_faultedRequests.fetch_add(1) < times) {
                m_instrument->InjectFault(fault);
            }
        });
    }

    void ExpectLinkDownAndThreadsGone() {
        EXPECT_FALSE(m_control.IsConnecting());
        EXPECT_EQ(g_bRunThreadR, 0);
        EXPECT_EQ(g_bTransfering, 0);
        EXPECT_FALSE(m_model.m_Sender.IsSenderRunning());
        // The count is polled until the limit rather than compared once, which leaves ending
        // threads time to disappear.
        EXPECT_TRUE(WaitFor([&] { return ThreadCount() == m_threadsBefore; }, kWaitLimit));
        EXPECT_FALSE(m_host.LinkStates().empty());
        EXPECT_EQ(m_host.LinkStates().back(), LinkLamp::Unlinked);
    }

    // Declared first and so destroyed last, after the control, the model and the views that work
    // with the globals.
    CSavedGlobals m_saved;
    CRecordingWindowService m_windows;
    CRecordingTimerHost m_host;
    CFrameLog m_log;
    CParamControl m_model;
    // Holds a reference to m_host and is itself referenced by the two views below, so the order of
    // these members matters for construction and destruction.
    CLinkControl m_control{m_host};
    CFakeAnalysisView m_sheet{m_control, LinkViewKind::WaveSheet, FakeHandle(10)};
    CFakeAnalysisView m_measurement{m_control, LinkViewKind::Measurement, FakeHandle(11)};
    std::unique_ptr<CSimulatedInstrument> m_instrument;
    std::atomic<int> m_faultedRequests{0};
    int m_threadsBefore = 0;
};

TEST_F(CLinkControlSimulatedTest, ConnectLoadsTheFilesPollsAndDisconnectStopsEverything) {
    StartInstrument();
    m_control.OnConnect();
    ASSERT_TRUE(m_control.IsConnecting());
    EXPECT_EQ(m_host.Started(), (std::vector<TimerStart>{{CLinkControl::IDT_CONNECT_STEP, 20}}));
    ASSERT_TRUE(DriveConnect(kWaitLimit));

    const std::vector<Bytes> requests = m_log.FramesWithCode(CMD_READ_FILE);
    // The order counts: the configuration text is requested before the key table, each once. The
    // instrument's own count of 2 then confirms that both requests arrived and none was repeated.
    EXPECT_EQ(requests, (std::vector<Bytes>{kConfigRequest, kKeyTableRequest}));
    EXPECT_EQ(m_instrument->CommandCount(CMD_READ_FILE), 2);
    const int blockBytes = m_instrument->Layout().BlockBytes();
    EXPECT_EQ(CarrowelParam.GetSysBufLen(), blockBytes);
    EXPECT_EQ(g_bVKTable, 1);
    EXPECT_NE(g_VKTable.GetVKKeyPos("CT-RS-KEY"), CVKTable_Carrowel::kNoKey);
    {
        // The link is up at this point, so the shared block is read under its lock.
        std::lock_guard lock(g_csLock);
        ASSERT_EQ(g_SysParamLen, blockBytes);
        ASSERT_NE(g_pSysParamBuffer, nullptr);
        // Connect sizes the block from the configuration but does not read it, so it is still
        // zero. HasParameterBlock is false for the same reason: it reports content that has
        // arrived, not an allocated buffer.
        EXPECT_TRUE(std::all_of(g_pSysParamBuffer, g_pSysParamBuffer + blockBytes,
                                [](char byte) { return byte == 0; }));
    }
    EXPECT_FALSE(m_control.HasParameterBlock());
    EXPECT_EQ(m_host.Started().back(), (TimerStart{CLinkControl::IDT_STATUS_POLL, 500}));
    EXPECT_TRUE(m_host.IsKilled(CLinkControl::IDT_CONNECT_STEP));
    EXPECT_EQ(m_host.LinkStates(), std::vector<LinkLamp>{LinkLamp::Answering});
    // The data poll may send its first pair only while this is 1.
    EXPECT_EQ(g_WaveTransOver, 1);
    EXPECT_TRUE(m_windows.Shown().empty());

    // Both views go live so that the disconnect below has something to stop. The status tick then
    // requests the block, and the wait ends when the answer has been stored.
    m_control.AddView(&m_sheet);
    m_control.AddView(&m_measurement);
    m_sheet.StartLive();
    m_measurement.StartLive();
    m_control.OnTimer(CLinkControl::IDT_STATUS_POLL);
    ASSERT_TRUE(WaitFor([&] { return m_control.HasParameterBlock(); }, kWaitLimit));
    {
        std::lock_guard lock(g_csLock);
        const Bytes block(g_pSysParamBuffer, g_pSysParamBuffer + blockBytes);
        EXPECT_EQ(block, m_instrument->SysParamBlock());
    }

    m_control.OnDisconnect();
    // Checked without waiting: the single stop command has already gone out when OnDisconnect
    // returns.
    EXPECT_EQ(m_log.FramesWithCode(CMD_STOP),
              std::vector<Bytes>{BuildCommandFrame({.nCode = CMD_STOP, .llValue = 0})});
    EXPECT_EQ(g_updateNum, 0);
    EXPECT_FALSE(m_sheet.IsLive());
    EXPECT_FALSE(m_measurement.IsLive());
    EXPECT_TRUE(m_host.IsKilled(CLinkControl::IDT_STATUS_POLL));
    EXPECT_TRUE(m_host.IsKilled(CLinkControl::IDT_DATA_POLL));
    EXPECT_EQ(m_model.m_Sender.QueueLength(), 0u);
    ExpectLinkDownAndThreadsGone();
}

// A view that goes live while connect runs (as the start-up sheet does) polls at the
// shortest period, yet nothing but the two file requests goes out until connect is done.
TEST_F(CLinkControlSimulatedTest, NoPollGoesOutBeforeConnectHasFinished) {
    StartInstrument();
    m_control.SetPollInterval(0);
    m_control.OnConnect();
    m_control.AddView(&m_sheet);
    m_sheet.StartLive();
    // The data tick comes before the connect step in each round, so a poll gets its chance in each
    // state of the connect. Comparing the complete log afterwards would reveal a lock or a block
    // read that slipped out between the file requests.
    ASSERT_TRUE(WaitFor(
        [&] {
            m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
            m_control.OnTimer(CLinkControl::IDT_CONNECT_STEP);
            return !m_control.IsConnecting();
        },
        kWaitLimit));
    EXPECT_EQ(m_log.Frames(), (std::vector<Bytes>{kConfigRequest, kKeyTableRequest}));

    // The same tick that was refused before now sends its lock, which shows that the finished
    // connect was what it waited for.
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    EXPECT_TRUE(WaitFor([&] { return m_instrument->CommandCount(CMD_LOCK) == 1; }, kWaitLimit));
}

// The second call comes during the connect and the third after it. Had either started over, the
// files would have been requested again, giving more than 2 reads, and the lamp would have been
// reported more than once.
TEST_F(CLinkControlSimulatedTest, ConnectWhileConnectedOrConnectingDoesNothing) {
    StartInstrument();
    m_control.OnConnect();
    m_control.OnConnect();
    ASSERT_TRUE(DriveConnect(kWaitLimit));
    m_control.OnConnect();
    EXPECT_EQ(m_host.LinkStates(), std::vector<LinkLamp>{LinkLamp::Answering});
    EXPECT_EQ(m_instrument->CommandCount(CMD_READ_FILE), 2);
}

TEST_F(CLinkControlSimulatedTest, StatusTickThatFindsTheLinkDownStopsViewsAndBothTimers) {
    StartInstrument();
    m_control.OnConnect();
    ASSERT_TRUE(DriveConnect(kWaitLimit));
    m_control.AddView(&m_sheet);
    m_control.AddView(&m_measurement);
    m_sheet.StartLive();
    m_measurement.StartLive();
    // Drops what the connect recorded, so that the lamp and the killed timers below come from the
    // status tick alone.
    m_host.Clear();

    m_control.Link().Stop(); // as a failed send leaves it
    m_control.OnTimer(CLinkControl::IDT_STATUS_POLL);
    EXPECT_EQ(m_host.LinkStates(), std::vector<LinkLamp>{LinkLamp::Unlinked});
    EXPECT_TRUE(m_host.IsKilled(CLinkControl::IDT_STATUS_POLL));
    EXPECT_TRUE(m_host.IsKilled(CLinkControl::IDT_DATA_POLL));
    EXPECT_FALSE(m_sheet.IsLive());
    EXPECT_FALSE(m_measurement.IsLive());
    EXPECT_EQ(g_updateNum, 0);
    // The frame log was not cleared, so this covers the whole test: the tick notices the dead link
    // before it queues a read.
    EXPECT_EQ(m_log.FramesWithCode(CMD_READ_SYSPARAM).size(), 0u);
}

// Each row: which request's answers are spoilt, how, how often; then how connect ends.
struct FaultCase {
    const char* name;
    bool keyTable; // the key-table request, else the configuration text's
    SimFault fault;
    // One spoilt answer leaves room for a repeated request, two use up both attempts.
    int times;
    std::vector<std::string> shown; // messages, in order
    bool linked;
    // Expected g_bVKTable. It can be 0 with linked true, because a connect survives without the
    // key table.
    int vkTable;
};

class CLinkControlFaultTest : public CLinkControlSimulatedTest,
                              public ::testing::WithParamInterface<FaultCase> {};

// The fault is armed before OnConnect so that it meets the first request. The limit adds a margin
// to the control's own configuration timeout, since a silent instrument is given up only when that
// has run out.
TEST_P(CLinkControlFaultTest, ConnectEndsWithoutHanging) {
    const FaultCase& c = GetParam();
    StartInstrument();
    FaultOnRequests(c.keyTable ? kKeyTableRequest : kConfigRequest, c.fault, c.times);
    m_control.OnConnect();
    // A dropped first chunk leaves the text's check sum wrong at its end.
    ASSERT_TRUE(DriveConnect(CLinkControl::kConfigTimeout + kWaitLimit));
    EXPECT_EQ(m_windows.Shown(), c.shown);
    EXPECT_EQ(g_bVKTable, c.vkTable);
    // The lamp turns green on an answer, never on the socket alone.
    const std::vector<LinkLamp>& lamps = m_host.LinkStates();
    const bool answered = std::find(lamps.begin(), lamps.end(), LinkLamp::Answering) != lamps.end();
    // False for the silent configuration request alone. A silent key table comes after the
    // configuration was answered, so the lamp has already been green by then.
    EXPECT_EQ(answered, c.fault != SimFault::Silence || c.keyTable);
    if (c.linked) {
        EXPECT_EQ(g_bRunThreadR, 1);
        EXPECT_EQ(m_host.Started().back(), (TimerStart{CLinkControl::IDT_STATUS_POLL, 500}));
        // The block size comes from the configuration text, so it must be right even in the rows
        // where the key table failed.
        EXPECT_EQ(CarrowelParam.GetSysBufLen(), m_instrument->Layout().BlockBytes());
    } else {
        EXPECT_TRUE(std::none_of(
            m_host.Started().begin(), m_host.Started().end(),
            [](const TimerStart& start) { return start.id == CLinkControl::IDT_STATUS_POLL; }));
        ExpectLinkDownAndThreadsGone();
    }
}

// A lost configuration ends the connect with a message and no link, while a lost key table leaves
// the link up and shows nothing. ConfigWrongOnce traces the repeat: the first text fails its
// check, the second arrives whole, and the connect goes on to load the key table.
INSTANTIATE_TEST_SUITE_P(
    Faults, CLinkControlFaultTest,
    ::testing::Values(
        FaultCase{"ConfigSilent", false, SimFault::Silence, 1, {"Over Time!"}, false, 0},
        FaultCase{
            "ConfigWrongTwice", false, SimFault::DropFrame, 2, {"Receive Config Error!"}, false, 0},
        FaultCase{"ConfigWrongOnce", false, SimFault::DropFrame, 1, {}, true, 1},
        FaultCase{"KeyTableSilent", true, SimFault::Silence, 1, {}, true, 0},
        FaultCase{"KeyTableWrongTwice", true, SimFault::DropFrame, 2, {}, true, 0}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

} // namespace
