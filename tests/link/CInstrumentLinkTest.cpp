/*
 * Runs CInstrumentLink over real UDP sockets against a loopback peer that plays the instrument.
 * The fixture writes the connection settings into the shared globals, which have to be in place
 * before Start or Send; the link answers through other globals such as g_bSend and g_ReadWfm, and
 * the tests poll these with a time limit. The USB and notification tests need no peer and build
 * their own link and host.
 */
#include "link/CInstrumentLink.h"

#include "link/FrameCodec.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/link/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Both values lie in the loopback range and differ only in the last byte, so two peers on one
// machine can have different source addresses.
constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr std::uint32_t kOtherLoopback = 0x7F000002;

std::vector<unsigned char> Frame(int code, std::vector<unsigned char> payload = {}) {
    return BuildReplyFrame(code, payload);
}

// A link over UDP to a loopback peer; every test talks to 127.0.0.1 only.
class CInstrumentLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nConnectType = 1;
        g_nLANIP = kLoopback;
        g_nPort = m_peer.Port();
        g_hMainWnd = FakeHandle(1);
        g_bSend = 1;
    }
    // The link stops first, so its threads are not running while the globals they use are put
    // back.
    void TearDown() override {
        m_link.Stop();
        g_hMainWnd = nullptr;
        g_bSend = 1;
        g_ReadWfm = 0;
    }

    // Sends a frame through the link and waits until the peer has it, so that the peer
    // knows where to answer.
    void Handshake() {
        const auto frame = BuildCommandFrame({.nCode = CMD_STOP});
        ASSERT_EQ(m_link.Send(frame.data(), static_cast<int>(frame.size())), TRUE);
        ASSERT_TRUE(m_peer.Receive(kWaitLimit).has_value());
    }

    CRecordingWindowService m_windows;
    LoopbackPeer m_peer;
    // Declared before the link, which is constructed with a reference to it and is therefore
    // destroyed first.
    CFakeLinkHost m_host;
    CInstrumentLink m_link{m_host};
};

TEST_F(CInstrumentLinkTest, StartsOnceAndStopsEverything) {
    ASSERT_EQ(m_link.Start(), TRUE);
    EXPECT_EQ(g_bRunThreadR, 1);
    EXPECT_EQ(g_bTransfering, 1);
    // A second start is refused while the link runs. It shows the user no message and leaves the
    // running link to be stopped as usual.
    EXPECT_EQ(m_link.Start(), FALSE);
    EXPECT_TRUE(m_windows.Shown().empty());
    m_link.Stop();
    EXPECT_EQ(g_bRunThreadR, 0);
    EXPECT_EQ(g_bTransfering, 0);
}

TEST_F(CInstrumentLinkTest, AnyNonZeroConnectTypeIsLan) {
    // The other tests use 1. With 2 the frame must still reach the UDP peer byte for byte.
    g_nConnectType = 2;
    ASSERT_EQ(m_link.Start(), TRUE);
    const auto frame = BuildCommandFrame({.nCode = CMD_READ_SYSPARAM});
    ASSERT_EQ(m_link.Send(frame.data(), static_cast<int>(frame.size())), TRUE);
    const auto received = m_peer.Receive(kWaitLimit);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, frame);
}

TEST_F(CInstrumentLinkTest, HandlesRepliesOnlyFromTheInstrument) {
    ASSERT_EQ(m_link.Start(), TRUE);
    Handshake();
    // The stranger sends a valid reply to the link's own socket, whose address is known from the
    // handshake, so only the source address differs. The same bytes from the real peer are handled
    // below, which shows that the frame itself was not the reason for ignoring it.
    LoopbackPeer stranger(kOtherLoopback);
    stranger.SendTo(m_peer.LastSender(), Frame(RSP_LOCK, {1, 1}));
    // Nothing signals an ignored datagram, so the test gives the link a fixed time to react
    // wrongly.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(g_ReadWfm, 0);

    m_peer.Reply(Frame(RSP_LOCK, {1, 1}));
    EXPECT_TRUE(WaitFor([] { return g_ReadWfm == 1; }, kWaitLimit));
}

TEST_F(CInstrumentLinkTest, ReportsEveryReadToTheMonitorWindow) {
    m_windows.AddWindow(kLinkMonitorTitle, FakeHandle(77));
    ASSERT_EQ(m_link.Start(), TRUE);
    Handshake();
    m_peer.Reply(Frame(RSP_ACK_STOP));
    EXPECT_TRUE(WaitFor([&] { return !m_windows.Posted(WM_LINK_MONITOR).empty(); }, kWaitLimit));
    const auto posted = m_windows.Posted(WM_LINK_MONITOR);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted[0], (PostedMessage{FakeHandle(77), WM_LINK_MONITOR, MONITOR_FRAME_READ, 0}));
}

TEST_F(CInstrumentLinkTest, WatchdogReleasesTheHandshakeWhenNoReplyComes) {
    ASSERT_EQ(m_link.Start(), TRUE);
    // Both flags are lowered to the state of a link waiting for a reply. The peer receives the
    // frame but never answers, so only the watchdog can raise them again.
    g_WaveTransOver = 0;
    g_bSend = 0;
    // Read before the frame goes out, so the measured time covers a full timeout counted from the
    // send.
    const auto sent = std::chrono::steady_clock::now();
    Handshake();
    ASSERT_TRUE(WaitFor([] { return g_bSend == 1; }, kWaitLimit));
    const auto waited = std::chrono::steady_clock::now() - sent;
    EXPECT_GE(waited, CInstrumentLink::kReplyTimeout);
    EXPECT_EQ(g_WaveTransOver, 1);
}

