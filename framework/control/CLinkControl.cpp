/*
 * Sets up the link to the instrument, polls it while it is up and takes it down again. Connecting
 * advances on a timer through two file downloads that share one buffer and its flags;
 * FinishConnect then allocates the parameter block and starts the status timer. From there status
 * ticks watch the link, and data ticks run while g_updateNum counts live views, each poll waiting
 * until the last one is over. Commands go out through the sender of the attached parameter
 * control. Much of the state lies in globals, with g_csLock around the shared buffers.
 */
#include "framework/control/CLinkControl.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "platform/CWindowService.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <thread>

namespace {

enum LinkMessageId { MSG_OVER_TIME, MSG_CONFIG_ERROR, MSG_CONFIGURE_FAILED, MSG_COUNT };

// [message][language]: English, Chinese.
constexpr const char* kLinkMessages[][2] = {
    {"Over Time!", "接收超时!"},
    {"Receive Config Error!", "接收的配置文件错误!"},
    {"failing configure!", "配置失败!"},
};
static_assert(std::size(kLinkMessages) == MSG_COUNT);

void ShowLinkMessage(LinkMessageId id) {
    CWindowService::ShowMessage(kLinkMessages[id][Language()]);
}

// Bytes of the file names that the file requests send.
constexpr int kConfigNameLength = 13;   // "/protocol.inf"
constexpr int kKeyTableNameLength = 16; // "/keyprotocol.inf"

// Disconnect's waits: for a waveform transfer that may be running, and for CMD_STOP.
constexpr std::chrono::milliseconds kTransferWait{1000};
constexpr std::chrono::milliseconds kLongTransferWait{3000};
// Above this many samples the longer wait applies: 100001 samples wait 3 seconds, 100000 wait 1
// second.
constexpr int kLongTransferSamples = 100000;
constexpr std::chrono::milliseconds kStopWait{200};

// Views of these kinds are stopped by disconnect only while they are live.
bool StopsOnlyWhenLive(LinkViewKind kind) {
    return kind == LinkViewKind::Measurement || kind == LinkViewKind::Tabular;
}

// Whether a view of this kind may change its lengths now: the waveform, measurement,
// tabular and power-spectrum views wait while a print job runs.
bool MayResize(LinkViewKind kind) {
    switch (kind) {
    case LinkViewKind::WaveSheet:
    case LinkViewKind::Measurement:
    case LinkViewKind::Tabular:
    case LinkViewKind::PowerSpectrum:
        return g_bPrintProcess == 0;
    case LinkViewKind::Arithmetic:
    case LinkViewKind::Bus:
        return true;
    case LinkViewKind::Other:
        break;
    }
    return false;
}

// The displayed part of a record of n samples: n x ratio truncated, plus one unless the
// ratio is exactly 0.8f.
int DisplayedLength(int n, float ratio) {
    // 1000 samples at 0.5f give 500 + 1 = 501, at 0.8f they give 800. The ratio is compared bit by
    // bit, so a value that only comes near 0.8f still gets the extra sample. The upper clamp
    // leaves room for that sample without overflow.
    const double product = static_cast<double>(n) * static_cast<double>(ratio);
    const int extra =
        std::bit_cast<std::uint32_t>(ratio) == std::bit_cast<std::uint32_t>(0.8f) ? 0 : 1;
    constexpr double kHighest = std::numeric_limits<int>::max() - 1;
    constexpr double kLowest = std::numeric_limits<int>::min();
    if (!std::isfinite(product)) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::trunc(product), kLowest, kHighest)) + extra;
}

} // namespace

CLinkControl::CLinkControl(ITimerHost& host)
    : m_host(host), m_pLink(std::make_unique<CInstrumentLink>(*this)) {}

CLinkControl::~CLinkControl() {
    // The order matters: the timers go first, then the sender lets go of the link, which is
    // destroyed with this object, and the parameter block is freed once the link has been stopped.
    EndConnecting();
    if (m_nStatusTimer != 0) {
        m_host.KillTimer(m_nStatusTimer);
    }
    if (m_nDataTimer != 0) {
        m_host.KillTimer(m_nDataTimer);
    }
    if (CParamControl* control = m_pParamControl.load()) {
        control->m_Sender.StopSender();
        control->m_Sender.AttachSender(nullptr);
    }
    m_pLink->Stop();
    FreeParameterBlock();
}

