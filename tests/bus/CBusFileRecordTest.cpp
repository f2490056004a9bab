/*
 * Pins the byte format of CBusFileRecord and what loading accepts. One small record is built,
 * stored through CArchive and compared with a stream assembled by hand; the other tests start from
 * that same record, changing it before storing or its bytes afterwards. Records are compared by
 * their stored bytes, so equality here covers just what Store writes. Streams that must fail are
 * made by overwriting fields at fixed offsets, which hold only while the record's texts and sample
 * count keep their lengths. A failed Load must throw and leave the record as it was.
 */
#include "bus/CBusFileRecord.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A record as a freshly opened I2C window with a short record holds it.
CBusFileRecord SmallRecord() {
    // Fields not assigned below keep the defaults of CBusFileRecord, and some of those are not
    // zero: the expected stream shows 8 bits, 7 address bits and -1 for the unit selections other
    // than index 2.
    CBusFileRecord r;
    r.m_view.rcFrame = CRect(10, 20, 650, 500);
    r.m_view.fTimePerDiv = 500;
    r.m_view.fVoltsPerDiv[0] = 1e6f;
    r.m_view.fVoltsPerDiv[1] = 2e6f;
    r.m_view.nColorPrint = 1;
    r.m_view.dRulerEnd = 4000;
    r.m_view.dRulerStart = 1000;
    r.m_view.crTag[0] = RGB(255, 255, 0);
    r.m_view.crTag[1] = RGB(0, 255, 255);
    r.m_view.crTag[2] = RGB(255, 0, 0);
    r.m_view.crTag[3] = RGB(0, 255, 0);
    r.m_view.dPosThreshold = 1.5e6;
    r.m_view.dNegThreshold = 0;
    r.m_view.nThresholdMode = 1;
    r.m_input.fTimePerDiv = 500;
    r.m_input.fVoltsPerDiv[0] = 1e6f;
    r.m_input.fVoltsPerDiv[1] = 2e6f;
    // Capacity differs from the pair count (four samples are 2 pairs), so a stream with the two
    // fields swapped would not match. It also makes a count of 4 the smallest one above capacity.
    r.m_input.nCapacity = 3;
    // Both ends of the signed byte range are present, to show that samples are written as raw
    // two's complement bytes: -128 becomes 0x80 and -6 becomes 0xFA.
    r.m_input.samples = {-128, 127, 5, -6};
    r.m_input.crBack = RGB(0, 0, 0);
    r.m_input.crChannel[0] = RGB(255, 255, 0);
    r.m_input.crChannel[1] = RGB(0, 255, 255);
    r.m_input.ptCursor[0] = CPoint(12, 34);
    r.m_input.ptCursor[1] = CPoint(-1, 600);
    r.m_analyse.strBusType = "I2C";
    r.m_analyse.strLine[0] = "SDA";
    r.m_analyse.strLine[1] = "SCL";
    r.m_analyse.nRadix = 3;
    r.m_analyse.strRadixName = "hex";
    r.m_analyse.dStartFraction = 0.25;
    r.m_analyse.dEndFraction = 1.0;
    r.m_analyse.strI2CHighPulseWidth = "1.2us";
    r.m_setup.strBusName = "I2C";
    r.m_setup.strBits = "8";
    r.m_setup.strAddressBits = "7";
    r.m_setup.nUnitSelection[2] = 1;
    r.m_pages.strCPOL = "0";
    r.m_pages.nShowKeepTime = 5;
    r.m_pages.nRadix = 3;
    // Non-ASCII on purpose: in memory the text is held as written here, while the stream holds it
    // in GBK, so this field exercises the conversion both ways.
    r.m_pages.strRadixName = "十六进制";
    r.m_pages.strPosThreshold = "0v";
    return r;
}

std::vector<std::uint8_t> Bytes(const CBusFileRecord& record) {
    CArchive ar;
    record.Store(ar);
    return ar.GetData();
}

