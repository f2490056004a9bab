/*
 * Checks how the state of a spectrum window becomes a binary record and comes back. Data runs from
 * a CSpectrumComputation through CPsmRecord::Of and Store into archive bytes, then through Load
 * and ApplyTo into another computation. The tests read and patch those bytes at fixed offsets, so
 * a change of the record layout has to be followed here. Load must either take the whole record or
 * throw and leave the object as it was.
 */
#include "analysis/spectrum/CPsmRecord.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Both channels get different patterns, so mixed-up channels show: sample 5 is 35 on CH1 and -15
// on CH2. Larger products wrap into 8 bits, for example 19 x 7 = 133 is stored as -123.
CSpectrumComputation LiveWindow(int n) {
    CSpectrumComputation computation(n);
    std::vector<std::int8_t> ch1(static_cast<std::size_t>(n));
    std::vector<std::int8_t> ch2(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ch1[i] = static_cast<std::int8_t>(i * 7);
        ch2[i] = static_cast<std::int8_t>(-i * 3);
    }
    computation.CopyRecord(ch1.data(), ch2.data(), n);
    // Input and window differ from the defaults of a new computation, so a choice lost on the way
    // through the record is noticed.
    computation.SetInput(1);
    computation.SetWindow(0);
    computation.SetSignalScales({6, 500.0F, 0, 8, 500});
    computation.SetSpectrumScales({12, 5, 2.5e6F, -20, 0});
    return computation;
}

// Uses a new archive each time, so the class header always has its long form and two results can
// be compared byte for byte.
std::vector<std::uint8_t> Bytes(const CPsmRecord& record) {
    CArchive ar;
    record.Store(ar);
    return ar.GetData();
}

// Copies the bytes because the offset need not be aligned for an int. The caller must keep offset
// + 4 within the record.
std::int32_t IntAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

void PutInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(PsmRecord, ARecordOf3200SamplesIs6512BytesAndRoundTripsThroughAWindow) {
    const CSpectrumComputation window = LiveWindow(3200);
    const std::vector<std::uint8_t> bytes = Bytes(CPsmRecord::Of(window, CRect(10, 20, 640, 580)));
    // 24 bytes of class header, 16 of rectangle, 16 for four numbers, 2 x 3200 samples, 16 of
    // buffer fields and 40 of scales.
    ASSERT_EQ(bytes.size(), 6512u);
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 24), "CPowerSpectrumView");
    EXPECT_EQ(IntAt(bytes, 40), 1);    // CH2
    EXPECT_EQ(IntAt(bytes, 44), 0);    // flat-top
    EXPECT_EQ(IntAt(bytes, 48), 3200); // samples
    // The channels alternate from offset 56, so sample i of CH2 is at 56 + 2i + 1.
    EXPECT_EQ(static_cast<std::int8_t>(bytes[56 + 2 * 5 + 1]), -15);
    EXPECT_EQ(IntAt(bytes, 56 + 6400 + 4 * 2), 1); // the CH2 buffer's page count
    EXPECT_EQ(IntAt(bytes, 56 + 6400 + 4 * 3), 1); // and its first page

    CArchive in(bytes);
    CPsmRecord loaded;
    loaded.Load(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    // Starts with 100 samples on purpose: ApplyTo has to resize the buffers to 3200 before the
    // spectra can match.
    CSpectrumComputation reopened(100);
    loaded.ApplyTo(reopened);
    EXPECT_EQ(reopened.GetOrdinates(), window.GetOrdinates());
    EXPECT_EQ(reopened.GetSignalScales(), window.GetSignalScales());
    EXPECT_EQ(Bytes(CPsmRecord::Of(reopened, loaded.m_rcFrame)), bytes);
}

TEST(PsmRecord, EmptyAndLargestRecordsOpenAgain) {
    for (int n : {0, CSpectrumComputation::kMaxBufferBytes}) {
        CSpectrumComputation window(n);
        const std::vector<std::uint8_t> bytes = Bytes(CPsmRecord::Of(window, CRect()));
        CArchive in(bytes);
        CPsmRecord loaded;
        ASSERT_NO_THROW(loaded.Load(in)) << n;
        EXPECT_EQ(loaded.m_nCount, n);
    }
}

TEST(PsmRecord, ASecondRecordInOneArchiveUsesTheShortClassReference) {
    const CPsmRecord record = CPsmRecord::Of(LiveWindow(4), CRect());
    CArchive ar;
    record.Store(ar);
    const std::size_t first = ar.GetData().size();
    record.Store(ar);
    // The bytes 01 80 are the word 0x8001: the class flag 0x8000 plus index 1, the class already
    // written to this archive. The second record can therefore only be read after the first, from
    // the same archive.
    EXPECT_EQ(ar.GetData()[first], 0x01);
    EXPECT_EQ(ar.GetData()[first + 1], 0x80);
    CArchive in(ar.GetData());
    CPsmRecord a;
    CPsmRecord b;
    a.Load(in);
    b.Load(in);
    EXPECT_EQ(Bytes(b), Bytes(record));
}

TEST(PsmRecord, ABadRecordIsRefusedAndChangesNothing) {
    const std::vector<std::uint8_t> good = Bytes(CPsmRecord::Of(LiveWindow(8), CRect(1, 2, 3, 4)));
    // For 8 samples this is 88. The window type at tail + 36 is the last number of the 128-byte
    // record.
    const std::size_t tail = 56 + 2 * 8 + 16; // after the samples and the buffer fields
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    const Case cases[] = {
        {"input index", 40, 2},
        {"window index", 44, 3},
        {"negative count", 48, -1},
        {"count above the buffer", 48, 9},
        {"buffer too large", 52, CSpectrumComputation::kMaxBufferBytes + 1},
        {"window type", tail + 36, 4},
        {"negative window type", tail + 36, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        PutInt(bytes, c.offset, c.value);
        CArchive in(bytes);
        CPsmRecord record;
        // A marker value: Load may fill the record only after all checks have passed, so 77 must
        // still be there after the throw.
        record.m_nCount = 77;
        EXPECT_THROW(record.Load(in), CArchiveException) << c.what;
        EXPECT_EQ(record.m_nCount, 77) << c.what;
    }
    // A huge count in a short file: refused before any allocation.
    std::vector<std::uint8_t> cut = good;
    // Count and buffer length are raised together, so they agree with each other and the missing
    // sample bytes are left to be noticed.
    PutInt(cut, 48, 1000000);
    PutInt(cut, 52, 1000000);
    CArchive in(cut);
    CPsmRecord record;
    EXPECT_THROW(record.Load(in), CArchiveException);
    // Another class, and a record cut short.
    std::vector<std::uint8_t> other = good;
    // Byte 6 is the first letter of the class name.
    other[6] = 'X';
    CArchive otherIn(other);
    EXPECT_THROW(record.Load(otherIn), CArchiveException);
    CArchive shortIn(std::vector<std::uint8_t>(good.begin(), good.end() - 2));
    EXPECT_THROW(record.Load(shortIn), CArchiveException);
    EXPECT_EQ(record.m_nCount, 0);
}

} // namespace
