/*
 * Checks the page-wise memory behind the sample buffers: where each buffer starts, how many pages
 * it gets, that new pages are zero and that pages outside a run cannot be touched. The first
 * fixture reserves the two shared ranges; MallocWaveDataBuf then commits pages in them and
 * publishes the result through globals such as ADBufferCH1 and g_DepthSize. The second fixture
 * reserves a small range of its own and hands its base to the member functions, which report
 * through the count argument and the returned pointer. Reserving has to come before committing in
 * both.
 */
#include "shared/SampleMemory.h"

#include "platform/CAddressSpace.h"
#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kPage = kMemoryPageBytes;

bool AllZero(const unsigned char* data, std::size_t size) {
    return std::all_of(data, data + size, [](unsigned char b) { return b == 0; });
}

class SampleMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ObligateMemSpace(), 1); }
    void TearDown() override { FreeMemSpace(); }
};

// Run sizes follow the full depth, not the displayed part: 20000 bytes need 4.9 pages, hence 5,
// though the 16000 displayed ones would fit in 4.
struct DepthCase {
    int depth;
    float ratio;
    int displayed;
    std::size_t channelPages;
};

// 0.96f lies slightly below 0.96, so cutting off the exact product for 800000 would give 767999;
// the table expects 768000.
const DepthCase kDepthCases[] = {
    {4000, 0.8f, 3200, 1},        {4000, 0.96f, 3840, 1},      {20000, 0.8f, 16000, 5},
    {800000, 0.96f, 768000, 196}, {800000, 0.8f, 640000, 196},
};

TEST_F(SampleMemoryTest, LaysOutRunsForEachDepth) {
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(testing::Message() << c.depth << " x " << c.ratio);
        // Neighbouring cases share a depth, and an unchanged depth makes MallocWaveDataBuf return
        // 0. Freeing first resets g_DepthSize, so each case commits anew and returns 1.
        FreeMemSpace();
        ASSERT_EQ(ObligateMemSpace(), 1);
        ASSERT_EQ(MallocWaveDataBuf(c.depth, 3, c.ratio), 1);
        EXPECT_EQ(waveDataLen, c.displayed);
        EXPECT_EQ(g_DepthSize, c.depth);
        EXPECT_EQ(g_DepthNo, 3);

        const std::size_t runBytes = c.channelPages * kPage;
        EXPECT_EQ(ADBufferCH1, reinterpret_cast<unsigned char*>(g_pWaveVirtualPage));
        EXPECT_EQ(ADBufferCH2, ADBufferCH1 + runBytes);
        EXPECT_EQ(ADBufferMath, ADBufferCH2 + runBytes);
        EXPECT_EQ(reinterpret_cast<void*>(ADBufferData),
                  reinterpret_cast<void*>(g_pACBufVirtualPage));
        EXPECT_TRUE(AllZero(ADBufferCH1, 3 * runBytes));
        const auto* acquire = reinterpret_cast<unsigned char*>(ADBufferData);
        EXPECT_TRUE(AllZero(acquire, static_cast<std::size_t>(c.depth) * 8));
        // Every committed byte is writable.
        std::memset(ADBufferCH1, 0x7F, 3 * runBytes);
        std::memset(ADBufferData, 0x7F, static_cast<std::size_t>(c.depth) * 8);
    }
}

TEST_F(SampleMemoryTest, SameDepthChangesNothing) {
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
    ADBufferCH1[10] = 5;
    // The depth alone decides: the new index 2 and ratio 0.96 are ignored, so the length stays
    // 3200 instead of becoming 3840.
    EXPECT_EQ(MallocWaveDataBuf(4000, 2, 0.96f), 0);
    EXPECT_EQ(waveDataLen, 3200);
    EXPECT_EQ(g_DepthNo, 0);
    EXPECT_EQ(ADBufferCH1[10], 5);
}

TEST_F(SampleMemoryTest, NewDepthGivesFreshZeroPages) {
    ASSERT_EQ(MallocWaveDataBuf(20000, 1, 0.8f), 1);
    // The pages are dirtied before the switch, so zeros after the way back show that they were
    // given up in between rather than reused.
    std::memset(ADBufferCH1, 0x55, 3 * 5 * kPage);
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
    ASSERT_EQ(MallocWaveDataBuf(20000, 1, 0.8f), 1);
    EXPECT_TRUE(AllZero(ADBufferCH1, 3 * 5 * kPage));
}

TEST_F(SampleMemoryTest, DepthsItCannotHoldKeepTheBuffers) {
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
    ADBufferCH2[0] = 9;
    unsigned char* const ch2 = ADBufferCH2;
    for (const int depth : {0, -4000, kMaxStoreDepth + 1}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(MallocWaveDataBuf(depth, 1, 0.8f), -1);
        EXPECT_EQ(g_DepthSize, 4000);
        EXPECT_EQ(waveDataLen, 3200);
        EXPECT_EQ(ADBufferCH2, ch2);
        EXPECT_EQ(ADBufferCH2[0], 9);
    }
    EXPECT_EQ(MallocWaveDataBuf(20000, 1, -0.5f), -1);
    EXPECT_EQ(g_DepthSize, 4000);
}

TEST_F(SampleMemoryTest, DeepestDepthFitsBothRanges) {
    ASSERT_EQ(MallocWaveDataBuf(kMaxStoreDepth, 5, 0.8f), 1);
    ADBufferMath[kMaxStoreDepth - 1] = 1;
    reinterpret_cast<unsigned char*>(ADBufferData)[kMaxStoreDepth * 8 - 1] = 1;
}

