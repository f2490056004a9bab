/*
 * Drives CParamIntake with parameter blocks built in memory and checks what it leaves in the
 * shared globals, the model, the host and the send queue. A test fills m_block through the key
 * table, sets g_ReadWfm and g_bSend, then calls OnSysParamReceived, which reads the block through
 * g_pSysParamBuffer. The recording host keeps the order of the calls and probes the lock and the
 * queue while they run. Commands leave through the model's sender into a frame recorder, so the
 * unlock after a waveform is compared byte for byte. As the state is global, the fixture saves it
 * first and puts it back after each test.
 */
#include "panel/CParamIntake.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/FrameCodec.h"
#include "link/IFrameSender.h"
#include "link/ProtocolCodes.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/panel/EditorTestSupport.h"
#include "tools/instrument-sim/SimParameterLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

constexpr int kModel202 = 2;  // "Roroz-202": store depths 4K, 40K, 1M
constexpr int kModel302 = 5;  // "Roroz-302"
constexpr int kModel402 = 8;  // "Roroz-402": every store depth
constexpr int kModel502 = 10; // "Roroz-502": no configuration

// Records the host calls in order, with what the tests need to know at each call.
class CRecordingHost : public IIntakeHost {
public:
    explicit CRecordingHost(CParamControl& model) : m_model(model) {}

    // The depth and ratio keep their start value of -1 until this call, which is how a test tells
    // that no view was resized.
    void SetViewsDataLength(int depth, float ratio) override {
        calls.push_back("SetViewsDataLength");
        viewDepth = depth;
        viewRatio = ratio;
    }
    void OnParamChanged() override {
        calls.push_back("OnParamChanged");
        // The queue length is sampled inside the call, so a test can prove that the unlock is
        // queued only after the views have been told.
        queuedAtParamChanged = m_model.m_Sender.QueueLength();
    }
    void PostDisconnect() override { calls.push_back("PostDisconnect"); }
    void SetRootCaption(const CString& caption) override {
        calls.push_back("SetRootCaption");
        rootCaption = caption.str();
    }
    void ShowMessage(const CString& text) override {
        calls.push_back("ShowMessage");
        messages.push_back(text.str());
        // The result is accumulated with &&, so one message shown under the lock keeps the flag
        // false even if later ones are shown without it.
        lockFreeAtMessage = lockFreeAtMessage && LockIsFree();
        // The flag stops recursion: a message shown from within whileShowing is recorded but
        // doesn't run the callback again.
        if (whileShowing && !m_bShowing) {
            m_bShowing = true;
            whileShowing();
            m_bShowing = false;
        }
    }

    // Runs while a message shows, as the event loop of a modal box does; a message shown
    // meanwhile returns at once.
    std::function<void()> whileShowing;

    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::string rootCaption;
    int viewDepth = -1;
    float viewRatio = -1;
    // Starts at a value no test expects, so a missing OnParamChanged can't pass for an empty
    // queue.
    std::size_t queuedAtParamChanged = 99;
    bool lockFreeAtMessage = true;

private:
    CParamControl& m_model;
    bool m_bShowing = false;
};

// The member initializers copy the globals when the fixture is constructed, which is before SetUp
// changes the language. g_bSend and g_ReadWfm are not kept here; TearDown sets them to fixed
// values.
struct SavedGlobals {
    tagWaveformParam wfmParam = g_wfmParam;
    CUI_Sys_table uiTable = g_UISysTable;
    char* sysParamBuffer = g_pSysParamBuffer;
    int sysParamLen = g_SysParamLen;
    unsigned int language = g_nLanguage;
    float gridNum = g_GridNum;
    int oldPosY[3] = {g_OldPosY[0], g_OldPosY[1], g_OldPosY[2]};
    int deltas[3] = {g_CH1DexY, g_CH2DexY, g_MthDexY};
};

class ParamIntakeTest : public ::testing::Test {
protected:
    // Language 0 is the English one for these tests. With g_bSend at 0 the sender is held, so a
    // later 1 shows that the intake released it.
    void SetUp() override {
        g_nLanguage = 0;
        g_bSend = 0;
        g_ReadWfm = 0;
        m_model.m_Sender.AttachSender(&m_sender);
    }

