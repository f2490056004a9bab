/*
 * Checks the private copy of the shared record that the arithmetic works from. A fixture sets up
 * the shared buffers, and Take copies the samples, scales and time base out of them. Other tests
 * change the buffer capacity, and pass a snapshot through a CMthRecord and back to show that
 * nothing stored is lost.
 */
#include "analysis/arithmetic/CArithmeticSnapshot.h"

#include "tests/analysis/arithmetic/SharedRecordFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ArithmeticSnapshot, CopiesTheRecordWithItsScalesAndTimeBase) {
    // The shared buffers hold 100 samples but the announced length is 40, and that length decides
    // how much is taken.
    CSharedRecordFixture shared(100, 40);
    shared.Fill([](int i) { return i; }, [](int i) { return -i; });
    CArithmeticSnapshot snapshot(64);
    snapshot.Take();
    ASSERT_EQ(snapshot.Length(), 40);
    EXPECT_EQ(snapshot.Channel(0)[39], 39);
    EXPECT_EQ(snapshot.Channel(1)[39], -39);
    EXPECT_EQ(snapshot.GetScale(0), 500.0);
    EXPECT_EQ(snapshot.GetScale(1), 2000.0);
    EXPECT_EQ(snapshot.MaxScale(), 2000.0);
    EXPECT_EQ(snapshot.GetTimeBase(), 500.0);
}

TEST(ArithmeticSnapshot, CopiesNoMoreThanItsBuffersAndTheSharedRecordHold) {
    const struct {
        int depth;                       // samples in the shared buffers
        int length;                      // the record length announced
        int capacity;                    // the snapshot's buffers
        int n;                           // samples per channel taken
        int copied;                      // of them read from the shared buffers, the rest zero
    } cases[] = {{100, 100, 32, 32, 32}, // record longer than the buffers
                 {20, 50, 64, 50, 20},   // shared buffers shorter than the length
                 {0, 10, 16, 10, 0},     // no shared buffers
                 {50, 0, 16, 0, 0}};
    for (const auto& c : cases) {
        CSharedRecordFixture shared(c.depth, c.length);
        shared.Fill([](int i) { return i; }, [](int i) { return -i; });
        CArithmeticSnapshot snapshot(c.capacity);
        snapshot.Take();
        ASSERT_EQ(snapshot.Length(), c.n);
        for (int i = 0; i < c.n; ++i) {
            // The length taken is the smaller of record length and capacity. Samples past the end
            // of the shared buffers read as zero: with depth 20 and length 50, samples 20 to 49
            // are zero.
            const int expected = i < c.copied ? i : 0;
            EXPECT_EQ(snapshot.Channel(0)[static_cast<std::size_t>(i)],
                      static_cast<std::int8_t>(expected));
            EXPECT_EQ(snapshot.Channel(1)[static_cast<std::size_t>(i)],
                      static_cast<std::int8_t>(-expected));
        }
    }
}

TEST(ArithmeticSnapshot, NewBuffersKeepTheLengthWithinTheCapacity) {
    CArithmeticSnapshot snapshot(3200);
    // A new snapshot has its full capacity as length even before Take.
    EXPECT_EQ(snapshot.Length(), 3200);
    EXPECT_TRUE(snapshot.AllocBuffers(1000));
    EXPECT_EQ(snapshot.Length(), 1000);
    // Both channels share one buffer of twice the capacity.
    EXPECT_EQ(snapshot.Buffer().size(), 2000u);
    // A refused size must leave the existing buffers in place, so the capacity stays 1000.
    EXPECT_FALSE(snapshot.AllocBuffers(1 << 30));
    EXPECT_EQ(snapshot.Capacity(), 1000);
}

TEST(ArithmeticSnapshot, SavesWhatItHolds) {
    CSharedRecordFixture shared(10, 10);
    CArithmeticSnapshot snapshot(10);
    snapshot.Take();
    snapshot.m_strInput1 = "CH2";
    snapshot.m_strInput2 = "CH1";
    snapshot.m_strOperation = "Divide";
    snapshot.m_dOutScale = 12.5;
    CMthRecord record;
    snapshot.Fill(record);
    CArithmeticSnapshot reopened(3200);
    // Apply has to take over the record's capacity of 10 in place of 3200, since the capacity is
    // among the stored bytes compared below.
    reopened.Apply(record);
    CMthRecord again;
    reopened.Fill(again);
    CArchive a;
    record.Store(a);
    CArchive b;
    again.Store(b);
    EXPECT_EQ(a.GetData(), b.GetData());
    // The channel numbers are worked out from the restored input names, here in swapped order.
    EXPECT_EQ(reopened.Inputs().input1, 1);
    EXPECT_EQ(reopened.Inputs().input2, 0);
}

} // namespace
