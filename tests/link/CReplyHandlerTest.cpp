/*
 * Feeds hand-built reply frames to the CReplyHandler of a CInstrumentLink and checks what each one
 * leaves behind: shared globals, sample and text buffers, posted window messages and calls to the
 * fake host. Frames are built by small helpers and handed over one per read through Feed, so a
 * test reads as the sequence the instrument would send. The handler keeps running counts between
 * frames, so the order of the Feed calls is part of each test. Because the results sit in
 * process-wide globals, the fixture saves them, sets known values before every test and puts them
 * back afterwards. WholeRecordTest builds on that fixture and checks when a waveform record counts
 * as whole and is told to the views.
 */
#include "link/CReplyHandler.h"

#include "link/CInstrumentLink.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Small enough to overrun in a few chunks, yet larger than the ordinary transfers of 1600 or 20000
// samples, so only the tests that aim at the limit reach it.
constexpr int kDepth = 40000; // store depth of the fixture, samples
constexpr int kSysParamLen = 300;

Bytes Reply(int code, const Bytes& payload = {}) {
    return BuildReplyFrame(code, payload);
}

// The length travels as three bytes, lowest first: 3200 is 0x000C80 and goes out as 80 0C 00.
// Three bytes hold at most 16777215, so a larger argument would lose its top bits here.
Bytes Announcement(std::uint32_t samples) {
    return Reply(RSP_WAVE, {WAVE_ANNOUNCE, static_cast<unsigned char>(samples & 0xFF),
                            static_cast<unsigned char>((samples >> 8) & 0xFF),
                            static_cast<unsigned char>((samples >> 16) & 0xFF)});
}

