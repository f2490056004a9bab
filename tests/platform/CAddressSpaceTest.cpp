/*
 * Checks reserving, committing, decommitting and releasing address space against real memory. The
 * fixture reserves eight pages for each test and releases them afterwards; a test must commit
 * pages before it touches them. Refusals show as nullptr from Reserve and Commit and as false from
 * Decommit and Release.
 */
#include "platform/CAddressSpace.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr std::size_t kPage = CAddressSpace::kPageSize;

class CAddressSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = static_cast<unsigned char*>(CAddressSpace::Reserve(8 * kPage));
        ASSERT_NE(m_base, nullptr);
    }
    void TearDown() override { CAddressSpace::Release(m_base); }

    unsigned char* m_base = nullptr;
};

TEST_F(CAddressSpaceTest, CommittedPagesAreWritableAndReadZero) {
    // The returned pointer is the address asked for, not rounded down to its page.
    ASSERT_EQ(CAddressSpace::Commit(m_base + 100, 5000), m_base + 100);
    // 5000 bytes from offset 100 touch the first two pages, whole.
    for (std::size_t i = 0; i < 2 * kPage; ++i) {
        ASSERT_EQ(m_base[i], 0) << i;
    }
    std::memset(m_base, 0x5A, 2 * kPage);
    EXPECT_EQ(m_base[2 * kPage - 1], 0x5A);
}

TEST_F(CAddressSpaceTest, RecommittedPagesReadZeroAgain) {
    ASSERT_NE(CAddressSpace::Commit(m_base, kPage), nullptr);
    // Dirties the page, so zeros read later can only come from the new commit.
    std::memset(m_base, 0xFF, kPage);
    ASSERT_TRUE(CAddressSpace::Decommit(m_base, kPage));
    ASSERT_NE(CAddressSpace::Commit(m_base, kPage), nullptr);
    for (std::size_t i = 0; i < kPage; ++i) {
        ASSERT_EQ(m_base[i], 0) << i;
    }
}

TEST_F(CAddressSpaceTest, RangesOutsideAReservationAreRefused) {
    // Starts inside the eight pages but ends one byte past them, so the end of a range counts as
    // well as its start.
    EXPECT_EQ(CAddressSpace::Commit(m_base + 7 * kPage, kPage + 1), nullptr);
    EXPECT_EQ(CAddressSpace::Commit(m_base + 8 * kPage, 1), nullptr);
    EXPECT_EQ(CAddressSpace::Commit(m_base - 1, 2), nullptr);
    EXPECT_EQ(CAddressSpace::Commit(m_base, 0), nullptr);
    EXPECT_EQ(CAddressSpace::Commit(nullptr, kPage), nullptr);
    EXPECT_FALSE(CAddressSpace::Decommit(m_base + 8 * kPage, kPage));
    // Only the base address releases a reservation; TearDown still needs it intact.
    EXPECT_FALSE(CAddressSpace::Release(m_base + kPage));
}

TEST(CAddressSpace, ReleasedRangeCannotBeCommitted) {
    void* base = CAddressSpace::Reserve(kPage);
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(CAddressSpace::Release(base));
    EXPECT_EQ(CAddressSpace::Commit(base, kPage), nullptr);
    EXPECT_FALSE(CAddressSpace::Release(base));
    EXPECT_EQ(CAddressSpace::Reserve(0), nullptr);
}

using CAddressSpaceDeathTest = CAddressSpaceTest;

TEST_F(CAddressSpaceDeathTest, UncommittedPageFaults) {
    ASSERT_NE(CAddressSpace::Commit(m_base, kPage), nullptr);
    // volatile keeps the compiler from dropping the write that has to fault. EXPECT_DEATH performs
    // it in a child process, so the test itself goes on.
    volatile unsigned char* next = m_base + kPage;
    EXPECT_DEATH(*next = 1, "");
}

} // namespace
