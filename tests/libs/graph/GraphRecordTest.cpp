// The drawing objects' own archive records: each object reads back exactly what it
// wrote, refuses a damaged record without changing, and clamps what it must.
#include "libs/graph/GraphRecord.h"
#include "libs/graph/CDSOCursor.h"
#include "libs/graph/CDSOGraticule.h"
#include "libs/graph/CDSOInfo.h"
#include "libs/graph/CDSOMoveBlock.h"
#include "libs/graph/CDSOMoveRail.h"
#include "libs/graph/CDSOParam.h"
#include "libs/graph/CDSOWaveform.h"
#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

template <typename T> Bytes Store(T& object) {
    // A default-constructed archive is the storing kind, so Serialize writes here and reads in
    // Load. The same method serves both directions, which is why the object is taken by non-const
    // reference.
    CArchive ar;
    object.Serialize(ar);
    return ar.GetData();
}

// Loads bytes into object; true when the whole record was taken and nothing was left.
template <typename T> bool Load(T& object, const Bytes& bytes) {
    // An archive built from bytes is the loading kind. A short or refused record leaves by
    // CArchiveException, so a false result means only that bytes were left over.
    CArchive ar(bytes);
    object.Serialize(ar);
    return ar.GetRemaining() == 0;
}

// Overwrites four bytes in place, lowest byte first, which is the order the records use:
// 0x01000000 becomes 00 00 00 01. The record keeps its length, and at() throws if the offset runs
// past the end.
void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PutFloat(Bytes& bytes, std::size_t offset, float value) {
    Put32(bytes, offset, std::bit_cast<std::uint32_t>(value));
}

// The inverse of PutFloat: gathers the bytes lowest first, then reinterprets the bits, so the
// comparison with a stored float is exact.
float GetFloat(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return std::bit_cast<float>(value);
}

LOGFONT SampleFont() {
    LOGFONT font;
    font.lfHeight = -90;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 134;
    // Characters outside ASCII make the face name depend on the archive's code page when it is
    // written and read back.
    font.lfFaceName = "楷体_GB2312";
    return font;
}

// Each object with state far from its defaults.
void Configure(CDSOGraticule& graticule) {
    // The typed tests pick a Configure by the type of their object. A type added to DrawingObjects
    // needs its own overload, declared above those tests, or they won't compile.
    graticule.SetColorMode(COLOR_MODE_BW);
    graticule.SetZoomScale(7.0f);
    graticule.SetGraticuleType(GRATICULE_CROSSHAIR);
    graticule.SetGtColor(RGB(1, 2, 3));
    graticule.SetBgColor(RGB(200, 100, 50));
}

void Configure(CDSOWaveform& trace) {
    // Must be a type the loader accepts: 5 is taken, while 3 is refused in
    // RefusesValuesTheObjectsCannotHold.
    trace.m_nWfmType = 5;
    trace.m_bEnable = 0;
    trace.SetWfmShow(0);
    trace.SetWfmFocus(1);
    trace.SetTrigVisible(0);
    trace.SetColorMode(COLOR_MODE_BW);
    trace.SetDisplayStyle(WFM_DISPLAY_DOTS);
    trace.SetWfmColor(RGB(255, 128, 128));
    trace.SetVtScaleIndex(11);
    trace.SetHzScaleIndex(17);
    trace.SetPreVtScale(2000000.0f);
    trace.SetPreHzScale(500.0f);
    trace.SetOldVtScale(1000000.0f);
    trace.SetOldHzScale(250.0f);
    trace.SetVtRatio(2.0f);
    trace.SetHzRatio(0.5f);
    trace.SetPivot(CPoint(0, -200));
    trace.SetTrigPos(CPoint(-40, 100));
    trace.SetDisplacement(3, -4);
    trace.SetOffSet(-7, 9);
    for (long x = 0; x < 50; ++x) {
        // Point 1 is (64, 1 * 25 - 75) = (64, -50), which
        // LoadingKeepsTheDrawingStoreAndTheRunState looks up after loading. Changing this formula
        // or the count of 50 means changing that test too.
        trace.AddPoint(CPoint(x * 64, (x % 7) * 25 - 75));
    }
}