// Samples first, first + 1, ... (wrapping at 256).
Bytes Samples(std::size_t count, unsigned char first = 1) {
    Bytes samples(count);
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

// The byte after the sub-code is the channel index, 0 for CH1 and 1 for CH2. It is cut to one
// byte, so a test can also pass an index such as 0xFF that names neither channel.
Bytes Chunk(int channel, const Bytes& samples) {
    Bytes payload = {WAVE_CHUNK, static_cast<unsigned char>(channel)};
    payload.insert(payload.end(), samples.begin(), samples.end());
    return Reply(RSP_WAVE, payload);
}

// Builds the replies whose first payload byte is a sub-code: file data, screen data and also wave
// data. With empty data the payload is the sub-code alone, which is how a screen series is closed.
Bytes Series(int code, int subCode, const Bytes& data = {}) {
    Bytes payload = {static_cast<unsigned char>(subCode)};
    payload.insert(payload.end(), data.begin(), data.end());
    return Reply(code, payload);
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

bool AllZero(const unsigned char* data, std::size_t size) {
    return std::all_of(data, data + size, [](unsigned char b) { return b == 0; });
}

// Whether another thread can take g_csLock right now.
bool LockIsFree() {
    // The probe needs a thread of its own, because try_lock on the thread that already holds the
    // lock would either succeed (recursive lock) or not be permitted (plain mutex). The get() call
    // waits for the answer, so the probe has let go of the lock again before the caller goes on.
    return std::async(std::launch::async,
                      [] {
                          if (!g_csLock.try_lock()) {
                              return false;
                          }
                          g_csLock.unlock();
                          return true;
                      })
        .get();
}

// The shared state the handler writes, saved before each test and put back after it.
struct SavedState {
    // The initializers read the globals at the moment the object is built. Since the fixture holds
    // it as a member, that is before SetUp changes anything. A global that a new test alters needs
    // a line here and one in Restore.
    int bSend = g_bSend;
    int waveTransOver = g_WaveTransOver;
    int readWfm = g_ReadWfm;
    int ct = g_CT;
    int getUI = g_bGetUI;
    int uiDataPos = UIDataPos;
    int overRecConfig = g_OverRecConfig;
    int recConfigRight = g_RecConfigRight;
    char configCheck = g_ConfigCheck;
    int respose = g_bRespose;
    int printProcess = g_bPrintProcess;
    int waveLen = waveDataLen;
    int waveDots = WaveDots;
    float gridNum = g_GridNum;
    HWND leftWnd = g_hLeftWnd;
    HWND vtBoardWnd = g_hVtBoardWnd;
    HWND mainWnd = g_hMainWnd;
    char* sysParamBuffer = g_pSysParamBuffer;
    int sysParamLen = g_SysParamLen;
    MenuCmd menuItem = cmdItem;
    CString runState = g_wfmParam.strRunState;

    void Restore() const {
        g_bSend = bSend;
        g_WaveTransOver = waveTransOver;
        g_ReadWfm = readWfm;
        g_CT = ct;
        g_bGetUI = getUI;
        UIDataPos = uiDataPos;
        g_OverRecConfig = overRecConfig;
        g_RecConfigRight = recConfigRight;
        g_ConfigCheck = configCheck;
        g_bRespose = respose;
        g_bPrintProcess = printProcess;
        waveDataLen = waveLen;
        WaveDots = waveDots;
        g_GridNum = gridNum;
        g_hLeftWnd = leftWnd;
        g_hVtBoardWnd = vtBoardWnd;
        g_hMainWnd = mainWnd;
        g_pSysParamBuffer = sysParamBuffer;
        g_SysParamLen = sysParamLen;
        cmdItem = menuItem;
        g_wfmParam.strRunState = runState;
        // These four areas are not saved, only cleared. SetUp itself clears just the configuration
        // text and the image, so tests that expect untouched parameter tables, such as
        // DropsRepliesThatLackTheirBytesOrDoNotFit, rely on this clearing after the previous test.
        std::memset(ADBufferUI, 0, sizeof(ADBufferUI));
        std::memset(ADBufferConfig, 0, sizeof(ADBufferConfig));
        std::memset(ADBufferSysParam, 0, sizeof(ADBufferSysParam));
        std::memset(ADBufferMenuParam, 0, sizeof(ADBufferMenuParam));
    }
};

// GoogleTest builds a new fixture for each test, so the link, its handler, the fake host and the
// list of posted messages start fresh, while the globals carry over and have to be set by hand.
// Three distinct fake handles let a test tell which main window a message went to.
class ReplyHandlerTest : public ::testing::Test {
protected:
    const HWND kLeft = FakeHandle(0x100);
    const HWND kPanel = FakeHandle(0x200);
    const HWND kMain = FakeHandle(0x300);

    void SetUp() override {
        // ASSERT rather than EXPECT, since the tests write through the buffers obtained here. The
        // tests also count on the sample buffers starting as zeros, so that bytes the handler did
        // not write can be recognised.
        ASSERT_EQ(ObligateMemSpace(), 1);
        ASSERT_EQ(MallocWaveDataBuf(kDepth, 2, 0.8f), 1);
        g_hLeftWnd = kLeft;
        g_hVtBoardWnd = kPanel;
        g_hMainWnd = kMain;
        m_sysParam.assign(kSysParamLen, 0);
        // The global points into a vector owned by the fixture. TearDown has to put the old
        // pointer back before the fixture is destroyed, or the global would point at freed memory.
        g_pSysParamBuffer = m_sysParam.data();
        g_SysParamLen = kSysParamLen;
        // With 16 divisions the expected samples per division are easy to follow: 40000 / 16 =
        // 2500 and 3200 / 16 = 200.
        g_GridNum = 16.0f;
        g_bSend = 0;
        g_CT = 0;
        g_ReadWfm = 0;
        g_WaveTransOver = 0;
        g_bGetUI = 0;
        g_bRespose = 0;
        g_bPrintProcess = 0;
        g_OverRecConfig = 0;
        g_RecConfigRight = 0;
        g_ConfigCheck = 0;
        cmdItem = {0, 0};
        g_wfmParam.strRunState = "STOP";
        std::memset(ADBufferConfig, 0, sizeof(ADBufferConfig));
        std::memset(ADBufferUI, 0, sizeof(ADBufferUI));
        // Reset also returns UIDataPos to 0, which the assignments above do not do. Without it a
        // screen test could begin at the position an earlier test left.
        m_link.Replies().Reset();
    }

    void TearDown() override {
        // Memory is released first and the globals are restored second, so whatever the release
        // does to a saved global is overwritten with the value from before the test.
        FreeMemSpace();
        m_saved.Restore();
    }

    // One call stands for one read from the device, so the handler gets the whole vector at once,
    // including anything cut off or appended by the test.
    void Feed(const Bytes& bytes) { m_link.Replies().HandleRead(bytes.data(), bytes.size()); }

    // A live view of every kind, to see which are told of a record.
    void AddLiveViews() {
        for (CFakeLinkView& view : m_views) {
            m_host.AddView(view);
        }
    }

    // Leaves out messages to the three fixture windows and keeps the rest in posting order. The
    // result can therefore be compared with a plain list, which checks the order of the views as
    // well as which of them were told.
    std::vector<unsigned int> ViewMessages() const {
        std::vector<unsigned int> messages;
        for (const PostedMessage& posted : m_windows.Posted()) {
            if (posted.window != kLeft && posted.window != kPanel && posted.window != kMain) {
                messages.push_back(posted.message);
            }
        }
        return messages;
    }

    // Members are built in the order they are declared, so the globals are captured before the
    // link and its handler exist and could touch them.
    SavedState m_saved;
    std::vector<char> m_sysParam;
    CRecordingWindowService m_windows;
    CFakeLinkHost m_host;
    CInstrumentLink m_link{m_host};
    // One view of each kind, in the same order as kAllViewMessages. Their handles 1 to 6 differ
    // from the three fixture windows, which is what ViewMessages depends on.
    std::array<CFakeLinkView, 6> m_views = {
        CFakeLinkView(LinkViewKind::WaveSheet, FakeHandle(1), true),
        CFakeLinkView(LinkViewKind::Measurement, FakeHandle(2), true),
        CFakeLinkView(LinkViewKind::Tabular, FakeHandle(3), true),
        CFakeLinkView(LinkViewKind::PowerSpectrum, FakeHandle(4), true),
        CFakeLinkView(LinkViewKind::Arithmetic, FakeHandle(5), true),
        CFakeLinkView(LinkViewKind::Bus, FakeHandle(6), true),
    };
};

const std::vector<unsigned int> kAllViewMessages = {
    WM_WAVE_NEWDATA,     WM_MEASURE_NEWDATA, WM_TABULAR_NEWDATA,
    WM_SPECTRUM_NEWDATA, WM_ARITH_NEWDATA,   WM_BUS_NEWDATA,
};

// ---- Checking the frame -------------------------------------------------------------

TEST_F(ReplyHandlerTest, ChecksEachReadBeforeHandlingIt) {
    Bytes wrongSum = Reply(RSP_ACK_KEY);
    // Flipping one bit of the last byte, the check byte, leaves the length right and the sum
    // wrong, so only the sum check can refuse this read.
    wrongSum.back() ^= 0x01;
    Bytes cut = Reply(RSP_LOCK, {1, 1});
    // Without its last byte the frame still states its full length, which now reaches one byte
    // past the end of the read.
    cut.pop_back();
    Bytes padded = Reply(RSP_ACK_KEY);
    padded.insert(padded.end(), {0x53, 0x00, 0x00, 0x99});
    Bytes otherStart = Reply(RSP_ACK_KEY);
    otherStart[0] = kCFrameStart;

    struct Case {
        const char* name;
        Bytes read;
        int send;
        int respose;
    };
    // A read that is refused still sets g_bSend, even an empty one, so the sender is not left
    // waiting; g_bRespose is set only by a valid frame. A read with another start byte is the
    // exception and leaves both flags alone.
    const Case cases[] = {
        {"valid acknowledgement", Reply(RSP_ACK_KEY), 1, 1},
        {"extra bytes after a valid frame", padded, 1, 1},
        {"three bytes", {0x53, 0x02, 0x00}, 1, 0},
        {"nothing", {}, 1, 0},
        {"wrong check byte", wrongSum, 1, 0},
        {"length beyond the read", cut, 1, 0},
        {"other start byte", otherStart, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bSend = 0;
        g_bRespose = 0;
        Feed(c.read);
        EXPECT_EQ(g_bSend, c.send);
        EXPECT_EQ(g_bRespose, c.respose);
        EXPECT_TRUE(m_windows.Posted().empty());
    }
}

TEST_F(ReplyHandlerTest, AcknowledgementsReleaseTheHandShakeAndUnknownCodesDoNothing) {
    struct Case {
        int code;
        int send;
    };
    // The payload {1, 2, 3} fed with each code shows that an acknowledgement is recognised by its
    // code alone. Codes outside the set leave g_bSend at 0, although their frames pass the checks.
    const Case cases[] = {
        {RSP_ACK_STOP, 1},
        {RSP_ACK_4, 1},
        {RSP_ACK_WRITE_SYSPARAM, 1},
        {RSP_ACK_KEY, 1},
        {RSP_ACK_WRITE_MENU_ITEM, 1},
        {RSP_ACK_WRITE_SYSPARAM_ITEM, 1},
        {0x86, 0},
        {0x7F, 0},
        {0xA1, 0},
        {0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g_bSend = 0;
        Feed(Reply(c.code, {1, 2, 3}));
        EXPECT_EQ(g_bSend, c.send);
    }
    EXPECT_TRUE(m_windows.Posted().empty());
    EXPECT_EQ(g_WaveTransOver, 0);
    EXPECT_EQ(g_ReadWfm, 0);
}

// ---- Replies that lack their bytes or do not fit ---------------------------------------

TEST_F(ReplyHandlerTest, DropsRepliesThatLackTheirBytesOrDoNotFit) {
    // One byte less than both parameter tables together. The tables must still be all zero at the
    // end, so the handler may not store the part that did arrive.
    const Bytes params(kSysParamAreaBytes + kMenuParamAreaBytes - 1, 0x11);
    struct Case {
        const char* name;
        Bytes frame;
        MenuCmd menuItem = {0, 0};
    };
    // A menu entry lies at group * 6 + item. {40, 0} gives 240, one past the last position 239;
    // {0, -1} and {-1, 5} both give -1; and 0x7FFFFFFF * 6 does not fit a 32-bit int. For a
    // parameter item the address follows the width and one more byte, low byte first: width 4 at
    // 125 would end at 129 in an area of 128 bytes, and the bytes 0, 1 mean address 256, which
    // would wrongly become 0 if the high byte were ignored.
    const Case cases[] = {
        {"lock without its flag", Reply(RSP_LOCK, {1})},
        {"wave without sub-code", Reply(RSP_WAVE)},
        {"announcement with two length bytes", Reply(RSP_WAVE, {WAVE_ANNOUNCE, 0x10, 0x00})},
        {"chunk without channel", Reply(RSP_WAVE, {WAVE_CHUNK})},
        {"parameters one byte short", Reply(RSP_PARAMS, params)},
        {"menu item without value", Reply(RSP_MENU_ITEM)},
        {"menu item past the menu area", Reply(RSP_MENU_ITEM, {9}), {40, 0}},
        {"menu item before the menu area", Reply(RSP_MENU_ITEM, {9}), {0, -1}},
        {"menu item of a negative group", Reply(RSP_MENU_ITEM, {9}), {-1, 5}},
        {"menu item of a huge group", Reply(RSP_MENU_ITEM, {9}), {0x7FFFFFFF, 0}},
        {"item without width", Reply(RSP_SYSPARAM_ITEM)},
        {"item of width 2 with one value byte", Reply(RSP_SYSPARAM_ITEM, {2, 1, 0, 0, 9})},
        {"item of width 8 without address", Reply(RSP_SYSPARAM_ITEM, {8, 1})},
        {"item past the area", Reply(RSP_SYSPARAM_ITEM, {4, 1, 125, 0, 1, 2, 3, 4})},
        {"item at a 16-bit address", Reply(RSP_SYSPARAM_ITEM, {1, 1, 0, 1, 7})},
        {"file data without sub-code", Reply(RSP_FILE_DATA)},
        {"file end without sum byte", Reply(RSP_FILE_DATA, {SERIES_END})},
        {"screen without sub-code", Reply(RSP_SCREEN)},
        {"parameter block one byte short", Reply(RSP_SYSPARAM, Bytes(kSysParamLen - 1, 7))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bSend = 0;
        // With g_CT at 1 a complete lock reply would be skipped and g_CT cleared. It must still be
        // 1 afterwards, so a lock reply without its flag byte does not use up the skip.
        g_CT = 1;
        cmdItem = c.menuItem;
        Feed(c.frame);
        // Each dropped reply still releases the hand-shake, although nothing is stored, posted or
        // passed to the host.
        EXPECT_EQ(g_bSend, 1);
        EXPECT_EQ(g_CT, 1);
        EXPECT_EQ(g_WaveTransOver, 0);
        EXPECT_EQ(g_OverRecConfig, 0);
        EXPECT_EQ(g_bGetUI, 0);
        EXPECT_TRUE(m_windows.Posted().empty());
        EXPECT_TRUE(m_host.Updates().empty());
    }
    EXPECT_TRUE(AllZero(reinterpret_cast<unsigned char*>(ADBufferSysParam), kSysParamAreaBytes));
    EXPECT_TRUE(AllZero(reinterpret_cast<unsigned char*>(ADBufferMenuParam), kMenuParamAreaBytes));
    EXPECT_TRUE(AllZero(reinterpret_cast<unsigned char*>(m_sysParam.data()), kSysParamLen));
}

// ---- System-parameter block, parameter tables and single items -----------------------

TEST_F(ReplyHandlerTest, StoresTheParameterBlockAndLeavesTheHandShakeToTheTree) {
    // The reply carries 320 bytes for a buffer of 300. The first 300 are stored and the surplus is
    // left out, so a longer block is accepted while a shorter one is dropped.
    Bytes block = Samples(kSysParamLen + 20, 3);
    Feed(Reply(RSP_SYSPARAM, block));
    EXPECT_TRUE(std::equal(m_sysParam.begin(), m_sysParam.end(),
                           reinterpret_cast<const char*>(block.data())));
    // Unlike the other parameter replies, this one leaves g_bSend at 0 when it succeeds. The
    // window that gets the message has to release the hand-shake.
    EXPECT_EQ(g_bSend, 0);
    EXPECT_EQ(m_windows.Posted(), (std::vector<PostedMessage>{{kLeft, WM_SYSPARAM_NEWDATA, 0, 0}}));
}

TEST_F(ReplyHandlerTest, DropsTheParameterBlockWhileNoBufferExists) {
    g_pSysParamBuffer = nullptr;
    Feed(Reply(RSP_SYSPARAM, Bytes(kSysParamLen, 5)));
    // With no buffer nobody is told of a block, so nobody else would release the hand-shake; the
    // handler does it itself here.
    EXPECT_EQ(g_bSend, 1);
    EXPECT_TRUE(m_windows.Posted().empty());
}

TEST_F(ReplyHandlerTest, StoresBothParameterTables) {
    const Bytes sysArea = Samples(kSysParamAreaBytes, 1);
    // The two tables start from different values, 1 and 200, so a table stored in the wrong place
    // or at a shifted offset would not compare equal.
    const Bytes menuArea = Samples(kMenuParamAreaBytes, 200);
    Bytes payload = sysArea;
    payload.insert(payload.end(), menuArea.begin(), menuArea.end());
    Feed(Reply(RSP_PARAMS, payload));
    EXPECT_EQ(std::memcmp(ADBufferSysParam, sysArea.data(), sysArea.size()), 0);
    EXPECT_EQ(std::memcmp(ADBufferMenuParam, menuArea.data(), menuArea.size()), 0);
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(m_windows.Posted(WM_SYSPARAM_NEWDATA).size(), 1u);
}

TEST_F(ReplyHandlerTest, StoresAMenuItemAtItsEntry) {
    struct Case {
        MenuCmd entry;
        int position;
    };
    // The reply carries only the value; where it goes comes from cmdItem, set when the item was
    // asked for. {2, 3} gives 2 * 6 + 3 = 15. {0, 7} gives 7, the same place as {1, 1}: the
    // resulting position is checked, not the item number by itself.
    const Case cases[] = {{{0, 0}, 0}, {{2, 3}, 15}, {{39, 5}, 239}, {{0, 7}, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        g_bSend = 0;
        cmdItem = c.entry;
        Feed(Reply(RSP_MENU_ITEM, {0xA5}));
        EXPECT_EQ(static_cast<unsigned char>(ADBufferMenuParam[c.position]), 0xA5);
        EXPECT_EQ(g_bSend, 1);
    }
    EXPECT_EQ(m_windows.Posted(WM_SYSPARAM_NEWDATA).size(), std::size(cases));
}

TEST_F(ReplyHandlerTest, StoresASystemParameterItemOfEachWidth) {
    struct Case {
        unsigned char width;
        unsigned char address;
    };
    // Widths 4 at address 124 and 8 at address 120 both end exactly at byte 128, the end of the
    // area, so they must still be accepted.
    const Case cases[] = {{1, 0}, {2, 10}, {4, 124}, {8, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.width));
        std::memset(ADBufferSysParam, 0, sizeof(ADBufferSysParam));
        Bytes payload = {c.width, 1, c.address, 0};
        // The values start at 0xF1 and so contain no zero byte. Counting the zeros that remain
        // therefore shows that exactly c.width bytes were written; a stored 0xEE would make the
        // count one too small.
        const Bytes value = Samples(c.width, 0xF1);
        payload.insert(payload.end(), value.begin(), value.end());
        payload.push_back(0xEE); // beyond the value: not stored
        g_bSend = 0;
        Feed(Reply(RSP_SYSPARAM_ITEM, payload));
        EXPECT_EQ(std::memcmp(ADBufferSysParam + c.address, value.data(), c.width), 0);
        EXPECT_EQ(std::count(std::begin(ADBufferSysParam), std::end(ADBufferSysParam), 0),
                  kSysParamAreaBytes - c.width);
        EXPECT_EQ(g_bSend, 1);
    }
    EXPECT_EQ(m_windows.Posted(WM_SYSPARAM_NEWDATA).size(), std::size(cases));
}

TEST_F(ReplyHandlerTest, ItemOfAnotherWidthStoresNothingButIsAnnounced) {
    // Only the widths 1, 2, 4 and 8 are stored. Another width is not treated as a short reply: the
    // window still gets its message, five in all for these five cases.
    for (unsigned char width : {0, 3, 5, 16, 255}) {
        SCOPED_TRACE(static_cast<int>(width));
        g_bSend = 0;
        Feed(Reply(RSP_SYSPARAM_ITEM, {width, 1, 0, 0, 1, 2, 3}));
        EXPECT_EQ(g_bSend, 1);
    }
    EXPECT_TRUE(AllZero(reinterpret_cast<unsigned char*>(ADBufferSysParam), kSysParamAreaBytes));
    EXPECT_EQ(m_windows.Posted(WM_SYSPARAM_NEWDATA).size(), 5u);
}

// ---- Lock and abort ------------------------------------------------------------------

TEST_F(ReplyHandlerTest, LockReplySetsTheWaveformFlagsFromItsByte) {
    struct Case {
        unsigned char flag;
        int readWfmBefore;
        int readWfmAfter;
    };
    // Flag 0 clears g_ReadWfm and 1 sets it, while another value leaves it as it was, which is why
    // 7 is tried from both 0 and 1. g_WaveTransOver is set in each case, whatever the flag.
    const Case cases[] = {{0, 1, 0}, {1, 0, 1}, {7, 0, 0}, {7, 1, 1}, {0xFF, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flag));
        g_bSend = 0;
        g_WaveTransOver = 0;
        g_ReadWfm = c.readWfmBefore;
        Feed(Reply(RSP_LOCK, {1, c.flag}));
        EXPECT_EQ(g_bSend, 1);
        EXPECT_EQ(g_WaveTransOver, 1);
        EXPECT_EQ(g_ReadWfm, c.readWfmAfter);
    }
}

TEST_F(ReplyHandlerTest, LockReplyAfterTheTreesLockIsSkippedOnce) {
    // g_CT marks that the next lock reply answers a lock sent by the tree. That reply uses the
    // mark up and releases the hand-shake but touches neither waveform flag, so only the second,
    // identical reply takes effect.
    g_CT = 1;
    Feed(Reply(RSP_LOCK, {1, 1}));
    EXPECT_EQ(g_CT, 0);
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(g_ReadWfm, 0);
    EXPECT_EQ(g_WaveTransOver, 0);

    Feed(Reply(RSP_LOCK, {1, 1}));
    EXPECT_EQ(g_ReadWfm, 1);
    EXPECT_EQ(g_WaveTransOver, 1);
}

// The unlock that follows the channel reads, and the tree's unlock, do not re-arm the
// data poll: only the answer to its own lock does.
TEST_F(ReplyHandlerTest, OnlyTheAnswerToALockReArmsTheDataPoll) {
    const Bytes unlock = BuildCommandFrame({.nCode = CMD_LOCK, .nParam = 1, .llValue = 0});
    const Bytes lock = BuildCommandFrame({.nCode = CMD_LOCK, .nParam = 1, .llValue = 1});
    g_ReadWfm = 1;
    m_link.Replies().NoteFrameSent(unlock);
    // The handler remembers the flag of the last lock command sent. This frame of another code
    // goes out in between and must not replace what it remembers.
    m_link.Replies().NoteFrameSent(BuildCommandFrame({.nCode = CMD_READ_SYSPARAM}));
    Feed(Reply(RSP_LOCK, {1, 0}));
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(g_WaveTransOver, 0);
    // The reply to an unlock still carries its flag into g_ReadWfm, here from 1 to 0; only
    // g_WaveTransOver is held back.
    EXPECT_EQ(g_ReadWfm, 0);

    m_link.Replies().NoteFrameSent(lock);
    Feed(Reply(RSP_LOCK, {1, 1}));
    EXPECT_EQ(g_WaveTransOver, 1);
    EXPECT_EQ(g_ReadWfm, 1);

    // A frame of another code sent after the lock, whatever its byte at the lock flag's
    // place (a CH1 read carries 0 there), leaves the lock's flag as it was.
    g_WaveTransOver = 0;
    m_link.Replies().NoteFrameSent(lock);
    m_link.Replies().NoteFrameSent(
        BuildCommandFrame({.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 1}));
    Feed(Reply(RSP_LOCK, {1, 1}));
    EXPECT_EQ(g_WaveTransOver, 1);
}

TEST_F(ReplyHandlerTest, AbortForgetsTheRecordAndEmptiesTheQueueUnderTheLock) {
    bool lockHeld = false;
    // The host calls this back while the queue is being emptied, which is the one moment at which
    // the test can see whether the handler holds g_csLock.
    m_host.onClearQueue = [&] { lockHeld = !LockIsFree(); };
    g_ReadWfm = 1;
    Feed(Chunk(0, Samples(100, 1)));
    Feed(Reply(RSP_ABORT));
    EXPECT_EQ(m_host.QueueClears(), 1);
    EXPECT_TRUE(lockHeld);
    EXPECT_EQ(g_ReadWfm, 0);
    EXPECT_EQ(g_WaveTransOver, 1);
    EXPECT_EQ(g_bSend, 1);
    EXPECT_TRUE(LockIsFree());

    Feed(Chunk(0, Samples(10, 50)));
    // The ten new samples go to the start of the buffer, so the count was forgotten. Index 10
    // still holds 11 from the first chunk, whose samples ran 1, 2, 3 and so on: an abort does not
    // clear the samples themselves.
    EXPECT_EQ(ADBufferCH1[0], 50);
    EXPECT_EQ(ADBufferCH1[10], 11);
}

// ---- Waveform transfer ---------------------------------------------------------------

TEST_F(ReplyHandlerTest, AnnouncementSetsTheRecordLengthWithinTheDepth) {
    // 4000000 is far above the depth, so the length is cut to 40000 before it reaches waveDataLen,
    // the samples per division and the host.
    Feed(Announcement(4000000));
    EXPECT_EQ(waveDataLen, kDepth);
    EXPECT_EQ(WaveDots, 2500);
    EXPECT_EQ(m_host.Updates(), std::vector<int>{kDepth});
    EXPECT_EQ(g_bSend, 0);

    Feed(Announcement(3200));
    EXPECT_EQ(waveDataLen, 3200);
    EXPECT_EQ(WaveDots, 200);
    EXPECT_EQ(m_host.Updates(), (std::vector<int>{kDepth, 3200}));
}

TEST_F(ReplyHandlerTest, SamplesPerDivisionAreTruncatedAndNeverDivideByNothing) {
    struct Case {
        std::uint32_t length;
        float grid;
        int dots;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The float 19.2f lies slightly above 19.2, so 3840 / 19.2f comes out just below 200 and
    // simply cutting it off would give 199, yet 200 is expected. Real fractions are cut: 3200 /
    // 19.2 = 166.67 gives 166. A grid of zero, below zero, infinite or not a number leaves
    // WaveDots alone. So does a quotient that is too large: 40000 / 0.04 is about 1000000, which
    // fits an int but is still refused.
    const Case cases[] = {
        {3840, 19.2f, 200}, {3200, 16.0f, 200},   {3200, 19.2f, 166},  {30, 16.0f, 1},
        {3000, 16.0f, 187}, {38400, 19.2f, 2000}, {0, 16.0f, 0},       {100, 0.1f, 1000},
        {3000, 1e30f, 0},   {3000, 0.0f, -7},     {3000, -16.0f, -7},  {3000, nan, -7},
        {3000, inf, -7},    {kDepth, 1e-30f, -7}, {kDepth, 0.04f, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.grid);
        // A value no division could give here, so -7 afterwards means WaveDots was not written.
        // The record length is taken over even then.
        WaveDots = -7;
        g_GridNum = c.grid;
        Feed(Announcement(c.length));
        EXPECT_EQ(waveDataLen, static_cast<int>(c.length));
        EXPECT_EQ(WaveDots, c.dots);
    }
}

TEST_F(ReplyHandlerTest, ChunksAppendAtTheRunningCountOfTheirChannel) {
    Feed(Chunk(0, Samples(500, 1)));
    Feed(Chunk(1, Samples(300, 101)));
    Feed(Chunk(0, Samples(500, 7)));
    EXPECT_EQ(ADBufferCH1[0], 1);
    // Samples counts 1, 2, 3 and wraps at 256, so index 499 holds 500 - 256 = 244. In the second
    // chunk, which starts at 7, the last sample is 506 - 256 = 250. The CH2 chunk in between must
    // not shift the place where CH1 goes on.
    EXPECT_EQ(ADBufferCH1[499], static_cast<unsigned char>(500));
    EXPECT_EQ(ADBufferCH1[500], 7);
    EXPECT_EQ(ADBufferCH1[999], static_cast<unsigned char>(7 + 499));
    EXPECT_EQ(ADBufferCH1[1000], 0);
    EXPECT_EQ(ADBufferCH2[0], 101);
    EXPECT_EQ(ADBufferCH2[300], 0);
    EXPECT_EQ(g_bSend, 0);
    EXPECT_TRUE(m_windows.Posted().empty());

    Feed(Reply(RSP_WAVE, {WAVE_END}));
    EXPECT_EQ(waveDataLen, 1000); // the CH1 count, as nothing was announced
}

TEST_F(ReplyHandlerTest, SamplesBeyondTheDepthAreCountedButNotStored) {
    // The depth rounded up to whole memory pages. The bytes from kDepth to that boundary are
    // checked too, so writing even one sample past the depth would show.
    const std::size_t runBytes =
        (kDepth + kMemoryPageBytes - 1) / kMemoryPageBytes * kMemoryPageBytes;
    Feed(Chunk(0, Bytes(39800, 0x11)));
    // 39800 + 500 = 40300, so the first 200 samples of this chunk are stored and the other 300 are
    // only counted.
    Feed(Chunk(0, Bytes(500, 0x22)));
    EXPECT_EQ(ADBufferCH1[39799], 0x11);
    EXPECT_EQ(ADBufferCH1[39800], 0x22);
    EXPECT_EQ(ADBufferCH1[kDepth - 1], 0x22);
    EXPECT_TRUE(AllZero(ADBufferCH1 + kDepth, runBytes - kDepth));
    EXPECT_TRUE(AllZero(ADBufferCH2, kDepth));

    // The count is 40300 now: a further chunk lies wholly beyond the depth.
    Feed(Chunk(0, Bytes(10, 0x33)));
    EXPECT_EQ(std::count(ADBufferCH1, ADBufferCH1 + runBytes, 0x33), 0);
    Feed(Reply(RSP_WAVE, {WAVE_END}));
    // The count has gone past 40000 by now, but the length taken from it is cut to the depth, as
    // an announced one is.
    EXPECT_EQ(waveDataLen, kDepth);
}

TEST_F(ReplyHandlerTest, ChunkOfAnotherChannelIsIgnored) {
    for (unsigned char channel : {2, 3, 0x80, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(channel));
        Feed(Chunk(channel, Samples(50, 1)));
    }
    EXPECT_TRUE(AllZero(ADBufferCH1, kDepth));
    EXPECT_TRUE(AllZero(ADBufferCH2, kDepth));
    EXPECT_EQ(g_bSend, 0);
    const int before = waveDataLen;
    Feed(Reply(RSP_WAVE, {WAVE_END}));
    EXPECT_EQ(waveDataLen, before); // no count grew
}

TEST_F(ReplyHandlerTest, EndWithoutAnnouncementTakesTheLengthFromTheCounts) {
    struct Case {
        const char* name;
        std::size_t ch1;
        std::size_t ch2;
        int length;
    };
    // CH1's count decides whenever it is not zero, even if CH2 has more samples: 1200 against 3000
    // gives 1200. CH2's count is used only when CH1 has none. With neither, the old length 1234
    // stays, but the samples per division are still worked out, 1234 / 16 = 77, and the host is
    // still told.
    const Case cases[] = {
        {"CH2 only", 0, 3000, 3000},
        {"CH1 first", 1200, 3000, 1200},
        {"no samples", 0, 0, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waveDataLen = 1234;
        WaveDots = 0;
        m_windows.Clear();
        const std::size_t updatesBefore = m_host.Updates().size();
        if (c.ch1 != 0) {
            Feed(Chunk(0, Bytes(c.ch1, 1)));
        }
        if (c.ch2 != 0) {
            Feed(Chunk(1, Bytes(c.ch2, 1)));
        }
        g_bSend = 0;
        Feed(Reply(RSP_WAVE, {WAVE_END}));
        EXPECT_EQ(waveDataLen, c.length);
        EXPECT_EQ(WaveDots, c.length / 16);
        ASSERT_EQ(m_host.Updates().size(), updatesBefore + 1);
        EXPECT_EQ(m_host.Updates().back(), c.length);
        EXPECT_EQ(g_bSend, 1);
    }
}

TEST_F(ReplyHandlerTest, EndAfterAnnouncementKeepsTheAnnouncedLengthAndTellsTheViews) {
    AddLiveViews();
    // Index 2 is the tabular view. It stays registered with the host but is no longer live, so its
    // message is the one missing from the expected list.
    m_views[2].SetLive(false);
    Feed(Announcement(20000));
    Feed(Chunk(0, Bytes(20000, 1)));
    Feed(Reply(RSP_WAVE, {WAVE_END}));
    EXPECT_EQ(waveDataLen, 20000);
    // One entry only: the length was passed on with the announcement, and the end does not pass it
    // on again.
    EXPECT_EQ(m_host.Updates(), std::vector<int>{20000});
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(ViewMessages(),
              (std::vector<unsigned int>{WM_WAVE_NEWDATA, WM_MEASURE_NEWDATA, WM_SPECTRUM_NEWDATA,
                                         WM_ARITH_NEWDATA, WM_BUS_NEWDATA}));

    // The next record starts from the beginning of the buffers.
    Feed(Chunk(0, Bytes(10, 9)));
    EXPECT_EQ(ADBufferCH1[0], 9);
    // Sample 10 is left over from the record before. Starting a new record resets the counts but
    // does not clear the buffers.
    EXPECT_EQ(ADBufferCH1[10], 1);
}

TEST_F(ReplyHandlerTest, WhilePrintingOnlyArithmeticAndBusViewsAreTold) {
    AddLiveViews();
    g_bPrintProcess = 1;
    Feed(Chunk(0, Bytes(100, 1)));
    Feed(Reply(RSP_WAVE, {WAVE_END}));
    EXPECT_EQ(ViewMessages(), (std::vector<unsigned int>{WM_ARITH_NEWDATA, WM_BUS_NEWDATA}));
}

TEST_F(ReplyHandlerTest, StatusEndTellsTheViewsOnlyInAStateWithARecord) {
    AddLiveViews();
    struct Case {
        const char* state;
        bool told;
    };
    // The state text must match exactly, including upper and lower case and trailing spaces:
    // "stop" and "STOP " do not count as "STOP".
    const Case cases[] = {{"STOP", true},  {"Ready", true}, {"Astop", true},  {"Armed", true},
                          {"Scan", false}, {"stop", false}, {"STOP ", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        m_windows.Clear();
        g_wfmParam.strRunState = c.state;
        Feed(Chunk(1, Bytes(100, 4)));
        const std::size_t updatesBefore = m_host.Updates().size();
        g_bSend = 0;
        Feed(Reply(RSP_WAVE, {WAVE_END_STATUS}));
        EXPECT_EQ(g_bSend, 1);
        EXPECT_EQ(ViewMessages(), c.told ? kAllViewMessages : std::vector<unsigned int>{});
        // Unlike a plain end, the status form neither works out a new length nor tells the host of
        // one.
        EXPECT_EQ(m_host.Updates().size(), updatesBefore);
        // The counts restarted: an end now finds no samples.
        const int before = waveDataLen;
        Feed(Reply(RSP_WAVE, {WAVE_END}));
        EXPECT_EQ(waveDataLen, before);
    }
}

TEST_F(ReplyHandlerTest, OtherWaveSubCodesDoNothing) {
    for (unsigned char subCode : {4, 0x7F, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(subCode));
        Feed(Reply(RSP_WAVE, {subCode, 0, 1, 2, 3}));
    }
    EXPECT_EQ(g_bSend, 0);
    EXPECT_TRUE(m_windows.Posted().empty());
    EXPECT_TRUE(m_host.Updates().empty());
    EXPECT_TRUE(AllZero(ADBufferCH1, kDepth));
}

TEST_F(ReplyHandlerTest, AnnouncementStartsANewRecordAfterALostEnd) {
    Feed(Announcement(1000));
    Feed(Chunk(0, Bytes(300, 0x11)));
    Feed(Chunk(1, Bytes(200, 0x22)));
    // The end of that record was lost; the next one begins.
    Feed(Announcement(1000));
    Feed(Chunk(0, Bytes(100, 0x33)));
    Feed(Chunk(1, Bytes(100, 0x44)));
    EXPECT_EQ(ADBufferCH1[0], 0x33);
    // The second record overwrites samples 0 to 99 only, so index 100 still shows the first
    // record. Had the counts gone on, the new CH1 samples would lie from 300 on, and index 300
    // would hold 0x33 instead of 0.
    EXPECT_EQ(ADBufferCH1[100], 0x11);
    EXPECT_EQ(ADBufferCH1[300], 0);
    EXPECT_EQ(ADBufferCH2[0], 0x44);
    EXPECT_EQ(ADBufferCH2[100], 0x22);
    EXPECT_EQ(ADBufferCH2[200], 0);
}

// ---- Whole records --------------------------------------------------------------------

// One channel's transfer as the instrument sends it: announcement, chunks of 500 samples
// of the value fill, end.
std::vector<Bytes> Transfer(int channel, std::size_t samples, unsigned char fill,
                            bool announced = true) {
    std::vector<Bytes> frames;
    if (announced) {
        frames.push_back(Announcement(static_cast<std::uint32_t>(samples)));
    }
    // The last chunk takes what is left: 1600 samples go out as 500, 500, 500 and 100. With zero
    // samples no chunk is made and the end follows directly.
    for (std::size_t sent = 0; sent < samples; sent += 500) {
        frames.push_back(Chunk(channel, Bytes(std::min<std::size_t>(500, samples - sent), fill)));
    }
    frames.push_back(Reply(RSP_WAVE, {WAVE_END}));
    return frames;
}

// Adds a live view of each kind to the fixture, so that a record being told shows as messages to
// the views. Tests here call ExpectRecord with the channels a poll asks for, or leave it out to
// see what happens without a poll.
class WholeRecordTest : public ReplyHandlerTest {
protected:
    void SetUp() override {
        ReplyHandlerTest::SetUp();
        AddLiveViews();
    }

    void FeedAll(const std::vector<Bytes>& frames) {
        for (const Bytes& frame : frames) {
            Feed(frame);
        }
    }

    // The wave sheet gets one message per record told, so counting its messages counts the
    // records.
    std::size_t SheetNotices() const { return m_windows.Posted(WM_WAVE_NEWDATA).size(); }
    std::uint64_t Incomplete() { return m_link.Replies().IncompleteRecordCount(); }

    static constexpr unsigned kBoth = CReplyHandler::kCH1 | CReplyHandler::kCH2;
};

TEST_F(WholeRecordTest, RecordIsToldOnceWhenEveryChannelAskedForHasArrivedWhole) {
    m_link.Replies().ExpectRecord(kBoth);
    FeedAll(Transfer(1, 1600, 0x22));
    EXPECT_TRUE(ViewMessages().empty()); // CH2 alone would sit beside the previous CH1
    FeedAll(Transfer(0, 1600, 0x11));
    EXPECT_EQ(ViewMessages(), kAllViewMessages);
    EXPECT_EQ(ADBufferCH1[1599], 0x11);
    EXPECT_EQ(ADBufferCH2[1599], 0x22);
    EXPECT_EQ(Incomplete(), 0u);

    // A further transfer alone makes no record of its own.
    FeedAll(Transfer(1, 1600, 0x44));
    // The poll was fulfilled by the first two transfers. CH2 alone would not match the CH1 samples
    // still in the buffer, so it is not told, nor is it counted as incomplete at this point.
    EXPECT_EQ(SheetNotices(), 1u);
    // A poll that asks for one channel is whole with it.
    m_link.Replies().ExpectRecord(CReplyHandler::kCH2);
    FeedAll(Transfer(1, 1600, 0x33));
    EXPECT_EQ(SheetNotices(), 2u);
}

TEST_F(WholeRecordTest, IncompleteRecordIsNeverToldAndTheNextWholeOneIs) {
    const Bytes end = Reply(RSP_WAVE, {WAVE_END});
    const auto join = [](std::vector<std::vector<Bytes>> parts) {
        std::vector<Bytes> frames;
        for (const auto& part : parts) {
            frames.insert(frames.end(), part.begin(), part.end());
        }
        return frames;
    };
    struct Case {
        const char* name;
        std::vector<Bytes> frames; // after ExpectRecord(CH1 | CH2)
    };
    // A channel fails if its count differs from the announced length (1100 of 1600, or 1610 of
    // 1600), if it never reaches its end, or if an abort comes between. Without an announcement
    // only comparing the channels shows the loss: 1100 against 1600. A record of 40500 samples
    // cannot be held in a depth of 40000 and is not whole either, although all its chunks arrive.
    const Case cases[] = {
        {"CH2 a chunk short", join({{Announcement(1600), Chunk(1, Bytes(500, 2)),
                                     Chunk(1, Bytes(500, 2)), Chunk(1, Bytes(100, 2)), end},
                                    Transfer(0, 1600, 1)})},
        {"CH1 a chunk long",
         join({Transfer(1, 1600, 2),
               {Announcement(1600), Chunk(0, Bytes(1600, 1)), Chunk(0, Bytes(10, 1)), end}})},
        {"CH2 end lost, cut off by CH1's announcement",
         join({{Announcement(1600), Chunk(1, Bytes(1600, 2))}, Transfer(0, 1600, 1)})},
        {"CH2 every chunk lost", join({{Announcement(1600), end}, Transfer(0, 1600, 1)})},
        {"CH1 unannounced and shorter than CH2",
         join({Transfer(1, 1600, 2), Transfer(0, 1100, 1, false)})},
        {"CH2 unannounced and shorter than CH1",
         join({Transfer(1, 1100, 2, false), Transfer(0, 1600, 1)})},
        {"longer than the store depth",
         join({Transfer(1, kDepth + 500, 2), Transfer(0, kDepth + 500, 1)})},
        {"abort after CH2", join({Transfer(1, 1600, 2), {Reply(RSP_ABORT)}, Transfer(0, 1600, 1)})},
        {"both channels in one transfer, CH2 short",
         {Announcement(1600), Chunk(0, Bytes(1600, 1)), Chunk(1, Bytes(1500, 2)), end}},
    };
    std::uint64_t incomplete = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_windows.Clear();
        m_link.Replies().ExpectRecord(kBoth);
        FeedAll(c.frames);
        EXPECT_TRUE(ViewMessages().empty());
        // Exactly one more per case, however many transfers the broken record had. The good record
        // after it must not add another.
        EXPECT_EQ(Incomplete(), ++incomplete);

        // Polling again right after the failure also shows that no leftover of the broken record
        // spoils the next one.
        m_link.Replies().ExpectRecord(kBoth);
        FeedAll(join({Transfer(1, 1600, 0x22), Transfer(0, 1600, 0x11)}));
        EXPECT_EQ(ViewMessages(), kAllViewMessages);
        EXPECT_EQ(ADBufferCH1[1599], 0x11);
        EXPECT_EQ(ADBufferCH2[1599], 0x22);
        EXPECT_EQ(Incomplete(), incomplete);
    }
}

// One channel asked for, whose transfer alone decides: a transfer longer than announced,
// and a chunk lost for want of a buffer (the samples that did arrive look whole).
TEST_F(WholeRecordTest, ChannelLongerThanAnnouncedOrMissingAChunkIsIncomplete) {
    const Bytes end = Reply(RSP_WAVE, {WAVE_END});
    struct Case {
        const char* name;
        std::vector<Bytes> before; // while CH1 has its buffer
        std::vector<Bytes> lost;   // while CH1 has none
        std::vector<Bytes> after;  // with the buffer back
    };
    // In the second case the 500 lost samples are followed by a chunk of 1600 and an end, with no
    // announcement to compare against. The 1600 that were stored look complete, so the handler has
    // to remember that a chunk was lost.
    const Case cases[] = {
        {"longer than announced", {Announcement(1600), Chunk(0, Bytes(1700, 1)), end}, {}, {}},
        {"first chunk lost, unannounced",
         {},
         {Chunk(0, Bytes(500, 1))},
         {Chunk(0, Bytes(1600, 1)), end}},
    };
    std::uint64_t incomplete = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_link.Replies().ExpectRecord(CReplyHandler::kCH1);
        FeedAll(c.before);
        unsigned char* const ch1 = ADBufferCH1;
        // Taking the pointer away makes the handler find no buffer for CH1. It is put back as soon
        // as the lost chunks are fed, so later chunks are stored again and TearDown meets the
        // buffers as they were set up.
        ADBufferCH1 = nullptr;
        FeedAll(c.lost);
        ADBufferCH1 = ch1;
        FeedAll(c.after);
        EXPECT_EQ(SheetNotices(), 0u);
        EXPECT_EQ(Incomplete(), ++incomplete);
    }
}

// The lost chunk belongs to its record: the next record, every chunk stored, is told.
TEST_F(WholeRecordTest, WholeRecordAfterAMemoryFailureIsTold) {
    m_link.Replies().ExpectRecord(CReplyHandler::kCH1);
    unsigned char* const ch1 = ADBufferCH1;
    ADBufferCH1 = nullptr;
    FeedAll({Announcement(1600), Chunk(0, Bytes(1600, 1)), Reply(RSP_WAVE, {WAVE_END})});
    ADBufferCH1 = ch1;
    EXPECT_EQ(SheetNotices(), 0u);

    m_link.Replies().ExpectRecord(CReplyHandler::kCH1);
    // Sent without an announcement on purpose, so no announcement can clear the memory of the lost
    // chunk. The end of the failed record or the new poll has to do it.
    FeedAll(Transfer(0, 1600, 0x11, false));
    EXPECT_EQ(SheetNotices(), 1u);
    EXPECT_EQ(ADBufferCH1[1599], 0x11);
    EXPECT_EQ(Incomplete(), 1u);
}

TEST_F(WholeRecordTest, RecordStillMissingAChannelAtTheNextPollIsCountedOnce) {
    m_link.Replies().ExpectRecord(kBoth);
    FeedAll(Transfer(1, 1600, 2));
    m_link.Replies().ExpectRecord(kBoth); // the CH1 read was lost
    // The new poll closes the old one: CH2 had arrived but CH1 had not, so the record counts as
    // incomplete. A poll for which nothing arrived at all is not counted when the next one begins.
    EXPECT_EQ(Incomplete(), 1u);
    m_link.Replies().ExpectRecord(kBoth); // nothing of it arrived
    EXPECT_EQ(Incomplete(), 1u);

    m_link.Replies().ExpectRecord(kBoth);
    Feed(Chunk(1, Bytes(500, 2))); // a transfer that never ends
    m_link.Replies().ExpectRecord(kBoth);
    EXPECT_EQ(Incomplete(), 2u);
    // Its samples are not continued by the next poll's transfer.
    FeedAll(Transfer(1, 1600, 3, false));
    FeedAll(Transfer(0, 1600, 4));
    EXPECT_EQ(SheetNotices(), 1u);
    EXPECT_EQ(Incomplete(), 2u);
}

TEST_F(WholeRecordTest, WithoutAPollEachWholeChannelIsARecordOfItsOwn) {
    FeedAll(Transfer(1, 1600, 2));
    FeedAll(Transfer(0, 1600, 1));
    EXPECT_EQ(SheetNotices(), 2u);
    // An announced length is checked without a poll as well: 100 of 1600 samples makes an
    // incomplete record, which is counted but not told.
    FeedAll({Announcement(1600), Chunk(0, Bytes(100, 1)), Reply(RSP_WAVE, {WAVE_END})});
    EXPECT_EQ(SheetNotices(), 2u);
    EXPECT_EQ(Incomplete(), 1u);
    FeedAll(Transfer(0, 1600, 1));
    EXPECT_EQ(SheetNotices(), 3u);
}

TEST_F(WholeRecordTest, StatusEndTellsTheStateOnlyWhileTheBuffersHoldTheLastRecordTold) {
    const Bytes statusEnd = Reply(RSP_WAVE, {WAVE_END_STATUS});
    // A whole record closed by the status form is told once.
    m_link.Replies().ExpectRecord(CReplyHandler::kCH1);
    FeedAll({Announcement(1600), Chunk(0, Bytes(1600, 1)), statusEnd});
    // This reply brings no samples but still tells the views, because the run state may have
    // changed while the buffers hold a record that was already told.
    EXPECT_EQ(SheetNotices(), 1u);
    // The state alone, while the buffers hold that record.
    Feed(statusEnd);
    EXPECT_EQ(SheetNotices(), 2u);

    // After an incomplete record the buffers hold part of it: nothing is told.
    m_link.Replies().ExpectRecord(CReplyHandler::kCH1);
    FeedAll({Announcement(1600), Chunk(0, Bytes(100, 1)), statusEnd});
    Feed(statusEnd);
    EXPECT_EQ(SheetNotices(), 2u);
    EXPECT_EQ(Incomplete(), 1u);

    // While scanning a whole record is taken but not told.
    g_wfmParam.strRunState = "Scan";
    m_link.Replies().ExpectRecord(CReplyHandler::kCH1);
    FeedAll({Announcement(1600), Chunk(0, Bytes(1600, 1)), statusEnd});
    EXPECT_EQ(SheetNotices(), 2u);
    // The count stays at 1 although nothing was told: the record was whole, and only the run state
    // kept it from the views.
    EXPECT_EQ(Incomplete(), 1u);
}

TEST_F(ReplyHandlerTest, ChunkForAChannelWithoutBufferIsTheMemoryFailure) {
    unsigned char* const ch2 = ADBufferCH2;
    ADBufferCH2 = nullptr;
    Feed(Chunk(1, Bytes(100, 5)));
    ADBufferCH2 = ch2;
    EXPECT_EQ(m_windows.Posted(),
              (std::vector<PostedMessage>{{kMain, WM_LINK_FAILURE, LINK_FAILURE_MEMORY, 0}}));
    // The failure path must give up g_csLock as well, or the next user of the buffers would wait
    // forever.
    EXPECT_TRUE(LockIsFree());
    EXPECT_EQ(g_bSend, 0);
    EXPECT_TRUE(AllZero(ADBufferCH2, kDepth));

    // The other channel goes on; the dropped chunk was not counted.
    Feed(Chunk(0, Bytes(10, 6)));
    EXPECT_EQ(ADBufferCH1[0], 6);
    Feed(Chunk(1, Bytes(10, 7)));
    // The value 7 at index 0 shows that the 100 dropped samples did not move CH2's position. No
    // second failure is posted, as the buffer is back.
    EXPECT_EQ(ADBufferCH2[0], 7);
    EXPECT_EQ(m_windows.Posted(WM_LINK_FAILURE).size(), 1u);
}

TEST_F(ReplyHandlerTest, MemoryFailureIsReportedOncePerRecord) {
    unsigned char* const ch1 = ADBufferCH1;
    ADBufferCH1 = nullptr;
    Feed(Announcement(1000));
    for (int chunk = 0; chunk < 5; ++chunk) {
        Feed(Chunk(0, Bytes(100, 5)));
    }
    EXPECT_EQ(m_windows.Posted(WM_LINK_FAILURE).size(), 1u);
    // The end closes the record, so the next chunk that finds no buffer belongs to a new record
    // and is reported again, the second message in all.
    Feed(Series(RSP_WAVE, WAVE_END, {}));
    Feed(Chunk(0, Bytes(100, 5)));
    ADBufferCH1 = ch1;
    EXPECT_EQ(m_windows.Posted(WM_LINK_FAILURE).size(), 2u);
}

// ---- Configuration text --------------------------------------------------------------

TEST_F(ReplyHandlerTest, ConfigurationTextIsAppendedAndItsSumChecked) {
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, Text("ab")));
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, Text("c")));
    EXPECT_EQ(g_bSend, 0);
    // The sum is kept in one byte: 'a' + 'b' + 'c' = 97 + 98 + 99 = 294, and 294 - 256 = 38, which
    // is 0x26. It runs on over both chunks.
    Feed(Series(RSP_FILE_DATA, SERIES_END, {0x26}));
    EXPECT_STREQ(ADBufferConfig, "abc");
    EXPECT_EQ(g_RecConfigRight, 1);
    EXPECT_EQ(g_OverRecConfig, 1);
    EXPECT_EQ(g_bSend, 1);
    EXPECT_TRUE(m_windows.Posted().empty());
}

TEST_F(ReplyHandlerTest, ConfigurationTextEndsAtAZeroByteButEveryByteIsSummed) {
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, {'a', 'b', 0, 'x'}));
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, Text("c")));
    // 97 + 98 + 120 + 99 = 414, less 256 gives 158. The subtraction is written out because a
    // constant too large for a byte may not stand in a braced list of bytes. The 'x' after the
    // zero byte is part of the sum though not of the text, and the next chunk continues right
    // after "ab".
    Feed(Series(RSP_FILE_DATA, SERIES_END, {'a' + 'b' + 'x' + 'c' - 256}));
    EXPECT_STREQ(ADBufferConfig, "abc");
    EXPECT_EQ(g_RecConfigRight, 1);
}

