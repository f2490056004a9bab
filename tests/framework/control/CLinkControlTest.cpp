// The connection control without an instrument: the view registry, the live-view
// protocol, the lengths pushed into the views, and the commands of the poll ticks and of
// a new waveform, recorded on their way out of the command channel.
#include "framework/control/CLinkControl.h"
#include "link/CParamControl.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "shared/SharedState.h"
#include "tests/framework/control/ControlTestSupport.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Fields not named here keep the defaults of CommandArgs. The frames are built from these with
// BuildCommandFrame, so the tests compare every byte sent and not just the command code.
constexpr CommandArgs kReadSysParam{.nCode = CMD_READ_SYSPARAM};
// Lock and unlock share one code and differ in llValue, 1 against 0. CountQueuedLocks takes the
// same value to tell them apart in the queue.
constexpr CommandArgs kLockForData{.nCode = CMD_LOCK, .nParam = 1, .llValue = 1};
constexpr CommandArgs kUnlock{.nCode = CMD_LOCK, .nParam = 1, .llValue = 0};
// Channel numbers in a command start at 0, so CH1 is sent as 0 and CH2 as 1.
constexpr CommandArgs kReadCh1{.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 1};
constexpr CommandArgs kReadCh2{.nCode = CMD_READ_WAVE, .nChannel = 1, .nForm = 1};

// The sender writes straight into a log that has no target, so no socket is involved. Tests
// imitate the state of a link by setting the shared globals, such as g_bRunThreadR or
// g_WaveTransOver, before they call the control.
class CLinkControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_control.SetParamControl(&m_model);
        m_model.m_Sender.AttachSender(&m_log);
        g_bSend = 1;
    }

    // The sender is stopped before the queue is emptied, so that it cannot send a leftover command
    // in between.
    void TearDown() override {
        m_model.m_Sender.StopSender();
        m_model.m_Sender.ClearQueue();
    }

    // Each view is allocated on its own because the control and the tests keep its address.
    // Storing the views in the vector by value would move them when it grows.
    CFakeAnalysisView& AddView(LinkViewKind kind, HWND window = FakeHandle(10)) {
        m_views.push_back(std::make_unique<CFakeAnalysisView>(m_control, kind, window));
        m_control.AddView(m_views.back().get());
        return *m_views.back();
    }

    // Nothing went out and nothing waits: the queue is filled synchronously, so a
    // command would be in one of the two.
    bool NothingSent() const { return m_log.Count() == 0 && m_model.m_Sender.QueueLength() == 0; }

    // Waits for the frames and compares them with the commands, in order.
    void ExpectFrames(const std::vector<CommandArgs>& commands) {
        // Waiting for at least the expected number lets surplus frames through to the comparison,
        // which then fails and shows them, where waiting for equality could run into the limit.
        ASSERT_TRUE(WaitFor([&] { return m_log.Count() >= commands.size(); }, kWaitLimit));
        std::vector<Bytes> expected;
        for (const CommandArgs& command : commands) {
            expected.push_back(BuildCommandFrame(command));
        }
        EXPECT_EQ(m_log.Frames(), expected);
    }

    // What a finished connect leaves: a parameter block (the control frees it).
    static void AllocateBlock() {
        // The polls tested here need the block to exist, not to hold data, so four zeroed bytes
        // are enough. The old buffer is freed first, which is harmless when the pointer is null.
        std::lock_guard lock(g_csLock);
        delete[] g_pSysParamBuffer;
        g_pSysParamBuffer = new char[4]();
    }

    CSavedGlobals m_saved;
    CRecordingWindowService m_windows;
    CRecordingTimerHost m_host;
    CFrameLog m_log;
    CParamControl m_model;
    CLinkControl m_control{m_host};
    std::vector<std::unique_ptr<CFakeAnalysisView>> m_views;
};