TEST_F(CInstrumentLinkTest, FrameTooLargeForADatagramTakesTheLinkDown) {
    ASSERT_EQ(m_link.Start(), TRUE);
    // UDP lengths are 16 bits wide, so 70000 bytes cannot go out as one datagram. The failed send
    // must also lower both running flags, as Stop does.
    const std::vector<unsigned char> huge(70000, 0x53);
    EXPECT_EQ(m_link.Send(huge.data(), static_cast<int>(huge.size())), FALSE);
    EXPECT_EQ(g_bRunThreadR, 0);
    EXPECT_EQ(g_bTransfering, 0);
}

TEST_F(CInstrumentLinkTest, SendWithoutALinkOpensASocket) {
    // Start is not called here: Send has to open the socket itself from the address and port in
    // the globals.
    const auto frame = BuildCommandFrame({.nCode = CMD_READ_SCREEN});
    EXPECT_EQ(m_link.Send(frame.data(), static_cast<int>(frame.size())), TRUE);
    EXPECT_TRUE(m_peer.Receive(kWaitLimit).has_value());
}

TEST_F(CInstrumentLinkTest, ReconnectingLeavesNoExtraThreads) {
    // Counted before the first start. A thread left behind in each of the five rounds would keep
    // the count at least five too high.
    const int before = ThreadCount();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(m_link.Start(), TRUE);
        m_link.Stop();
    }
    // A joined thread leaves the task list a moment after the join returns.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == before; }, kWaitLimit)) << ThreadCount();
}

TEST(CInstrumentLinkUsb, MissingDeviceSaysCheckTheConnection) {
    CRecordingWindowService windows;
    CFakeLinkHost host;
    CInstrumentLink link(host);
    g_nConnectType = 0;
    // An id no device has, so that no instrument on this machine is touched.
    setenv("KALVENN_USB_DEVICE", "ffff:fffe", 1);
    EXPECT_EQ(link.Start(), FALSE);
    // Removed straight after the start, so later tests in this process do not inherit the device
    // id.
    unsetenv("KALVENN_USB_DEVICE");
    ASSERT_EQ(windows.Shown().size(), 1u);
    EXPECT_EQ(windows.Shown()[0], szCheckConnect[0]);
    EXPECT_EQ(g_bRunThreadR, 0);
}

struct NotifyCase {
    LinkViewKind kind;
    unsigned int message;
    // When true, no message is posted to this kind of view while g_bPrintProcess is set.
    bool heldWhilePrinting;
};

const NotifyCase kNotifyCases[] = {
    {LinkViewKind::WaveSheet, WM_WAVE_NEWDATA, true},
    {LinkViewKind::Measurement, WM_MEASURE_NEWDATA, true},
    {LinkViewKind::Tabular, WM_TABULAR_NEWDATA, true},
    {LinkViewKind::PowerSpectrum, WM_SPECTRUM_NEWDATA, true},
    {LinkViewKind::Arithmetic, WM_ARITH_NEWDATA, false},
    {LinkViewKind::Bus, WM_BUS_NEWDATA, false},
};

TEST(CInstrumentLinkNotify, PostsEachLiveViewItsMessage) {
    for (const bool printing : {false, true}) {
        for (const NotifyCase& c : kNotifyCases) {
            SCOPED_TRACE(testing::Message() << c.message << (printing ? " printing" : ""));
            CRecordingWindowService windows;
            CFakeLinkHost host;
            // Four views, of which one qualifies: the others are not live, have no window or are
            // of another kind. A single post to handle 10 therefore shows that each condition is
            // checked.
            CFakeLinkView live(c.kind, FakeHandle(10), true);
            CFakeLinkView idle(c.kind, FakeHandle(11), false);
            CFakeLinkView windowless(c.kind, nullptr, true);
            CFakeLinkView other(LinkViewKind::Other, FakeHandle(12), true);
            for (CFakeLinkView* view : {&live, &idle, &windowless, &other}) {
                host.AddView(*view);
            }
            CInstrumentLink link(host);
            g_bPrintProcess = printing ? 1 : 0;
            link.NotifyViews();
            // Cleared before the checks, because a failing ASSERT returns at once and would leave
            // printing switched on for later tests.
            g_bPrintProcess = 0;
            const auto posted = windows.Posted();
            if (printing && c.heldWhilePrinting) {
                EXPECT_TRUE(posted.empty());
            } else {
                ASSERT_EQ(posted.size(), 1u);
                EXPECT_EQ(posted[0], (PostedMessage{FakeHandle(10), c.message, 0, 0}));
            }
        }
    }
}

TEST(CInstrumentLinkNotify, FailuresGoToTheMainWindow) {
    CRecordingWindowService windows;
    g_hMainWnd = FakeHandle(5);
    // Called without a link object: the target is whatever g_hMainWnd holds, and the failure code
    // travels in wParam.
    CInstrumentLink::ReportFailure(LINK_FAILURE_MEMORY);
    g_hMainWnd = nullptr;
    const auto posted = windows.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (PostedMessage{FakeHandle(5), WM_LINK_FAILURE, LINK_FAILURE_MEMORY, 0}));
}

} // namespace
