// CLinkControl: the main frame's connection control without widgets: it owns the link to
// the instrument, connects and disconnects, runs the status poll (timer 1) and the data
// poll (timer 2), keeps the registry of open analysis views and pushes new record lengths
// into the live ones. The main frame forwards its commands and timer ticks here and
// implements ITimerHost; every command goes through the command channel of the settings
// model handed over with SetParamControl.
//
// Threads: the user-interface thread, except the ILinkHost services (UpdateViewsValue,
// ClearCommandQueue, GetViewCount, GetViewAt), which the receive thread calls while it
// holds g_csLock. Locks: the registry mutex guards the list of views and is taken after
// g_csLock, never before it. AddView and RemoveView take g_csLock first, so a view cannot
// leave the registry while the receive thread walks it under g_csLock. No method waits
// for the receive thread while holding g_csLock.
//
// Behaviour chosen where the plain design would freeze, leak threads or read undefined
// memory:
// - Connecting does not block: OnConnect opens the link, asks for "/protocol.inf" and
//   returns; IsConnecting() is true until the connect finishes or fails. Timer 3 (every
//   20 ms) looks at the transfer flags under g_csLock for a moment on each tick: the
//   configuration text must be complete within 5000 ms of the first request (one repeat
//   on a wrong check sum), then "/keyprotocol.inf" within 1000 ms (one repeat); then the
//   block is allocated and timer 1 starts. Ticks that arrive while a step shows a message
//   (a modal box runs the event loop) are ignored.
// - No configuration text in time ("Over Time!") and a wrong text twice ("Receive Config
//   Error!") both end in the full disconnect sequence, so no thread is left running; the
//   message comes after the disconnect for the wrong text, before it for the timeout.
// - A key table that the key-table library refuses shows "failing configure!" and leaves
//   g_bVKTable at 0, as a missing key table does.
// - The parameter block is allocated zero-filled (GetSysBufLen() bytes, at least 1).
//   HasParameterBlock() is true once the receive thread has stored an RSP_SYSPARAM block
//   into it: the control notes the link's stored-block count when it allocates and
//   compares it later.
// - A status tick that finds the link down shows the unlinked lamp, stops timer 1, stops
//   the live views (g_updateNum 0) and kills the data-poll timer.
// - The lamp shows what the instrument does, not what the socket does (the plain design
//   turned it green when the link opened and kept it green while nothing answered):
//   Answering once the instrument has answered, NoAnswer once a frame sent has waited
//   more than kNoAnswerLimit for any answer, Answering again when answers resume. The
//   status tick and each connect step look at it; no message box is shown. LampFor says
//   which lamp a state of the link shows.
// - The outside monitor window is told of each poll by posting WM_LINK_MONITOR, not by
//   sending it, so that the user-interface thread never waits on another program.
// - No poll goes out before connect has finished (both files answered, the block
//   allocated): the data poll, which a view may start while connect still runs, sends
//   nothing while connect runs or no block exists.
// - The data poll queues a lock-and-read pair only while its previous pair has left the
//   queue (the pair's read, which goes out behind its lock, no longer waits), so a slow or
//   silent instrument, which the watchdog re-arms every 300 ms, never fills the queue.
//   Only the poll's own pair counts: a status read or another lock that waits does not
//   hold the data poll back. When the last live view stops, what the poll still has
//   waiting is dropped (its pairs and the channel reads, not an unlock); a parameter block
//   that announces a record after that only unlocks the instrument, reading no channel.
// - A poll interval below kAnsweredPollMs (100 ms; 0, the shortest, and negative values
//   included) means "as fast as the instrument answers": the data poll goes as soon as
//   the parameter tree has taken in a block (OnBlockTakenIn), when the pair it asked for
//   has been answered, instead of on a timer tick every 10 ms. The timer then ticks every
//   100 ms only as a safety net, for the re-arms that take in no block (the watchdog, the
//   parameter tree, the virtual panel). The rate on the wire is the same: the sender's
//   80 ms pause after each frame already keeps a lock-and-read pair from going more than
//   every 160 ms. The pair goes behind the unlock and the channel reads the block queued,
//   as it mostly did with the 10 ms tick. Intervals of 100 ms and more tick as set.
// - While the instrument reports "STOP" (when no data poll can go) the data-poll timer
//   ticks at the status period (500 ms) instead of the poll interval, so that a stopped
//   instrument costs no work a hundred times a second; the first tick that finds it
//   running again restores the interval. The wire is as before: nothing goes out while
//   it is stopped, and the run state changes only with a block of the status poll.
// - Disconnect and destruction stop the command channel's sender thread and the link's
//   threads (joining them) before anything they use is freed; OnConnect also joins the
//   threads a lost link left before it frees the previous block.
// - Disconnect keeps its short waits as plain sleeps (1000 or 3000 ms while a waveform
//   may be arriving, 200 ms after CMD_STOP); no lock is held while it sleeps.
// - Without a settings model (SetParamControl not called) no command can go out: connect
//   does nothing and the polls send nothing.
// - SetViewsDataLength computes n x ratio in double precision and limits the result to
//   the int range.
#pragma once