    void TearDown() override {
        // The sender is stopped before it is detached, and both must happen here: m_sender is
        // declared after m_model and is therefore destroyed first.
        m_model.m_Sender.StopSender();
        m_model.m_Sender.AttachSender(nullptr);
        CarrowelParam.TableClear();
        g_wfmParam = m_saved.wfmParam;
        g_UISysTable = m_saved.uiTable;
        // g_pSysParamBuffer points into m_block, which dies with the fixture, so the old pointer
        // has to come back before that.
        g_pSysParamBuffer = m_saved.sysParamBuffer;
        g_SysParamLen = m_saved.sysParamLen;
        g_nLanguage = m_saved.language;
        g_GridNum = m_saved.gridNum;
        std::copy_n(m_saved.oldPosY, 3, g_OldPosY);
        g_CH1DexY = m_saved.deltas[0];
        g_CH2DexY = m_saved.deltas[1];
        g_MthDexY = m_saved.deltas[2];
        g_bSend = 1;
        g_ReadWfm = 0;
    }

    // A block of the simulated instrument's layout for the model, all zero but its
    // model index, in g_pSysParamBuffer with the key table loaded.
    void UseBlockOf(int model) {
        // The old key table is cleared first because the layout depends on the model. The buffer
        // length comes from the newly loaded table, so the order is clear, load, size.
        CarrowelParam.TableClear();
        ASSERT_NE(CarrowelParam.Trans_Init(SimParameterLayout(model).ProtocolText().c_str()), 0);
        m_block.assign(static_cast<std::size_t>(CarrowelParam.GetSysBufLen()), 0);
        // assign may move the vector's storage, so the global pointer is set again for each block.
        g_pSysParamBuffer = m_block.data();
        g_SysParamLen = static_cast<int>(m_block.size());
        Put("CONTROL-TYPE", model);
    }
    void Put(const std::string& key, std::int64_t value) {
        ASSERT_EQ(CarrowelParam.PCParamToDSOdata(key, value, m_block.data()), 1) << key;
    }
    // A block of the model that announces a new waveform.
    void UseWaveformBlock(int model, const char* runState, int dispMenu) {
        // The waveform fields are put on top of a fresh zero block, so a store depth that a test
        // doesn't set stays at index 0, which is "4K".
        UseBlockOf(model);
        Put("CONTROL-DISP-MENU", dispMenu);
        const std::vector<std::string> states = CUI_Sys_table::GlobalNames("TGSTATE", 0);
        const auto state = std::find(states.begin(), states.end(), runState);
        ASSERT_NE(state, states.end()) << runState;
        // The block holds the run state as its position in the global TGSTATE list, so the text is
        // looked up there and the distance from the start is stored.
        Put("TRIG-STATE", state - states.begin());
        g_ReadWfm = 1;
    }
    std::vector<Bytes> WaitForFrames(std::size_t count) {
        // After the expected count is reached, the wait goes on for two send pauses. A surplus
        // frame then has time to arrive and makes the caller's size check fail.
        WaitFor([&] { return m_sender.Frames().size() >= count; }, kWaitLimit);
        std::this_thread::sleep_for(2 * CDSOSetup::kAfterSendPause);
        return m_sender.Frames();
    }

    SavedGlobals m_saved;
    std::vector<char> m_block;
    CParamControl m_model;
    CRecordingHost m_host{m_model};
    CFrameRecorder m_sender;
    CParamIntake m_intake{m_model, m_host};
};

