// ITimerHost: what the connection control asks of the main window: its timers and the
// link lamp. The main frame implements it; tests record the calls.
//
// Threads: the user-interface thread only.
#pragma once

// What the link lamp shows.
enum class LinkLamp {
    Unlinked,  // no link, or nothing has answered yet
    NoAnswer,  // linked, but the instrument has not answered for a while
    Answering, // linked and the instrument answers
};

class ITimerHost {
public:
    virtual ~ITimerHost() = default;

    // Starts (or restarts) the window's timer id with a period of periodMs milliseconds;
    // returns the id that KillTimer takes (0 when no timer could be started).
    virtual unsigned int StartTimer(unsigned int id, int periodMs) = 0;
    // Stops the timer; nothing when it does not run.
    virtual void KillTimer(unsigned int id) = 0;
    // Shows the state of the link in the lamp (and says so when it does not answer).
    virtual void ShowLinkState(LinkLamp lamp) = 0;
};