#include "framework/control/IAnalysisView.h"
#include "framework/control/ITimerHost.h"
#include "link/CInstrumentLink.h"
#include "link/CParamControl.h"
#include "link/FrameCodec.h"
#include "link/ILinkHost.h"
#include "platform/CString.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CLinkControl : public ILinkHost {
public:
    // Timer ids of the main window.
    static constexpr unsigned int IDT_STATUS_POLL = 1;
    static constexpr unsigned int IDT_DATA_POLL = 2;
    static constexpr unsigned int IDT_CONNECT_STEP = 3;

    static constexpr int kStatusPeriodMs = 500;
    static constexpr int kConnectStepMs = 20;
    static constexpr int kDefaultPollIntervalMs = 2000;
    // Poll intervals below this follow the instrument's answers (see the header comment).
    static constexpr int kAnsweredPollMs = 100;
    static constexpr std::chrono::milliseconds kConfigTimeout{5000};
    static constexpr std::chrono::milliseconds kKeyTableTimeout{1000};
    // How long a frame sent waits for any answer before the lamp shows NoAnswer.
    static constexpr std::chrono::milliseconds kNoAnswerLimit{3000};
    // More registered views than this refuse a new empty window.
    static constexpr int kWindowLimit = 9;

    // host must outlive the control.
    explicit CLinkControl(ITimerHost& host);
    // Stops the timers, the sender thread and the link, then frees the parameter block.
    ~CLinkControl() override;
    CLinkControl(const CLinkControl&) = delete;
    CLinkControl& operator=(const CLinkControl&) = delete;

    // ILinkHost, also called by the receive thread (see the header comment).
    void UpdateViewsValue(int n) override;
    void ClearCommandQueue() override;
    int GetViewCount() const override;
    // The view at index (0-based), or null outside 0..GetViewCount() - 1.
    IAnalysisView* GetViewAt(int index) const override;

    // View registry, in registration order. A null view is not added.
    void AddView(IAnalysisView* view);
    // Removes the first entry equal to view; nothing when it is absent.
    void RemoveView(IAnalysisView* view);
    // Forgets that views were registered when none is left (a child frame closed).
    void CheckViewsLeft();
    // True from the first AddView until CheckViewsLeft finds the registry empty.
    bool HasViews() const { return m_bHasViews != 0; }
    // True when more than kWindowLimit views are registered.
    bool IsOverWindowLimit() const;

    // The settings model whose command channel sends every command, or null. It is
    // attached to the link here; it must outlive the control or be replaced first.
    void SetParamControl(CParamControl* control);
    // Period of the data poll, ms.
    int GetPollInterval() const { return m_nPollInterval; }
    // Takes the new period (ms) and restarts the data-poll timer with it while a view is
    // live.
    void SetPollInterval(int ms);

    // The live-view protocol, called by a view as it starts or stops following the
    // instrument (after or before setting its own live flag).
    void StartLiveView();
    void StopLiveView();

    // Command 32806: starts connecting unless linked or connecting already.
    void OnConnect();
    bool IsConnecting() const { return m_step != ConnectStep::None; }
    // Command 32807: stops everything, also a connect under way.
    void OnDisconnect();
    // The main window's timer ticks.
    void OnTimer(unsigned int id);
    // After the intake took in a block that announced a new waveform (g_csLock held):
    // unlocks the instrument and reads the channels shown; the views are told of the
    // record once every channel read has arrived complete.
    void OnParamChanged();
    // Sizes the live views for a record of n samples of which ratio is displayed.
    void SetViewsDataLength(int n, float ratio);
    // After the parameter tree has taken in a block (g_csLock released): with a poll
    // interval below kAnsweredPollMs and a live view, the data poll goes at once when it
    // may.
    void OnBlockTakenIn();

    // Empties the configuration buffer, then asks for the file name (g_ConfignameLen
    // bytes of it).
    void RequestConfigFile(const CString& name);
    // Clears the configuration flags and the 10240-byte ADBufferConfig (under g_csLock).
    void ResetConfigBuffer();
    // Asks for the key table and lets the connect timer wait for it.
    void DownloadKeyTable();

    // The lamp for a link that is up (linked), has answered since it started (answered)
    // and has waited this long for an answer to the oldest frame sent since then
    // (unanswered): NoAnswer beyond kNoAnswerLimit.
    static LinkLamp LampFor(bool linked, bool answered,
                            std::chrono::steady_clock::duration unanswered);

    // True once an RSP_SYSPARAM block has been stored into the present block.
    bool HasParameterBlock() const;
    CInstrumentLink& Link() { return *m_pLink; }

    // Id of the running data-poll timer, written through the live-view protocol; keeps its
    // value after the timer is killed.
    unsigned int m_nDataTimer = 0;
    // Nonzero while the virtual front panel is open from the parameter tree: the polls
    // send nothing.
    int m_bPollSuspend = 0;

