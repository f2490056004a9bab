/*
 * Runs queued jobs one per turn of the event loop, holding at most one waiting job for each living
 * owner. Queue posts a turn, and each turn posts the next before it runs its job.
 */
#include "platform/qt/CTurnQueue.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

struct Job {
    QPointer<QObject> owner;
    std::function<void()> run;
};

struct Turns {
    std::deque<Job> jobs;
    bool scheduled = false;
    // Receives the posted turns; a child of the application, so it goes with it.
    QPointer<QObject> context;
};

Turns& State() {
    static Turns turns;
    return turns;
}

void RunOne();

void Schedule() {
    Turns& turns = State();
    // If the context object is gone, its posted turn went with it, so the flag alone does not
    // count.
    if (turns.scheduled && turns.context != nullptr) {
        return;
    }
    if (turns.context == nullptr) {
        turns.context = new QObject(QCoreApplication::instance());
    }
    turns.scheduled = true;
    QMetaObject::invokeMethod(turns.context, &RunOne, Qt::QueuedConnection);
}

void RunOne() {
    Turns& turns = State();
    turns.scheduled = false;
    while (!turns.jobs.empty() && turns.jobs.front().owner == nullptr) {
        turns.jobs.pop_front();
    }
    if (turns.jobs.empty()) {
        return;
    }
    // Taken out of the queue before it runs, because the job may itself call Queue.
    const std::function<void()> run = std::move(turns.jobs.front().run);
    turns.jobs.pop_front();
    if (!turns.jobs.empty()) {
        Schedule();
    }
    run();
}

} // namespace

void CTurnQueue::Queue(QObject& owner, std::function<void()> job) {
    Turns& turns = State();
    const auto waiting = std::ranges::find_if(
        turns.jobs, [&owner](const Job& queued) { return queued.owner.data() == &owner; });
    if (waiting != turns.jobs.end()) {
        // The new job keeps the old one's place: A, B, then A again still runs A first.
        waiting->run = std::move(job);
        return;
    }
    turns.jobs.push_back({&owner, std::move(job)});
    Schedule();
}