// Neither a null view nor the removal of an unregistered one changes the list, and an index of -1
// or 2 with two views gives null. After a removal the later views move up, so the bus view goes
// from index 1 to 0. HasViews is read after CheckViewsLeft, once with a view remaining and once
// with none.
TEST_F(CLinkControlTest, RegistryKeepsOrderAndIgnoresUnknownViews) {
    EXPECT_FALSE(m_control.HasViews());
    CFakeAnalysisView& sheet = AddView(LinkViewKind::WaveSheet);
    CFakeAnalysisView& bus = AddView(LinkViewKind::Bus);
    CFakeAnalysisView stranger(m_control, LinkViewKind::Tabular, FakeHandle(11));
    m_control.AddView(nullptr);
    m_control.RemoveView(&stranger);
    ASSERT_EQ(m_control.GetViewCount(), 2);
    EXPECT_EQ(m_control.GetViewAt(0), &sheet);
    EXPECT_EQ(m_control.GetViewAt(1), &bus);
    EXPECT_EQ(m_control.GetViewAt(-1), nullptr);
    EXPECT_EQ(m_control.GetViewAt(2), nullptr);
    EXPECT_TRUE(m_control.HasViews());

    m_control.RemoveView(&sheet);
    m_control.CheckViewsLeft();
    EXPECT_TRUE(m_control.HasViews());
    EXPECT_EQ(m_control.GetViewAt(0), &bus);
    m_control.RemoveView(&bus);
    m_control.CheckViewsLeft();
    EXPECT_FALSE(m_control.HasViews());
    EXPECT_EQ(m_control.GetViewCount(), 0);
}

TEST_F(CLinkControlTest, WindowLimitIsPassedByTheTenthView) {
    // Exactly kWindowLimit views are still within the limit and one more exceeds it. The kinds are
    // mixed on purpose for the count: every registered view takes a place, and removing one frees
    // it.
    for (int i = 0; i < CLinkControl::kWindowLimit; ++i) {
        AddView(LinkViewKind::Measurement);
    }
    EXPECT_FALSE(m_control.IsOverWindowLimit());
    CFakeAnalysisView& tenth = AddView(LinkViewKind::Arithmetic);
    EXPECT_TRUE(m_control.IsOverWindowLimit());
    m_control.RemoveView(&tenth);
    EXPECT_FALSE(m_control.IsOverWindowLimit());
}

TEST_F(CLinkControlTest, FirstLiveViewStartsTheDataPollAndTheLastStopsIt) {
    CFakeAnalysisView& sheet = AddView(LinkViewKind::WaveSheet);
    CFakeAnalysisView& bus = AddView(LinkViewKind::Bus);
    sheet.StartLive();
    bus.StartLive();
    // g_updateNum counts the live views. The timer starts on the step from 0 to 1, so the second
    // view adds to the count without starting it again, and it is killed on the step from 1 back
    // to 0.
    EXPECT_EQ(g_updateNum, 2);
    EXPECT_EQ(m_host.Started(), (std::vector<TimerStart>{{CLinkControl::IDT_DATA_POLL, 2000}}));
    EXPECT_EQ(m_control.m_nDataTimer, CLinkControl::IDT_DATA_POLL);

    sheet.StopLive();
    EXPECT_TRUE(m_host.Killed().empty());
    bus.StopLive();
    EXPECT_EQ(m_host.Killed(), std::vector<unsigned int>{CLinkControl::IDT_DATA_POLL});
    EXPECT_EQ(g_updateNum, 0);
    // The timer's id remains after the kill, so a nonzero m_nDataTimer does not tell whether the
    // poll is running.
    EXPECT_EQ(m_control.m_nDataTimer, CLinkControl::IDT_DATA_POLL);
}

TEST_F(CLinkControlTest, NewPollIntervalRestartsARunningDataPollOnly) {
    // Without a live view the interval is just stored. The first view to go live then starts the
    // timer with it.
    m_control.SetPollInterval(5000);
    EXPECT_TRUE(m_host.Started().empty());
    EXPECT_EQ(m_control.GetPollInterval(), 5000);

    AddView(LinkViewKind::Measurement).StartLive();
    EXPECT_EQ(m_host.Started().back(), (TimerStart{CLinkControl::IDT_DATA_POLL, 5000}));
    // While the poll runs, a new interval takes effect by killing the timer and starting it again.
    // Just one kill is expected, as the earlier change found no running timer.
    m_control.SetPollInterval(1000);
    EXPECT_EQ(m_host.Killed(), std::vector<unsigned int>{CLinkControl::IDT_DATA_POLL});
    EXPECT_EQ(m_host.Started().back(), (TimerStart{CLinkControl::IDT_DATA_POLL, 1000}));
}