private:
    enum class ConnectStep { None, ConfigText, KeyTable };
    enum class FileState { Waiting, Right, Refused, TimedOut };

    void Send(const CommandArgs& command);
    void NotifyMonitor(unsigned int event);
    int PollPeriod() const;
    std::vector<IAnalysisView*> Snapshot() const;
    void StopViews();

    void StatusTick();
    void DataTick();
    void StartDataTimer(int periodMs);
    // Ticks at the status period while the instrument is stopped, else at PollPeriod().
    void PaceDataPoll(bool stopped);
    bool FollowsAnswers() const;
    bool MayPoll() const;
    void LinkLost();
    LinkLamp CurrentLamp() const;
    // Shows the lamp when it differs from the one shown, or always.
    void ShowLamp(bool always);
    void ShowLamp(LinkLamp lamp);

    void StepConnect();
    void StepConfigText();
    void StepKeyTable();
    // Looks at the transfer of name under g_csLock; asks once more after a wrong text.
    FileState PollFile(const CString& name, std::chrono::milliseconds limit);
    void StartFileWait(int nameLength, const CString& name);
    void LoadConfiguration();
    void LoadKeyTable();
    void FinishConnect();
    void EndConnecting();

    void AllocateParameterBlock();
    void FreeParameterBlock();

    ITimerHost& m_host;
    std::unique_ptr<CInstrumentLink> m_pLink;
    std::atomic<CParamControl*> m_pParamControl{nullptr}; // changed under g_csLock

    unsigned int m_nStatusTimer = 0;              // id of the status-poll timer; 0 = never started
    unsigned int m_nConnectTimer = 0;             // id of the connect-step timer while connecting
    int m_nPollInterval = kDefaultPollIntervalMs; // ms
    int m_nDataPeriod = 0;                        // ms of the data-poll timer as last started

    ConnectStep m_step = ConnectStep::None;
    std::chrono::steady_clock::time_point m_waitStart; // first request of the file
    int m_nAttempts = 0;                               // requests of the file so far
    bool m_bStepping = false;                          // a connect step is running
    LinkLamp m_lamp = LinkLamp::Unlinked;              // what the lamp shows

    std::uint64_t m_nBlocksAtAllocation = 0; // link's stored-block count at allocation
    std::uint64_t m_nPollReadId = 0;         // queue number of the data poll's last read; 0 = none

    mutable std::mutex m_viewsMutex;     // guards m_views
    std::vector<IAnalysisView*> m_views; // registered views, not owned
    int m_bHasViews = 0;
};