TEST_F(ReplyHandlerTest, WrongSumMarksTheTextWrong) {
    g_RecConfigRight = 1;
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, Text("abc")));
    Feed(Series(RSP_FILE_DATA, SERIES_END, {0x27}));
    EXPECT_EQ(g_RecConfigRight, 0);
    // A wrong sum still ends the transfer: g_OverRecConfig says that it is over, g_RecConfigRight
    // whether the text can be used.
    EXPECT_EQ(g_OverRecConfig, 1);
}

TEST_F(ReplyHandlerTest, ConfigurationTextStopsAtItsBufferAndIsThenWrong) {
    const Bytes part(kConfigTextBytes / 2, 'k');
    unsigned char sum = 0;
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, part));
    // Two halves less one byte fill the buffer up to its last place, which is kept for the
    // terminating zero.
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, Bytes(part.size() - 1, 'k')));
    for (std::size_t i = 0; i < kConfigTextBytes - 1; ++i) {
        sum = static_cast<unsigned char>(sum + 'k');
    }
    EXPECT_EQ(std::strlen(ADBufferConfig), kConfigTextBytes - 1u); // full, still terminated

    g_bSend = 0;
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, Text("z")));
    // The chunk that does not fit is dropped whole: it releases the hand-shake, stores nothing and
    // leaves the sum as it was, without the 'z'.
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(ADBufferConfig[kConfigTextBytes - 1], '\0');
    EXPECT_EQ(static_cast<unsigned char>(g_ConfigCheck.load()), sum);

    // A chunk with no text still fits and counts towards the sum.
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, {0, 1}));
    sum = static_cast<unsigned char>(sum + 1);
    Feed(Series(RSP_FILE_DATA, SERIES_END, {sum}));
    // The sum sent matches what the handler added up, yet the text is marked wrong because a chunk
    // of it was dropped.
    EXPECT_EQ(g_RecConfigRight, 0);
    EXPECT_EQ(g_OverRecConfig, 1);

    // The next text starts whole again.
    std::memset(ADBufferConfig, 0, sizeof(ADBufferConfig));
    // The test clears the text and the sum by hand before the next transfer. That the text was cut
    // short, however, is forgotten by the handler itself at the end of the series, otherwise this
    // good text would be marked wrong too.
    g_ConfigCheck = 0;
    Feed(Series(RSP_FILE_DATA, SERIES_CHUNK, Text("ab")));
    Feed(Series(RSP_FILE_DATA, SERIES_END, {'a' + 'b'}));
    EXPECT_EQ(g_RecConfigRight, 1);
}