TEST_F(ParamIntakeTest, ConfiguresTheListsOnlyWhenModelOrLanguageChanges) {
    UseBlockOf(kModel402);
    m_intake.OnSysParamReceived();
    EXPECT_EQ(g_UISysTable.ConfiguredModel(), "Roroz-402");
    EXPECT_EQ(g_wfmParam.nControlType, kModel402);
    EXPECT_EQ(m_host.rootCaption, "Roroz-402");
    EXPECT_EQ(g_bSend, 1);

    // Configured behind the intake's back: the same model and language leave it so.
    std::string other = "Roroz-302";
    // Changing the table directly gives it a content the intake didn't choose. If the next
    // identical block reconfigured it, "Roroz-402" would return and the check below would fail.
    ASSERT_NE(g_UISysTable.ConfigueParam(other.data(), 0), 0);
    m_intake.OnSysParamReceived();
    EXPECT_EQ(g_UISysTable.ConfiguredModel(), "Roroz-302");

    // The model is unchanged here, so the language alone must bring the lists back to "Roroz-402".
    g_nLanguage = 1;
    m_intake.OnSysParamReceived();
    EXPECT_EQ(g_UISysTable.ConfiguredModel(), "Roroz-402");

    UseBlockOf(kModel302);
    m_intake.OnSysParamReceived();
    EXPECT_EQ(g_UISysTable.ConfiguredModel(), "Roroz-302");
    EXPECT_EQ(m_host.rootCaption, "Roroz-302");
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(ParamIntakeTest, ModelWithoutConfigurationIsRefusedAfterTheLockIsReleased) {
    struct Case {
        int model;
        unsigned int language;
        const char* message;
    };
    const Case cases[] = {
        {kModel502, 0, "Not exsit configuration files to this machine!"},
        {kModel502, 1, "该机器配置文件不存在!"},
        {13, 0, "Not exsit configuration files to this machine!"}, // no such model
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The block is laid out for the 502 and the model index is then overwritten, so that even
        // index 13 arrives in a well-formed block.
        UseBlockOf(kModel502);
        Put("CONTROL-TYPE", c.model);
        // The block says 1 and the setting holds 0. If it is still 0 afterwards, the intake
        // stopped after reading the model and before taking in the other settings.
        Put("DISPLAY-FORMAT", 1);
        g_wfmParam.nDisplayFormat = 0;
        g_nLanguage = c.language;
        g_bSend = 0;
        g_ReadWfm = 1;
        m_host.calls.clear();
        m_host.messages.clear();
        m_intake.OnSysParamReceived();
        // The refused model index is stored all the same, while g_bSend and g_ReadWfm below keep
        // the values set before the call.
        EXPECT_EQ(g_wfmParam.nControlType, c.model);
        EXPECT_EQ(m_host.calls, (std::vector<std::string>{"PostDisconnect", "ShowMessage"}));
        EXPECT_EQ(m_host.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(m_host.lockFreeAtMessage);
        EXPECT_EQ(g_wfmParam.nDisplayFormat, 0);
        EXPECT_EQ(g_bSend, 0);
        EXPECT_EQ(g_ReadWfm, 1);
        EXPECT_EQ(m_model.m_Sender.QueueLength(), 0u);
    }

    // The next block tries again.
    g_nLanguage = 0;
    UseBlockOf(kModel402);
    m_intake.OnSysParamReceived();
    EXPECT_EQ(g_UISysTable.ConfiguredModel(), "Roroz-402");
    EXPECT_EQ(m_host.rootCaption, "Roroz-402");
}

// The refusal message runs the event loop while it shows; the status poll's blocks that
// arrive meanwhile are not taken in: one message, the disconnect command posted before it.
// Once the message is closed, the next block is taken in again.
TEST_F(ParamIntakeTest, BlocksArrivingWhileTheRefusalShowsAreNotTakenIn) {
    for (const int model : {kModel502, 13}) {
        SCOPED_TRACE(model);
        UseBlockOf(kModel502);
        Put("CONTROL-TYPE", model);
        g_bSend = 0;
        m_host.calls.clear();
        m_host.messages.clear();
        int arrived = 0;
        m_host.whileShowing = [&] {
            // The counter lives outside the callback, so four blocks arrive in total, all of them
            // while the first message is still showing.
            for (; arrived < 4; ++arrived) {
                m_intake.OnSysParamReceived();
            }
        };
        m_intake.OnSysParamReceived();
        EXPECT_EQ(arrived, 4);
        EXPECT_EQ(m_host.calls, (std::vector<std::string>{"PostDisconnect", "ShowMessage"}));
        EXPECT_EQ(m_host.messages,
                  std::vector<std::string>{"Not exsit configuration files to this machine!"});
        EXPECT_EQ(g_bSend, 0);
        // The callback refers to the loop's own counter, so it must be dropped before that
        // variable goes out of scope.
        m_host.whileShowing = nullptr;
    }

    m_host.calls.clear();
    // The refused block is still in the buffer. Being refused afresh with both calls shows that
    // closing the message ended the blocking.
    m_intake.OnSysParamReceived();
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"PostDisconnect", "ShowMessage"}));
    UseBlockOf(kModel402);
    m_intake.OnSysParamReceived();
    EXPECT_EQ(m_host.rootCaption, "Roroz-402");
    EXPECT_EQ(g_bSend, 1);
}

