/*
 * Keeps a link to the instrument running on two threads. Start opens a transport, publishes it
 * under m_transportMutex, sets the run flags and only then starts the threads. The receive thread
 * hands what it reads to the CReplyHandler, while Send, on its caller's thread, uses the same
 * transport and tells the handler of the frame. Both directions stamp atomic times, from which the
 * watchdog measures silence and UnansweredFor the wait. Stop clears the flags, joins the threads
 * and closes the transport, in that order.
 */
#include "link/CInstrumentLink.h"

#include "link/CUdpTransport.h"
#include "link/CUsbTransport.h"
#include "link/ILinkView.h"
#include "link/ProtocolCodes.h"
#include "platform/CWindowService.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// How long one read waits before the receive thread looks at its running flag again
// (and so the longest that Stop waits for it).
constexpr int kReadWaitMs = 200;
// How long after the reply limit the watchdog looks, so that the silence has passed it.
constexpr std::chrono::milliseconds kWatchdogMargin{1};

// Counts in the steady clock's own ticks, so that UnansweredFor and WatchdogLoop can rebuild a
// duration or time point from the number without converting units.
std::int64_t Now() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

struct ViewMessage {
    unsigned int message;
    bool heldWhilePrinting;
};

// Message 0 means that the view gets no notice; NotifyViews tests for it before it looks at the
// window.
ViewMessage NewDataMessage(LinkViewKind kind) {
    switch (kind) {
    case LinkViewKind::WaveSheet:
        return {WM_WAVE_NEWDATA, true};
    case LinkViewKind::Measurement:
        return {WM_MEASURE_NEWDATA, true};
    case LinkViewKind::Tabular:
        return {WM_TABULAR_NEWDATA, true};
    case LinkViewKind::PowerSpectrum:
        return {WM_SPECTRUM_NEWDATA, true};
    case LinkViewKind::Arithmetic:
        return {WM_ARITH_NEWDATA, false};
    case LinkViewKind::Bus:
        return {WM_BUS_NEWDATA, false};
    case LinkViewKind::Other:
        break;
    }
    return {0, false};
}

bool IsLan() {
    return g_nConnectType.load() != 0;
}

} // namespace

CInstrumentLink::CInstrumentLink(ILinkHost& host) : m_host(host), m_replies(*this) {
    std::fill(std::begin(ADBufferSysParam), std::end(ADBufferSysParam), 0);
    std::fill(std::begin(ADBufferMenuParam), std::end(ADBufferMenuParam), 0);
}

// Destroying a std::thread that is still joinable ends the program, so a link that was never
// stopped is stopped here.
CInstrumentLink::~CInstrumentLink() {
    if (m_receiveThread.joinable() || m_watchdogThread.joinable()) {
        Stop();
    }
}

std::unique_ptr<ITransport> CInstrumentLink::MakeTransport() const {
    if (IsLan()) {
        return std::make_unique<CUdpTransport>();
    }
    return std::make_unique<CUsbTransport>();
}

// Both flags must be clear, since either one set means that a link is up or its receive thread has
// not finished.
BOOL CInstrumentLink::Start() {
    if (g_bRunThreadR || g_bTransfering) {
        return FALSE;
    }
    // Threads that have run to their end stay joinable until joined, and assigning a new
    // std::thread over a joinable one would end the program.
    JoinThreads();
    std::shared_ptr<ITransport> transport = MakeTransport();
    const ITransport::OpenResult opened = transport->Open();
    if (opened != ITransport::OpenResult::Opened) {
        CWindowService::ShowMessage(opened == ITransport::OpenResult::Refused
                                        ? LanguageText(szOnLineFail)
                                        : LanguageText(szCheckConnect));
        return FALSE;
    }
    {
        // Published only after Open has succeeded, so a failed Start leaves the earlier transport
        // in place for Send.
        std::lock_guard lock(m_transportMutex);
        m_transport = transport;
    }
    // The stamps are renewed before the threads start; otherwise the watchdog would count the
    // silence since an earlier link and release the hand-shake at once.
    MarkActivity();
    m_bAnswered = false;
    m_awaitingSince = 0;
    // Set before the receive thread exists, because its loop tests this flag first and would end
    // without a single read.
    g_bRunThreadR = 1;
    g_bTransfering = 1;
    m_bWatchdogRunning = true;
    m_watchdogThread = std::thread(&CInstrumentLink::WatchdogLoop, this);
    m_receiveThread = std::thread(&CInstrumentLink::ReceiveLoop, this);
    return TRUE;
}

// Works on its own shared_ptr, so that the mutex is not held during a slow open or send and the
// transport stays alive even if Start replaces m_transport meanwhile.
BOOL CInstrumentLink::Send(const unsigned char* frame, int length) {
    std::shared_ptr<ITransport> transport;
    {
        std::lock_guard lock(m_transportMutex);
        if (!m_transport) {
            m_transport = MakeTransport();
        }
        transport = m_transport;
    }
    // Stamped before the frame goes out. If it came after, a quick answer could clear
    // m_awaitingSince first and the late stamp would then show an answered frame as still waiting.
    MarkSent(frame, length);
    if (!transport->IsOpen() && transport->Open() != ITransport::OpenResult::Opened) {
        g_bTransfering = 0;
        g_bRunThreadR = 0;
        if (IsLan()) {
            ReportFailure(LINK_FAILURE_CHECK_CONNECT);
        }
        return FALSE;
    }
    // The length is tested before the cast, since a negative int would become a huge size_t.
    if (length <= 0 || !transport->Send(frame, static_cast<std::size_t>(length))) {
        g_bTransfering = 0;
        g_bRunThreadR = 0;
        return FALSE;
    }
    return TRUE;
}