void Configure(CDSOCursor& cursor) {
    cursor.SetVisible(0);
    cursor.SetTransformPoint(CPoint(-300, 120));
    // The displacement adds to the transform point: (-300 + 5, 120 - 6) gives the position (-295,
    // 114) expected by LoadingLeavesTheMouseStateAlone.
    cursor.SetDisplacement(5, -6);
    cursor.SetPrePos(1300, -700);
    cursor.SetOldPlace(200, 100);
    cursor.InitOldPlace(500, 500);
    cursor.SetCursorType(CURSOR_VERTICAL);
    cursor.SetPenStyle(1);
    cursor.SetPrePenStyle(2);
    cursor.SetCursorColor(RGB(0, 255, 255));
    cursor.SetPenColor(RGB(255, 255, 255));
    cursor.SetTrackFlag(1);
    cursor.m_nChannel = 2;
}

void Configure(CDSOInfo& info) {
    info.SetVisible(0);
    info.MoveInfo(100, -50);
    info.SetTextFont(SampleFont());
    info.SetTextColor(RGB(10, 20, 30));
    info.SetZoomScale(9.0f);
    CDSOCursor first;
    CDSOCursor second;
    first.SetCursorType(CURSOR_HORIZONTAL);
    first.SetPos(0, 150);
    second.SetPos(0, -250);
    info.ProcessInfo(first, second, -100, 320);
    info.SetTimeBase(1000000);
    info.SetVoltBase(500.0f);
    info.SetDbBase(20);
    info.SetFqBase(-5);
    info.SetShowFlag(3);
}

void Configure(CDSOParam& param) {
    param.MoveInfo(-10, 10);
    param.SetTextFont(SampleFont());
    param.SetTextColor(RGB(255, 255, 0));
    param.SetBrand(4);
    param.SetVoltScale(0, "500mV");
    // A label in Chinese sends an ordinary text field, not just the font name, through the code
    // page conversion.
    param.SetVoltScale(1, "电压");
    param.SetTimeScale(0, "1.000ms");
    param.SetTimeScale(1, "2.000ms");
    param.SetDbScale("20dB");
    param.SetFrequency("10.000kHz");
    param.SetXyScale("1.00V", "2.00V");
    param.SetParamCount(2);
    param.SetParamShow(1, 0, 1);
    param.SetShowFlag(2);
}

void Configure(CDSOMoveBlock& block) {
    block.SetVisible(0);
    block.SetColorMode(COLOR_MODE_BW);
    block.SetZoomScale(3.0f);
    block.SetMoveStart(10);
    // The end lies below the start here, so the round trip also covers a negative value and a
    // descending range.
    block.SetMoveEnd(-30);
    block.SetBlockID(3);
    block.SetBlockEnable(1);
    block.SetBlockColor(RGB(9, 8, 7));
    block.SetBlockCenter(CPoint(0, 400));
}

void Configure(CDSOMoveRail& rail) {
    rail.SetColorMode(COLOR_MODE_BW);
    rail.SetZoomScale(12.0f);
    rail.SetMoveStart(100);
    rail.SetMoveEnd(160);
    rail.SetRailID(2);
    rail.SetRailColor(RGB(0, 255, 0));
    rail.SetBgColor(RGB(4, 4, 4));
    rail.SetFrameColor(RGB(5, 5, 5));
    rail.SetRailStart(CPoint(-100, 0));
    rail.SetRailEnd(CPoint(2900, 0));
    rail.SetRailTrig(CPoint(1700, 0));
    rail.SetTrigLockFlag(1);
}

// Holds no state of its own; it exists so that every TYPED_TEST below runs once for each type in
// DrawingObjects.
template <typename T> class GraphRecordTest : public testing::Test {};

using DrawingObjects = testing::Types<CDSOGraticule, CDSOWaveform, CDSOCursor, CDSOInfo, CDSOParam,
                                      CDSOMoveBlock, CDSOMoveRail>;
TYPED_TEST_SUITE(GraphRecordTest, DrawingObjects);

TYPED_TEST(GraphRecordTest, ReadsBackExactlyWhatItWrote) {
    TypeParam original;
    Configure(original);
    const Bytes bytes = Store(original);
    TypeParam fresh;
    // Without this guard a Serialize that ignored its input would pass, because an untouched fresh
    // object would already store the expected bytes.
    ASSERT_NE(Store(fresh), bytes) << "the sample state must differ from the defaults";
    EXPECT_TRUE(Load(fresh, bytes));
    // Comparing stored bytes covers the whole record without a getter for each field. State that
    // Serialize does not write stays invisible here and needs a test of its own.
    EXPECT_EQ(Store(fresh), bytes);
}

