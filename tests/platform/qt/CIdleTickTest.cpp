// Every window that joins the idle tick is refreshed on the same ticks, in the order
// joined; one that leaves, or is destroyed, is refreshed no more.
#include "platform/qt/CIdleTick.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs the event loop until the log has grown by at least count refreshes.
bool RunUntil(const std::string& log, std::size_t count) {
    QDeadlineTimer deadline(5000);
    while (log.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return log.size() >= count;
}

TEST(CIdleTickTest, JoinedWindowsAreRefreshedTogetherUntilTheyLeaveOrGo) {
    QObject mainFrame;
    auto child = std::make_unique<QObject>();
    QObject panel;
    std::string log;
    CIdleTick::Join(mainFrame, [&log] { log += 'm'; });
    CIdleTick::Join(*child, [&log] { log += 'c'; });
    CIdleTick::Join(panel, [&log] { log += 'p'; });
    ASSERT_TRUE(RunUntil(log, 3));
    EXPECT_EQ(log.substr(0, 3), "mcp"); // one tick refreshes all three

    CIdleTick::Leave(panel);
    child.reset();
    log.clear();
    ASSERT_TRUE(RunUntil(log, 2));
    EXPECT_EQ(log.find_first_not_of('m'), std::string::npos) << log;
    CIdleTick::Leave(mainFrame);
}

} // namespace