// The expected stream, written out field by field.
class Expected {
public:
    Expected& I(std::int32_t v) { return Raw(std::bit_cast<std::uint32_t>(v), 4); }
    Expected& U(std::uint32_t v) { return Raw(v, 4); }
    // The bit pattern is copied rather than the value converted, so the comparison is exact to the
    // last bit; a numeric cast of 0.25 to an integer would give 0.
    Expected& F(float v) { return Raw(std::bit_cast<std::uint32_t>(v), 4); }
    Expected& D(double v) { return Raw(std::bit_cast<std::uint64_t>(v), 8); }
    Expected& B(std::uint8_t v) { return Raw(v, 1); }
    // A short text of raw archive bytes.
    Expected& S(const std::string& bytes) {
        // The length is a single byte, so this helper suits short texts only; a longer one needs
        // the wider length form, which it does not produce.
        B(static_cast<std::uint8_t>(bytes.size()));
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // An empty text is just its zero length byte, so a run of count empty texts takes count bytes.
    Expected& Empty(int count) {
        for (int i = 0; i < count; ++i) {
            B(0);
        }
        return *this;
    }
    const std::vector<std::uint8_t>& Get() const { return bytes_; }

private:
    Expected& Raw(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) {
            // Lowest byte first, whatever the byte order of the host: 650 is 0x28A and comes out
            // as 8A 02 00 00.
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};

TEST(CBusFileRecordTest, StoresFieldsInFileOrder) {
    Expected e;
    // The view: 84 bytes.
    e.I(10).I(20).I(650).I(500).F(500).F(1e6f).F(2e6f).I(1).D(4000).D(1000);
    // RGB puts red in the lowest byte, so RGB(255, 255, 0) is 0x0000FFFF and RGB(0, 255, 255) is
    // 0x00FFFF00.
    e.U(0x0000FFFF).U(0x00FFFF00).U(0x000000FF).U(0x0000FF00).D(1.5e6).D(0).I(1);
    // Checking the length after a section stops the test near a miscounted field, instead of
    // leaving one long mismatch at the end.
    ASSERT_EQ(e.Get().size(), 84u);
    // The input pane: 48 + 2n bytes, pairs interleaved.
    e.F(500).F(1e6f).F(2e6f).I(2).I(3).B(0x80).B(0x7F).B(5).B(0xFA);
    e.U(0).U(0x0000FFFF).U(0x00FFFF00).I(12).I(34).I(-1).I(600);
    ASSERT_EQ(e.Get().size(), 84u + 48 + 4);
    // The analyse pane.
    e.F(0).F(0).F(0).U(0).U(0).U(0).U(0).U(0).I(0).I(0).I(0).I(0).I(0).D(0.25).D(1.0);
    // The 8 is not set by SmallRecord, nor are the 7, 3 and 100s on the next line, so this test
    // pins default values as well as field order. Changing a default breaks it.
    e.S("I2C").S("SDA").S("SCL").I(8).I(3).S("hex");
    e.S("1.2us").Empty(4).I(7).I(3).I(100).I(100).Empty(5).I(100);
    // The setup dialog.
    e.S("I2C").S("8").Empty(6).F(0).S("7").Empty(4).I(-1).I(-1).I(1).I(-1);
    // The pages: start condition, stop time, decode type ("十六进制" in GBK), address type,
    // area.
    e.Empty(2).S("0").Empty(1).I(0).I(5);
    e.Empty(1).I(0);
    // Four characters at two bytes each give a length byte of 8; the length counts encoded bytes,
    // not characters, and the same text in UTF-8 would take 12.
    e.I(3).S("\xCA\xAE\xC1\xF9\xBD\xF8\xD6\xC6");
    e.I(3).Empty(1).I(0);
    e.S("0v").Empty(1).I(0).I(1).I(0);

    EXPECT_EQ(Bytes(SmallRecord()), e.Get());
}

TEST(CBusFileRecordTest, LoadThenStoreGivesTheSameBytes) {
    CBusFileRecord saved = SmallRecord();
    // One more than the 3840 pairs, so that count and capacity stay distinguishable after loading.
    saved.m_input.nCapacity = 3841;
    saved.m_input.samples.assign(2 * 3840, 0);
    for (std::size_t i = 0; i < saved.m_input.samples.size(); ++i) {
        // 37 is odd, so 256 consecutive samples take each byte value once before the pattern
        // repeats. A shifted, dropped or sign-damaged sample therefore changes the stored bytes.
        saved.m_input.samples[i] = static_cast<std::int8_t>(i * 37);
    }
    saved.m_input.crBack = 0x00123456;
    saved.m_setup.strUnit[0] = "μs";
    saved.m_analyse.strI2CKeepTime = std::string(300, 'k'); // the 16-bit length form
    const std::vector<std::uint8_t> bytes = Bytes(saved);

    CArchive in(bytes);
    CBusFileRecord loaded;
    loaded.Load(in);
    // Load has to consume the stream exactly. Leftover bytes would mean that it reads fewer fields
    // than Store writes.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(loaded.m_input.samples.size(), 2u * 3840);
    EXPECT_EQ(loaded.m_input.nCapacity, 3841);
    EXPECT_EQ(loaded.m_input.crBack, 0x00123456u);
    EXPECT_EQ(loaded.m_analyse.strI2CKeepTime, saved.m_analyse.strI2CKeepTime);
    EXPECT_EQ(loaded.m_pages.strRadixName, "十六进制");
    // Catches a field that Load skips: it would fall back to its default and be stored
    // differently, wherever the saved value is not the default.
    EXPECT_EQ(Bytes(loaded), bytes);
}

TEST(CBusFileRecordTest, ExtremeStatesTheProgramSavesOpenAgain) {
    struct Case {
        const char* name;
        std::function<void(CBusFileRecord&)> change;
    };
    const Case cases[] = {{"no samples, no capacity",
                           [](CBusFileRecord& r) {
                               r.m_input.samples.clear();
                               r.m_input.nCapacity = 0;
                           }},
                          {"largest capacity, full",
                           [](CBusFileRecord& r) {
                               r.m_input.samples.assign(2 * CBusFileRecord::kMaxSamples, 1);
                               r.m_input.nCapacity = CBusFileRecord::kMaxSamples;
                           }},
                          // A longer record arrived than the buffers were sized for: the capacity
                          // written covers it.
                          {"count above capacity",
                           [](CBusFileRecord& r) {
                               r.m_input.samples.assign(2 * 100, 2);
                               r.m_input.nCapacity = 50;
                           }},
                          {"whole record, 16-bit frames, 10-bit addresses",
                           [](CBusFileRecord& r) {
                               r.m_analyse.dStartFraction = 0;
                               r.m_analyse.dEndFraction = 1;
                               r.m_analyse.nBits = 16;
                               r.m_analyse.nAddressBits = 10;
                               // 5 is the highest address type accepted and 0, used in the next
                               // case, the lowest; the refusal table below tries 6 and -1.
                               r.m_analyse.nAddressType = 5;
                               r.m_analyse.nRadix = 0;
                           }},
                          {"32-bit frames, first address type", [](CBusFileRecord& r) {
                               r.m_analyse.nBits = 32;
                               r.m_analyse.nAddressType = 0;
                               r.m_pages.nAddressType = 0;
                               r.m_pages.nRadix = 0;
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBusFileRecord saved = SmallRecord();
        c.change(saved);
        const std::vector<std::uint8_t> bytes = Bytes(saved);
        CArchive in(bytes);
        CBusFileRecord loaded;
        ASSERT_NO_THROW(loaded.Load(in));
        // Matters for the case with 100 pairs and a capacity of 50. Load refuses a count above
        // capacity, so Store must have raised the written capacity to at least 100 for the record
        // to open again.
        EXPECT_GE(loaded.m_input.nCapacity, static_cast<int>(loaded.m_input.samples.size() / 2));
        EXPECT_EQ(Bytes(loaded), bytes);
    }
}

// Offsets of fields in the stream of SmallRecord (n = 2).
constexpr std::size_t kCountAt = 84 + 12;
constexpr std::size_t kCapacityAt = kCountAt + 4;
// Where the analyse pane begins: 84 bytes of view, 48 fixed bytes of input pane and 2 pairs of
// samples, hence 136. A different sample count in SmallRecord moves this and the offsets built on
// it.
constexpr std::size_t kAnalyseAt = 84 + 48 + 4;
// Skips three floats and five colours (32 bytes), then two of the five integers that follow.
constexpr std::size_t kTraceLengthAt = kAnalyseAt + 32 + 8;
constexpr std::size_t kStartFractionAt = kAnalyseAt + 52;
constexpr std::size_t kEndFractionAt = kStartFractionAt + 8;
// After the end fraction come "I2C", "SDA" and "SCL", each three characters and a length byte.
constexpr std::size_t kBitsAt = kEndFractionAt + 8 + 4 + 4 + 4;
constexpr std::size_t kRadixAt = kBitsAt + 4;
// Skips the radix itself, "hex" with its length byte (4), "1.2us" with its own (6) and four empty
// texts. Editing either text in SmallRecord shifts this offset.
constexpr std::size_t kAddressBitsAt = kRadixAt + 4 + 4 + 6 + 1 + 1 + 1 + 1;
constexpr std::size_t kAddressTypeAt = kAddressBitsAt + 4;

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    // Overwrites in place, so the stream keeps its length and later offsets stay valid. The bytes
    // go in host order, which matches the stream on a little-endian machine; nothing checks that
    // the field lies within the vector.
    std::memcpy(bytes.data() + at, &value, 4);
}

void PutDouble(std::vector<std::uint8_t>& bytes, std::size_t at, double value) {
    std::memcpy(bytes.data() + at, &value, 8);
}

// Guards the offset arithmetic: with a wrong offset, a case below could throw because some other
// field was damaged and still pass.
TEST(CBusFileRecordTest, OffsetsOfTheHostileTableHoldTheirFields) {
    std::vector<std::uint8_t> bytes = Bytes(SmallRecord());
    auto at32 = [&](std::size_t at) {
        std::int32_t v;
        // Copied rather than read through a pointer cast because fields are not aligned; the
        // address bits, for example, start at byte 238.
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    double start;
    std::memcpy(&start, bytes.data() + kStartFractionAt, 8);
    EXPECT_EQ(at32(kCountAt), 2);
    EXPECT_EQ(at32(kCapacityAt), 3);
    EXPECT_EQ(start, 0.25);
    EXPECT_EQ(at32(kBitsAt), 8);
    EXPECT_EQ(at32(kRadixAt), 3);
    EXPECT_EQ(at32(kAddressBitsAt), 7);
    EXPECT_EQ(at32(kAddressTypeAt), 3);
}

TEST(CBusFileRecordTest, RefusesHostileStreamsAndKeepsItsState) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"negative count", [](auto& b) { Put32(b, kCountAt, -1); }},
        {"count above capacity", [](auto& b) { Put32(b, kCountAt, 4); }},
        {"capacity above the limit",
         [](auto& b) { Put32(b, kCapacityAt, CBusFileRecord::kMaxSamples + 1); }},
        {"huge count and capacity",
         [](auto& b) {
             Put32(b, kCountAt, 0x7FFFFFFF);
             Put32(b, kCapacityAt, 0x7FFFFFFF);
         }},
        {"count beyond the bytes",
         [](auto& b) {
             // Count and capacity are raised together so that the count does not exceed the
             // capacity, leaving the shortage of sample bytes as a reason to refuse.
             Put32(b, kCountAt, 100000);
             Put32(b, kCapacityAt, 100000);
         }},
        {"negative trace length", [](auto& b) { Put32(b, kTraceLengthAt, -5); }},
        {"trace length above the limit",
         [](auto& b) { Put32(b, kTraceLengthAt + 8, CBusFileRecord::kMaxSamples + 1); }},
        {"start fraction below 0", [](auto& b) { PutDouble(b, kStartFractionAt, -0.01); }},
        {"end fraction above 1", [](auto& b) { PutDouble(b, kEndFractionAt, 1.5); }},
        {"fraction not a number",
         [](auto& b) { PutDouble(b, kEndFractionAt, std::bit_cast<double>(~0ull)); }},
        {"bits 12", [](auto& b) { Put32(b, kBitsAt, 12); }},
        {"bits 0", [](auto& b) { Put32(b, kBitsAt, 0); }},
        {"radix 4", [](auto& b) { Put32(b, kRadixAt, 4); }},
        {"address bits 8", [](auto& b) { Put32(b, kAddressBitsAt, 8); }},
        {"address type 6", [](auto& b) { Put32(b, kAddressTypeAt, 6); }},
        {"address type -1", [](auto& b) { Put32(b, kAddressTypeAt, -1); }},
        {"16-bit text length beyond the bytes",
         [](auto& b) {
             // 0xFF announces a 16-bit length, here 0xFFFD or 65533, far more than the bytes that
             // follow. It is inserted where the length byte of "I2C" stood.
             const std::uint8_t form[] = {0xFF, 0xFD, 0xFF};
             b.insert(b.begin() + kStartFractionAt + 16, std::begin(form), std::end(form));
         }},
        {"32-bit text length beyond the bytes",
         [](auto& b) {
             // 0xFF and then 0xFFFF announce a 32-bit length, here 0x7FFFFFFF, the largest
             // positive signed value.
             const std::uint8_t form[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
             b.insert(b.begin() + kStartFractionAt + 16, std::begin(form), std::end(form));
         }},
        {"cut in the view", [](auto& b) { b.resize(50); }},
        {"cut in the samples", [](auto& b) { b.resize(kCapacityAt + 5); }},
        {"cut in the last field", [](auto& b) { b.pop_back(); }},
        {"empty", [](auto& b) { b.clear(); }}};

    const CBusFileRecord before = [] {
        CBusFileRecord r = SmallRecord();
        // Differs from the stream being loaded in two separate sections, so a partly applied load
        // would show up in the byte comparison.
        r.m_setup.strBusName = "SPI";
        r.m_input.samples = {1, 2};
        return r;
    }();
    const std::vector<std::uint8_t> beforeBytes = Bytes(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = Bytes(SmallRecord());
        c.spoil(bytes);
        // A new copy for each case keeps one failure from affecting the cases after it.
        CBusFileRecord record = before;
        CArchive in(bytes);
        EXPECT_THROW(record.Load(in), CArchiveException);
        EXPECT_EQ(Bytes(record), beforeBytes);
    }
}

} // namespace
