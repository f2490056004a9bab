#include "tests/link/SimulatedLinkTest.h"

#include "shared/SampleMemory.h"
#include "shared/SharedState.h"

#include <chrono>

using namespace std::chrono_literals;

void SimulatedLinkTest::SetUp() {
    ASSERT_EQ(ObligateMemSpace(), 1);
    m_host.AddView(m_sheet);
    m_host.onClearQueue = [this] { m_channel.ClearQueue(); };
    g_hMainWnd = FakeHandle(1);
}

void SimulatedLinkTest::TearDown() {
    m_channel.StopSender();
    m_link.Stop();
    if (m_instrument) {
        m_instrument->Stop();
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
    ASSERT_TRUE(WaitFor([] { return g_ReadWfm == 1; }, 2s));
    g_ReadWfm = 0;
    Queue({.nCode = CMD_LOCK, .nParam = 1, .llValue = 0});
    Queue({.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 1});
    Queue({.nCode = CMD_READ_WAVE, .nChannel = 1, .nForm = 1});
}

std::size_t SimulatedLinkTest::SheetNotices() const {
    return m_windows.Posted(WM_WAVE_NEWDATA).size();
}