TEST_F(SampleMemoryTest, FreeingForgetsEveryBuffer) {
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
    FreeMemSpace();
    EXPECT_EQ(g_pWaveVirtualPage, nullptr);
    EXPECT_EQ(g_pACBufVirtualPage, nullptr);
    EXPECT_EQ(ADBufferCH1, nullptr);
    EXPECT_EQ(ADBufferCH2, nullptr);
    EXPECT_EQ(ADBufferMath, nullptr);
    EXPECT_EQ(ADBufferData, nullptr);
    EXPECT_EQ(g_DepthSize, 0);
    // Without a reserved range there is nothing to commit in, hence -1. The 1 at the end also
    // depends on g_DepthSize being 0 again, as a leftover 4000 would count as an unchanged depth.
    EXPECT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), -1);
    FreeMemSpace();

    ASSERT_EQ(ObligateMemSpace(), 1);
    EXPECT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
}

TEST_F(SampleMemoryTest, ReservingAgainKeepsTheRanges) {
    WAVEDATA* const wave = g_pWaveVirtualPage;
    ACBUFFERDATA* const acquire = g_pACBufVirtualPage;
    EXPECT_EQ(ObligateMemSpace(), 1);
    EXPECT_EQ(g_pWaveVirtualPage, wave);
    EXPECT_EQ(g_pACBufVirtualPage, acquire);
}

using SampleMemoryDeathTest = SampleMemoryTest;

TEST_F(SampleMemoryDeathTest, PageAfterTheLastRunFaults) {
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);
    // volatile keeps the store in the program although nothing reads it. EXPECT_DEATH runs it in a
    // child process, and the empty pattern accepts whatever the child prints.
    volatile unsigned char* past = ADBufferMath + kPage;
    EXPECT_DEATH(*past = 1, "");
    volatile unsigned char* acquirePast =
        reinterpret_cast<unsigned char*>(ADBufferData) + 8 * kPage;
    EXPECT_DEATH(*acquirePast = 1, "");
}

class MemberMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = static_cast<WAVEDATA*>(CAddressSpace::Reserve(16 * kPage));
        ASSERT_NE(m_base, nullptr);
    }
    void TearDown() override { FreeMemberMemSpace(m_base); }

    unsigned char* Page(int page) const {
        return reinterpret_cast<unsigned char*>(m_base) + page * kPage;
    }

    WAVEDATA* m_base = nullptr;
};

TEST_F(MemberMemoryTest, CountsPagesByTheCounterRule) {
    // A size of several pages adds to the count passed in, 3 + 2 = 5 for 8192 bytes, while 100
    // bytes set it to 1 even when it was 3. Callers start from 0 to get the size of the run
    // itself.
    const struct {
        int size;
        int countIn;
        int countOut;
    } cases[] = {
        {8192, 0, 2}, {8193, 0, 3}, {4000, 0, 1}, {8192, 3, 5}, {100, 3, 1}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        int count = c.countIn;
        MemberCommitMem(m_base, c.size, count, 0);
        EXPECT_EQ(count, c.countOut);
    }
}

TEST_F(MemberMemoryTest, RunsFollowEachOtherAndComeBackZero) {
    MEMBERSTRUCT first{nullptr, 0, 0};
    first.pBuffer = MemberCommitMem(m_base, 5000, first.nPageCount, first.nStartPage);
    // 5000 bytes fill 2 pages, so the second run starts at page 2, the sum of the first run's
    // start and count.
    MEMBERSTRUCT second{nullptr, first.nStartPage + first.nPageCount, 0};
    second.pBuffer = MemberCommitMem(m_base, 4096, second.nPageCount, second.nStartPage);
    ASSERT_EQ(first.pBuffer, Page(0));
    ASSERT_EQ(second.pBuffer, Page(2));
    std::memset(Page(0), 0x11, 3 * kPage);

    FreeMemberCommitMem(first, m_base);
    EXPECT_EQ(first.pBuffer, nullptr);
    EXPECT_EQ(first.nStartPage, 0);
    EXPECT_EQ(first.nPageCount, 0);
    EXPECT_EQ(*Page(2), 0x11);
    int count = 0;
    ASSERT_EQ(MemberCommitMem(m_base, 2 * kPage, count, 0), Page(0));
    EXPECT_TRUE(AllZero(Page(0), 2 * kPage));
}

TEST_F(MemberMemoryTest, RefusesWhatLiesOutsideTheReservation) {
    int count = 0;
    // Page 16 is the first one past the 16 reserved. The count is already 1 when the call fails,
    // so the returned pointer, not the count, tells whether it worked.
    EXPECT_EQ(MemberCommitMem(m_base, 4096, count, 16), nullptr);
    EXPECT_EQ(count, 1);
    count = 0;
    EXPECT_EQ(MemberCommitMem(m_base, -1, count, 0), nullptr);
    EXPECT_EQ(MemberCommitMem(m_base, 4096, count, -1), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(MemberCommitMem(nullptr, 4096, count, 0), nullptr);

    // A count of 0 means no pages to release, yet the pointer and the start page are still
    // cleared.
    MEMBERSTRUCT empty{Page(3), 3, 0};
    FreeMemberCommitMem(empty, m_base);
    EXPECT_EQ(empty.pBuffer, nullptr);
    EXPECT_EQ(empty.nStartPage, 0);
    FreeMemberMemSpace(nullptr);
}

using MemberMemoryDeathTest = MemberMemoryTest;

TEST_F(MemberMemoryDeathTest, FreedRunFaults) {
    MEMBERSTRUCT run{nullptr, 0, 0};
    run.pBuffer = MemberCommitMem(m_base, 4096, run.nPageCount, 0);
    ASSERT_NE(run.pBuffer, nullptr);
    FreeMemberCommitMem(run, m_base);
    volatile unsigned char* page = Page(0);
    EXPECT_DEATH(*page = 1, "");
}

} // namespace