// View registry ------------------------------------------------------------------------

void CLinkControl::AddView(IAnalysisView* view) {
    if (view == nullptr) {
        return;
    }
    // g_csLock comes before m_viewsMutex wherever both are held; the opposite order could
    // deadlock. A view added twice is listed and counted twice.
    std::lock_guard outer(g_csLock);
    std::lock_guard lock(m_viewsMutex);
    m_views.push_back(view);
    m_bHasViews = 1;
}

void CLinkControl::RemoveView(IAnalysisView* view) {
    std::lock_guard outer(g_csLock);
    std::lock_guard lock(m_viewsMutex);
    const auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found != m_views.end()) {
        m_views.erase(found);
    }
}

int CLinkControl::GetViewCount() const {
    std::lock_guard lock(m_viewsMutex);
    return static_cast<int>(m_views.size());
}

IAnalysisView* CLinkControl::GetViewAt(int index) const {
    std::lock_guard lock(m_viewsMutex);
    if (index < 0 || index >= static_cast<int>(m_views.size())) {
        return nullptr;
    }
    return m_views[static_cast<std::size_t>(index)];
}

void CLinkControl::CheckViewsLeft() {
    if (GetViewCount() == 0) {
        m_bHasViews = 0;
    }
}

bool CLinkControl::IsOverWindowLimit() const {
    // Exactly kWindowLimit views are still within the limit; the next one exceeds it.
    return GetViewCount() > kWindowLimit;
}

std::vector<IAnalysisView*> CLinkControl::Snapshot() const {
    // The copy lets callers walk the views without holding m_viewsMutex, so a view may call back
    // into the registry meanwhile. It holds plain pointers and does not keep the views alive.
    std::lock_guard lock(m_viewsMutex);
    return m_views;
}

// Services -----------------------------------------------------------------------------

void CLinkControl::SetParamControl(CParamControl* control) {
    CParamControl* previous = nullptr;
    {
        std::lock_guard lock(g_csLock);
        previous = m_pParamControl.exchange(control);
    }
    // The remembered id belongs to the old sender's queue, so it is cleared with the change.
    // Setting the same control again skips this and only attaches the link once more.
    if (previous != nullptr && previous != control) {
        previous->m_Sender.AttachSender(nullptr);
        m_nPollReadId = 0;
    }
    if (control != nullptr) {
        control->m_Sender.AttachSender(m_pLink.get());
    }
}

int CLinkControl::PollPeriod() const {
    // The timer period does not go below kAnsweredPollMs. A shorter interval makes FollowsAnswers
    // true instead, and OnBlockTakenIn then tries the next poll as soon as a block has been taken
    // in.
    return std::max(m_nPollInterval, kAnsweredPollMs);
}

bool CLinkControl::FollowsAnswers() const {
    return m_nPollInterval < kAnsweredPollMs;
}

void CLinkControl::SetPollInterval(int ms) {
    m_nPollInterval = ms;
    if (g_updateNum > 0) {
        m_host.KillTimer(m_nDataTimer);
        StartDataTimer(PollPeriod());
    }
}

void CLinkControl::StartLiveView() {
    if (g_updateNum.fetch_add(1) + 1 == 1) {
        StartDataTimer(PollPeriod());
    }
}

void CLinkControl::StartDataTimer(int periodMs) {
    m_nDataTimer = m_host.StartTimer(IDT_DATA_POLL, periodMs);
    m_nDataPeriod = periodMs;
}

void CLinkControl::PaceDataPoll(bool stopped) {
    // While the run state is stopped the ticks slow to at least kStatusPeriodMs. The timer is
    // restarted only when the period changes, as this runs at every data tick.
    const int period = stopped ? std::max(PollPeriod(), kStatusPeriodMs) : PollPeriod();
    if (g_updateNum > 0 && period != m_nDataPeriod) {
        m_host.KillTimer(m_nDataTimer);
        StartDataTimer(period);
    }
}

void CLinkControl::StopLiveView() {
    if (g_updateNum.fetch_sub(1) - 1 > 0) {
        return;
    }
    if (m_nDataTimer != 0) {
        m_host.KillTimer(m_nDataTimer);
    }
    CParamControl* control = m_pParamControl.load();
    // A poll dropped from the queue gets no reply, so the transfer is marked as over here;
    // otherwise MayPoll would go on refusing when a view next turns live.
    if (control != nullptr && control->m_Sender.DropDataPoll()) {
        g_WaveTransOver = 1;
    }
}

