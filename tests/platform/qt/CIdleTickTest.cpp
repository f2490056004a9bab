// The idle tick refreshes every joined window on the same ticks, in the order joined,
// after the program has done something; with nothing done it stops until the next event.
// A window that leaves, or is destroyed, is refreshed no more.
#include "platform/qt/CIdleTick.h"
#include "tests/platform/WaitLimit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

// Runs the event loop for span, or until the log holds count refreshes.
void RunEvents(const std::string& log, std::size_t count, std::chrono::milliseconds span) {
    QDeadlineTimer deadline(span);
    while (log.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

// Something the program does: an event for an object of the user-interface thread.
void PostAnEvent(QObject& target) {
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
}

TEST(CIdleTickTest, JoinedWindowsAreRefreshedTogetherAfterTheProgramDidSomething) {
    QObject mainFrame;
    auto child = std::make_unique<QObject>();
    QObject panel;
    std::string log;
    CIdleTick::Join(mainFrame, [&log] { log += 'm'; });
    CIdleTick::Join(*child, [&log] { log += 'c'; });
    CIdleTick::Join(panel, [&log] { log += 'p'; });
    RunEvents(log, 3, kWaitLimit);
    EXPECT_EQ(log.substr(0, 3), "mcp"); // one tick refreshes all three

    RunEvents(log, 1000, 500ms); // nothing happens: the refresh stops
    const std::size_t settled = log.size();
    RunEvents(log, settled + 1, 400ms);
    EXPECT_EQ(log.size(), settled);

    CIdleTick::Leave(panel);
    child.reset();
    log.clear();
    PostAnEvent(mainFrame);
    RunEvents(log, 1, kWaitLimit);
    EXPECT_EQ(log, "m");
    CIdleTick::Leave(mainFrame);
}

} // namespace
