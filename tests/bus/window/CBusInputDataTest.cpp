/*
 * Checks how CBusInputData sizes, fills and saves its two channels of samples, and how it turns
 * pixels into sample indices and times into pixels. Capacity is the room in the buffers and length
 * is the number of samples in use; the two can differ. SetDataLength leaves zeros over the full
 * capacity, while FromRecord and TakeShared bring in samples and set the length from them. The
 * shared buffers are globals, so the test that uses them changes them under g_csLock and puts its
 * own pointers out of use before it ends.
 */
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
    // A request outside the range is clamped and still returns true, so the result does not tell a
    // caller which capacity it got: too many samples become kMaxSamples, and -3 becomes 0.
    EXPECT_TRUE(data.SetDataLength(CBusFileRecord::kMaxSamples + 10));
    EXPECT_EQ(data.Capacity(), CBusFileRecord::kMaxSamples);
    EXPECT_EQ(data.Length(), CBusFileRecord::kMaxSamples);
    EXPECT_TRUE(data.SetDataLength(-3));
    EXPECT_EQ(data.Capacity(), 0);
    EXPECT_EQ(data.Length(), 0);
}

// A new capacity empties the buffers for it, whatever record they held; keeping a record
// across a change of the record length is the window's frame's (CAnalyse_BusViewTest).
TEST(CBusInputDataTest, ANewCapacityEmptiesTheBuffers) {
    // Larger, smaller, unchanged and zero. With 3840 the capacity stays the same, yet the 3000
    // samples held must still give way to 3840 zeros.
    const int newCapacities[] = {7680, 800, 3840, 0};
    for (const int newCapacity : newCapacities) {
        SCOPED_TRACE(newCapacity);
        CBusFileRecord::Input input;
        input.nCapacity = 3840;
        input.samples.assign(2 * 3000, 5);
        CBusInputData data(10);
        data.FromRecord(input);
        ASSERT_EQ(data.Length(), 3000);
        ASSERT_TRUE(data.SetDataLength(newCapacity));
        EXPECT_EQ(data.Capacity(), newCapacity);
        EXPECT_EQ(data.Length(), newCapacity);
        for (int ch = 0; ch < 2 && newCapacity > 0; ++ch) {
            const std::int8_t* samples = data.Samples(ch);
            EXPECT_TRUE(std::all_of(samples, samples + newCapacity,
                                    [](std::int8_t sample) { return sample == 0; }));
        }
        CBusFileRecord::Input back;
        data.ToRecord(back);
        EXPECT_EQ(back.nCapacity, newCapacity);
        EXPECT_EQ(back.samples.size(), 2 * static_cast<std::size_t>(newCapacity));
    }
}

TEST(CBusInputDataTest, TakesTheReceivedRecordUpToItsCapacity) {
    std::vector<unsigned char> ch1(300), ch2(300);
    for (std::size_t i = 0; i < ch1.size(); ++i) {
        // The channels run in opposite directions so that a mix-up shows. Values wrap at 256, so
        // sample 256 of ch1 is 0 again.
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
    // Expectations, not assertions, from here on: an early return would skip the restoring below
    // and leave the globals pointing at destroyed vectors.
    EXPECT_EQ(data.Length(), 200);
    // Bytes are reinterpreted as signed, so 199 reads as -57 and 255 as -1. Sample 199 is the last
    // of the 200 that fit out of 300.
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
    // Index 7679, the last of the 7680 values, must come back as sample 3839 of the second
    // channel.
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
    // Half a pixel per sample: pixel 250 is sample 500, and pixel 900 would be 1800 and is clamped
    // to 1000.
    const float xScale = 500.0F / 1000.0F;
    EXPECT_EQ(data.IndexAt(0, xScale), 0);
    EXPECT_EQ(data.IndexAt(250, xScale), 500);
    EXPECT_EQ(data.IndexAt(900, xScale), 1000);
    // A pixel left of the start gives the record's end, not 0, and so does a scale of 0.
    EXPECT_EQ(data.IndexAt(-5, xScale), 1000);
    EXPECT_EQ(data.IndexAt(10, 0.0F), 1000);
    data.m_fTimeBase = 1000.0F;
    // 2500 / 1000 is 2.5 divisions, at 50 pixels each 125. A time base of 0 gives 0 instead of a
    // division by zero.
    EXPECT_EQ(data.XOfTime(2500.0, 50.0F), 125);
    data.m_fTimeBase = 0.0F;
    EXPECT_EQ(data.XOfTime(2500.0, 50.0F), 0);
}