void CLinkControl::Send(const CommandArgs& a) {
    CParamControl* control = m_pParamControl.load();
    if (control == nullptr) {
        return;
    }
    control->m_Sender.SendCommand(a.nCode, a.nParam, a.menu, a.nByte, a.llValue, a.nChannel, 0,
                                  a.nFlag, a.pData, a.nLen, 0, 0, 0, a.nForm);
}

void CLinkControl::ClearCommandQueue() {
    if (CParamControl* control = m_pParamControl.load()) {
        control->m_Sender.ClearQueue();
    }
}

void CLinkControl::NotifyMonitor(unsigned int event) {
    const HWND monitor = CWindowService::Find(kLinkMonitorTitle);
    if (monitor != nullptr) {
        CWindowService::Post(monitor, WM_LINK_MONITOR, event, 0);
    }
}

bool CLinkControl::HasParameterBlock() const {
    std::lock_guard lock(g_csLock);
    // The buffer alone is not enough: it starts filled with zeros, so the count of stored blocks
    // must have changed since the allocation.
    return g_pSysParamBuffer != nullptr &&
           m_pLink->Replies().StoredBlockCount() != m_nBlocksAtAllocation;
}

void CLinkControl::AllocateParameterBlock() {
    const int length = std::max(CarrowelParam.GetSysBufLen(), 0);
    std::lock_guard lock(g_csLock);
    delete[] g_pSysParamBuffer;
    // At least one byte is allocated, so a length of 0 still gives a non-null buffer, which
    // MayPoll asks for. A failed allocation leaves a null pointer and length 0.
    g_pSysParamBuffer = new (std::nothrow) char[static_cast<std::size_t>(std::max(length, 1))]();
    g_SysParamLen = g_pSysParamBuffer != nullptr ? length : 0;
    m_nBlocksAtAllocation = m_pLink->Replies().StoredBlockCount();
}

void CLinkControl::FreeParameterBlock() {
    std::lock_guard lock(g_csLock);
    delete[] g_pSysParamBuffer;
    g_pSysParamBuffer = nullptr;
}

// Views --------------------------------------------------------------------------------

void CLinkControl::SetViewsDataLength(int n, float ratio) {
    const int len = DisplayedLength(n, ratio);
    // Holding g_csLock makes RemoveView wait on other threads, so the copied pointers stay
    // registered during the loop.
    std::lock_guard lock(g_csLock);
    for (IAnalysisView* view : Snapshot()) {
        if (view->GetSafeHwnd() != nullptr && view->IsLive() && view->BufferCapacity() != len &&
            MayResize(view->Kind())) {
            view->SetDataLength(len);
        }
    }
}

void CLinkControl::UpdateViewsValue(int n) {
    std::lock_guard lock(g_csLock);
    for (IAnalysisView* view : Snapshot()) {
        if (view->GetSafeHwnd() != nullptr && view->IsLive() && view->SampleCount() != n &&
            MayResize(view->Kind())) {
            view->SetRecordLength(n);
        }
    }
}

// The count is read again each turn: a view's stop may change the registry.
void CLinkControl::StopViews() {
    for (int i = 0; i < GetViewCount(); ++i) {
        IAnalysisView* view = GetViewAt(i);
        if (view == nullptr || view->Kind() == LinkViewKind::Other ||
            view->GetSafeHwnd() == nullptr) {
            continue;
        }
        if (view->IsLive() || !StopsOnlyWhenLive(view->Kind())) {
            view->StopLive();
        }
    }
}