TEST_F(ParamIntakeTest, BytesAreSignedAndTimesArriveInSeconds) {
    UseBlockOf(kModel402);
    // As a signed byte 0xFF is -1. The hold time counts picoseconds: 1000000 of them are 0.000001
    // s, shown as "1.000 us".
    Put("VERT-CH1-RPHASE", 0xFF);
    Put("TRIG-HOLDTIME", 1000000);
    m_intake.OnSysParamReceived();
    EXPECT_EQ(m_model.m_Channel[0].GetRPhase(), -1);
    EXPECT_EQ(m_model.m_Trigger.GetHoldTimeText(), "1.000 us");
}

TEST_F(ParamIntakeTest, RefusedVoltsPerDivisionIsShownAfterTheLockIsReleased) {
    UseBlockOf(0); // volts/div up to 5 V
    Put("VERT-CH1-VB", 12);
    Put("VERT-CH2-VB", 12);
    m_intake.OnSysParamReceived();
    // Each channel's refused index gives its own message. The caption is set before them and the
    // sender is released, so a bad volts/div doesn't stop the intake.
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"!", "!"}));
    EXPECT_TRUE(m_host.lockFreeAtMessage);
    EXPECT_EQ(m_host.calls.front(), "SetRootCaption");
    EXPECT_EQ(g_bSend, 1);
}

TEST_F(ParamIntakeTest, NoNewWaveformLeavesBuffersAndFollowsUnmovedZeroLevels) {
    // Only 1 announces a new waveform; 0 and 2 must behave alike and stay as they are.
    for (int readWfm : {0, 2}) {
        SCOPED_TRACE(readWfm);
        UseBlockOf(kModel402);
        Put("VERT-CH1-POS", 30);
        Put("VERT-CH2-POS", 40);
        g_ReadWfm = readWfm;
        g_CH1DexY = 0;
        // A nonzero delta marks a moved zero level. CH2 therefore keeps its old position 7
        // although the block says 40, while CH1 and math, with delta 0, follow to 30 and 9.
        g_CH2DexY = 5;
        g_MthDexY = 0;
        g_OldPosY[1] = 7;
        g_wfmParam.sZeroLevel[2] = 9;
        m_intake.OnSysParamReceived();
        EXPECT_EQ(g_ReadWfm, readWfm);
        EXPECT_EQ(g_OldPosY[0], 30);
        EXPECT_EQ(g_OldPosY[1], 7);
        EXPECT_EQ(g_OldPosY[2], 9);
        EXPECT_EQ(m_host.viewDepth, -1);
        EXPECT_EQ(m_model.m_Sender.QueueLength(), 0u);
    }
    EXPECT_TRUE(WaitForFrames(0).empty());
}

