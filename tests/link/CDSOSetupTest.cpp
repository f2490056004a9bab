/*
 * Drives the command queue and its sender thread through two fake transports and a recording
 * window service. A queued command becomes a frame in the queue; the sender thread takes it out
 * only while a transport is attached and g_bSend is 1, and lowers g_bSend as it sends. The tests
 * wait on frame counts or on the turns posted to the monitor window, then compare the bytes with
 * what BuildCommandFrame gives for the same command. g_bSend is shared by the whole process, so
 * the fixture sets it to 0 before each test and puts it back afterwards.
 */
#include "link/CDSOSetup.h"

#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "shared/SharedState.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

// Records every frame and the thread that sent it. When acknowledging, it sets g_bSend
// again after each frame, as the receive thread does when a reply has been handled.
class CRecordingSender : public IFrameSender {
public:
    // The bytes are copied, so a recorded frame does not depend on the caller's buffer after Send
    // returns. The release is stored before Send returns, which means the sender thread has to
    // lower g_bSend before it calls Send: lowering it afterwards would wipe out the release and
    // leave the next frame waiting.
    BOOL Send(const unsigned char* frame, int length) override {
        std::lock_guard lock(m_mutex);
        m_frames.emplace_back(frame, frame + length);
        m_threads.push_back(std::this_thread::get_id());
        if (m_acknowledge) {
            g_bSend.store(1);
        }
        return TRUE;
    }

    void SetAcknowledge(bool acknowledge) {
        std::lock_guard lock(m_mutex);
        m_acknowledge = acknowledge;
    }
    // Returns a copy made under the lock, because the sender thread may append a frame while the
    // test is still comparing.
    std::vector<Bytes> Frames() const {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    std::size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_frames.size();
    }

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex m_mutex;
    std::vector<Bytes> m_frames;
    std::vector<std::thread::id> m_threads;
    bool m_acknowledge = false;
};

// Holds each frame in Send until Release, as a transport that blocks does.
class CBlockingSender : public IFrameSender {
public:
    // The wait gives up m_mutex while it sleeps, so WaitUntilSending and Release can get in while
    // a frame is held. There is no time limit here: a test has to call Release before it can
    // expect the sender thread to finish.
    BOOL Send(const unsigned char*, int) override {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        return TRUE;
    }

    // m_entered is never lowered, so a Send that began before this call counts as well. Returns
    // false when no frame arrives within kWaitLimit.
    bool WaitUntilSending() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [this] { return m_entered > 0; });
    }
    // The flag stays set, so frames sent after this pass straight through.
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entered = 0;
    bool m_released = false;
};

const HWND kMonitorWindow = FakeHandle(0x4242);

constexpr CommandArgs kReadSysParam{.nCode = CMD_READ_SYSPARAM};
constexpr CommandArgs kReadScreen{.nCode = CMD_READ_SCREEN};
constexpr CommandArgs kStop{.nCode = CMD_STOP};
constexpr CommandArgs kKeyPress{.nCode = CMD_KEY_PRESS, .llValue = 0x25, .nFlag = 1};
constexpr CommandArgs kReadCH1{.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 1};
constexpr CommandArgs kReadCH2{.nCode = CMD_READ_WAVE, .nChannel = 1, .nForm = 1};

// The flag is 64 bits wide and is compared whole: 0x100000001 has 1 in its low half but is placed
// like an unlock, not like Lock(1).
constexpr CommandArgs Lock(std::int64_t flag) {
    return {.nCode = CMD_LOCK, .nParam = 1, .llValue = flag};
}

// CommandArgs holds only a pointer to its data, so the blocks live as long as the program: the
// expected frames are built from them again after sending. Their contents differ so that two
// writes in the wrong order do not compare equal.
const unsigned char kFirstBlock[] = {0x01, 0x02};
const unsigned char kSecondBlock[] = {0x03, 0x04};
constexpr CommandArgs kWriteFirst{.nCode = CMD_WRITE_SYSPARAM, .pData = kFirstBlock, .nLen = 2};
constexpr CommandArgs kWriteSecond{.nCode = CMD_WRITE_SYSPARAM, .pData = kSecondBlock, .nLen = 2};

class CDSOSetupTest : public testing::Test {
protected:
    // With g_bSend at 0 nothing can leave, so a test can look at the queue before it allows the
    // first frame.
    void SetUp() override { g_bSend.store(0); }
    // The sender stops before g_bSend is restored; otherwise a restored 1 could release a frame
    // still waiting in the queue.
    void TearDown() override {
        channel.StopSender();
        g_bSend.store(m_savedSend);
    }

