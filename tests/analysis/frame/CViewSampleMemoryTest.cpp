/*
 * Checks how a CViewSampleMemory with a fixed number of pages lays out, clears and refuses runs.
 * Each test calls Allocate and reads the outcome through Run and RunCount, and a later Allocate
 * replaces the earlier runs. Memory use is measured for the whole process, so that test compares
 * differences.
 */
#include "analysis/frame/CViewSampleMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <unistd.h>

namespace {

TEST(CViewSampleMemoryTest, RunsLieBackToBackAndReadZero) {
    CViewSampleMemory memory(8);
    ASSERT_TRUE(memory.Allocate({5000, 100}));
    ASSERT_EQ(memory.RunCount(), 2);
    EXPECT_EQ(memory.Run(0).size(), 5000u);
    EXPECT_EQ(memory.Run(1).size(), 100u);
    // The second run starts on the page after the first one's two pages.
    EXPECT_EQ(memory.Run(1).data(), memory.Run(0).data() + 2 * CViewSampleMemory::kPageBytes);
    std::fill(memory.Run(0).begin(), memory.Run(0).end(), 0x5A);
    // 6000 bytes cover the 5000 just filled with 0x5A, so old contents left in place would show
    // here.
    ASSERT_TRUE(memory.Allocate({6000}));
    EXPECT_TRUE(std::all_of(memory.Run(0).begin(), memory.Run(0).end(),
                            [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(memory.Run(1).empty());
    EXPECT_TRUE(memory.Run(-1).empty());
}

// Bytes of this process in memory.
std::size_t Resident() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t pages = 0;
    statm >> size >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(CViewSampleMemoryTest, RunsTakeMemoryOnlyWhereWritten) {
    constexpr int kPages = 8192; // 32 MiB
    constexpr std::size_t kWritten = std::size_t{1} << 20;
    CViewSampleMemory memory(kPages);
    const std::size_t before = Resident();
    ASSERT_TRUE(memory.Allocate({kPages * CViewSampleMemory::kPageBytes}));
    EXPECT_LT(Resident(), before + kWritten);
    std::fill_n(memory.Run(0).begin(), kWritten, 0x5A);
    EXPECT_GE(Resident(), before + kWritten);
    // The 3 MiB ceiling leaves room for other growth in the process, yet stays far below the 32
    // MiB allocated.
    EXPECT_LT(Resident(), before + 3 * kWritten);
    EXPECT_EQ(memory.Run(0).back(), 0);
}

TEST(CViewSampleMemoryTest, RunsThatDoNotFitLeaveNone) {
    CViewSampleMemory memory(2);
    // Runs take whole pages: 8193 bytes need three, 4096 and 4097 need one plus two, and there are
    // two.
    for (const auto& sizes : {std::initializer_list<int>{8193}, {4096, 4097}, {-1}}) {
        EXPECT_FALSE(memory.Allocate(sizes));
        EXPECT_EQ(memory.RunCount(), 0);
    }
    EXPECT_TRUE(memory.Allocate({8192}));
    EXPECT_TRUE(memory.Allocate({0}));
    EXPECT_TRUE(memory.Run(0).empty());
}

} // namespace