// Intervals too short for a timer to matter follow the instrument's answers; the timer
// then ticks only as a safety net.
TEST_F(CLinkControlTest, ShortPollIntervalsTickAtTheSafetyNetPeriod) {
    // The period is the interval with a floor of 100 ms: -5, 0, 10 and 99 all give 100, 100 is the
    // first value used as it is, and 20000 passes unchanged. The view is live throughout, so each
    // new interval restarts the timer and can be read from the last start.
    const struct {
        int interval;
        int period;
    } cases[] = {{0, 100}, {-5, 100}, {10, 100}, {99, 100}, {100, 100}, {20000, 20000}};
    CFakeAnalysisView& view = AddView(LinkViewKind::PowerSpectrum);
    view.StartLive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        m_control.SetPollInterval(c.interval);
        EXPECT_EQ(m_host.Started().back().periodMs, c.period);
    }
    // The floor must also hold when the interval was stored earlier and a view starts the poll.
    // The last row left a period of 20000, so finding the short one here proves that a new start
    // took place.
    view.StopLive();
    m_control.SetPollInterval(0);
    view.StartLive();
    EXPECT_EQ(m_host.Started().back(),
              (TimerStart{CLinkControl::IDT_DATA_POLL, CLinkControl::kAnsweredPollMs}));
}

// A block taken in lets the next pair go at once, but only at a short interval, with a
// live view, a running instrument and nothing of the previous pair waiting.
TEST_F(CLinkControlTest, ABlockTakenInLetsTheNextPollGoAtShortIntervalsOnly) {
    // The first two rows send, and each later row changes one condition of the first. The interval
    // of 99 is the largest that still follows the answers, because it lies below the timer's floor
    // of 100.
    const struct {
        const char* name;
        int interval;
        bool live;
        const char* runState;
        int transOver;
        bool sends;
    } cases[] = {
        {"shortest interval", 0, true, "Auto", 1, true},
        {"interval just short", 99, true, "Auto", 1, true},
        {"interval of the options", 1000, true, "Auto", 1, false},
        {"no live view", 0, false, "Auto", 1, false},
        {"stopped", 0, true, "STOP", 1, false},
        {"previous pair unanswered", 0, true, "Auto", 0, false},
    };
    // The block exists in every row, so a row that sends nothing is held back by its own condition
    // and not by an unfinished connect.
    AllocateBlock();
    CFakeAnalysisView& sheet = AddView(LinkViewKind::WaveSheet);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row records into a log of its own. It is detached at the end of the row, before it
        // goes out of scope, and the queue is cleared so that no command reaches the next row.
        CFrameLog log;
        m_model.m_Sender.AttachSender(&log);
        m_control.SetPollInterval(c.interval);
        if (c.live) {
            sheet.StartLive();
        }
        g_wfmParam.strRunState = c.runState;
        g_WaveTransOver = c.transOver;
        m_control.OnBlockTakenIn();
        if (c.sends) {
            ASSERT_TRUE(WaitFor([&] { return log.Count() == 2; }, kWaitLimit));
            EXPECT_EQ(log.Frames(), (std::vector<Bytes>{BuildCommandFrame(kLockForData),
                                                        BuildCommandFrame(kReadSysParam)}));
            m_control.OnBlockTakenIn(); // the lock is not answered yet
            // A command is either still queued or already logged, so the sum shows that the second
            // call added nothing, whichever of the two places the pair is in.
            EXPECT_EQ(log.Count() + m_model.m_Sender.QueueLength(), 2u);
        } else {
            EXPECT_EQ(log.Count() + m_model.m_Sender.QueueLength(), 0u);
        }
        if (c.live) {
            sheet.StopLive();
        }
        m_model.m_Sender.AttachSender(nullptr);
        m_model.m_Sender.ClearQueue();
    }
}