    // Spreads the command over SendCommand's positional parameters. The literal zeros are
    // arguments that no test here varies.
    void Queue(const CommandArgs& a) {
        channel.SendCommand(a.nCode, a.nParam, a.menu, a.nByte, a.llValue, a.nChannel, 0, a.nFlag,
                            a.pData, a.nLen, 0, 0, 0, a.nForm);
    }

    // Turns are counted from posted messages, so the count stays 0 until a window titled
    // kLinkMonitorTitle has been added. A test that calls WaitForTurns adds it first.
    std::size_t Turns() const { return SenderTurns(windows.Posted(WM_LINK_MONITOR)); }
    // Waits until the sender thread has made at least count more turns.
    bool WaitForTurns(std::size_t count) {
        const std::size_t start = Turns();
        return WaitFor([&] { return Turns() >= start + count; }, kWaitLimit);
    }
    // Returns as soon as Send has recorded the frame, while the sender thread may still be busy
    // with the same turn. What a test reads right after this must therefore be settled before Send
    // is called.
    bool WaitForFrames(std::size_t count) {
        return WaitFor([&] { return sender.Count() >= count; }, kWaitLimit);
    }

    // Works on a list already taken, so a test can count turns in the same snapshot that it checks
    // message by message.
    static std::size_t SenderTurns(const std::vector<PostedMessage>& posted) {
        std::size_t turns = 0;
        for (const PostedMessage& message : posted) {
            turns += message.wParam == MONITOR_SENDER_TURN ? 1 : 0;
        }
        return turns;
    }

    CRecordingWindowService windows;
    CRecordingSender sender;
    CDSOSetup channel; // declared last: its sender thread ends before the others go

private:
    // Read while the fixture is constructed, before SetUp overwrites the global.
    int m_savedSend = g_bSend.load();
};

TEST_F(CDSOSetupTest, FirstCommandStartsTheSenderAndQueues) {
    EXPECT_FALSE(channel.IsSenderRunning());
    Queue(kReadSysParam);
    EXPECT_TRUE(channel.IsSenderRunning());
    EXPECT_EQ(channel.QueueLength(), 1u);
}

TEST_F(CDSOSetupTest, OneSenderThreadCarriesEveryFrame) {
    channel.AttachSender(&sender);
    sender.SetAcknowledge(true);
    g_bSend.store(1);
    Queue(kReadSysParam);
    Queue(kReadScreen);
    Queue(kStop);
    // An assertion that ends the test, because the lines below index three entries.
    ASSERT_TRUE(WaitForFrames(3));
    const std::vector<std::thread::id> threads = sender.Threads();
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
    EXPECT_EQ(sender.Frames(),
              (std::vector<Bytes>{BuildCommandFrame(kReadSysParam), BuildCommandFrame(kReadScreen),
                                  BuildCommandFrame(kStop)}));
}

TEST_F(CDSOSetupTest, StoppedSenderKeepsTheQueueAndStartsAgain) {
    channel.AttachSender(&sender);
    Queue(kReadSysParam);
    channel.StopSender();
    EXPECT_FALSE(channel.IsSenderRunning());
    EXPECT_EQ(channel.QueueLength(), 1u);

    // The second command starts the thread again, and the frame left over from before the stop
    // still goes out first.
    Queue(kReadScreen);
    EXPECT_TRUE(channel.IsSenderRunning());
    // Acknowledging is switched on before the first release. One release lets out one frame, so an
    // unacknowledged first frame would leave the second in the queue.
    sender.SetAcknowledge(true);
    g_bSend.store(1);
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_EQ(sender.Frames(), (std::vector<Bytes>{BuildCommandFrame(kReadSysParam),
                                                   BuildCommandFrame(kReadScreen)}));
}

// One queue order to check. sent is shorter than commands when a key press drops waiting frames,
// and its size is also the queue length expected before sending.
struct PlacementCase {
    const char* name;
    std::vector<CommandArgs> commands; // queued in this order
    std::vector<int> sent;             // indices into commands, in the order they go out

    // Makes a failing case print its name instead of a dump of the struct's bytes.
    friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
};

class CDSOSetupPlacementTest : public CDSOSetupTest,
                               public testing::WithParamInterface<PlacementCase> {};

