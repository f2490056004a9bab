// ITimerHost: what the connection control asks of the main window: its timers and the
// link-status icon. The main frame implements it; tests record the calls.
//
// Threads: the user-interface thread only.
#pragma once

class ITimerHost {
public:
    virtual ~ITimerHost() = default;

    // Starts (or restarts) the window's timer id with a period of periodMs milliseconds;
    // returns the id that KillTimer takes (0 when no timer could be started).
    virtual unsigned int StartTimer(unsigned int id, int periodMs) = 0;
    // Stops the timer; nothing when it does not run.
    virtual void KillTimer(unsigned int id) = 0;
    // Shows the linked (true) or unlinked (false) icon.
    virtual void ShowLinkState(bool linked) = 0;
};
