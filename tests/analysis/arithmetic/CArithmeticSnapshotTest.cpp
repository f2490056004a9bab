#include "analysis/arithmetic/CArithmeticSnapshot.h"

#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Shared record of the test: CH1 sample i = i, CH2 sample i = -i, depth samples, and the
// record length and scales; the previous shared state comes back afterwards.
class SharedRecord {
public:
    SharedRecord(int depth, int length)
        : m_ch1(static_cast<std::size_t>(depth)), m_ch2(static_cast<std::size_t>(depth)) {
        for (int i = 0; i < depth; ++i) {
            m_ch1[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
            m_ch2[static_cast<std::size_t>(i)] = static_cast<unsigned char>(-i);
        }
        std::lock_guard lock(g_csLock);
        m_saved = {ADBufferCH1, ADBufferCH2, g_DepthSize.load(), waveDataLen.load(), g_wfmParam};
        ADBufferCH1 = m_ch1.data();
        ADBufferCH2 = m_ch2.data();
        g_DepthSize = depth;
        waveDataLen = length;
        g_wfmParam.llVoltDiv[0] = 500000;
        g_wfmParam.llVoltDiv[1] = 2000000;
        g_wfmParam.fTimeDiv = 500;
    }
    ~SharedRecord() {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = m_saved.ch1;
        ADBufferCH2 = m_saved.ch2;
        g_DepthSize = m_saved.depth;
        waveDataLen = m_saved.length;
        g_wfmParam = m_saved.param;
    }
    SharedRecord(const SharedRecord&) = delete;
    SharedRecord& operator=(const SharedRecord&) = delete;

private:
    struct Saved {
        unsigned char* ch1;
        unsigned char* ch2;
        int depth;
        int length;
        tagWaveformParam param;
    };
    std::vector<unsigned char> m_ch1;
    std::vector<unsigned char> m_ch2;
    Saved m_saved{};
};

TEST(ArithmeticSnapshot, CopiesTheRecordWithItsScalesAndTimeBase) {
    SharedRecord shared(100, 40);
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
        SharedRecord shared(c.depth, c.length);
        CArithmeticSnapshot snapshot(c.capacity);
        snapshot.Take();
        ASSERT_EQ(snapshot.Length(), c.n);
        for (int i = 0; i < c.n; ++i) {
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
    EXPECT_EQ(snapshot.Length(), 3200);
    EXPECT_TRUE(snapshot.AllocBuffers(1000));
    EXPECT_EQ(snapshot.Length(), 1000);
    EXPECT_EQ(snapshot.Buffer().size(), 2000u);
    EXPECT_FALSE(snapshot.AllocBuffers(1 << 30));
    EXPECT_EQ(snapshot.Capacity(), 1000);
}

TEST(ArithmeticSnapshot, SavesWhatItHolds) {
    SharedRecord shared(10, 10);
    CArithmeticSnapshot snapshot(10);
    snapshot.Take();
    snapshot.m_strInput1 = "CH2";
    snapshot.m_strInput2 = "CH1";
    snapshot.m_strOperation = "Divide";
    snapshot.m_dOutScale = 12.5;
    CMthRecord record;
    snapshot.Fill(record);
    CArithmeticSnapshot reopened(3200);
    reopened.Apply(record);
    CMthRecord again;
    reopened.Fill(again);
    CArchive a;
    record.Store(a);
    CArchive b;
    again.Store(b);
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(reopened.Inputs().input1, 1);
    EXPECT_EQ(reopened.Inputs().input2, 0);
}

} // namespace
