// CTurnQueue: work that several windows queue at the same moment (each live window's share
// of a new record, say) runs one job per turn of the event loop, in the order queued, so
// that timers, input and paints get their turn between the jobs instead of waiting for all
// of them. An owner has at most one job waiting: queueing again replaces its job and keeps
// its place. A job whose owner has been destroyed is dropped.
//
// User-interface thread only.
#pragma once

#include <functional>

class QObject;

class CTurnQueue {
public:
    // Runs job on a later turn, after the jobs queued before it.
    static void Queue(QObject& owner, std::function<void()> job);
};
