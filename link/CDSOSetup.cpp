/*
 * Turns command arguments into frames, orders them in a queue and lets one worker thread per
 * object send them. SendCommand builds, starts the thread, places and wakes on the calling thread;
 * SenderLoop waits, takes the head once g_bSend is set, sends and pauses. Both sides meet in
 * m_queue under m_csQueue, while m_wakeMutex covers sleeping and stopping, and m_sendMutex the
 * sender pointer. The command code is read back from the stored frame, so placing, counting and
 * dropping need no separate field.
 */
#include "link/CDSOSetup.h"

#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "platform/CWindowService.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <vector>

namespace {

// Offset of the code byte in a frame, and of CMD_LOCK's lock flag.
constexpr std::size_t kCodeOffset = 3;
constexpr std::size_t kLockFlagOffset = 5;

// Entries that a key press leaves queued: a block write and an unlock must still reach
// the instrument, and before the key (a locked instrument ignores its keys).
bool IsLock(const tagSendEntry& entry, int flag) {
    return entry.frame[kCodeOffset] == CMD_LOCK && entry.frame[kLockFlagOffset] == flag;
}

bool SurvivesKeyPress(const tagSendEntry& entry) {
    return entry.frame[kCodeOffset] == CMD_WRITE_SYSPARAM || IsLock(entry, 0);
}

} // namespace

CDSOSetup::CDSOSetup() : m_pControlType(&g_wfmParam.nControlType) {}

// Derived members are already destroyed here, so SenderLoop must not come to depend on overridden
// functions or derived data.
CDSOSetup::~CDSOSetup() {
    StopSender();
}

void CDSOSetup::SendCommand(int nCode, int nParam, MenuCmd menu, int nByte, std::int64_t llValue,
                            int nChannel, [[maybe_unused]] int nReserved1, int nFlag,
                            const unsigned char* pData, int nLen, [[maybe_unused]] int nReserved2,
                            [[maybe_unused]] int nReserved3, [[maybe_unused]] int nReserved,
                            int nForm) {
    const CommandArgs args{.nCode = nCode,
                           .nParam = nParam,
                           .menu = menu,
                           .nByte = nByte,
                           .llValue = llValue,
                           .nChannel = nChannel,
                           .nFlag = nFlag,
                           .pData = pData,
                           .nLen = nLen,
                           .nForm = nForm};
    const std::vector<unsigned char> frame = BuildCommandFrame(args);
    StartSenderIfStopped();
    if (frame.empty() || frame.size() > static_cast<std::size_t>(kSendEntryBytes)) {
        return;
    }
    // Zero-filling gives the bytes past a short frame a defined value, as IsLock may read offset 5
    // whatever the length.
    tagSendEntry entry{};
    std::copy(frame.begin(), frame.end(), entry.frame);
    entry.nLength = static_cast<int>(frame.size());
    // Placing comes before waking: the waiter checks the queue length and would go back to sleep
    // if nothing were queued yet.
    PlaceEntry(entry, llValue);
    WakeSender();
}

void CDSOSetup::SetControlType(int value) {
    *m_pControlType = value;
}

// Both locks are held so that pointer and flag change together; TakeHead then needs only the queue
// lock to know whether a sender exists.
void CDSOSetup::AttachSender(IFrameSender* sender) {
    std::lock_guard sending(m_sendMutex);
    std::lock_guard lock(m_csQueue);
    m_pSender = sender;
    m_bSenderAttached = sender != nullptr;
}

// A frame already taken by TakeHead still goes out, and numbering continues from m_nLastId.
void CDSOSetup::ClearQueue() {
    std::lock_guard lock(m_csQueue);
    m_queue.clear();
}

void CDSOSetup::StopSender() {
    std::lock_guard lifecycle(m_lifecycleMutex);
    {
        // Changing the flag under m_wakeMutex closes the gap between a waiter's check and its
        // sleep, where the notification would be lost and the join could hang.
        std::lock_guard lock(m_wakeMutex);
        m_bSenderRunning.store(false);
    }
    m_commandQueued.notify_all();
    m_stopping.notify_all();
    if (m_senderThread.joinable()) {
        m_senderThread.join();
    }
}

bool CDSOSetup::IsSenderRunning() const {
    return m_bSenderRunning.load();
}

std::size_t CDSOSetup::QueueLength() const {
    std::lock_guard lock(m_csQueue);
    return m_queue.size();
}

std::size_t CDSOSetup::CountQueued(int code) const {
    std::lock_guard lock(m_csQueue);
    return static_cast<std::size_t>(
        std::count_if(m_queue.begin(), m_queue.end(), [code](const tagSendEntry& entry) {
            return entry.frame[kCodeOffset] == code;
        }));
}

std::size_t CDSOSetup::CountQueuedLocks(int flag) const {
    std::lock_guard lock(m_csQueue);
    return static_cast<std::size_t>(
        std::count_if(m_queue.begin(), m_queue.end(),
                      [flag](const tagSendEntry& entry) { return IsLock(entry, flag); }));
}

// A dropped frame leaves the number unchanged, so comparing it before and after SendCommand shows
// whether the frame was queued.
std::uint64_t CDSOSetup::LastQueuedId() const {
    std::lock_guard lock(m_csQueue);
    return m_nLastId;
}

bool CDSOSetup::IsQueued(std::uint64_t id) const {
    std::lock_guard lock(m_csQueue);
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [id](const QueuedFrame& queued) { return queued.id == id; });
}

