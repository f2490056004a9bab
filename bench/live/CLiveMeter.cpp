/*
 * Takes the benchmark's figures as differences between clock readings made before and after a run
 * of the event loop. While the loop runs, an application-wide event filter counts new-data
 * messages per receiver, and in the second run the timer's handler keeps the worst lateness in
 * members that Measure resets beforehand and reads afterwards. The order in Measure matters: the
 * first span's figures are taken before the timer starts, so its wake-ups cannot enter them.
 */
#include "bench/live/CLiveMeter.h"

#include "bench/live/ProcessThreads.h"
#include "link/LinkMessages.h"
#include "platform/qt/CWindowMessageEvent.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

namespace {

constexpr std::array kNewDataMessages = {WM_WAVE_NEWDATA,    WM_TABULAR_NEWDATA,
                                         WM_MEASURE_NEWDATA, WM_SPECTRUM_NEWDATA,
                                         WM_ARITH_NEWDATA,   WM_BUS_NEWDATA};

double ClockMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return 1000.0 * static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the event loop for span; unlike polling the loop, it adds no wake-up of its own.
void RunEventLoop(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

CLiveMeter::CLiveMeter(std::vector<pid_t> leftOut) : m_leftOut(std::move(leftOut)) {
    // Installed on the application object, the filter sees events for the windows before they do,
    // so no window has to be registered here.
    QCoreApplication::instance()->installEventFilter(this);
    m_ticks.setTimerType(Qt::PreciseTimer);
    m_ticks.setInterval(kTickMs);
    connect(&m_ticks, &QTimer::timeout, this, [this] { OnTick(); });
    m_clock.start();
}

CLiveMeter::~CLiveMeter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

LiveFigures CLiveMeter::Measure(std::chrono::milliseconds span) {
    m_records.clear();
    const double processStart = ProcessMs();
    const double uiStart = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    const qint64 wallStart = m_clock.nsecsElapsed();
    RunEventLoop(span);

    LiveFigures figures;
    figures.seconds = static_cast<double>(m_clock.nsecsElapsed() - wallStart) / 1e9;
    figures.processorMs = ProcessMs() - processStart;
    figures.uiProcessorMs = ClockMs(CLOCK_THREAD_CPUTIME_ID) - uiStart;
    // Read before the second span, because the filter goes on counting while the timer runs.
    figures.records = MostRecords();
    // Memory that the program has freed counts no more (scenarios run one after another).
    malloc_trim(0);
    figures.residentMb = ResidentMegabytes();

    m_dLongestLateMs = 0;
    m_dLongestLateOffCpuMs = 0;
    m_dLastTickCpuMs = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    const double probeStart = ProcessMs();
    const qint64 probeWallStart = m_clock.nsecsElapsed();
    // The first tick is measured from here; without this its gap would reach back to an earlier
    // span.
    m_nLastTickNs = probeWallStart;
    m_ticks.start();
    RunEventLoop(span);
    m_ticks.stop();
    const double probeSeconds = static_cast<double>(m_clock.nsecsElapsed() - probeWallStart) / 1e9;
    figures.longestLateMs = m_dLongestLateMs;
    figures.longestLateOffCpuMs = m_dLongestLateOffCpuMs;
    // Both rates are per second, so spans of slightly different length compare: 300 ms over 5 s
    // less 250 ms over 5 s gives 10 ms per second.
    figures.probeMsPerS =
        (ProcessMs() - probeStart) / probeSeconds - figures.processorMs / figures.seconds;
    return figures;
}

int CLiveMeter::MostRecords() const {
    int most = 0;
    for (const auto& [window, count] : m_records) {
        most = std::max(most, count);
    }
    return most;
}

bool CLiveMeter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == CWindowMessageEvent::EventType() &&
        std::ranges::find(kNewDataMessages, static_cast<CWindowMessageEvent*>(event)->Message()) !=
            kNewDataMessages.end()) {
        ++m_records[watched];
    }
    // False lets the message go on to its window; true would swallow it.
    return false;
}

void CLiveMeter::OnTick() {
    const qint64 now = m_clock.nsecsElapsed();
    const double cpuMs = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    const double gapMs = static_cast<double>(now - m_nLastTickNs) / 1e6;
    const double lateMs = gapMs - kTickMs;
    if (lateMs > m_dLongestLateMs) {
        m_dLongestLateMs = lateMs;
        // The thread is meant to be idle for the timer's interval; beyond it, the time it
        // did not run.
        const double idleMs = gapMs - (cpuMs - m_dLastTickCpuMs);
        // A gap of 12 ms with 3 ms of processor time is 7 ms late: 9 ms idle less the interval of
        // 5 leaves 4 ms off the processor. With 10 ms of processor time the difference is -3,
        // which the clamp makes 0.
        m_dLongestLateOffCpuMs = std::clamp(idleMs - kTickMs, 0.0, lateMs);
    }
    m_nLastTickNs = now;
    m_dLastTickCpuMs = cpuMs;
}

double CLiveMeter::ProcessMs() const {
    // The left-out threads must outlive the span: an ended thread reads as 0, while the process
    // clock keeps its time.
    return ClockMs(CLOCK_PROCESS_CPUTIME_ID) - LeftOutMs();
}

double CLiveMeter::LeftOutMs() const {
    double ms = 0;
    for (const pid_t thread : m_leftOut) {
        ms += ThreadProcessorMs(thread);
    }
    return ms;
}
