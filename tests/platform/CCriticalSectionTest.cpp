/*
 * Checks that the lock is recursive for its owner, excludes other threads until the last unlock,
 * and fits the standard lock guards.
 */
#include "platform/CCriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(CCriticalSection, OwnerMayEnterAgainAndOthersWaitForTheLastUnlock) {
    CCriticalSection lock;
    ASSERT_EQ(lock.Lock(), TRUE);
    ASSERT_EQ(lock.Lock(), TRUE);

    // Atomic because both threads use it while the lock is still being tested.
    std::atomic<bool> entered{false};
    std::thread other([&] {
        lock.Lock();
        entered = true;
        lock.Unlock();
    });
    lock.Unlock();
    // One hold remains: the other thread must still be waiting.
    EXPECT_FALSE(entered);
    lock.Unlock();
    other.join();
    EXPECT_TRUE(entered);
}

TEST(CCriticalSection, WorksWithStandardLockGuards) {
    CCriticalSection lock;
    {
        std::lock_guard outer(lock);
        std::lock_guard inner(lock);
    }
    std::thread other([&] {
        // Succeeds from a second thread only if both guards gave up their hold.
        EXPECT_TRUE(lock.try_lock());
        lock.unlock();
    });
    other.join();
}
