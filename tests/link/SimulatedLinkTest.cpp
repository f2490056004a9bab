/*
 * Runs the link and its command channel against a simulated instrument and waits on the shared
 * state that the replies change. SetUp allocates the sample memory, then Connect starts the
 * simulator, the link and the sender in that order, as each needs the one before. Commands pass
 * through Queue to the channel, and the replies land in the shared buffers and flags.
 * DownloadConfiguration must come before ReadBlock, because it allocates the block.
 */
#include "tests/link/SimulatedLinkTest.h"

#include "libs/carrowel/CCarrowel.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"

#include <chrono>
#include <cstring>
#include <mutex>

using namespace std::chrono_literals;

void SimulatedLinkTest::SetUp() {
    ASSERT_EQ(ObligateMemSpace(), 1);
    m_host.AddView(m_sheet);
    m_host.onClearQueue = [this] { m_channel.ClearQueue(); };
    g_hMainWnd = FakeHandle(1);
}

void SimulatedLinkTest::TearDown() {
    // Stops in reverse order of Connect: the sender uses the link, and the link talks to the
    // simulator.
    m_channel.StopSender();
    m_link.Stop();
    if (m_instrument) {
        m_instrument->Stop();
    }
    if (m_downloaded) {
        delete[] g_pSysParamBuffer;
        g_pSysParamBuffer = m_savedBlock;
        g_SysParamLen = m_savedBlockLength;
        g_ConfignameLen = m_savedNameLength;
        CarrowelParam.TableClear();
        std::memset(ADBufferConfig, 0, sizeof ADBufferConfig);
        g_OverRecConfig = 0;
        g_RecConfigRight = 0;
        g_ConfigCheck = 0;
    }
    FreeMemSpace();
    g_hMainWnd = nullptr;
    g_bSend = 1;
    g_ReadWfm = 0;
    g_WaveTransOver = 1;
    g_GridNum = 16.0f;
}

void SimulatedLinkTest::Connect(SimOptions options) {
    m_instrument = std::make_unique<CSimulatedInstrument>(std::move(options));
    ASSERT_TRUE(m_instrument->Start()) << m_instrument->Error();
    g_nConnectType = 1;
    g_nLANIP = 0x7F000001; // 127.0.0.1
    g_nPort = m_instrument->Port();
    g_bSend = 1;
    ASSERT_EQ(m_link.Start(), TRUE);
    m_channel.AttachSender(&m_link);
}

void SimulatedLinkTest::Queue(const CommandArgs& a) {
    m_channel.SendCommand(a.nCode, a.nParam, a.menu, a.nByte, a.llValue, a.nChannel, 0, a.nFlag,
                          a.pData, a.nLen, 0, 0, 0, a.nForm);
}

void SimulatedLinkTest::RequestOneRecord() {
    Queue({.nCode = CMD_LOCK, .nParam = 1, .llValue = 1});
    ASSERT_TRUE(WaitFor([] { return g_ReadWfm == 1; }, kWaitLimit));
    // Cleared so that the next call waits for its own lock reply and does not pass on this one.
    g_ReadWfm = 0;
    ReadBothChannels();
}

void SimulatedLinkTest::ReadBothChannels() {
    // The expectation is set before the reads are queued, since their replies may arrive as soon
    // as the sender takes them.
    m_link.Replies().ExpectRecord(CReplyHandler::kCH1 | CReplyHandler::kCH2);
    Queue({.nCode = CMD_LOCK, .nParam = 1, .llValue = 0});
    Queue({.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 1});
    Queue({.nCode = CMD_READ_WAVE, .nChannel = 1, .nForm = 1});
}

bool SimulatedLinkTest::WaitForPollEnd(std::chrono::milliseconds limit) {
    // An empty queue alone is not enough: the last command has left it while its answer is still
    // due, and g_bSend is 1 again only afterwards.
    return WaitFor([this] { return m_channel.QueueLength() == 0 && g_bSend == 1; }, limit);
}

int SimulatedLinkTest::Mismatches(std::uint32_t record, int length) const {
    const WaveformGenerator ch1 = m_instrument->Generator(0);
    const WaveformGenerator ch2 = m_instrument->Generator(1);
    std::lock_guard lock(g_csLock);
    int mismatches = 0;
    for (int i = 0; i < length; ++i) {
        // Samples are signed, so byte 0xFF has to compare as -1. An index that differs in both
        // channels counts twice.
        mismatches += static_cast<signed char>(ADBufferCH1[i]) != ch1.Sample(i, record);
        mismatches += static_cast<signed char>(ADBufferCH2[i]) != ch2.Sample(i, record);
    }
    return mismatches;
}

void SimulatedLinkTest::DownloadConfiguration() {
    static constexpr char kConfigName[] = "/protocol.inf";
    m_savedBlock = g_pSysParamBuffer;
    m_savedBlockLength = g_SysParamLen;
    m_savedNameLength = g_ConfignameLen;
    m_downloaded = true;
    {
        std::lock_guard lock(g_csLock);
        std::memset(ADBufferConfig, 0, sizeof ADBufferConfig);
        g_OverRecConfig = 0;
        g_RecConfigRight = 0;
        g_ConfigCheck = 0;
    }
    // Leaves out the terminating zero: the 13 characters of the name, not the 14 bytes of the
    // array.
    g_ConfignameLen = static_cast<int>(sizeof kConfigName) - 1;
    Queue({.nCode = CMD_READ_FILE,
           .nParam = 0,
           .pData = reinterpret_cast<const unsigned char*>(kConfigName)});
    ASSERT_TRUE(WaitFor([] { return g_OverRecConfig == 1; }, kWaitLimit));
    std::lock_guard lock(g_csLock);
    ASSERT_EQ(g_RecConfigRight, 1);
    CarrowelParam.TableClear();
    ASSERT_NE(CarrowelParam.Trans_Init(ADBufferConfig), 0);
    g_SysParamLen = CarrowelParam.GetSysBufLen();
    g_pSysParamBuffer = new char[static_cast<std::size_t>(g_SysParamLen.load())]();
}

void SimulatedLinkTest::ReadBlock() {
    // Waiting for one more notice than before keeps an earlier one from ending the wait.
    const std::size_t before = m_windows.Posted(WM_SYSPARAM_NEWDATA).size();
    Queue({.nCode = CMD_READ_SYSPARAM});
    ASSERT_TRUE(WaitFor([&] { return m_windows.Posted(WM_SYSPARAM_NEWDATA).size() == before + 1; },
                        kWaitLimit));
}

std::size_t SimulatedLinkTest::SheetNotices() const {
    return m_windows.Posted(WM_WAVE_NEWDATA).size();
}