TEST_F(ReplyHandlerTest, OtherFileSubCodesDoNothing) {
    Feed(Series(RSP_FILE_DATA, 0, Text("ab")));
    Feed(Series(RSP_FILE_DATA, 3, Text("ab")));
    EXPECT_EQ(ADBufferConfig[0], '\0');
    EXPECT_EQ(g_ConfigCheck, 0);
    EXPECT_EQ(g_OverRecConfig, 0);
    EXPECT_EQ(g_bSend, 0);
}

// ---- Screen image --------------------------------------------------------------------

TEST_F(ReplyHandlerTest, WholeScreenImageIsAnnouncedToThePanel) {
    // 100 bytes more than the image holds.
    for (std::size_t chunk : {60000, 60000, 60000, 60000, 60000, 7300}) {
        // Set again before each chunk to show that every chunk clears it. Only the end of the
        // image sets it back to 1.
        g_bGetUI = 1;
        Feed(Series(RSP_SCREEN, SERIES_CHUNK, Bytes(chunk, 0x5A)));
        EXPECT_EQ(g_bGetUI, 0);
    }
    EXPECT_EQ(UIDataPos, kScreenImageBytes);
    EXPECT_EQ(std::count(ADBufferUI, ADBufferUI + kScreenImageBytes, 0x5A), kScreenImageBytes);
    EXPECT_EQ(g_bSend, 0);

    Feed(Series(RSP_SCREEN, SERIES_END));
    EXPECT_EQ(m_windows.Posted(), (std::vector<PostedMessage>{{kPanel, WM_LCD_NEWDATA, 0, 0}}));
    EXPECT_EQ(UIDataPos, 0);
    EXPECT_EQ(g_bSend, 1);
    EXPECT_EQ(g_bGetUI, 1);
}