TEST_F(CLinkControlTest, DisplayedLengthOfTheRecord) {
    // The length is depth times ratio, but at least 1: 4000 * 0.8 gives 3200 and a depth of 0
    // gives 1. The 0.96 rows guard the rounding. As a float the ratio lies slightly below 0.96, so
    // an exact product with 800000 is about 767999.98, and cutting that off would lose a sample.
    const struct {
        int depth;
        float ratio;
        int length;
    } cases[] = {{4000, 0.8f, 3200},
                 {4000, 0.96f, 3840},
                 {800000, 0.96f, 768000},
                 {40000, 0.8f, 32000},
                 {0, 0.96f, 1}};
    CFakeAnalysisView& view = AddView(LinkViewKind::Arithmetic);
    view.StartLive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        // Sets a capacity that matches no row, so that a value left from the row before cannot
        // pass for this row's result.
        view.SetCapacity(-1);
        m_control.SetViewsDataLength(c.depth, c.ratio);
        EXPECT_EQ(view.BufferCapacity(), c.length);
    }
}

TEST_F(CLinkControlTest, ViewsAreSizedWhenLiveAndDifferentAndNotHeldByPrinting) {
    // Printing holds back four of the kinds, while arithmetic and bus views are still sized. A new
    // kind that can be sized needs a row here with its own choice.
    const struct {
        LinkViewKind kind;
        bool heldWhilePrinting;
    } kinds[] = {{LinkViewKind::WaveSheet, true},   {LinkViewKind::Measurement, true},
                 {LinkViewKind::Tabular, true},     {LinkViewKind::PowerSpectrum, true},
                 {LinkViewKind::Arithmetic, false}, {LinkViewKind::Bus, false}};
    for (const bool printing : {false, true}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(static_cast<int>(k.kind) * 10 + (printing ? 1 : 0));
            // Every combination gets a fresh control and fresh views, so the recorded lengths
            // start empty and no view is left registered from the round before.
            CLinkControl control(m_host);
            CFakeAnalysisView live(control, k.kind, FakeHandle(20));
            CFakeAnalysisView alreadySized(control, k.kind, FakeHandle(21));
            CFakeAnalysisView idle(control, k.kind, FakeHandle(22));
            // A live view without a window must be passed over just like one that is not live.
            CFakeAnalysisView windowless(control, k.kind, nullptr);
            live.SetLiveFlag(true);
            alreadySized.SetLiveFlag(true);
            // The two values cover two separate comparisons: the capacity against 4000 * 0.8 =
            // 3200 in SetViewsDataLength, and the sample count against the 3200 given to
            // UpdateViewsValue. Being equal, neither call reaches the view.
            alreadySized.SetCapacity(3200);
            alreadySized.SetSamples(3200);
            windowless.SetLiveFlag(true);
            for (CFakeAnalysisView* view : {&live, &alreadySized, &idle, &windowless}) {
                control.AddView(view);
            }
            g_bPrintProcess = printing ? 1 : 0;
            control.SetViewsDataLength(4000, 0.8f);
            control.UpdateViewsValue(3200);
            // Only the live view with a window and a different length is ever told the new one,
            // and it is told once. An empty list means that printing held it back.
            const std::vector<int> expected =
                printing && k.heldWhilePrinting ? std::vector<int>{} : std::vector<int>{3200};
            EXPECT_EQ(live.DataLengths(), expected);
            EXPECT_EQ(live.RecordLengths(), expected);
            for (const CFakeAnalysisView* view : {&alreadySized, &idle, &windowless}) {
                EXPECT_TRUE(view->DataLengths().empty());
                EXPECT_TRUE(view->RecordLengths().empty());
            }
        }
    }
}

// The view is live and has a window, so its kind is the one reason for the control to leave it
// alone, even when disconnecting.
TEST_F(CLinkControlTest, OtherViewsAreNeitherSizedNorStopped) {
    CFakeAnalysisView& other = AddView(LinkViewKind::Other);
    other.SetLiveFlag(true);
    m_control.SetViewsDataLength(4000, 0.8f);
    m_control.UpdateViewsValue(3200);
    m_control.OnDisconnect();
    EXPECT_TRUE(other.DataLengths().empty());
    EXPECT_TRUE(other.RecordLengths().empty());
    EXPECT_EQ(other.Stops(), 0);
}

