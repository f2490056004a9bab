#include "bus/window/CBusInputData.h"

#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

TEST(CBusInputDataTest, RecordsAreBoundedByTheCapacity) {
    CBusInputData data(100);
    EXPECT_EQ(data.Capacity(), 100);
    EXPECT_EQ(data.Length(), 100);
    EXPECT_FALSE(data.HoldsRecord());
    EXPECT_TRUE(data.SetDataLength(CBusFileRecord::kMaxSamples + 10));
    EXPECT_EQ(data.Capacity(), CBusFileRecord::kMaxSamples);
    EXPECT_EQ(data.Length(), CBusFileRecord::kMaxSamples);
    EXPECT_TRUE(data.SetDataLength(-3));
    EXPECT_EQ(data.Capacity(), 0);
    EXPECT_EQ(data.Length(), 0);
}

// A new capacity keeps the record held whole, shorter or longer than the capacity; the next
// record takes the new capacity.
TEST(CBusInputDataTest, ANewCapacityKeepsTheRecordHeld) {
    struct Case {
        int capacity;
        int held;
        int newCapacity;
    };
    const Case cases[] = {{3840, 3840, 7680},
                          {3840, 3840, 800},
                          {3840, 1000, 3840},
                          {3840, 3840, 3840},
                          {3840, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.held << " of " << c.capacity << " to " << c.newCapacity);
        CBusFileRecord::Input input;
        input.nCapacity = c.capacity;
        for (int i = 0; i < c.held; ++i) {
            input.samples.push_back(static_cast<signed char>(i % 251 - 125));
            input.samples.push_back(static_cast<signed char>(120 - i % 241));
        }
        CBusInputData data(10);
        data.FromRecord(input);
        ASSERT_TRUE(data.HoldsRecord());
        ASSERT_TRUE(data.SetDataLength(c.newCapacity));
        EXPECT_EQ(data.Capacity(), c.newCapacity);
        EXPECT_EQ(data.Length(), c.held);
        EXPECT_TRUE(data.HoldsRecord());
        CBusFileRecord::Input back;
        data.ToRecord(back);
        EXPECT_EQ(back.samples, input.samples);
        EXPECT_EQ(back.nCapacity, std::max(c.newCapacity, c.held));
        // Beyond the record the buffers read zero up to the new capacity.
        for (int i = c.held; i < c.newCapacity; ++i) {
            ASSERT_EQ(data.Samples(0)[i], 0) << i;
        }
    }
}

TEST(CBusInputDataTest, TakesTheReceivedRecordUpToItsCapacity) {
    std::vector<unsigned char> ch1(300), ch2(300);
    for (std::size_t i = 0; i < ch1.size(); ++i) {
        ch1[i] = static_cast<unsigned char>(i);
        ch2[i] = static_cast<unsigned char>(255 - i);
    }
    unsigned char* saved[2] = {ADBufferCH1, ADBufferCH2};
    const int savedLength = waveDataLen.load();
    const int savedDepth = g_DepthSize.load();
    {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = ch1.data();
        ADBufferCH2 = ch2.data();
        waveDataLen = 300;
        g_DepthSize = 300;
        g_wfmParam.fTimeDiv = 2000.0F;
        g_wfmParam.llVoltDiv[0] = 500000;
    }
    CBusInputData data(200);
    data.TakeShared();
    EXPECT_EQ(data.Length(), 200);
    EXPECT_EQ(data.Samples(0)[199], static_cast<std::int8_t>(199));
    EXPECT_EQ(data.Samples(1)[0], static_cast<std::int8_t>(255));
    EXPECT_FLOAT_EQ(data.m_fTimeBase, 2000.0F);
    EXPECT_FLOAT_EQ(data.m_fVoltDiv[0], 500000.0F);
    {
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = saved[0];
        ADBufferCH2 = saved[1];
        waveDataLen = savedLength;
        g_DepthSize = savedDepth;
    }
}

TEST(CBusInputDataTest, RecordRoundTripTakesTheCountOnce) {
    CBusFileRecord::Input input;
    input.nCapacity = 3841;
    input.samples.assign(2 * 3840, 0);
    input.samples[0] = 7;
    input.samples[2 * 3839 + 1] = -9;
    input.crBack = RGB(1, 2, 3);
    input.ptCursor[1] = CPoint(40, 0);
    CBusInputData data(10);
    data.FromRecord(input);
    EXPECT_EQ(data.Capacity(), 3841);
    EXPECT_EQ(data.Length(), 3840);
    EXPECT_EQ(data.Samples(1)[3839], -9);
    CBusFileRecord::Input back;
    data.ToRecord(back);
    EXPECT_EQ(back.nCapacity, 3841);
    EXPECT_EQ(back.samples, input.samples);
    EXPECT_EQ(back.crBack, RGB(1, 2, 3));
    EXPECT_EQ(back.ptCursor[1], CPoint(40, 0));
}

TEST(CBusInputDataTest, CursorArithmeticClampsToTheRecordLength) {
    CBusInputData data(1000);
    const float xScale = 500.0F / 1000.0F;
    EXPECT_EQ(data.IndexAt(0, xScale), 0);
    EXPECT_EQ(data.IndexAt(250, xScale), 500);
    EXPECT_EQ(data.IndexAt(900, xScale), 1000);
    EXPECT_EQ(data.IndexAt(-5, xScale), 1000);
    EXPECT_EQ(data.IndexAt(10, 0.0F), 1000);
    data.m_fTimeBase = 1000.0F;
    EXPECT_EQ(data.XOfTime(2500.0, 50.0F), 125);
    data.m_fTimeBase = 0.0F;
    EXPECT_EQ(data.XOfTime(2500.0, 50.0F), 0);
}
