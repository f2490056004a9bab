// A record that lost, or could not hold, part of a channel is never told to the windows;
// the next complete record is, and it is the simulator's record sample for sample. The
// link reads CH2 first (announcement, four chunks, end), then CH1.
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "tests/link/SimulatedLinkTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kRecordLength = 3200; // 4/5 of the 4K store depth
constexpr std::size_t kChunkSamples = 800;

// A fault on the n-th reply it applies to, counted from the first frame (or, for the
// record faults, the first answer) of the poll's CH2 read: frame 0 is CH2's announcement,
// 1-4 its chunks, 5 its end, 6 CH1's announcement, 7-10 its chunks.
struct FaultAt {
    SimFault fault;
    int after;
};

struct FaultCase {
    const char* name;
    std::vector<FaultAt> faults;
    bool shown; // the poll's record is told to the windows all the same

    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

const FaultCase kFaultCases[] = {
    {"CH2ChunkLost", {{SimFault::DropFrame, 2}}, false},
    {"CH2LastChunkLost", {{SimFault::DropFrame, 4}}, false},
    {"CH1ChunkTruncated", {{SimFault::TruncateFrame, 8}}, false},
    {"CH2ChunkCorrupted", {{SimFault::CorruptFrame, 3}}, false},
    {"CH1ChunkCorrupted", {{SimFault::CorruptFrame, 10}}, false},
    {"CH2EndLost", {{SimFault::DropFrame, 5}}, false},
    {"CH1Overlong", {{SimFault::OverlongRecord, 1}}, false},
    // Without its announcement CH2 must be as long as CH1.
    {"CH2UnannouncedChunkLost",
     {{SimFault::UnannouncedRecord, 0}, {SimFault::DropFrame, 1}},
     false},
    {"CH1UnannouncedChunkLost",
     {{SimFault::UnannouncedRecord, 1}, {SimFault::DropFrame, 6}},
     false},
    // A lost announcement or a record sent without one loses no sample.
    {"CH1Unannounced", {{SimFault::UnannouncedRecord, 1}}, true},
    {"CH2AnnouncementLost", {{SimFault::DropFrame, 0}}, true},
};

class LinkRecordFaultTest : public SimulatedLinkTest,
                            public testing::WithParamInterface<FaultCase> {
protected:
    // Locks and waits until the instrument says a record is ready.
    void Lock() {
        Queue({.nCode = CMD_LOCK, .nParam = 1, .llValue = 1});
        ASSERT_TRUE(WaitFor([] { return g_ReadWfm == 1; }, kWaitLimit));
        g_ReadWfm = 0;
        ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    }
};

TEST_P(LinkRecordFaultTest, DamagedRecordIsNotShownAndTheNextIsWhole) {
    const FaultCase& c = GetParam();
    SimOptions options;
    options.chunkSamples = kChunkSamples;
    Connect(options);
    ASSERT_EQ(MallocWaveDataBuf(4000, 0, 0.8f), 1);

    Lock();
    for (const FaultAt& f : c.faults) {
        m_instrument->InjectFault(f.fault, 1, f.after);
    }
    ReadBothChannels();
    ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    // The lost end or chunk costs at most one watchdog period; let any stray frame land.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(SheetNotices(), c.shown ? 1u : 0u);
    EXPECT_EQ(m_link.Replies().IncompleteRecordCount(), c.shown ? 0u : 1u);
    if (c.shown) {
        EXPECT_EQ(Mismatches(m_instrument->RecordNumber(), kRecordLength), 0);
    }

    const std::size_t before = SheetNotices();
    Lock();
    ReadBothChannels();
    ASSERT_TRUE(WaitFor([&] { return SheetNotices() == before + 1; }, kWaitLimit));
    ASSERT_TRUE(WaitForPollEnd(kWaitLimit));
    EXPECT_EQ(waveDataLen, kRecordLength);
    EXPECT_EQ(Mismatches(m_instrument->RecordNumber(), kRecordLength), 0);
    EXPECT_EQ(SheetNotices(), before + 1);
    EXPECT_EQ(m_link.Replies().IncompleteRecordCount(), c.shown ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Faults, LinkRecordFaultTest, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return info.param.name;
                         });

} // namespace