TYPED_TEST(GraphRecordTest, ARecordCutShortChangesNothing) {
    TypeParam original;
    Configure(original);
    const Bytes bytes = Store(original);
    TypeParam object;
    const Bytes before = Store(object);
    // Tries every shorter length, from an empty record to one lacking just its last byte. The last
    // case demands that a loader read everything before it changes the object.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            Load(object, cut);
            ADD_FAILURE() << "a cut record was taken";
        } catch (const CArchiveException& error) {
            // Running out of bytes has its own cause, distinct from the generic one given for a
            // value that is refused.
            EXPECT_EQ(error.GetCause(), CArchiveException::endOfFile);
        }
        // The same object is used for all lengths, so the test stops at the first change; later
        // rounds would start from altered state.
        ASSERT_EQ(Store(object), before);
    }
}

TYPED_TEST(GraphRecordTest, ReadsOnlyItsOwnRecord) {
    TypeParam first;
    TypeParam second;
    Configure(second);
    CArchive out;
    first.Serialize(out);
    second.Serialize(out);
    // The marker after the two records shows where reading stopped. If either object took a byte
    // too many or too few, the tail would come out wrong.
    out << std::int32_t{0x12345678};

    CArchive in(out.GetData());
    TypeParam a;
    TypeParam b;
    a.Serialize(in);
    b.Serialize(in);
    std::int32_t tail = 0;
    in >> tail;
    EXPECT_EQ(tail, 0x12345678);
    EXPECT_EQ(Store(a), Store(first));
    EXPECT_EQ(Store(b), Store(second));
}

// The graticule's record: colour mode, zoom, type, grid colour, background colour.
TEST(GraphRecordLayoutTest, GraticuleFieldsInTheirOrderAndWidths) {
    CDSOGraticule graticule;
    // Five fields of four bytes, lowest byte first. Bytes 00 00 A0 40 are the float 5.0, the
    // default zoom, and A0 A0 A0 00 is the grid colour with its unused high byte zero.
    const Bytes expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x40, 0x00, 0x00,
                            0x00, 0x00, 0xA0, 0xA0, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Store(graticule), expected);
}

TEST(GraphRecordLayoutTest, TracePointsFollowTheirCount) {
    CDSOWaveform trace;
    trace.AddPoint(CPoint(1, -2));
    trace.AddPoint(CPoint(3, 4));
    const Bytes bytes = Store(trace);
    constexpr std::size_t kCountOffset = 81;
    // Four bytes of count, then eight for each point: 81 + 4 + 2 * 8 = 101 bytes in all.
    ASSERT_EQ(bytes.size(), kCountOffset + 4 + 2 * 8);
    const Bytes tail(bytes.begin() + kCountOffset, bytes.end());
    // The count 2 comes first, then x and y of each point as signed 32-bit values; -2 is stored as
    // FE FF FF FF.
    const Bytes expected = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF,
                            0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    EXPECT_EQ(tail, expected);
}

// Offsets in a trace record with no colour of its own (graph-records.md).
constexpr std::size_t kTraceType = 0;
// This field is a single byte, unlike the other trace fields patched below, so its case in the
// table has width 1.
constexpr std::size_t kTraceShow = 5;
constexpr std::size_t kTraceStyle = 12;
// Fields are packed without padding, so the one-byte flags before this one leave it at an offset
// that is not a multiple of four. A field inserted earlier in the record shifts all later offsets.
constexpr std::size_t kTracePreVt = 25;
constexpr std::size_t kTraceVtRatio = 41;
constexpr std::size_t kTracePivot = 49;
// The tests apply these offsets to records of default traces only, not to one filled by Configure,
// which sets a colour.
constexpr std::size_t kTraceCount = 81;
// Offsets in a cursor record.
constexpr std::size_t kCursorTransform = 1;
constexpr std::size_t kCursorPen = 45;
constexpr std::size_t kCursorColour = 53;
constexpr std::size_t kCursorChannel = 62;
// Offsets in a graticule record.
constexpr std::size_t kGraticuleMode = 0;
// The offsets agree with the bytes in GraticuleFieldsInTheirOrderAndWidths, so a change of layout
// has to be made in both places.
constexpr std::size_t kGraticuleZoom = 4;
constexpr std::size_t kGraticuleType = 8;

