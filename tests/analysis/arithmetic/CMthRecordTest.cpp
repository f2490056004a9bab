/*
 * Checks the stored form of an arithmetic record and its loading from damaged data. SavedRecord
 * builds a valid record and Bytes stores it, so tests can compare two records by their stored
 * bytes. The damage tests alter or shorten those bytes and expect Load either to accept a
 * consistent record or to throw CArchiveException and leave the target as it was.
 */
#include "analysis/arithmetic/CMthRecord.h"
#include "analysis/arithmetic/CArithmeticSnapshot.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

CMthRecord SavedRecord(int n, const char* operation) {
    CMthRecord record;
    record.m_rcFrame = CRect(10, 20, 540, 520);
    record.m_nLength = n;
    record.m_nCapacity = n;
    // One block holds all of CH1 and then all of CH2, so sample i of CH2 is at n + i.
    record.m_samples.resize(2 * static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < record.m_samples.size(); ++i) {
        // The values pass the range of a signed byte and wrap: index 19 gives 133, stored as -123.
        record.m_samples[i] = static_cast<std::int8_t>(i * 7);
    }
    record.m_strInput1 = "CH1";
    record.m_strInput2 = "CH2";
    record.m_strOperation = operation;
    record.m_dTimeBase = 500;
    record.m_dScale[0] = 500;
    record.m_dScale[1] = 200;
    record.m_dOutScale = 1200;
    return record;
}

std::vector<std::uint8_t> Bytes(const CMthRecord& record) {
    CArchive ar;
    record.Store(ar);
    return ar.GetData();
}

// Overwrites four bytes in place. The caller must keep offset + 4 within the vector, as nothing is
// checked here.
void PutInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(MthRecord, ARecordOf3200SamplesIs6468BytesAndRoundTrips) {
    const std::vector<std::uint8_t> bytes = Bytes(SavedRecord(3200, "Add"));
    // 16 bytes of frame, 4 each for length and capacity, 6400 samples, three strings of 1 + 3
    // bytes and four doubles: 24 + 6400 + 12 + 32 = 6468.
    ASSERT_EQ(bytes.size(), 6468u);
    EXPECT_EQ(bytes[24 + 6400], 3); // length of "CH1"
    CArchive in(bytes);
    CMthRecord loaded;
    loaded.Load(in);
    // Bytes left over would mean that Load and Store disagree about the layout.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(Bytes(loaded), bytes);
    EXPECT_EQ(loaded.m_rcFrame, CRect(10, 20, 540, 520));
    EXPECT_EQ(std::string(loaded.m_strOperation), "Add");
    EXPECT_EQ(loaded.m_dOutScale, 1200);
}

TEST(MthRecord, AChineseOperationRoundTripsAndStillComputes) {
    const std::vector<std::uint8_t> bytes = Bytes(SavedRecord(4, "减法"));
    CArchive in(bytes);
    CMthRecord loaded;
    loaded.Load(in);
    EXPECT_EQ(Bytes(loaded), bytes);
    CArithmeticSnapshot snapshot(16);
    snapshot.Apply(loaded);
    const ArithmeticInputs inputs = snapshot.Inputs();
    EXPECT_EQ(inputs.op, ArithOperation::Subtract);
    CArithmeticComputation computation;
    computation.Compute(inputs);
    ASSERT_EQ(computation.Output().size(), 4u);
    // Sample 1: CH1 7, CH2 (index 5) 35 scaled by 0.4.
    EXPECT_DOUBLE_EQ(computation.Output()[1], 7 - 35 * 0.4);
}

TEST(MthRecord, RefusesCountsThatWouldOverrunTheBuffersAndChangesNothing) {
    const std::vector<std::uint8_t> good = Bytes(SavedRecord(8, "Add"));
    // Where the capacity is too large, n stays at a valid 8, so the capacity has to be refused on
    // its own account.
    const struct {
        const char* name;
        std::int32_t n;
        std::int32_t capacity;
    } cases[] = {{"negative n", -1, 8},
                 {"negative capacity", 0, -8},
                 {"n above capacity", 9, 8},
                 {"capacity beyond the reservation", 8, 1 << 30},
                 {"largest int", 8, 0x7FFFFFFF}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        // The length follows the 16-byte frame and the capacity follows the length.
        PutInt(bytes, 16, c.n);
        PutInt(bytes, 20, c.capacity);
        // The target differs from the record being loaded, so even a partly copied field would
        // show in its bytes.
        CMthRecord record = SavedRecord(2, "Multiply");
        const std::vector<std::uint8_t> before = Bytes(record);
        CArchive in(bytes);
        EXPECT_THROW(record.Load(in), CArchiveException) << c.name;
        EXPECT_EQ(Bytes(record), before) << c.name;
    }
}

TEST(MthRecord, LargestCapacityTheReservationHolds) {
    // 2 x c and 8 x c bytes in whole pages within 2560 pages.
    EXPECT_TRUE(CMthRecord::CapacityFits(1048576 - 4096));
    EXPECT_FALSE(CMthRecord::CapacityFits(1048577));
    EXPECT_TRUE(CMthRecord::CapacityFits(0));
}

TEST(MthRecord, EveryCutRecordIsRefused) {
    const std::vector<std::uint8_t> good = Bytes(SavedRecord(5, "RMS-Sum"));
    // The loop stops one byte short of the whole record, so each length tried lacks something that
    // Load needs.
    for (std::size_t size = 0; size < good.size(); ++size) {
        CArchive in(std::vector<std::uint8_t>(good.begin(), good.begin() + size));
        CMthRecord record;
        EXPECT_THROW(record.Load(in), CArchiveException) << size;
        EXPECT_EQ(record.m_nLength, 0);
    }
}

TEST(MthRecord, RandomBytesNeitherCrashNorLeaveAHalfRecord) {
    std::mt19937 random(19);
    const std::vector<std::uint8_t> good = Bytes(SavedRecord(6, "Divide"));
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int f = 0; f < flips; ++f) {
            // The size stays the same while counts and string lengths may change, which can make
            // Load read past its data or leave some over.
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        CMthRecord record;
        CArchive in(bytes);
        // Either outcome is accepted. A loaded record must have matching sample and length counts,
        // and a refused one must still be empty.
        try {
            record.Load(in);
            EXPECT_EQ(record.m_samples.size(), 2 * static_cast<std::size_t>(record.m_nLength));
            EXPECT_LE(record.m_nLength, record.m_nCapacity);
        } catch (const CArchiveException&) {
            EXPECT_EQ(record.m_nCapacity, 0);
        }
    }
}

} // namespace
