// CDSOSetup: the command channel, and the base class of the settings groups. SendCommand
// builds a command frame and queues it at the front or the back by its code; the
// object's own sender thread hands the queued frames one at a time to the attached
// IFrameSender, each time the shared hand-shake flag g_bSend allows it, and reports each
// turn and each frame sent to the outside monitor window when one exists. Each frame queued
// gets a number, so that a caller can tell whether the very frame it queued still waits.
//
// The monitor window is told by posting WM_LINK_MONITOR, not by sending it as the plain
// design does: a synchronous send would hold the sender thread until another program's
// window answered, and a worker thread never waits on a window.
//
// Threads: SendCommand, SetControlType, AttachSender and StopSender run on the
// user-interface thread (SendCommand may be called while holding g_csLock). ClearQueue,
// QueueLength, CountQueued, CountQueuedLocks, LastQueuedId, IsQueued, DropDataPoll and
// IsSenderRunning may be called from any thread; the receive thread calls ClearQueue while it holds
// g_csLock. Locks: the queue lock guards the send queue only and is never held across a send or a
// pause: the sender thread takes the head under it, then sends and pauses without it, so queueing
// never waits for the wire. The send lock guards the attached sender and is held by the sender
// thread while it hands one frame over (never across the pause); AttachSender waits for that frame
// only. Lock order: g_csLock first, then the queue lock; the sender thread never holds both, and
// never g_csLock.
//
// While its queue is empty the sender thread sleeps until a command is queued (or it is
// stopped) instead of turning every 20 ms, so an idle link costs nothing; the outside
// monitor window is told of the turns taken, and none are taken while there is nothing to
// send. While frames wait, it turns every 20 ms as before.
//
// Pacing on the wire: the first frame queued to an idle sender goes at once. A turn that
// sends a frame ends in one pause of 100 ms (the 80 ms after the frame and the turn's own
// 20 ms, which follow each other with nothing between), so the next frame goes 100 ms
// after it at the earliest; a turn that sends nothing (g_bSend clear, no sender attached)
// ends in 20 ms. Only a stop ends a pause early: queueing a command wakes the sender only
// while it waits for commands, never in a pause, so commands queued meanwhile cost the
// sender no wake-up.
//
// Behaviour kept on purpose: a frame that cannot be built, or that does not fit one
// tagSendEntry (a CMD_WRITE_SYSPARAM block of more than 1019 bytes), is dropped and not
// queued; the sender thread is started by such a call all the same, as by any other.
// With no sender attached the sender thread sends nothing and leaves the queue and
// g_bSend as they are. The destructor ends and joins the sender thread; the thread uses
// only this base part of the object.
#pragma once

#include "link/IFrameSender.h"
#include "link/tagSendEntry.h"
#include "platform/CCriticalSection.h"
#include "platform/Types.h"
#include "shared/FenwoldTypes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class CDSOSetup {
public:
    // Pause of the sender thread after each frame sent; no lock is held meanwhile.
    static constexpr std::chrono::milliseconds kAfterSendPause{80};
    // Pause at the end of every turn of the sender thread (after kAfterSendPause in a turn
    // that sent a frame, in the same wait).
    static constexpr std::chrono::milliseconds kSenderTurnPause{20};

    CDSOSetup();
    virtual ~CDSOSetup();
    CDSOSetup(const CDSOSetup&) = delete;
    CDSOSetup& operator=(const CDSOSetup&) = delete;

    // Builds the frame of one command and queues it: CMD_WRITE_SYSPARAM, CMD_READ_WAVE
    // and CMD_LOCK (unless llValue is exactly 1) at the front; CMD_KEY_PRESS empties the
    // queue of everything but block writes and unlocks (CMD_LOCK with flag 0) and goes
    // after those; every other code at the back. Starts the sender thread
    // when it is not running (joining one that was stopped). nReserved1, nReserved2,
    // nReserved3 and nReserved are not used. Arguments a code does not use take the
    // values of CommandArgs.
    virtual void SendCommand(int nCode, int nParam, MenuCmd menu, int nByte, std::int64_t llValue,
                             int nChannel, int nReserved1, int nFlag, const unsigned char* pData,
                             int nLen, int nReserved2, int nReserved3, int nReserved, int nForm);

    // Writes the model index (a row of g_Machinetype) into g_wfmParam.nControlType.
    void SetControlType(int value);

    // The sender that carries the frames from now on, or null for none. After it returns
    // the sender thread no longer uses the previous one (it waits for a frame being handed
    // to it, not for the pause after it).
    void AttachSender(IFrameSender* sender);
    // Empties the send queue.
    void ClearQueue();
    // Ends the sender thread and waits for it; the queue keeps its entries.
    void StopSender();
    bool IsSenderRunning() const;
    // Frames waiting in the send queue.
    std::size_t QueueLength() const;
    // Frames waiting with this command code.
    std::size_t CountQueued(int code) const;
    // CMD_LOCK frames waiting with this lock flag (1 lock, 0 unlock).
    std::size_t CountQueuedLocks(int flag) const;
    // Number of the last frame queued: 1 for the first, one more for each frame queued
    // after it; 0 before any (a frame that could not be built is not queued and numbered).
    std::uint64_t LastQueuedId() const;
    // True while the frame numbered id waits in the queue.
    bool IsQueued(std::uint64_t id) const;
    // Drops what the data poll still has waiting: each CMD_LOCK with flag 1 with the
    // CMD_READ_SYSPARAM queued right behind it, and every CMD_READ_WAVE (an unlock stays).
    // True when a lock was dropped.
    bool DropDataPoll();

private:
    // A queued frame and its number.
    struct QueuedFrame : tagSendEntry {
        std::uint64_t id;
    };

    void StartSenderIfStopped();
    void PlaceEntry(const tagSendEntry& frame, std::int64_t llValue);
    void SenderLoop();
    // Hands the head entry to the sender; false when there was none to take.
    bool SendHead(HWND monitor);
    // Takes the head entry off the queue and clears g_bSend; false when the queue is empty
    // or no sender is attached.
    bool TakeHead(tagSendEntry& entry);
    // Waits for duration, or less when the sender is being stopped; queueing does not end it.
    void PauseUnlessStopped(std::chrono::milliseconds duration);
    // Waits while the queue is empty and the sender runs.
    void WaitForCommands();
    // Wakes the sender thread when it waits for commands.
    void WakeSender();

    int* const m_pControlType; // g_wfmParam.nControlType

    mutable CCriticalSection m_csQueue;
    std::deque<QueuedFrame> m_queue; // head first; guarded by m_csQueue
    std::uint64_t m_nLastId = 0;     // number of the last frame queued; guarded by m_csQueue
    std::mutex m_sendMutex;
    IFrameSender* m_pSender = nullptr; // guarded by m_sendMutex
    // Whether a sender is attached, for the queue's side; written under both locks.
    bool m_bSenderAttached = false;

    std::mutex m_lifecycleMutex; // serializes starting and stopping the sender thread
    std::thread m_senderThread;
    std::atomic<bool> m_bSenderRunning{false};
    // The lock of both waits of the sender thread; taken before the queue lock when both are
    // held. m_commandQueued ends the wait for commands (a command queued, or a stop);
    // m_stopping ends a pause (a stop only).
    std::mutex m_wakeMutex;
    std::condition_variable m_commandQueued;
    std::condition_variable m_stopping;
};