TEST_F(CLinkControlTest, StatusTickReadsTheBlockUnlessAFileDialogOrThePanelIsOpen) {
    const HWND monitor = FakeHandle(0x4242);
    m_windows.AddWindow(kLinkMonitorTitle, monitor);
    // The two flags make the link look up without any thread behind them, which gets the tick past
    // its check for a dead link. The file flag and the panel flag are then tried one at a time,
    // and each must be enough to stop the read.
    g_bRunThreadR = 1;
    g_bTransfering = 1;
    g_bFileProcess = 1;
    m_control.OnTimer(CLinkControl::IDT_STATUS_POLL);
    g_bFileProcess = 0;
    m_control.m_bPollSuspend = 1;
    m_control.OnTimer(CLinkControl::IDT_STATUS_POLL);
    EXPECT_TRUE(NothingSent());
    // Nothing has answered: the lamp does not show the link as working.
    EXPECT_EQ(m_host.LinkStates(), (std::vector<LinkLamp>{LinkLamp::Unlinked, LinkLamp::Unlinked}));

    m_control.m_bPollSuspend = 0;
    m_control.OnTimer(CLinkControl::IDT_STATUS_POLL);
    ExpectFrames({kReadSysParam});
    // Other notices may be posted to the same window, so the status notices are counted by value.
    // One notice after three ticks means that the two suppressed ticks posted none. The lamp, in
    // contrast, was updated on those ticks as well.
    const std::vector<PostedMessage> notices = m_windows.Posted(WM_LINK_MONITOR);
    EXPECT_EQ(std::count(notices.begin(), notices.end(),
                         PostedMessage{monitor, WM_LINK_MONITOR, MONITOR_STATUS_POLL, 0}),
              1);
    EXPECT_TRUE(m_host.Killed().empty());
}

TEST_F(CLinkControlTest, DataTickLocksAndReadsOnlyWhenAPollMayGo) {
    // The run state is compared with regard to case: "Stop" still polls and "STOP" does not. The
    // remaining rows each change one condition of the first, so each is shown to block the poll by
    // itself.
    const struct {
        const char* runState;
        int fileProcess;
        int suspend;
        int transOver;
        bool sends;
    } cases[] = {
        {"Auto", 0, 0, 1, true},  {"Stop", 0, 0, 1, true},  {"STOP", 0, 0, 1, false},
        {"Auto", 1, 0, 1, false}, {"Auto", 0, 1, 1, false}, {"Auto", 0, 0, 0, false},
    };
    AllocateBlock();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.runState) + " " + std::to_string(c.fileProcess) +
                     std::to_string(c.suspend) + std::to_string(c.transOver));
        CFrameLog log;
        m_model.m_Sender.AttachSender(&log);
        g_wfmParam.strRunState = c.runState;
        g_bFileProcess = c.fileProcess;
        m_control.m_bPollSuspend = c.suspend;
        g_WaveTransOver = c.transOver;
        m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
        if (c.sends) {
            // Sending a pair takes the flag to 0, which keeps the next tick from sending another
            // until something sets it again.
            EXPECT_EQ(g_WaveTransOver, 0);
            ASSERT_TRUE(WaitFor([&] { return log.Count() == 2; }, kWaitLimit));
            EXPECT_EQ(log.Frames(), (std::vector<Bytes>{BuildCommandFrame(kLockForData),
                                                        BuildCommandFrame(kReadSysParam)}));
        } else {
            // A refused tick must leave the flag as it found it. Clearing it without sending would
            // block the poll, since no answer would come to set it again.
            EXPECT_EQ(g_WaveTransOver, c.transOver);
            EXPECT_EQ(log.Count() + m_model.m_Sender.QueueLength(), 0u);
        }
        m_model.m_Sender.AttachSender(nullptr);
    }
}