void CLinkControl::OnParamChanged() {
    CParamControl* control = m_pParamControl.load();
    if (control == nullptr) {
        return;
    }
    Send({.nCode = CMD_LOCK, .nParam = 1, .llValue = 0});
    if (g_updateNum <= 0) {
        return;
    }
    const bool mathShown = control->m_Math.IsDisplayed() == 1;
    const bool ch1Shown = control->m_Channel[0].IsDisplayed() == 1;
    const bool ch2Shown = control->m_Channel[1].IsDisplayed() == 1;
    const int format = control->m_Display.GetFormat();
    // Math and format 1 need both channels, shown or not. With only the second channel shown,
    // format 0 and no math, only kCH2 is expected and a single read with nChannel 1 goes out. The
    // expectation is set before the reads are queued, so that a quick reply finds it in place.
    const bool both = mathShown || format == 1;
    const bool readCH1 = both || ch1Shown;
    const bool readCH2 = both || ch2Shown;
    m_pLink->Replies().ExpectRecord((readCH1 ? CReplyHandler::kCH1 : 0u) |
                                    (readCH2 ? CReplyHandler::kCH2 : 0u));
    if (readCH1) {
        Send({.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 1});
    }
    if (readCH2) {
        Send({.nCode = CMD_READ_WAVE, .nChannel = 1, .nForm = 1});
    }
    // With math off as well, no wave read went out above, so the sheets are told directly instead
    // of waiting for a reply.
    if (!ch1Shown && !ch2Shown && format == 0) {
        for (IAnalysisView* view : Snapshot()) {
            if (view->Kind() == LinkViewKind::WaveSheet) {
                view->OnWaveDataReady();
            }
        }
    }
}

// Timers -------------------------------------------------------------------------------

void CLinkControl::OnTimer(unsigned int id) {
    switch (id) {
    case IDT_STATUS_POLL:
        StatusTick();
        break;
    case IDT_DATA_POLL:
        DataTick();
        break;
    case IDT_CONNECT_STEP:
        StepConnect();
        break;
    default:
        break;
    }
}

void CLinkControl::StatusTick() {
    if (g_bTransfering == 0 || g_bRunThreadR == 0) {
        LinkLost();
        return;
    }
    ShowLamp(true);
    if (g_bFileProcess == 0 && m_bPollSuspend == 0) {
        Send({.nCode = CMD_READ_SYSPARAM});
        NotifyMonitor(MONITOR_STATUS_POLL);
    }
}

void CLinkControl::DataTick() {
    bool stopped = false;
    {
        std::lock_guard lock(g_csLock);
        stopped = g_wfmParam.strRunState == "STOP";
    }
    // Pacing comes before the early return, so that a stopped instrument slows the timer and a
    // running one brings it back to speed.
    PaceDataPoll(stopped);
    if (stopped || !MayPoll()) {
        return;
    }
    // Cleared before the commands go out: MayPoll refuses further polls until the flag is set
    // again. MayPoll has also found the control non-null, which the use below depends on.
    g_WaveTransOver = 0;
    Send({.nCode = CMD_LOCK, .nParam = 1, .llValue = 1});
    Send({.nCode = CMD_READ_SYSPARAM});
    m_nPollReadId = m_pParamControl.load()->m_Sender.LastQueuedId();
    NotifyMonitor(MONITOR_DATA_POLL);
}

void CLinkControl::OnBlockTakenIn() {
    if (g_updateNum > 0 && FollowsAnswers()) {
        DataTick();
    }
}

bool CLinkControl::MayPoll() const {
    CParamControl* control = m_pParamControl.load();
    if (IsConnecting() || control == nullptr || g_bFileProcess != 0 || m_bPollSuspend != 0 ||
        g_WaveTransOver == 0) {
        return false;
    }
    {
        std::lock_guard lock(g_csLock);
        if (g_pSysParamBuffer == nullptr) {
            return false;
        }
    }
    // A read still waiting in the queue blocks the next one, so polls do not pile up on a slow
    // link.
    return !control->m_Sender.IsQueued(m_nPollReadId);
}

LinkLamp CLinkControl::LampFor(bool linked, bool answered,
                               std::chrono::steady_clock::duration unanswered) {
    if (!linked) {
        return LinkLamp::Unlinked;
    }
    // Silence is checked before the answer flag, so a link that has answered once can still turn
    // to NoAnswer. One that has not answered yet shows Unlinked until the limit has passed.
    if (unanswered > kNoAnswerLimit) {
        return LinkLamp::NoAnswer;
    }
    return answered ? LinkLamp::Answering : LinkLamp::Unlinked;
}

LinkLamp CLinkControl::CurrentLamp() const {
    const bool linked = g_bTransfering != 0 && g_bRunThreadR != 0;
    return LampFor(linked, m_pLink->HasAnswered(), m_pLink->UnansweredFor());
}

void CLinkControl::ShowLamp(bool always) {
    const LinkLamp lamp = CurrentLamp();
    if (always || lamp != m_lamp) {
        ShowLamp(lamp);
    }
}