TEST(GraphRecordValuesTest, RefusesValuesTheObjectsCannotHold) {
    struct Case {
        const char* name;
        int object; // 0 trace, 1 cursor, 2 graticule
        std::size_t offset;
        std::uint32_t value;
        int width; // bytes written at offset: 1 or 4
    };
    // Put32 takes integers, so the special floats go into the table as their bit patterns.
    const std::uint32_t nan = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    const std::uint32_t infinity =
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    // Each case spoils one field of an otherwise valid default record, so the refusal can come
    // from that field alone. 0xFFFFFFFF reads back as -1 in a signed field, and the ratio 0 needs
    // no conversion because 0.0f has all bits zero.
    const Case cases[] = {
        {"trace type 3", 0, kTraceType, 3, 4},
        {"show flag 2", 0, kTraceShow, 2, 1},
        {"display style 2", 0, kTraceStyle, 2, 4},
        {"scale not a number", 0, kTracePreVt, nan, 4},
        {"scale infinite", 0, kTracePreVt, infinity, 4},
        {"ratio 0", 0, kTraceVtRatio, 0, 4},
        {"ratio negative", 0, kTraceVtRatio, std::bit_cast<std::uint32_t>(-1.0f), 4},
        {"negative point count", 0, kTraceCount, 0xFFFFFFFF, 4},
        {"pen style 5", 1, kCursorPen, 5, 4},
        {"colour with a high byte", 1, kCursorColour, 0x01000000, 4},
        {"channel 3", 1, kCursorChannel, 3, 4},
        {"colour mode 2", 2, kGraticuleMode, 2, 4},
        {"graticule type -1", 2, kGraticuleType, 0xFFFFFFFF, 4},
        {"zoom not a number", 2, kGraticuleZoom, nan, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each case keep one damaged load from influencing the next.
        CDSOWaveform trace;
        CDSOCursor cursor;
        CDSOGraticule graticule;
        Bytes bytes = c.object == 0   ? Store(trace)
                      : c.object == 1 ? Store(cursor)
                                      : Store(graticule);
        // A four-byte write to a one-byte field would also overwrite its three neighbours, and the
        // record might then be refused for the wrong reason.
        if (c.width == 1) {
            bytes.at(c.offset) = static_cast<std::uint8_t>(c.value);
        } else {
            Put32(bytes, c.offset, c.value);
        }
        try {
            c.object == 0   ? Load(trace, bytes)
            : c.object == 1 ? Load(cursor, bytes)
                            : Load(graticule, bytes);
            ADD_FAILURE() << "the damaged record was taken";
        } catch (const CArchiveException& error) {
            // The record has its full length, so the cause must be generic; endOfFile would mean
            // that the loader had misread the layout.
            EXPECT_EQ(error.GetCause(), CArchiveException::generic);
        }
    }
}

TEST(GraphRecordValuesTest, APointCountBeyondTheBytesLeftFailsBeforeAllocating) {
    CDSOWaveform trace;
    Bytes bytes = Store(trace);
    // The count is positive and so passes as a value, but it claims about 17 GB of points at eight
    // bytes each, while a default trace has none after its count. The loader has to compare the
    // count with the bytes left, hence endOfFile and not the generic cause a negative count gets.
    Put32(bytes, kTraceCount, 0x7FFFFFFF);
    try {
        Load(trace, bytes);
        FAIL() << "the count was believed";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.GetCause(), CArchiveException::endOfFile);
    }
    EXPECT_TRUE(trace.m_vecPoint.empty());
}

TEST(GraphRecordValuesTest, ClampsPositionsAndZoomSteps) {
    CDSOCursor cursor;
    Bytes bytes = Store(cursor);
    // The largest and the smallest signed 32-bit values. Positions out of range are pulled to the
    // nearest limit with their sign kept, where the fields in the refusal test make the load fail.
    Put32(bytes, kCursorTransform, 0x7FFFFFFF);
    Put32(bytes, kCursorTransform + 4, 0x80000000);
    ASSERT_TRUE(Load(cursor, bytes));
    EXPECT_EQ(cursor.GetPos(), CPoint(graph::kPositionLimit, -graph::kPositionLimit));

    CDSOWaveform trace;
    bytes = Store(trace);
    // Only x is patched, so y must stay at its default of 0 while x is clamped.
    Put32(bytes, kTracePivot, 0x40000000);
    ASSERT_TRUE(Load(trace, bytes));
    EXPECT_EQ(trace.GetPivot(), CPoint(graph::kPositionLimit, 0));

    CDSOGraticule graticule;
    // Finite zooms are clamped to the range 1 to 36: 100 loads as 36 and 0.25 as 1. A zoom that is
    // not a number has no nearest limit and is refused instead.
    for (const auto& [stored, loaded] : {std::pair{100.0f, 36.0f}, std::pair{0.25f, 1.0f}}) {
        bytes = Store(graticule);
        PutFloat(bytes, kGraticuleZoom, stored);
        ASSERT_TRUE(Load(graticule, bytes));
        // Stores the graticule again to read the zoom it now holds from the same offset.
        EXPECT_EQ(GetFloat(Store(graticule), kGraticuleZoom), loaded);
    }
}

