/*
 * Saves records into an in-memory CArchive, loads them back and compares both fields and bytes,
 * then checks that Load throws on damaged data. SpectrumRecord supplies a valid record and Bytes
 * turns it into the stored form, which the damage tests patch or cut before loading. Patching
 * relies on the fixed layout: class record, frame rectangle, four int32 fields, cell texts, then
 * count, capacity and pairs. A refused load must also leave the target record as it was.
 */
#include "analysis/tabular/CTabularRecord.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Three cells stand for a page of 1024 rows, and 4000 pairs lie below the capacity of 5000, so
// both differences pass through the round trip.
CTabularRecord SpectrumRecord() {
    CTabularRecord record;
    record.m_rcFrame = CRect(10, 20, 610, 420);
    record.m_nSource = kTabularSpectrum;
    record.m_nRowsPerPage = kTabularSpectrumRows;
    record.m_nPageCount = 2;
    record.m_nCurrentPage = 2;
    record.m_cells.assign(3, TabularCells{"9.7656kHz", "-40.0dB"});
    record.m_nPointCapacity = 5000;
    record.m_pairs.assign(4000, TabularPair{1.5f, -2.25f});
    return record;
}

std::vector<std::uint8_t> Bytes(const CTabularRecord& record) {
    CArchive ar;
    record.Store(ar);
    return ar.GetData();
}

// Offsets of the int32 fields after the 26-byte class record.
constexpr std::size_t kSourceAt = 26 + 16;
// The source is at byte 42, after the 16-byte rectangle, which puts rows at 46, pages at 50 and
// the current page at 54.
constexpr std::size_t kRowsAt = kSourceAt + 4;
constexpr std::size_t kPagesAt = kRowsAt + 4;
constexpr std::size_t kCurrentAt = kPagesAt + 4;

// Overwrites four bytes in host byte order without a bounds check, so at + 4 must not exceed the
// size.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

} // namespace

TEST(CTabularRecordTest, SavedRecordOpensAgainByteForByte) {
    const std::vector<std::uint8_t> bytes = Bytes(SpectrumRecord());
    ASSERT_GE(bytes.size(), 26u);
    // The name follows three 16-bit values: new-class tag, schema and name length.
    EXPECT_EQ(std::memcmp(bytes.data() + 6, "CWaveformTabularView", 20), 0);

    CArchive in(bytes);
    CTabularRecord loaded;
    loaded.Load(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(loaded.m_nRowsPerPage, 1024);
    EXPECT_EQ(loaded.m_cells.size(), 1024u); // rows beyond the shown ones stored empty
    EXPECT_EQ(loaded.m_pairs.size(), 4000u);
    EXPECT_EQ(Bytes(loaded), bytes);
}

TEST(CTabularRecordTest, FreshWindowRecordOpensAgain) {
    const std::vector<std::uint8_t> bytes = Bytes(CTabularRecord{});
    CArchive in(bytes);
    CTabularRecord loaded;
    loaded.Load(in);
    EXPECT_EQ(loaded.m_cells.size(), 3200u);
    EXPECT_EQ(Bytes(loaded), bytes);
}

TEST(CTabularRecordTest, HostileRecordsAreRefusedAndChangeNothing) {
    const std::vector<std::uint8_t> good = Bytes(SpectrumRecord());
    // The tail is count, capacity and 4000 pairs of 8 bytes, so the count starts 32008 bytes
    // before the end.
    const std::size_t countAt = good.size() - 4000 * 8 - 8;
    struct Case {
        const char* what;
        std::size_t at;
        std::int32_t value;
    };
    // Each case changes one field and leaves the rest valid, often just past its limit: page 3 of
    // 2, or count 5001 with capacity 5000.
    const Case cases[] = {
        {"source", kSourceAt, 3},
        {"negative source", kSourceAt, -1},
        {"rows per page", kRowsAt, 2048},
        {"no pages", kPagesAt, 0},
        {"too many pages", kPagesAt, 1000},
        {"current page zero", kCurrentAt, 0},
        {"current page beyond", kCurrentAt, 3},
        {"count above capacity", countAt, 5001},
        {"negative count", countAt, -1},
        {"capacity beyond reservation", countAt + 4, kTabularMaxPairs + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        Put(bytes, c.at, c.value);
        CArchive in(bytes);
        CTabularRecord record;
        // 77 differs from the stored 2, so a load that assigned fields before throwing would show.
        record.m_nPageCount = 77;
        EXPECT_THROW(record.Load(in), CArchiveException);
        EXPECT_EQ(record.m_nPageCount, 77);
        EXPECT_TRUE(record.m_pairs.empty());
    }
}

TEST(CTabularRecordTest, TruncatedOrForeignRecordsAreRefused) {
    const std::vector<std::uint8_t> good = Bytes(SpectrumRecord());
    // These sizes give an empty archive, one that ends four bytes into the rectangle, and one
    // whose last pair lacks a byte.
    for (const std::size_t size : {std::size_t{0}, std::size_t{30}, good.size() - 1}) {
        SCOPED_TRACE(size);
        CArchive in(
            std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
        CTabularRecord record;
        EXPECT_THROW(record.Load(in), CArchiveException);
        EXPECT_TRUE(record.m_pairs.empty());
    }
    std::vector<std::uint8_t> foreign = good;
    foreign[6] = 'X';
    CArchive in(foreign);
    CTabularRecord record;
    EXPECT_THROW(record.Load(in), CArchiveException);
}

TEST(CTabularRecordTest, SecondWindowInOneArchiveWritesClassReference) {
    CArchive ar;
    SpectrumRecord().Store(ar);
    const std::size_t first = ar.GetData().size();
    CTabularRecord{}.Store(ar);
    // The tag is little-endian. 0x8001 is the class bit 0x8000 plus index 1, the class written
    // first, so the second record carries no name.
    const std::uint16_t tag =
        static_cast<std::uint16_t>(ar.GetData()[first] | ar.GetData()[first + 1] << 8);
    EXPECT_EQ(tag, 0x8001);

    // Both loads must share one archive, because the second record's tag refers to the class read
    // with the first.
    CArchive in(ar.GetData());
    CTabularRecord a;
    CTabularRecord b;
    a.Load(in);
    b.Load(in);
    EXPECT_EQ(a.m_nSource, kTabularSpectrum);
    EXPECT_EQ(b.m_nSource, kTabularCh1);
    EXPECT_EQ(in.GetRemaining(), 0u);
}