void CLinkControl::ShowLamp(LinkLamp lamp) {
    m_lamp = lamp;
    m_host.ShowLinkState(lamp);
}

void CLinkControl::LinkLost() {
    ShowLamp(LinkLamp::Unlinked);
    m_host.KillTimer(m_nStatusTimer);
    StopViews();
    g_updateNum = 0;
    if (m_nDataTimer != 0) {
        m_host.KillTimer(m_nDataTimer);
    }
}

// Connect ------------------------------------------------------------------------------

void CLinkControl::OnConnect() {
    if (g_bRunThreadR != 0 || IsConnecting() || m_pParamControl.load() == nullptr) {
        return;
    }
    // This only starts the work: StepConnect then waits on the timer for the configuration text
    // and after it for the key table. With the old parameter block freed, no data poll starts
    // until FinishConnect has allocated a new one.
    m_pLink->Stop();
    FreeParameterBlock();
    m_pLink->Start();
    if (g_bRunThreadR == 0) {
        return;
    }
    StartFileWait(kConfigNameLength, g_ConfigName);
    m_step = ConnectStep::ConfigText;
    m_nConnectTimer = m_host.StartTimer(IDT_CONNECT_STEP, kConnectStepMs);
}

void CLinkControl::DownloadKeyTable() {
    StartFileWait(kKeyTableNameLength, g_VKConfigName);
    m_step = ConnectStep::KeyTable;
    // After the configuration step the timer is still running and is reused; otherwise it is
    // started here.
    if (m_nConnectTimer == 0) {
        m_nConnectTimer = m_host.StartTimer(IDT_CONNECT_STEP, kConnectStepMs);
    }
}

void CLinkControl::StartFileWait(int nameLength, const CString& name) {
    g_ConfignameLen = nameLength;
    RequestConfigFile(name);
    m_nAttempts = 1;
    m_waitStart = std::chrono::steady_clock::now();
}

void CLinkControl::RequestConfigFile(const CString& name) {
    ResetConfigBuffer();
    // The frame carries g_ConfignameLen bytes: a shorter name is padded with zeros.
    std::string bytes(name.GetString(), static_cast<std::size_t>(name.GetLength()));
    bytes.resize(std::max<std::size_t>(
        bytes.size(), static_cast<std::size_t>(std::max(g_ConfignameLen.load(), 0))));
    Send({.nCode = CMD_READ_FILE,
          .nParam = 0,
          .pData = reinterpret_cast<const unsigned char*>(bytes.data())});
}

void CLinkControl::ResetConfigBuffer() {
    std::lock_guard lock(g_csLock);
    // The flags are cleared with the buffer, so that the end of the previous file is not taken for
    // the end of the one being requested.
    g_OverRecConfig = 0;
    g_RecConfigRight = 0;
    g_ConfigCheck = 0;
    std::memset(ADBufferConfig, 0, sizeof ADBufferConfig);
}

void CLinkControl::StepConnect() {
    // The flag turns away a tick that arrives while a step is still running, for instance if a
    // message box processes events, so that a step is not run twice.
    if (m_bStepping) {
        return;
    }
    m_bStepping = true;
    switch (m_step) {
    case ConnectStep::ConfigText:
        StepConfigText();
        break;
    case ConnectStep::KeyTable:
        StepKeyTable();
        break;
    case ConnectStep::None:
        break;
    }
    if (IsConnecting()) {
        ShowLamp(false);
    }
    m_bStepping = false;
}

CLinkControl::FileState CLinkControl::PollFile(const CString& name,
                                               std::chrono::milliseconds limit) {
    std::lock_guard lock(g_csLock);
    // The limit covers both attempts, since the second request does not reset m_waitStart. It is
    // checked before the result, so a file completed too late still counts as timed out.
    if (std::chrono::steady_clock::now() - m_waitStart > limit) {
        return FileState::TimedOut;
    }
    if (g_OverRecConfig != 1) {
        return FileState::Waiting;
    }
    if (g_RecConfigRight == 1) {
        return FileState::Right;
    }
    if (m_nAttempts == 2) {
        return FileState::Refused;
    }
    // ResetConfigBuffer locks g_csLock again within this call, so the lock has to be recursive.
    RequestConfigFile(name);
    ++m_nAttempts;
    return FileState::Waiting;
}

