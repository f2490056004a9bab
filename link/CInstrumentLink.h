// CInstrumentLink: the link to one instrument, over USB or UDP (chosen by g_nConnectType
// at Start). It sends frames for the command channel's sender thread, runs the receive
// thread that reads and handles every reply, and the watchdog thread that releases the
// command hand-shake when the instrument stays silent. The watchdog sleeps until the
// silence can pass the reply limit rather than looking every few milliseconds; while the
// link stays silent it sets the flags again once every reply limit (300 ms), and the
// screen flag after 3000 ms, within one reply limit. It also keeps what the lamp of
// the link shows: whether the instrument has answered since Start, and how long the
// oldest frame sent since its last answer has waited. The receive thread tells the outside
// monitor window of each read by posting WM_LINK_MONITOR rather than sending it as the
// plain design does, so that it never waits on another program's window.
//
// Start and Stop run on the user-interface thread and must not be called while holding
// g_csLock (Stop joins the receive thread, which takes it). Send runs on the sender
// thread. NotifyViews and the host's services are called by the receive thread while it
// holds g_csLock.
#pragma once

#include "link/CReplyHandler.h"
#include "link/IFrameSender.h"
#include "link/ILinkHost.h"
#include "link/ITransport.h"
#include "link/LinkMessages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CInstrumentLink : public IFrameSender {
public:
    // Silence after the last frame sent or received that releases the hand-shake, and
    // that lets the virtual panel ask for a new screen image.
    static constexpr std::chrono::milliseconds kReplyTimeout{300};
    static constexpr std::chrono::milliseconds kScreenTimeout{3000};

    explicit CInstrumentLink(ILinkHost& host);
    ~CInstrumentLink() override;
    CInstrumentLink(const CInstrumentLink&) = delete;
    CInstrumentLink& operator=(const CInstrumentLink&) = delete;

    // Opens the transport of g_nConnectType and starts the watchdog and receive threads.
    // FALSE when a link or receive thread is still alive (no message), or when the
    // instrument cannot be reached (a message says why).
    BOOL Start();
    // Sends one frame; on failure the link goes down (g_bRunThreadR and g_bTransfering
    // cleared) and the frame is lost.
    BOOL Send(const unsigned char* frame, int length) override;
    // Ends the link and joins its threads.
    void Stop();

    // Posts each live registered view its new-data message.
    void NotifyViews();
    // Asks the main window to show a failure; worker threads never show messages.
    static void ReportFailure(LinkFailure failure);

    // True once something has been read from the instrument since Start. Any thread.
    bool HasAnswered() const { return m_bAnswered.load(); }
    // How long the first frame sent since the instrument last answered has waited for an
    // answer; zero when every frame sent has been followed by one. Any thread.
    std::chrono::steady_clock::duration UnansweredFor() const;

    ILinkHost& Host() { return m_host; }
    CReplyHandler& Replies() { return m_replies; }

private:
    void ReceiveLoop();
    void WatchdogLoop();
    void JoinThreads();
    void MarkActivity();
    void MarkAnswer();
    void MarkSent(const unsigned char* frame, int length);
    std::unique_ptr<ITransport> MakeTransport() const;

    ILinkHost& m_host;
    CReplyHandler m_replies;
    std::mutex m_transportMutex; // guards m_transport (the pointer, not its use)
    std::shared_ptr<ITransport> m_transport;
    std::thread m_receiveThread;
    std::thread m_watchdogThread;
    std::atomic<bool> m_bWatchdogRunning{false};
    std::mutex m_watchdogMutex;
    std::condition_variable m_watchdogWake;
    // Steady-clock time of the last frame sent or received, in nanoseconds.
    std::atomic<std::int64_t> m_lastActivity{0};
    // Steady-clock time of the first frame sent since the last answer, or 0.
    std::atomic<std::int64_t> m_awaitingSince{0};
    std::atomic<bool> m_bAnswered{false};
};