TEST(GraphRecordValuesTest, StoringKeepsPositionsInsideTheLimit) {
    CDSOCursor cursor;
    // Here the large position comes from a setter and not from patched bytes, so the record is one
    // the cursor wrote itself.
    cursor.SetTransformPoint(CPoint(5000000, -5000000));
    CDSOCursor loaded;
    ASSERT_TRUE(Load(loaded, Store(cursor)));
    EXPECT_EQ(loaded.GetPos(), CPoint(graph::kPositionLimit, -graph::kPositionLimit));
}

TEST(GraphRecordTraceTest, LoadingKeepsTheDrawingStoreAndTheRunState) {
    CDSOWaveform source;
    Configure(source);
    const Bytes bytes = Store(source);

    CDSOWaveform trace;
    trace.MallocMem(500);
    trace.SetState("Scan");
    // These two points must give way to the 50 from the record; appending would leave 52.
    trace.AddPoint(CPoint(0, -1550));
    trace.AddPoint(CPoint(10, -1550));
    ASSERT_TRUE(Load(trace, bytes));
    // The store sized by MallocMem is separate from the points in m_vecPoint: it keeps its 500
    // entries although the record brings only 50 points.
    EXPECT_EQ(trace.m_arrPoint.size(), 500u);
    EXPECT_EQ(trace.m_vecPoint.size(), 50u);
    EXPECT_EQ(trace.GetPoint(1), CPoint(64, -50));
    EXPECT_EQ(trace.GetWfmColor(), RGB(255, 128, 128));
    EXPECT_EQ(trace.m_nWfmType, 5);
}

TEST(GraphRecordTraceTest, MoveAssignmentTakesTheStateButNotTheStore) {
    CDSOWaveform source;
    Configure(source);
    // Taken before the move, because the source can't be relied on to store the same bytes
    // afterwards.
    const Bytes bytes = Store(source);
    CDSOWaveform target;
    target.MallocMem(200);
    target = std::move(source);
    // The target keeps the 200 entries it allocated itself, while everything that goes into a
    // record comes from the source.
    EXPECT_EQ(target.m_arrPoint.size(), 200u);
    EXPECT_EQ(Store(target), bytes);
}

TEST(GraphRecordCursorTest, LoadingLeavesTheMouseStateAlone) {
    CDSOCursor source;
    Configure(source);
    CDSOCursor cursor;
    // Focus and selection are set on the target alone. They must outlast the load, while
    // visibility, position, colour and channel are replaced by the source's values.
    cursor.SetFocus(1);
    cursor.SetSelFlag(1);
    ASSERT_TRUE(Load(cursor, Store(source)));
    EXPECT_EQ(cursor.GetFocus(), 1);
    EXPECT_EQ(cursor.GetSelFlag(), 1);
    EXPECT_EQ(cursor.GetVisible(), 0);
    EXPECT_EQ(cursor.GetPos(), CPoint(-295, 114));
    EXPECT_EQ(cursor.GetCursorColor(), RGB(0, 255, 255));
    EXPECT_EQ(cursor.m_nChannel, 2);
}

TEST(GraphRecordTextTest, TextsAndFontsSurviveInTheArchivesCodePage) {
    CDSOParam source;
    Configure(source);
    CDSOParam param;
    ASSERT_TRUE(Load(param, Store(source)));
    // Comparing the whole font includes the Chinese face name, so a character lost in the code
    // page would show up here.
    EXPECT_EQ(param.GetTextFont(), SampleFont());
    EXPECT_EQ(param.GetTextColor(), RGB(255, 255, 0));
}

} // namespace