TEST_F(ReplyHandlerTest, IncompleteScreenImageIsDroppedAndTheNextStartsAfresh) {
    Feed(Series(RSP_SCREEN, SERIES_CHUNK, Bytes(60000, 0x11)));
    for (int i = 0; i < 4; ++i) {
        Feed(Series(RSP_SCREEN, SERIES_CHUNK, Bytes(60000, 0x11)));
    }
    // 5 * 60000 + 7199 = 307199, one byte short of the whole image.
    Feed(Series(RSP_SCREEN, SERIES_CHUNK, Bytes(7199, 0x11)));
    EXPECT_EQ(UIDataPos, kScreenImageBytes - 1);
    Feed(Series(RSP_SCREEN, SERIES_END));
    EXPECT_TRUE(m_windows.Posted().empty());
    EXPECT_EQ(UIDataPos, 0);
    EXPECT_EQ(g_bGetUI, 1);
    // An incomplete image ends like a whole one, with the position at 0 and both flags set, except
    // that the panel gets no message.
    EXPECT_EQ(g_bSend, 1);

    Feed(Series(RSP_SCREEN, SERIES_CHUNK, Bytes(10, 0x22)));
    EXPECT_EQ(UIDataPos, 10);
    EXPECT_EQ(ADBufferUI[9], 0x22);
    // The first chunk of a new image clears the rest of the buffer, so nothing of the dropped
    // image shows behind it. The sample buffers, in contrast, keep their old content.
    EXPECT_TRUE(AllZero(ADBufferUI + 10, kScreenImageBytes - 10));
}