TEST_F(ParamIntakeTest, NewWaveformSizesTheRecordAndQueuesOneUnlock) {
    struct Case {
        const char* runState;
        int dispMenu;
        bool stopped;
        float ratio;
        float gridNum;
    };
    // The display menu selects the ratio: 0.8 when it is 1 and 0.96 when it is 0. The grid number
    // is 20 times that, 16 or 19.2.
    const Case cases[] = {
        {"Armed", 1, false, 0.8f, 16.0f}, {"Scan", 0, false, 0.96f, 19.2f},
        {"STOP", 1, true, 0.8f, 16.0f},   {"Astop", 0, true, 0.96f, 19.2f},
        {"Ready", 0, true, 0.96f, 19.2f},
    };
    const Bytes unlock = BuildCommandFrame({.nCode = CMD_LOCK, .nParam = 1, .llValue = 0});
    std::size_t frames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runState);
        UseWaveformBlock(kModel402, c.runState, c.dispMenu);
        Put("VERT-CH1-POS", 20);
        Put("VERT-CH2-POS", -10);
        g_wfmParam.sZeroLevel[2] = 3;
        g_OldPosY[0] = 5;
        g_OldPosY[1] = 6;
        g_OldPosY[2] = 7;
        m_host.calls.clear();
        // While the sender is held, a command stays in the queue, so the zero length seen in
        // OnParamChanged means that nothing was queued yet.
        g_bSend = 0;
        m_intake.OnSysParamReceived();
        EXPECT_EQ(g_wfmParam.strRunState, c.runState);
        EXPECT_EQ(g_ReadWfm, 0);
        EXPECT_FLOAT_EQ(g_GridNum, c.gridNum);
        EXPECT_FLOAT_EQ(m_host.viewRatio, c.ratio);
        EXPECT_EQ(m_host.viewDepth, 4000); // "4K"
        EXPECT_EQ(m_host.calls, (std::vector<std::string>{"SetViewsDataLength", "OnParamChanged",
                                                          "SetRootCaption"}));
        EXPECT_EQ(m_host.queuedAtParamChanged, 0u);
        if (c.stopped) {
            // Once stopped, the delta is the new level less the old: 20 - 5 = 15, -10 - 6 = -16
            // and 3 - 7 = -4. The old positions stay as the reference.
            EXPECT_EQ(g_CH1DexY, 15);
            EXPECT_EQ(g_CH2DexY, -16);
            EXPECT_EQ(g_MthDexY, -4);
            EXPECT_EQ(g_OldPosY[0], 5);
            EXPECT_EQ(g_OldPosY[2], 7);
        } else {
            // While running there is no shift to keep, so the deltas are zero and the old
            // positions take the new levels.
            EXPECT_EQ(g_CH1DexY, 0);
            EXPECT_EQ(g_CH2DexY, 0);
            EXPECT_EQ(g_MthDexY, 0);
            EXPECT_EQ(g_OldPosY[0], 20);
            EXPECT_EQ(g_OldPosY[1], -10);
            EXPECT_EQ(g_OldPosY[2], 3);
        }
        // The recorder keeps the frames of earlier cases, so the expected total grows by exactly
        // one with each case.
        const std::vector<Bytes> sent = WaitForFrames(++frames);
        ASSERT_EQ(sent.size(), frames);
        EXPECT_EQ(sent.back(), unlock);
    }
}

TEST_F(ParamIntakeTest, StoreDepthTextComesFromTheUiPositionAndTheBuffersGetTheGlobalIndex) {
    ASSERT_EQ(ObligateMemSpace(), 1);
    UseWaveformBlock(kModel202, "Armed", 0);
    Put("ACQURIE-STORE-DEPTH", 2); // "40K", UI position 1 of this model
    m_intake.OnSysParamReceived();
    EXPECT_EQ(m_model.m_Acquire.GetStoreDepthIndex(), 1);
    EXPECT_EQ(m_host.viewDepth, 40000);
    EXPECT_EQ(g_DepthSize, 40000);
    EXPECT_EQ(g_DepthNo, 2);
    // 38400 is 40000 times the 0.96 that goes with display menu 0.
    EXPECT_EQ(waveDataLen, 38400);
}

TEST_F(ParamIntakeTest, StoreDepthOutsideTheListSizesNothingButStillUnlocks) {
    // This first block leaves g_ReadWfm at 0 and so sends no unlock; its only use is to bring the
    // position to 3.
    UseBlockOf(kModel402);
    Put("ACQURIE-STORE-DEPTH", 3); // "512K", UI position 3
    m_intake.OnSysParamReceived();
    ASSERT_EQ(m_model.m_Acquire.GetStoreDepthIndex(), 3);

    // This model's list has three depths and not this one: the position stays 3.
    UseWaveformBlock(kModel202, "STOP", 1);
    Put("ACQURIE-STORE-DEPTH", 3);
    m_host.calls.clear();
    g_bSend = 0; // held until the intake releases it; the unlock goes out only then
    m_intake.OnSysParamReceived();
    EXPECT_EQ(m_model.m_Acquire.GetStoreDepthIndex(), 3);
    // With no depth to be found at position 3, the views are neither resized nor told of a change;
    // the grid, the wave flag and the unlock are still handled.
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"SetRootCaption"});
    EXPECT_EQ(g_ReadWfm, 0);
    EXPECT_FLOAT_EQ(g_GridNum, 16.0f);
    const std::vector<Bytes> sent = WaitForFrames(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], BuildCommandFrame({.nCode = CMD_LOCK, .nParam = 1, .llValue = 0}));
}

} // namespace