TEST_P(CDSOSetupPlacementTest, SendsInQueueOrder) {
    const PlacementCase& c = GetParam();
    // Everything is queued before a transport is attached, so all placing and dropping is done
    // before the first frame can leave.
    for (const CommandArgs& command : c.commands) {
        Queue(command);
    }
    EXPECT_EQ(channel.QueueLength(), c.sent.size());
    channel.AttachSender(&sender);
    sender.SetAcknowledge(true);
    g_bSend.store(1);
    ASSERT_TRUE(WaitForFrames(c.sent.size()));
    // Holds right after the last frame is recorded because a frame leaves the queue before it is
    // handed to Send.
    EXPECT_EQ(channel.QueueLength(), 0u);
    std::vector<Bytes> expected;
    for (const int index : c.sent) {
        expected.push_back(BuildCommandFrame(c.commands[static_cast<std::size_t>(index)]));
    }
    EXPECT_EQ(sender.Frames(), expected);
}

// Writes, wave reads and unlocks go to the front, other commands to the back, and a key press
// drops what waits except block writes and unlocks. In the second case the indices go 0; 1 0; 2 1
// 0; 2 1 0 3; 2 1 0 3 4; then key press 5 removes 0, 3 and 4 and leaves 2 1 5. In the lock case
// they go 0; 0 1; 2 0 1; 3 2 0 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, CDSOSetupPlacementTest,
    testing::Values(
        PlacementCase{
            "KeyPressEmptiesTheQueue", {kReadSysParam, kReadScreen, kStop, kKeyPress}, {3}},
        PlacementCase{"KeyPressKeepsBlockWritesAndUnlocksBeforeIt",
                      {kReadSysParam, Lock(0), kWriteFirst, Lock(1), kReadScreen, kKeyPress},
                      {2, 1, 5}},
        PlacementCase{"KeyPressReplacesAWaitingKeyPress", {Lock(0), kKeyPress, kKeyPress}, {0, 2}},
        PlacementCase{"LockOneAtTheBackOthersInFront",
                      {kReadSysParam, Lock(1), Lock(0), Lock(0x100000001)},
                      {3, 2, 0, 1}},
        PlacementCase{
            "SysParamWritesLastFirst", {kReadSysParam, kWriteFirst, kWriteSecond}, {2, 1, 0}},
        PlacementCase{"WaveReadsBeforeTheUnlock", {Lock(0), kReadCH1, kReadCH2}, {2, 1, 0}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(CDSOSetupTest, HandShakeSendsOneFramePerRelease) {
    windows.AddWindow(kLinkMonitorTitle, kMonitorWindow);
    channel.AttachSender(&sender);
    Queue(kReadSysParam);
    Queue(kReadScreen);
    Queue(kStop);
    // Five turns pass with g_bSend at 0, so the thread had several chances to send and took none.
    ASSERT_TRUE(WaitForTurns(5));
    EXPECT_EQ(sender.Count(), 0u);

    g_bSend.store(1);
    ASSERT_TRUE(WaitForFrames(1));
    // The sender is not acknowledging here, so g_bSend stays at 0 once a frame has used up the
    // release, and the next five turns send nothing more.
    EXPECT_EQ(g_bSend.load(), 0);
    ASSERT_TRUE(WaitForTurns(5));
    EXPECT_EQ(sender.Count(), 1u);
    EXPECT_EQ(channel.QueueLength(), 2u);

    g_bSend.store(1);
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_EQ(g_bSend.load(), 0);
    EXPECT_EQ(sender.Frames()[1], BuildCommandFrame(kReadScreen));
}

// The user-interface thread queues while a frame is on its way: neither the send nor
// the pause after it holds the queue.
TEST_F(CDSOSetupTest, QueueingReturnsWhileAFrameIsBeingSent) {
    CBlockingSender blocking;
    channel.AttachSender(&blocking);
    g_bSend.store(1);
    Queue(kReadSysParam);
    ASSERT_TRUE(blocking.WaitUntilSending());

    // Queueing runs on a thread of its own so that a queue held during the send shows up as a wait
    // that runs out, not as a test that hangs.
    std::future<std::size_t> queued = std::async(std::launch::async, [this] {
        Queue(kReadScreen);
        Queue(Lock(1));
        return channel.QueueLength();
    });
    const bool returned = queued.wait_for(kWaitLimit) == std::future_status::ready;
    // Released before the checks: if the queue were held by the send, get below could not return
    // until the send had ended.
    blocking.Release();
    EXPECT_TRUE(returned);
    // The frame being sent has already left the queue, so only the two new ones count.
    EXPECT_EQ(queued.get(), 2u);
    // The blocking sender is a local and is gone before TearDown runs, so the thread is stopped
    // and the pointer cleared while it still exists.
    channel.StopSender();
    channel.AttachSender(nullptr);
}

TEST_F(CDSOSetupTest, WithoutASenderNothingLeavesTheQueue) {
    windows.AddWindow(kLinkMonitorTitle, kMonitorWindow);
    g_bSend.store(1);
    Queue(kReadSysParam);
    ASSERT_TRUE(WaitForTurns(5));
    EXPECT_EQ(channel.QueueLength(), 1u);
    // A turn without a transport must not use up the release. Because g_bSend is still 1,
    // attaching a sender is enough to get the waiting frame out.
    EXPECT_EQ(g_bSend.load(), 1);

    channel.AttachSender(&sender);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(sender.Frames()[0], BuildCommandFrame(kReadSysParam));
}

TEST_F(CDSOSetupTest, PostsToTheMonitorWindow) {
    windows.AddWindow(kLinkMonitorTitle, kMonitorWindow);
    channel.AttachSender(&sender);
    g_bSend.store(1);
    Queue(kReadScreen);
    ASSERT_TRUE(WaitForFrames(1));
    // The frame count only shows that Send was reached. Stopping the thread first makes the list
    // of posts final before it is copied.
    channel.StopSender();

    const std::vector<PostedMessage> posted = windows.Posted();
    const PostedMessage frameSent{kMonitorWindow, WM_LINK_MONITOR, MONITOR_FRAME_SENT,
                                  CMD_READ_SCREEN};
    const PostedMessage turn{kMonitorWindow, WM_LINK_MONITOR, MONITOR_SENDER_TURN, 0};
    std::size_t framesSent = 0;
    for (const PostedMessage& message : posted) {
        if (message.wParam == MONITOR_FRAME_SENT) {
            EXPECT_EQ(message, frameSent);
            ++framesSent;
        } else {
            EXPECT_EQ(message, turn);
        }
    }
    EXPECT_EQ(framesSent, 1u);
    // One command and one release make exactly one turn; an empty queue adds no further ones.
    EXPECT_EQ(SenderTurns(posted), 1u);
}

// Each turn that sends tells the monitor of the turn, then of the frame: one pause after a
// frame covers the turn's own, and no turn is taken between two frames.
TEST_F(CDSOSetupTest, EachTurnPostsOneTurnThenItsFrame) {
    windows.AddWindow(kLinkMonitorTitle, kMonitorWindow);
    channel.AttachSender(&sender);
    sender.SetAcknowledge(true);
    g_bSend.store(1);
    const std::vector<CommandArgs> commands{kReadSysParam, kReadScreen, kStop};
    for (const CommandArgs& command : commands) {
        Queue(command);
    }
    ASSERT_TRUE(WaitForFrames(commands.size()));
    channel.StopSender();

    // Three commands give six posts in strict alternation. None of these commands jumps the queue,
    // so the order holds even if the first frame leaves before the last is queued.
    std::vector<PostedMessage> expected;
    for (const CommandArgs& command : commands) {
        expected.push_back({kMonitorWindow, WM_LINK_MONITOR, MONITOR_SENDER_TURN, 0});
        expected.push_back({kMonitorWindow, WM_LINK_MONITOR, MONITOR_FRAME_SENT, command.nCode});
    }
    EXPECT_EQ(windows.Posted(), expected);
}

// With nothing to send the sender thread sleeps; a command wakes it.
TEST_F(CDSOSetupTest, IdleSenderTakesNoTurnsUntilACommandIsQueued) {
    windows.AddWindow(kLinkMonitorTitle, kMonitorWindow);
    channel.AttachSender(&sender);
    sender.SetAcknowledge(true);
    g_bSend.store(1);
    Queue(kReadSysParam);
    ASSERT_TRUE(WaitForFrames(1));
    // The turn is posted before its frame is sent, so the turn that carried the first frame is
    // already in this count.
    const std::size_t turns = Turns();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Turns(), turns);

    Queue(kReadScreen);
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_EQ(Turns(), turns + 1);
}

TEST_F(CDSOSetupTest, NoMonitorWindowNoPosts) {
    // A window exists but under another title, so the lookup by kLinkMonitorTitle finds nothing.
    // Frames still go out; only the posts are left out.
    windows.AddWindow("Brendalow2", kMonitorWindow);
    channel.AttachSender(&sender);
    g_bSend.store(1);
    Queue(kReadSysParam);
    Queue(kReadScreen);
    sender.SetAcknowledge(true);
    ASSERT_TRUE(WaitForFrames(2));
    channel.StopSender();
    EXPECT_TRUE(windows.Posted().empty());
}

TEST_F(CDSOSetupTest, RefusedFramesAreNotQueued) {
    const Bytes block(1020, 0x5A);
    // One byte more than fits. The command is refused, yet it has already started the sender
    // thread.
    Queue({.nCode = CMD_WRITE_SYSPARAM, .pData = block.data(), .nLen = 1020});
    EXPECT_TRUE(channel.IsSenderRunning());
    Queue({.nCode = 0x22});
    Queue({.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 2});
    EXPECT_EQ(channel.QueueLength(), 0u);

    // The largest block that fits: with 1019 data bytes the finished frame is exactly
    // kSendEntryBytes long.
    const CommandArgs largest{.nCode = CMD_WRITE_SYSPARAM, .pData = block.data(), .nLen = 1019};
    Queue(largest);
    EXPECT_EQ(channel.QueueLength(), 1u);
    channel.AttachSender(&sender);
    g_bSend.store(1);
    ASSERT_TRUE(WaitForFrames(1));
    const Bytes sent = sender.Frames()[0];
    EXPECT_EQ(sent.size(), static_cast<std::size_t>(kSendEntryBytes));
    EXPECT_EQ(sent, BuildCommandFrame(largest));
}

TEST_F(CDSOSetupTest, ClearQueueDropsEveryWaitingFrame) {
    Queue(kReadSysParam);
    Queue(kReadScreen);
    Queue(Lock(1));
    channel.ClearQueue();
    EXPECT_EQ(channel.QueueLength(), 0u);

    // A cleared queue can be used again, and only the frame queued after the clearing reaches the
    // transport.
    Queue(kStop);
    channel.AttachSender(&sender);
    g_bSend.store(1);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(channel.QueueLength(), 0u);
    EXPECT_EQ(sender.Frames(), std::vector<Bytes>{BuildCommandFrame(kStop)});
}

// Each frame queued is numbered in the order queued, wherever it lands in the queue; a
// frame that cannot be built takes no number, and a number no longer waits once its frame
// has gone out, been dropped by a key press or cleared.
TEST_F(CDSOSetupTest, QueuedFramesAreNumberedAndFoundUntilTheyLeave) {
    EXPECT_EQ(channel.LastQueuedId(), 0u);
    EXPECT_FALSE(channel.IsQueued(0));
    Queue(kReadSysParam);
    const std::uint64_t read = channel.LastQueuedId();
    Queue(kReadCH1); // goes to the front
    const std::uint64_t channelRead = channel.LastQueuedId();
    Queue({.nCode = 0x22});
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(channelRead, 2u);
    EXPECT_EQ(channel.LastQueuedId(), 2u);
    EXPECT_TRUE(channel.IsQueued(read));
    EXPECT_TRUE(channel.IsQueued(channelRead));
    EXPECT_FALSE(channel.IsQueued(3));

    channel.AttachSender(&sender);
    // One release without an acknowledgement lets out only the front frame. That is number 2, the
    // wave read, while number 1 keeps waiting until the key press, number 3, drops it.
    g_bSend.store(1);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_FALSE(channel.IsQueued(channelRead));
    EXPECT_TRUE(channel.IsQueued(read));
    Queue(kKeyPress);
    EXPECT_FALSE(channel.IsQueued(read));
    EXPECT_TRUE(channel.IsQueued(3));
    channel.ClearQueue();
    EXPECT_FALSE(channel.IsQueued(3));
    // Numbers are not used again after clearing, so this frame is number 4.
    Queue(kStop);
    EXPECT_EQ(channel.LastQueuedId(), 4u);
}

TEST_F(CDSOSetupTest, SetControlTypeWritesTheModelIndex) {
    // The fixture restores only g_bSend, so this test puts the shared model index back itself.
    const int saved = g_wfmParam.nControlType;
    channel.SetControlType(7);
    EXPECT_EQ(g_wfmParam.nControlType, 7);
    g_wfmParam.nControlType = saved;
}

} // namespace