// Before connect has sized the block nothing polls; once it has, a pair goes out only
// when the previous one has left the queue, and the last view to stop drops what the poll
// still has waiting but the unlock.
TEST_F(CLinkControlTest, DataTickWaitsForTheConnectAndForThePreviousPair) {
    g_wfmParam.strRunState = "Auto";
    g_WaveTransOver = 1;
    CFakeAnalysisView& sheet = AddView(LinkViewKind::WaveSheet);
    sheet.StartLive();
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    // The view is live, the instrument runs and the flag is 1, so the absent block is what stops
    // this tick. The flag stays 1, ready for the first tick after the block exists.
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(g_WaveTransOver, 1);

    AllocateBlock();
    g_bSend = 0; // the instrument has not taken the first frame yet
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    EXPECT_EQ(m_model.m_Sender.QueueLength(), 2u);
    g_WaveTransOver = 1; // as the watchdog re-arms a silent link
    // The flag alone would now allow a second pair. The first one is still in the queue, so the
    // count stays at one lock and one read instead of growing with every tick on a slow link.
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    EXPECT_EQ(m_model.m_Sender.CountQueuedLocks(1), 1u);
    EXPECT_EQ(m_model.m_Sender.QueueLength(), 2u);

    // Set to 0 so that the 1 expected after StopLive must come from StopLive itself.
    g_WaveTransOver = 0;
    m_model.m_Channel[0].SetDisp(1); // the channel reads of a record, the unlock behind them
    m_model.m_Channel[1].SetDisp(1);
    m_control.OnParamChanged();
    ASSERT_EQ(m_model.m_Sender.CountQueued(CMD_READ_WAVE), 2u);
    // The queue holds the pair, two channel reads and the unlock. Stopping the last view removes
    // all but the unlock, because without it a lock already taken by the instrument would have
    // nothing to end it. The flag returns to 1, so a view that goes live later can poll at once.
    sheet.StopLive();
    ASSERT_EQ(m_model.m_Sender.QueueLength(), 1u);
    EXPECT_EQ(m_model.m_Sender.CountQueuedLocks(0), 1u);
    EXPECT_EQ(g_WaveTransOver, 1);
    EXPECT_EQ(m_log.Count(), 0u);
}

// Only the data poll's own pair holds it back: a status read or a lock of the tree's that
// waits does not, the pair's read does, also once the lock before it has gone out and
// been answered.
TEST_F(CLinkControlTest, DataTickCountsOnlyItsOwnPair) {
    AllocateBlock();
    g_wfmParam.strRunState = "Auto";
    g_WaveTransOver = 1;
    g_bRunThreadR = 1;
    g_bTransfering = 1;
    g_bSend = 0; // the instrument has taken nothing yet
    // Queues a block read with the same command code as the read of a data pair. The lock sent
    // next has the same code as the pair's lock, so the control cannot decide by looking for these
    // codes in the queue.
    m_control.OnTimer(CLinkControl::IDT_STATUS_POLL);
    m_model.m_Sender.SendCommand(CMD_LOCK, 1, Null_Menu, -1, 1, -1, 0, 1, nullptr, 0, 0, 0, 0, -1);
    ASSERT_EQ(m_model.m_Sender.QueueLength(), 2u);
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    EXPECT_EQ(g_WaveTransOver, 0);
    // Two foreign commands plus a complete pair make 4, of which two are block reads: one from the
    // status tick and one from the pair.
    EXPECT_EQ(m_model.m_Sender.QueueLength(), 4u);
    EXPECT_EQ(m_model.m_Sender.CountQueued(CMD_READ_SYSPARAM), 2u);
    // Empties the queue so that the counts of the second half refer to a single pair.
    m_model.m_Sender.ClearQueue();

    // The pair's lock goes out and is answered; its read still waits.
    g_bSend = 1;
    g_WaveTransOver = 1;
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    ASSERT_TRUE(WaitFor([&] { return m_log.Count() == 1; }, kWaitLimit));
    // Stands for the answer to the lock. The tick is still refused, because the read of the same
    // pair has not left the queue, so the queue keeps its one entry and the log its one frame.
    g_WaveTransOver = 1;
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    EXPECT_EQ(m_model.m_Sender.QueueLength(), 1u);
    EXPECT_EQ(m_model.m_Sender.CountQueued(CMD_READ_SYSPARAM), 1u);
    EXPECT_EQ(m_log.Frames(), std::vector<Bytes>{BuildCommandFrame(kLockForData)});

    // Once the read has gone too (taking the hand-shake), the next tick queues the next pair.
    g_bSend = 1;
    ASSERT_TRUE(WaitFor([&] { return m_log.Count() == 2; }, kWaitLimit));
    // The refused tick left g_WaveTransOver at 1, so it needs no setting here. With both frames of
    // the old pair gone, the tick queues a lock and a read.
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    EXPECT_EQ(m_model.m_Sender.QueueLength(), 2u);
    EXPECT_EQ(m_model.m_Sender.CountQueuedLocks(1), 1u);
}

