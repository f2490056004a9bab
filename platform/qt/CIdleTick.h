// CIdleTick: one timer for the command-state refresh of the program's windows (the main
// frame's menus and tool bar, each child frame's buttons). The windows join it, so that
// the program wakes once a period however many windows are open, where a timer of each
// window's own would wake it once per window. A window leaves when it is destroyed or
// calls Leave; the refreshes run in the order the windows joined.
//
// The states can only change when the program does something, so the refresh follows its
// events: it runs 100 ms after an event of the user-interface thread and every 100 ms
// while events go on (as the periodic refresh did), and the timer stops after a period
// with no event but its own, until the next event. An idle program does not wake for it.
//
// User-interface thread only.
#pragma once

#include <functional>

class QObject;

class CIdleTick {
public:
    static constexpr int kPeriodMs = 100;

    // Calls refresh every period until owner leaves or is destroyed.
    static void Join(QObject& owner, std::function<void()> refresh);
    static void Leave(QObject& owner);
};