void CLinkControl::StepConfigText() {
    switch (PollFile(g_ConfigName, kConfigTimeout)) {
    case FileState::Waiting:
        break;
    case FileState::TimedOut:
        EndConnecting();
        ShowLinkMessage(MSG_OVER_TIME);
        OnDisconnect();
        break;
    case FileState::Refused:
        EndConnecting();
        OnDisconnect();
        ShowLinkMessage(MSG_CONFIG_ERROR);
        break;
    case FileState::Right:
        // The text must be loaded first, because requesting the key table clears the buffer that
        // both files share. A failed load shows its message and the connection still goes on.
        LoadConfiguration();
        DownloadKeyTable();
        break;
    }
}

void CLinkControl::StepKeyTable() {
    switch (PollFile(g_VKConfigName, kKeyTableTimeout)) {
    case FileState::Waiting:
        break;
    case FileState::TimedOut:
    case FileState::Refused:
        // A missing key table does not end the connection: g_bVKTable records its absence and
        // connecting is completed without it.
        g_bSend = 1;
        g_bVKTable = 0;
        FinishConnect();
        break;
    case FileState::Right:
        LoadKeyTable();
        FinishConnect();
        break;
    }
}

void CLinkControl::LoadConfiguration() {
    CarrowelParam.TableClear();
    int loaded = 0;
    {
        std::lock_guard lock(g_csLock);
        loaded = CarrowelParam.Trans_Init(ADBufferConfig);
    }
    if (loaded == 0) {
        ShowLinkMessage(MSG_CONFIGURE_FAILED);
    }
}

void CLinkControl::LoadKeyTable() {
    g_VKTable.TableClear();
    int loaded = 0;
    {
        std::lock_guard lock(g_csLock);
        loaded = g_VKTable.VKTrans_Init(ADBufferConfig);
    }
    g_bVKTable = loaded != 0 ? 1 : 0;
    if (loaded == 0) {
        ShowLinkMessage(MSG_CONFIGURE_FAILED);
    }
}

void CLinkControl::FinishConnect() {
    EndConnecting();
    // The length comes from CarrowelParam, so the configuration has to be loaded by now. Setting
    // g_WaveTransOver lets the first data poll through.
    AllocateParameterBlock();
    g_WaveTransOver = 1;
    ShowLamp(false);
    m_nStatusTimer = m_host.StartTimer(IDT_STATUS_POLL, kStatusPeriodMs);
}

void CLinkControl::EndConnecting() {
    m_step = ConnectStep::None;
    if (m_nConnectTimer != 0) {
        m_host.KillTimer(m_nConnectTimer);
        m_nConnectTimer = 0;
    }
}

// Disconnect ---------------------------------------------------------------------------

void CLinkControl::OnDisconnect() {
    EndConnecting();
    if (m_nStatusTimer != 0) {
        m_host.KillTimer(m_nStatusTimer);
    }
    g_updateNum = 0;
    if (m_nDataTimer != 0) {
        m_host.KillTimer(m_nDataTimer);
    }
    // The waits block the calling thread: 200 ms at least, and about 3200 ms in all when a long
    // transfer is under way.
    if (g_ReadWfm == 1) {
        std::this_thread::sleep_for(waveDataLen > kLongTransferSamples ? kLongTransferWait
                                                                       : kTransferWait);
    }
    // The queue is cleared before CMD_STOP goes in, so the stop is not dropped with the rest. The
    // wait after it leaves the sender time to deal with it before StopSender.
    ClearCommandQueue();
    Send({.nCode = CMD_STOP, .llValue = 0});
    g_bSend = 1;
    std::this_thread::sleep_for(kStopWait);
    g_ReadWfm = 0;
    g_WaveTransOver = 1;
    StopViews();
    // Set to 0 a second time, since a view's stop that goes through StopLiveView takes the count
    // below zero.
    g_updateNum = 0;
    CParamControl* control = m_pParamControl.load();
    if (control != nullptr) {
        control->m_Sender.StopSender();
    }
    m_pLink->Stop();
    ShowLamp(LinkLamp::Unlinked);
    g_bSend = 1;
    // Removes whatever was queued after the first clearing, so that no old command is left in the
    // queue.
    if (control != nullptr && control->m_Sender.QueueLength() != 0) {
        control->m_Sender.ClearQueue();
    }
}