TEST_F(ReplyHandlerTest, ScreenPositionOutsideTheImageStartsANewImage) {
    // One position before the image and one just past it. In both cases the chunk must be stored
    // from position 0, and the 0x77 planted at 100 must be cleared as at the start of any new
    // image.
    for (int position : {-5, kScreenImageBytes + 1}) {
        SCOPED_TRACE(position);
        ADBufferUI[100] = 0x77;
        UIDataPos = position;
        Feed(Series(RSP_SCREEN, SERIES_CHUNK, Bytes(10, 0x22)));
        EXPECT_EQ(UIDataPos, 10);
        EXPECT_EQ(ADBufferUI[0], 0x22);
        EXPECT_EQ(ADBufferUI[100], 0);
    }
}

TEST_F(ReplyHandlerTest, ResetForgetsTheTransfers) {
    Feed(Chunk(0, Bytes(100, 1)));
    Feed(Series(RSP_SCREEN, SERIES_CHUNK, Bytes(10, 2)));
    m_link.Replies().Reset();
    EXPECT_EQ(UIDataPos, 0);
    Feed(Chunk(0, Bytes(5, 3)));
    EXPECT_EQ(ADBufferCH1[0], 3);
    // Sample 5 still comes from the first chunk: Reset forgets how far the transfers had got but
    // does not clear the sample buffers.
    EXPECT_EQ(ADBufferCH1[5], 1);
}

} // namespace