// The lamp turns amber only once a frame has waited more than three seconds for any answer.
TEST(CLinkControlLampTest, LampFollowsTheLinkTheAnswersAndTheNoAnswerLimit) {
    // LampFor is static and is tested without a fixture. The rows fix the precedence: a missing
    // link wins even after 5 s, then comes the limit, which counts whether or not anything was
    // ever answered, and last the answer itself. The limit is exclusive, so exactly 3 s is still
    // Answering and 1 ms more is NoAnswer.
    const struct {
        bool linked;
        bool answered;
        std::chrono::steady_clock::duration unanswered;
        LinkLamp lamp;
    } cases[] = {
        {false, true, 0s, LinkLamp::Unlinked},      {false, true, 5s, LinkLamp::Unlinked},
        {true, false, 0s, LinkLamp::Unlinked},      {true, true, 0s, LinkLamp::Answering},
        {true, true, 2s, LinkLamp::Answering},      {true, true, 3s, LinkLamp::Answering},
        {true, true, 3s + 1ms, LinkLamp::NoAnswer}, {true, false, 3s + 1ms, LinkLamp::NoAnswer},
    };
    EXPECT_EQ(CLinkControl::kNoAnswerLimit, 3s);
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.linked) + std::to_string(c.answered) + " " +
            std::to_string(
                std::chrono::duration_cast<std::chrono::milliseconds>(c.unanswered).count()));
        EXPECT_EQ(CLinkControl::LampFor(c.linked, c.answered, c.unanswered), c.lamp);
    }
}

// A stopped instrument is looked at twice a second rather than at the poll interval.
TEST_F(CLinkControlTest, DataPollSlowsDownWhileTheInstrumentIsStopped) {
    AllocateBlock();
    m_control.SetPollInterval(0);
    CFakeAnalysisView& sheet = AddView(LinkViewKind::WaveSheet);
    sheet.StartLive();
    g_wfmParam.strRunState = "STOP";
    // The first tick in "STOP" restarts the timer at 500 ms. The second finds it slow already and
    // starts nothing, which is why two ticks leave a single entry in the list.
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    g_wfmParam.strRunState = "Auto";
    g_WaveTransOver = 1;
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    // The three starts in order: 100 when the view goes live with interval 0, 500 on the first
    // stopped tick, and 100 when the state is "Auto" again. That last tick also sends its pair at
    // once and does not wait for the faster timer.
    EXPECT_EQ(m_host.Started(), (std::vector<TimerStart>{{CLinkControl::IDT_DATA_POLL, 100},
                                                         {CLinkControl::IDT_DATA_POLL, 500},
                                                         {CLinkControl::IDT_DATA_POLL, 100}}));
    ExpectFrames({kLockForData, kReadSysParam});
    sheet.StopLive();
}

// With no live view left, a block that announces a record only unlocks the instrument.
TEST_F(CLinkControlTest, NewWaveformWithNoLiveViewOnlyUnlocks) {
    // Both channels are shown, so their reads are left out because of the live count alone. The
    // unlock still has to go, as the record was announced under a lock.
    g_updateNum = 0;
    m_model.m_Channel[0].SetDisp(1);
    m_model.m_Channel[1].SetDisp(1);
    m_control.OnParamChanged();
    ExpectFrames({kUnlock});
}