// For example, unlock, CMD_READ_WAVE, lock, CMD_READ_SYSPARAM, key becomes unlock, key and returns
// true. A CMD_READ_SYSPARAM that does not directly follow a lock stays, and dropping only wave
// reads returns false.
bool CDSOSetup::DropDataPoll() {
    std::lock_guard lock(m_csQueue);
    bool dropped = false;
    for (auto entry = m_queue.begin(); entry != m_queue.end();) {
        if (entry->frame[kCodeOffset] == CMD_READ_WAVE) {
            entry = m_queue.erase(entry);
            continue;
        }
        if (!IsLock(*entry, 1)) {
            ++entry;
            continue;
        }
        entry = m_queue.erase(entry);
        dropped = true;
        if (entry != m_queue.end() && entry->frame[kCodeOffset] == CMD_READ_SYSPARAM) {
            entry = m_queue.erase(entry);
        }
    }
    return dropped;
}

void CDSOSetup::StartSenderIfStopped() {
    std::lock_guard lifecycle(m_lifecycleMutex);
    if (m_bSenderRunning.load()) {
        return;
    }
    // Assigning to a thread object that is still joinable would terminate the program.
    if (m_senderThread.joinable()) {
        m_senderThread.join();
    }
    // Set before the thread starts, or SenderLoop could read false and end at once.
    m_bSenderRunning.store(true);
    m_senderThread = std::thread(&CDSOSetup::SenderLoop, this);
}

void CDSOSetup::PlaceEntry(const tagSendEntry& frame, std::int64_t llValue) {
    std::lock_guard lock(m_csQueue);
    // Numbers follow the order of queueing, not of sending: block writes 1 and 2 both go to the
    // front, so 2 leaves first.
    const QueuedFrame entry{frame, ++m_nLastId};
    switch (entry.frame[kCodeOffset]) {
    case CMD_KEY_PRESS:
        // Earlier key presses do not survive either, so at most one waits at a time.
        std::erase_if(m_queue,
                      [](const tagSendEntry& queued) { return !SurvivesKeyPress(queued); });
        m_queue.push_back(entry);
        break;
    case CMD_WRITE_SYSPARAM:
    case CMD_READ_WAVE:
        m_queue.push_front(entry);
        break;
    case CMD_LOCK:
        // The full argument decides here, not the flag byte in the frame that IsLock reads.
        if (llValue == 1) {
            m_queue.push_back(entry);
        } else {
            m_queue.push_front(entry);
        }
        break;
    default:
        m_queue.push_back(entry);
        break;
    }
}

void CDSOSetup::SenderLoop() {
    while (m_bSenderRunning.load()) {
        WaitForCommands();
        // The wait also ends on a stop, perhaps with frames still queued; those must stay unsent.
        if (!m_bSenderRunning.load()) {
            break;
        }
        const HWND monitor = CWindowService::Find(kLinkMonitorTitle);
        if (monitor != nullptr) {
            CWindowService::Post(monitor, WM_LINK_MONITOR, MONITOR_SENDER_TURN, 0);
        }
        // g_bSend is tested first, so while it is clear no frame leaves the queue.
        const bool sent = g_bSend.load() != 0 && SendHead(monitor);
        PauseUnlessStopped(sent ? kAfterSendPause + kSenderTurnPause : kSenderTurnPause);
    }
}

bool CDSOSetup::TakeHead(tagSendEntry& entry) {
    std::lock_guard lock(m_csQueue);
    if (m_queue.empty() || !m_bSenderAttached) {
        return false;
    }
    // Cleared before the frame is sent, so that a set made during or after the send is not
    // overwritten.
    g_bSend.store(0);
    entry = m_queue.front();
    m_queue.pop_front();
    return true;
}

// A sender detached between taking the head and sending loses that frame, as a failed
// send does.
bool CDSOSetup::SendHead(HWND monitor) {
    tagSendEntry entry{};
    if (!TakeHead(entry)) {
        return false;
    }
    {
        std::lock_guard sending(m_sendMutex);
        if (m_pSender != nullptr) {
            // A failed send takes the link down inside the sender; the frame is lost.
            m_pSender->Send(entry.frame, entry.nLength);
        }
    }
    if (monitor != nullptr) {
        CWindowService::Post(monitor, WM_LINK_MONITOR, MONITOR_FRAME_SENT,
                             entry.frame[kCodeOffset]);
    }
    // True means a frame was taken, even if sending it failed, so the long pause follows either
    // way.
    return true;
}

// The condition takes the queue lock inside m_wakeMutex, so code holding the queue lock must not
// take m_wakeMutex.
void CDSOSetup::WaitForCommands() {
    std::unique_lock lock(m_wakeMutex);
    m_commandQueued.wait(lock, [this] { return !m_bSenderRunning.load() || QueueLength() != 0; });
}

// Taking the wait's lock orders the change before the waiter's next look at it. A sender
// that is pausing does not wait on m_commandQueued, so it is not woken.
void CDSOSetup::WakeSender() {
    { std::lock_guard lock(m_wakeMutex); }
    m_commandQueued.notify_one();
}

// The condition makes a stop signalled before the wait end it at once, and keeps a spurious
// wake-up from shortening the pause.
void CDSOSetup::PauseUnlessStopped(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_wakeMutex);
    m_stopping.wait_for(lock, duration, [this] { return !m_bSenderRunning.load(); });
}
