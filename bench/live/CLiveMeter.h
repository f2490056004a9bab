// CLiveMeter: what the live benchmark measures of the running program over one span of
// the event loop:
// - processor time of the whole process less the threads it is told to leave out (the
//   simulated instrument's), and of the user-interface thread alone;
// - records: the windows' new-data messages, counted per window; the span's records are
//   the most that one window received;
// - the resident memory at the end of the span, once the heap has given back what is free;
// - the longest lateness of a 5 ms timer on the user-interface thread, which is how long
//   the thread was kept from its events at most.
// The timer wakes the user-interface thread 200 times a second, which costs about as
// much as the whole program idling, so it runs in a second span of its own after the
// first: the processor time and the records are of the first span, with no timer; the
// lateness is of the second, whose extra processor time per second is the timer's own
// cost (reported, not counted).
//
// User-interface thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <map>
#include <sys/types.h>
#include <vector>

struct LiveFigures {
    double seconds = 0;       // the span's length
    double processorMs = 0;   // of the process less the left-out threads
    double uiProcessorMs = 0; // of the user-interface thread
    int records = 0;          // new-data messages of the window that got the most
    double residentMb = 0;    // MiB at the end
    double longestLateMs = 0; // of the 5 ms timer, in the second span
    // Of the longest lateness, the time the user-interface thread did not run: waiting on a
    // lock or a blocking call, or for a processor; the rest is its own work.
    double longestLateOffCpuMs = 0;
    double probeMsPerS = 0; // processor time the timer added, per second of its span
};

class CLiveMeter : public QObject {
public:
    static constexpr int kTickMs = 5;

    // leftOut: threads whose processor time is not counted.
    explicit CLiveMeter(std::vector<pid_t> leftOut);
    ~CLiveMeter() override;
    CLiveMeter(const CLiveMeter&) = delete;
    CLiveMeter& operator=(const CLiveMeter&) = delete;

    // Runs the event loop for span without the timer, then for span with it, and returns
    // what it measured.
    LiveFigures Measure(std::chrono::milliseconds span);
    // Records each window has received since the last Measure began (or since creation).
    int MostRecords() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTick();
    double LeftOutMs() const;
    double ProcessMs() const; // the process less the left-out threads

    std::vector<pid_t> m_leftOut;
    std::map<const QObject*, int> m_records; // new-data messages per receiving widget
    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_nLastTickNs = 0;
    double m_dLastTickCpuMs = 0; // the user-interface thread's processor time at the last tick
    double m_dLongestLateMs = 0;
    double m_dLongestLateOffCpuMs = 0;
};