// The flag must be cleared before the join, or the receive thread would go on reading; the
// transport is closed after it, when no read can be using it.
void CInstrumentLink::Stop() {
    g_bRunThreadR = 0;
    g_bTransfering = 0;
    JoinThreads();
    std::lock_guard lock(m_transportMutex);
    if (m_transport) {
        m_transport->Close();
    }
}

void CInstrumentLink::JoinThreads() {
    {
        // Changed under the mutex so that the change cannot fall between the watchdog's test of
        // the flag and its going to sleep, where the wake-up would be lost.
        std::lock_guard lock(m_watchdogMutex);
        m_bWatchdogRunning = false;
    }
    m_watchdogWake.notify_all();
    if (m_watchdogThread.joinable()) {
        m_watchdogThread.join();
    }
    // The receive thread ends within one read wait once g_bRunThreadR is clear.
    if (m_receiveThread.joinable()) {
        m_receiveThread.join();
    }
}

void CInstrumentLink::MarkActivity() {
    m_lastActivity = Now();
}

void CInstrumentLink::MarkAnswer() {
    MarkActivity();
    m_awaitingSince = 0;
    m_bAnswered = true;
}

void CInstrumentLink::MarkSent(const unsigned char* frame, int length) {
    MarkActivity();
    std::int64_t none = 0;
    // Stamps only when nothing is waiting: with frames sent at 100 ms and 150 ms and no answer
    // between them, the time stays at 100 ms.
    m_awaitingSince.compare_exchange_strong(none, Now());
    m_replies.NoteFrameSent({frame, static_cast<std::size_t>(std::max(length, 0))});
}

std::chrono::steady_clock::duration CInstrumentLink::UnansweredFor() const {
    // Loaded once, because the receive thread may reset it to 0 between the test and the
    // subtraction.
    const std::int64_t since = m_awaitingSince.load();
    return since == 0 ? std::chrono::steady_clock::duration::zero()
                      : std::chrono::steady_clock::duration(Now() - since);
}

void CInstrumentLink::ReceiveLoop() {
    std::shared_ptr<ITransport> transport;
    {
        std::lock_guard lock(m_transportMutex);
        transport = m_transport;
    }
    const HWND monitor = CWindowService::Find(kLinkMonitorTitle);
    g_bTransfering = 1;
    UIDataPos = 0;
    m_replies.Reset();
    std::vector<unsigned char> buffer(kMaxTransferBytes);
    while (g_bRunThreadR && transport) {
        std::size_t received = 0;
        const ITransport::ReadResult result =
            transport->Receive(buffer.data(), buffer.size(), received, kReadWaitMs);
        if (result == ITransport::ReadResult::Lost) {
            if (!IsLan()) {
                ReportFailure(LINK_FAILURE_CHECK_CONNECT);
            }
            break;
        }
        // Nothing arrived within kReadWaitMs, so the loop only goes back to look at the running
        // flag.
        if (result == ITransport::ReadResult::Nothing) {
            continue;
        }
        MarkAnswer();
        if (monitor != nullptr) {
            CWindowService::Post(monitor, WM_LINK_MONITOR, MONITOR_FRAME_READ);
        }
        m_replies.HandleRead(buffer.data(), received);
    }
    // A LAN transport is closed here by its reader; a USB one stays open until Stop closes it.
    if (transport && IsLan()) {
        transport->Close();
    }
    g_bTransfering = 0;
}

// The watchdog wakes when the silence since the last frame can first pass the reply
// limit, and while the link stays silent once every reply limit.
void CInstrumentLink::WatchdogLoop() {
    std::unique_lock lock(m_watchdogMutex);
    while (m_bWatchdogRunning) {
        const std::int64_t last = m_lastActivity.load();
        const auto silence = std::chrono::steady_clock::duration(Now() - last);
        // The test is strict, which is why the wake-up below adds a margin. With the last frame at
        // 1000 ms the thread wakes at about 1301 ms, finds 301 ms of silence and sets the flags,
        // then looks again 300 ms later. A frame sent or received meanwhile makes the silence
        // short again, and the next wake-up is counted from that frame.
        if (silence > kReplyTimeout) {
            g_bSend = 1;
            g_WaveTransOver = 1;
        }
        if (silence > kScreenTimeout) {
            g_bGetUI = 1;
        }
        const std::chrono::steady_clock::time_point lastFrame{
            std::chrono::steady_clock::duration(last)};
        const auto next = silence > kReplyTimeout ? std::chrono::steady_clock::now() + kReplyTimeout
                                                  : lastFrame + kReplyTimeout + kWatchdogMargin;
        // The wait releases the mutex, letting JoinThreads clear the flag, and the predicate ends
        // it early only for that.
        m_watchdogWake.wait_until(lock, next, [this] { return !m_bWatchdogRunning; });
    }
}

void CInstrumentLink::NotifyViews() {
    const int count = m_host.GetViewCount();
    for (int i = 0; i < count; ++i) {
        const ILinkView* view = m_host.GetViewAt(i);
        if (view == nullptr) {
            continue;
        }
        const ViewMessage notice = NewDataMessage(view->Kind());
        if (notice.message == 0 || (notice.heldWhilePrinting && g_bPrintProcess)) {
            continue;
        }
        const HWND window = view->GetSafeHwnd();
        if (window != nullptr && view->IsLive()) {
            CWindowService::Post(window, notice.message);
        }
    }
}

void CInstrumentLink::ReportFailure(LinkFailure failure) {
    CWindowService::Post(g_hMainWnd.load(), WM_LINK_FAILURE, failure);
}
