// CIdleTick: one timer, every 100 ms, for the command-state refresh of the program's
// windows (the main frame's menus and tool bar, each child frame's buttons). The windows
// join it, so that the program wakes once a period however many windows are open, where a
// timer of each window's own would wake it once per window. A window leaves when it is
// destroyed or calls Leave; the refreshes run in the order the windows joined.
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