TEST_F(CLinkControlTest, NewWaveformReadsTheShownChannelsThenUnlocks) {
    // Math on or display format 1 needs both channels, even when neither is shown. Otherwise just
    // the shown ones are read. CH2 goes before CH1, and the unlock is last so that the record
    // stays locked while it is read. The sheet is redrawn here with math on or when there is
    // nothing to read; the measurement view is not redrawn in any row.
    const struct {
        int math;
        int ch1;
        int ch2;
        int format;
        std::vector<CommandArgs> frames; // as the instrument receives them
        int sheetRedraws;
    } cases[] = {
        {1, 0, 0, 0, {kReadCh2, kReadCh1, kUnlock}, 1},
        {0, 1, 0, 0, {kReadCh1, kUnlock}, 0},
        {0, 0, 1, 0, {kReadCh2, kUnlock}, 0},
        {0, 1, 1, 0, {kReadCh2, kReadCh1, kUnlock}, 0},
        {0, 0, 0, 1, {kReadCh2, kReadCh1, kUnlock}, 0},
        {0, 0, 0, 0, {kUnlock}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.math) + std::to_string(c.ch1) + std::to_string(c.ch2) +
                     std::to_string(c.format));
        CFrameLog log;
        m_model.m_Sender.AttachSender(&log);
        CFakeAnalysisView sheet(m_control, LinkViewKind::WaveSheet, FakeHandle(30));
        CFakeAnalysisView measurement(m_control, LinkViewKind::Measurement, FakeHandle(31));
        m_control.AddView(&sheet);
        m_control.AddView(&measurement);
        m_model.m_Math.SetDisp(c.math);
        m_model.m_Channel[0].SetDisp(c.ch1);
        m_model.m_Channel[1].SetDisp(c.ch2);
        m_model.m_Display.SetFormat(c.format);
        g_bSend = 0; // the commands wait until all are queued
        // Stands for one live view without starting the data timer. It is set back straight after
        // the call, so nothing else in the loop sees it.
        g_updateNum = 1;
        m_control.OnParamChanged();
        g_updateNum = 0;
        g_bSend = 1;
        ASSERT_TRUE(WaitFor([&] { return log.Count() == c.frames.size(); }, kWaitLimit));
        std::vector<Bytes> expected;
        for (const CommandArgs& command : c.frames) {
            expected.push_back(BuildCommandFrame(command));
        }
        EXPECT_EQ(log.Frames(), expected);
        EXPECT_EQ(sheet.Redraws(), c.sheetRedraws);
        EXPECT_EQ(measurement.Redraws(), 0);
        // The views are locals of this round, so they must leave the registry before they are
        // destroyed. The log is detached for the same reason.
        m_control.RemoveView(&sheet);
        m_control.RemoveView(&measurement);
        m_model.m_Sender.AttachSender(nullptr);
    }
}

TEST_F(CLinkControlTest, FileRequestSendsTheNameAfterEmptyingTheBuffer) {
    {
        // Fills the buffer and the flags with leftovers of an earlier file, so that the clearing
        // can be seen. The lock is released again before the request is made.
        std::lock_guard lock(g_csLock);
        ADBufferConfig[0] = 'x';
        g_OverRecConfig = 1;
        g_RecConfigRight = 1;
        g_ConfigCheck = 5;
    }
    // The length of the name travels in a global and not as an argument, so it has to be set
    // before each request.
    g_ConfignameLen = 16;
    m_control.RequestConfigFile(g_VKConfigName);
    // These are read right after the call and without waiting, because the clearing must be
    // finished before an answer to the new request can arrive.
    EXPECT_EQ(ADBufferConfig[0], 0);
    EXPECT_EQ(g_OverRecConfig, 0);
    EXPECT_EQ(g_RecConfigRight, 0);
    EXPECT_EQ(g_ConfigCheck, 0);
    ASSERT_TRUE(WaitFor([&] { return m_log.Count() == 1; }, kWaitLimit));
    EXPECT_EQ(m_log.Frames().front(), FileRequestFrame("/keyprotocol.inf", 16));
}

TEST_F(CLinkControlTest, ShortNameIsPaddedToTheRequestedLength) {
    g_ConfignameLen = 16;
    m_control.RequestConfigFile("/a");
    ASSERT_TRUE(WaitFor([&] { return m_log.Count() == 1; }, kWaitLimit));
    // The array initialiser fills the remaining 14 characters with zeros, which is the padding
    // expected in the frame. Reading 16 bytes from the literal "/a" itself would run past its end.
    const char padded[16] = "/a";
    EXPECT_EQ(m_log.Frames().front(), FileRequestFrame(padded, 16));
}

TEST_F(CLinkControlTest, WithoutASettingsModelNothingIsSentAndConnectDoesNothing) {
    // The model is taken away from the control but stays attached to the log, so a command that
    // still went through it would be noticed by NothingSent.
    m_control.SetParamControl(nullptr);
    m_control.OnConnect();
    EXPECT_FALSE(m_control.IsConnecting());
    EXPECT_EQ(g_bRunThreadR, 0);
    m_control.OnParamChanged();
    // With the link reported as up, the status tick gets past its check for a dead link, and the
    // missing model is what keeps it from sending.
    g_bRunThreadR = 1;
    g_bTransfering = 1;
    m_control.OnTimer(CLinkControl::IDT_STATUS_POLL);
    m_control.OnTimer(CLinkControl::IDT_DATA_POLL);
    EXPECT_TRUE(NothingSent());
}

} // namespace
