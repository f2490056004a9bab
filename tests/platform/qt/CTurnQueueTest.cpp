// Jobs queued together run one per turn of the event loop, in order; a second job of the
// same owner replaces the first in its place; a job whose owner has gone is dropped.
#include "platform/qt/CTurnQueue.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One turn: the events posted so far, not those they post.
void RunOneTurn() {
    QCoreApplication::sendPostedEvents();
}

class CTurnQueueTest : public ::testing::Test {
protected:
    void Queue(QObject& owner, const std::string& name) {
        CTurnQueue::Queue(owner, [this, name] { m_log += name; });
    }

    void TearDown() override {
        for (int i = 0; i < 10; ++i) {
            RunOneTurn();
        }
    }

    QObject m_a;
    QObject m_b;
    QObject m_c;
    std::string m_log;
};

TEST_F(CTurnQueueTest, JobsRunOnePerTurnInTheOrderQueued) {
    Queue(m_a, "a");
    Queue(m_b, "b");
    Queue(m_c, "c");
    EXPECT_EQ(m_log, "");
    RunOneTurn();
    EXPECT_EQ(m_log, "a");
    RunOneTurn();
    EXPECT_EQ(m_log, "ab");
    RunOneTurn();
    EXPECT_EQ(m_log, "abc");

    Queue(m_b, "B"); // the queue runs again when new work comes
    RunOneTurn();
    EXPECT_EQ(m_log, "abcB");
}

TEST_F(CTurnQueueTest, AnOwnerQueuedAgainKeepsItsPlaceWithTheNewJob) {
    Queue(m_a, "a");
    Queue(m_b, "b");
    Queue(m_a, "A");
    for (int i = 0; i < 3; ++i) {
        RunOneTurn();
    }
    EXPECT_EQ(m_log, "Ab");
}

TEST_F(CTurnQueueTest, AJobOfAnOwnerThatHasGoneIsDropped) {
    auto gone = std::make_unique<QObject>();
    Queue(*gone, "x");
    Queue(m_b, "b");
    gone.reset();
    RunOneTurn();
    EXPECT_EQ(m_log, "b");
}

TEST_F(CTurnQueueTest, AJobMayQueueItsOwnerAgain) {
    CTurnQueue::Queue(m_a, [this] {
        m_log += "a";
        Queue(m_a, "again");
    });
    Queue(m_b, "b");
    for (int i = 0; i < 3; ++i) {
        RunOneTurn();
    }
    EXPECT_EQ(m_log, "abagain");
}

} // namespace
