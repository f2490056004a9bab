/*
 * Feeds hand-built parameter blocks to CParamBlockReader and checks what arrives in a
 * CParamControl and in the global g_wfmParam. HandTable holds both halves of the input, the bytes
 * and the place of each key, and hands out readers over them, while the fixture selects the choice
 * lists. The first tests cover how values are decoded and which places are refused, the middle
 * ones the order in which dependent keys take effect. The last ones cover the reuse of key places
 * and the program's own reader, which works from g_pSysParamBuffer, g_SysParamLen and
 * CarrowelParam.
 */
#include "link/CParamBlockReader.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/CParamControl.h"
#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The model whose lists the tests use: every list from its first choice, no gaps, and
// fine volts/div steps above the coarse value.
constexpr char kModel[] = "Roroz-402";
// SetUp stores this as nControlType, so it has to belong to the model named by kModel, from which
// the lists are configured.
constexpr int kModelIndex = 8;

// A hand-made key table and the block it describes.
class HandTable {
public:
    // Appends value to the block as length bytes, least significant first.
    void Put(const std::string& key, int length, std::int64_t value) {
        // The place is taken before the bytes go in, so the offset is the old end of the block. In
        // an empty table a 1-byte key lands at offset 0 and a 2-byte key after it at offset 1.
        Place(key, static_cast<int>(m_block.size()), length);
        // Shifting an unsigned copy brings zeros in from the top, whatever the sign: -50 stored in
        // 2 bytes becomes CE FF. Bytes of value beyond length are dropped.
        auto bits = static_cast<std::uint64_t>(value);
        for (int i = 0; i < length; ++i) {
            m_block.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
        }
    }
    // Gives key a place without storing anything.
    void Place(const std::string& key, int offset, int length) { m_places[key] = {offset, length}; }
    void Remove(const std::string& key) { m_places.erase(key); }
    // Only bytes added by this call get fill; those stored earlier keep their values, and the
    // places of the keys do not change.
    void Resize(std::size_t bytes, char fill) { m_block.resize(bytes, fill); }
    int Length() const { return static_cast<int>(m_block.size()); }
    // Overwrites the bytes of a key that Put stored.
    void Rewrite(const std::string& key, std::int64_t value) {
        // A key without a place makes at() throw, which fails the test instead of adding an entry.
        // The bytes change where they are, so a reader made earlier sees the new value.
        const auto [offset, length] = m_places.at(key);
        auto bits = static_cast<std::uint64_t>(value);
        for (int i = 0; i < length; ++i) {
            m_block[static_cast<std::size_t>(offset + i)] = static_cast<char>(bits & 0xFF);
            bits >>= 8;
        }
    }
    // A missing key yields -1, -1, the answer on which the reader skips a key.
    std::pair<int, int> Find(const std::string& key) const {
        const auto place = m_places.find(key);
        return place == m_places.end() ? std::pair(-1, -1) : place->second;
    }

    CParamBlockReader Reader() const { return Reader(Length()); }
    // A reader told that the block is only length bytes long.
    CParamBlockReader Reader(int length) const {
        // The lambda holds a pointer to this table, so the table must outlive the reader.
        return Reader(length, [this](const std::string& key) { return Find(key); });
    }
    CParamBlockReader Reader(int length, CParamBlockReader::KeyPlaceFinder findPlace) const {
        // The reader gets the address of the block's bytes. A later Put or Resize may move them,
        // so the block has to be filled before a reader is made. length need not match the real
        // size, which lets a test keep readable bytes behind the stated end.
        return CParamBlockReader(m_block.data(), length, std::move(findPlace));
    }

private:
    std::vector<char> m_block;
    // Offset first, length second. Placing a key again replaces its entry, while bytes stored for
    // it earlier stay in the block.
    std::map<std::string, std::pair<int, int>> m_places;
};

// Configures the choice lists for the test model and restores them, g_wfmParam and the
// block globals afterwards.
class ParamBlockReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saving comes before the first assertion: when an ASSERT fails in SetUp the test body is
        // skipped, but TearDown still runs and would otherwise write back copies that were never
        // filled.
        m_savedTable = g_UISysTable;
        m_savedParam = g_wfmParam;
        // ConfigueParam is handed a writable char pointer, hence the copy of the constant.
        std::string model = kModel;
        ASSERT_NE(g_UISysTable.ConfigueParam(model.data(), 0), 0);
        g_wfmParam.nControlType = kModelIndex;
        // Probe factor 1 leaves the volts/div as listed, so the 500 mV step counts as 500000 in
        // llVoltDiv; a factor of 10 would make it 5000000.
        g_wfmParam.nProbeFactor[0] = 1;
        g_wfmParam.nProbeFactor[1] = 1;
    }
    void TearDown() override {
        g_UISysTable = m_savedTable;
        g_wfmParam = m_savedParam;
    }

    CUI_Sys_table m_savedTable;
    tagWaveformParam m_savedParam;
};

// One key, the bytes to store for it and a getter that shows where they arrived. Some getters
// ignore the model they are passed and read g_wfmParam directly.
struct ValueCase {
    const char* key;
    int length;
    std::int64_t value;
    std::function<int(CParamControl&)> get;
    // Differs from value where the getter reduces it: MATH-DISP stores 2, but IsDisplayed reports
    // 1.
    int expected;
};

// One key of every group and setter kind, each with a value of its own, so that a key
// wired to the wrong setter shows.
TEST_F(ParamBlockReaderTest, EachKeyReachesItsSetter) {
    // Most values fit one byte. ACQURIE-MODE does not: 300 is stored as 2C 01, and taking its
    // first byte alone would give 44.
    const ValueCase cases[] = {
        {"CONTROL-TYPE", 1, 9, [](auto&) { return g_wfmParam.nControlType; }, 9},
        {"DISPLAY-FORMAT", 1, 1, [](auto& m) { return m.m_Display.GetFormat(); }, 1},
        {"DISPLAY-PERSIST", 1, 5, [](auto& m) { return m.m_Display.GetPersistIndex(); }, 5},
        {"DISPLAY-MODE", 1, 2, [](auto& m) { return m.m_Display.GetMode(); }, 2},
        {"DISPLAY-CONTRAST", 1, 61, [](auto& m) { return m.m_Display.GetContrast(); }, 61},
        {"DISPLAY-MAXCONTRAST", 1, 99, [](auto& m) { return m.m_Display.GetMaxContrast(); }, 99},
        {"DISPLAY-GRID-KIND", 1, 3, [](auto& m) { return m.m_Display.GetGridKind(); }, 3},
        {"DISPLAY-GRID-BRIGHT", 1, 41, [](auto& m) { return m.m_Display.GetGridBright(); }, 41},
        {"DISPLAY-MAXGRID-BRIGHT", 1, 98, [](auto& m) { return m.m_Display.GetMaxGridBright(); },
         98},
        {"ACQURIE-AVG-CNT", 1, 4, [](auto& m) { return m.m_Acquire.GetAvgIndex(); }, 4},
        {"ACQURIE-MODE", 2, 300, [](auto& m) { return m.m_Acquire.GetMode(); }, 300},
        {"ACQURIE-TYPE", 1, 1, [](auto& m) { return m.m_Acquire.GetTypeIndex(); }, 1},
        {"ACQURIE-STORE-DEPTH", 1, 3, [](auto& m) { return m.m_Acquire.GetStoreDepthIndex(); }, 3},
        {"VERT-CH1-20MHZ", 1, 1, [](auto& m) { return m.m_Channel[0].GetBw20MHz(); }, 1},
        {"VERT-CH2-COUP", 1, 2, [](auto& m) { return m.m_Channel[1].GetCoupIndex(); }, 2},
        {"VERT-CH1-FINE", 1, 1, [](auto& m) { return m.m_Channel[0].GetFine(); }, 1},
        {"VERT-CH2-PROBE", 1, 2, [](auto& m) { return m.m_Channel[1].GetProbeIndex(); }, 2},
        {"VERT-CH1-RPHASE", 1, 1, [](auto& m) { return m.m_Channel[0].GetRPhase(); }, 1},
        {"VERT-CH2-POS", 2, -50, [](auto&) { return int{g_wfmParam.sZeroLevel[1]}; }, -50},
        {"VERT-CH1-DISP", 1, 4, [](auto& m) { return m.m_Channel[0].IsDisplayed(); }, 4},
        {"MATH-DISP", 1, 2, [](auto& m) { return m.m_Math.IsDisplayed(); }, 1},
        {"MATH-MODE", 1, 3, [](auto& m) { return m.m_Math.GetModeIndex(); }, 3},
        {"MATH-FFT-SRC", 1, 1, [](auto& m) { return m.m_Math.GetFftSrc(); }, 1},
        {"MATH-FFT-WIN", 1, 2, [](auto& m) { return m.m_Math.GetFftWinIndex(); }, 2},
        {"MATH-FFT-FACTOR", 1, 3, [](auto& m) { return m.m_Math.GetFftFactorIndex(); }, 3},
        {"MATH-FFT-DB", 1, 4, [](auto&) { return g_wfmParam.nFFTdBIndex; }, 4},
        {"TRIG-TYPE", 1, 4, [](auto& m) { return m.m_Trigger.GetTypeIndex(); }, 4},
        {"TRIG-MODE", 1, 2, [](auto& m) { return m.m_Trigger.GetMode(); }, 2},
        {"TRIG-COUP", 1, 3, [](auto& m) { return m.m_Trigger.GetCoupIndex(); }, 3},
        {"TRIG-EDGE-SLOPE", 1, 1, [](auto& m) { return m.m_Trigger.GetEdgeSlope(); }, 1},
        {"TRIG-SRC", 1, 1, [](auto& m) { return m.m_Trigger.GetEdgeSrc(); }, 1},
        {"TRIG-VIDEO-NEG", 1, 0, [](auto& m) { return m.m_Trigger.GetVideoNeg(); }, 0},
        {"TRIG-VIDEO-PAL", 1, 1, [](auto& m) { return m.m_Trigger.GetVideoPal(); }, 1},
        {"TRIG-VIDEO-SYN", 1, 4, [](auto& m) { return m.m_Trigger.GetVideoSynIndex(); }, 4},
        {"TRIG-PULSE-NEG", 1, 1, [](auto& m) { return m.m_Trigger.GetPulseNeg(); }, 1},
        {"TRIG-PULSE-WHEN", 1, 3, [](auto& m) { return m.m_Trigger.GetPulseWhenIndex(); }, 3},
        {"TRIG-VPOS", 2, -7, [](auto&) { return int{g_wfmParam.sTrigLevel}; }, -7},
        {"TRIG-SLOPE-SET", 1, 1, [](auto& m) { return m.m_Trigger.GetSlopeSet(); }, 1},
        {"TRIG-SLOPE-WIN", 1, 2, [](auto& m) { return m.m_Trigger.GetSlopeWin(); }, 2},
        {"TRIG-SLOPE-WHEN", 1, 2, [](auto& m) { return m.m_Trigger.GetSlopeWhenIndex(); }, 2},
        {"TRIG-SWAP-CH1-TYPE", 1, 3, [](auto& m) { return m.m_Trigger.GetSwapType(0); }, 3},
        {"TRIG-SWAP-CH2-COUP", 1, 2, [](auto& m) { return m.m_Trigger.GetSwapCoup(1); }, 2},
        {"TRIG-SWAP-CH1-EDGE-SLOPE", 1, 1, [](auto& m) { return m.m_Trigger.GetSwapEdgeSlope(0); },
         1},
        {"TRIG-SWAP-CH2-VIDEO-NEG", 1, 1, [](auto& m) { return m.m_Trigger.GetSwapVideoNeg(1); },
         1},
        {"TRIG-SWAP-CH2-VIDEO-PAL", 1, 1, [](auto& m) { return m.m_Trigger.GetSwapVideoPal(1); },
         1},
        {"TRIG-SWAP-CH1-VIDEO-SYN", 1, 3, [](auto& m) { return m.m_Trigger.GetSwapVideoSyn(0); },
         3},
        {"TRIG-SWAP-CH2-PULSE-NEG", 1, 1, [](auto& m) { return m.m_Trigger.GetSwapPulseNeg(1); },
         1},
        {"TRIG-SWAP-CH1-PULSE-WHEN", 1, 2, [](auto& m) { return m.m_Trigger.GetSwapPulseWhen(0); },
         2},
        {"TRIG-SWAP-CH2-VPOS", 2, -30, [](auto&) { return int{g_wfmParam.sSwapTrigLevel[1]}; },
         -30},
        {"TRIG-SWAP-CH2-OVERTIME-NEG", 1, 1,
         [](auto& m) { return m.m_Trigger.GetSwapOvertimeNeg(1); }, 1},
        {"TRIG-OVERTIME-NEG", 1, 1, [](auto& m) { return m.m_Trigger.GetOvertimeNeg(); }, 1},
        {"MEASURE-ITEM1-SRC", 1, 1, [](auto& m) { return m.m_Measure[0].GetSrcIndex(); }, 1},
        {"MEASURE-ITEM1", 1, 5, [](auto& m) { return m.m_Measure[0].GetItemIndex(); }, 5},
        {"MEASURE-ITEM8-SRC", 1, 1, [](auto& m) { return m.m_Measure[7].GetSrcIndex(); }, 1},
        {"MEASURE-ITEM8", 1, 11, [](auto& m) { return m.m_Measure[7].GetItemIndex(); }, 11},
        {"CONTROL-DISP-MENU", 1, 0, [](auto& m) { return m.m_Control.GetDispMenu(); }, 0},
        {"CONTROL-MENUID", 4, 0x1234, [](auto& m) { return m.m_Control.GetMenuId(); }, 0x1234},
        {"CONTROL-MUL-WIN", 1, 2, [](auto& m) { return m.m_Control.GetMulWin(); }, 2},
        {"HORIZ-TB", 1, 20, [](auto& m) { return m.m_Timebase.GetTbIndex(); }, 20},
        {"HORIZ-WIN-TB", 1, 10, [](auto& m) { return m.m_Timebase.GetWinTbIndex(); }, 10},
        {"HORIZ-WIN-STATE", 1, 2, [](auto& m) { return m.m_Timebase.GetWinState(); }, 2},
    };
    // All keys share one block that is read in a single pass, so a setter that disturbed another
    // key's setting would show as well.
    HandTable table;
    for (const ValueCase& c : cases) {
        table.Put(c.key, c.length, c.value);
    }
    // These three arrive as texts and so cannot go through the int getters of the table above. 625
    // takes both of its bytes, 71 02.
    table.Put("TRIG-STATE", 1, 4);
    table.Put("TRIG-VIDEO-LINE", 2, 625);
    table.Put("TRIG-SWAP-CH2-VIDEO-LINE", 2, 300);
    CParamControl model;
    table.Reader().ReadInto(model);
    for (const ValueCase& c : cases) {
        EXPECT_EQ(c.get(model), c.expected) << c.key;
    }
    EXPECT_EQ(g_wfmParam.strRunState, "Trig'd");
    EXPECT_EQ(model.m_Trigger.GetVideoLineText(), "625");
    EXPECT_EQ(model.m_Trigger.GetSwapVideoLineText(1), "300");
    // No video line was stored for the first channel's swap settings, so its text must stay empty;
    // a mixed-up channel number would put 300 here.
    EXPECT_EQ(model.m_Trigger.GetSwapVideoLineText(0), "");
}

TEST_F(ParamBlockReaderTest, ByteAndIntFormsTakeTheirBytesAsTheySay) {
    // Each value is chosen so that a wrong width or sign gives another number. 0x7F000105 is
    // stored as 05 01 00 7F, whose first byte is 5, and 0xFF is -1 in the byte form but 255 in the
    // int form.
    HandTable table;
    table.Put("DISPLAY-MODE", 1, 0xFF);           // byte: signed
    table.Put("DISPLAY-CONTRAST", 4, 0x7F000105); // byte: the first byte alone
    table.Put("ACQURIE-MODE", 8, 0x100000007);    // int: the low 32 bits
    table.Put("CONTROL-MENUID", 4, 0xFFFFFFFF);   // int: signed 32 bits
    table.Put("CONTROL-MUL-WIN", 1, 0xFF);        // int: unsigned below 32 bits
    // 0xFFCE is 65486 when taken as unsigned; the 16-bit zero level turns it into 65486 - 65536 =
    // -50.
    table.Put("VERT-CH1-POS", 2, 0xFFCE);         // the setter takes its 16 bits
    CParamControl model;
    table.Reader().ReadInto(model);
    EXPECT_EQ(model.m_Display.GetMode(), -1);
    EXPECT_EQ(model.m_Display.GetContrast(), 5);
    EXPECT_EQ(model.m_Acquire.GetMode(), 7);
    EXPECT_EQ(model.m_Control.GetMenuId(), -1);
    EXPECT_EQ(model.m_Control.GetMulWin(), 255);
    EXPECT_EQ(g_wfmParam.sZeroLevel[0], -50);
}

TEST_F(ParamBlockReaderTest, TimeFormsArriveInSecondsAndTheTriggerTimeUnscaled) {
    // The block holds these values as 8-byte integers in units of 1e-12: 1000000 becomes 1e-6 s,
    // and 1000000000000 becomes 1.0, for the frequency key too. 7000000000000 does not fit in 32
    // bits, so a reader that cut it short would give a wrong time.
    HandTable table;
    table.Put("TRIG-HOLDTIME", 8, 1000000); // 1 us
    table.Put("TRIG-PULSE-TIME", 8, -2500000);
    table.Put("TRIG-FREQUENCY", 8, 1000000000000);
    table.Put("TRIG-SLOPE-TIME", 8, 20000);
    table.Put("TRIG-OVERTIME-TIME", 8, 7000000000000);
    table.Put("TRIG-SWAP-CH2-PULSE-TIME", 8, 3000000);
    table.Put("TRIG-SWAP-CH1-OVERTIME-TIME", 8, 40000000);
    table.Put("HORIZ-TRIGTIME", 8, -2000000);
    CParamControl model;
    table.Reader().ReadInto(model);

    // The trigger getters used here return formatted texts, so a second model, set directly in
    // seconds, provides the texts to compare with.
    CParamControl expected;
    expected.m_Trigger.SetHoldTime(1e-6f);
    expected.m_Trigger.SetPulseTime(-2.5e-6f);
    expected.m_Trigger.SetFrequency(1.0f);
    expected.m_Trigger.SetSlopeTime(2e-8f);
    expected.m_Trigger.SetOvertimeTime(7.0f);
    expected.m_Trigger.SetSwapPulseTime(3e-6f, 1);
    expected.m_Trigger.SetSwapOvertimeTime(4e-5f, 0);
    EXPECT_EQ(model.m_Trigger.GetHoldTimeText(), expected.m_Trigger.GetHoldTimeText());
    EXPECT_EQ(model.m_Trigger.GetPulseTimeText(), expected.m_Trigger.GetPulseTimeText());
    EXPECT_EQ(model.m_Trigger.GetFrequencyText(), expected.m_Trigger.GetFrequencyText());
    EXPECT_EQ(model.m_Trigger.GetSlopeTimeText(), expected.m_Trigger.GetSlopeTimeText());
    EXPECT_EQ(model.m_Trigger.GetOvertimeTimeText(), expected.m_Trigger.GetOvertimeTimeText());
    EXPECT_EQ(model.m_Trigger.GetSwapPulseTimeText(1), expected.m_Trigger.GetSwapPulseTimeText(1));
    EXPECT_EQ(model.m_Trigger.GetSwapOvertimeTimeText(0),
              expected.m_Trigger.GetSwapOvertimeTimeText(0));
    // Two empty texts would compare equal as well, so one of them is checked to hold something.
    EXPECT_FALSE(model.m_Trigger.GetHoldTimeText().IsEmpty());
    // This key's setter takes the raw number and does the scaling itself. If the reader scaled
    // -2000000 too, the result would be about -2e-18 instead of -2e-6.
    EXPECT_FLOAT_EQ(g_wfmParam.fTrigTime, -2e-6f);
}

struct PlaceCase {
    const char* name;
    int offset; // from the block's start; kFromEnd counts back from its end
    int length;
    // True when a value must reach the setter, false when the key must be skipped.
    bool read;
};

// The block the reader is given; the bytes behind it hold values too, so that a read
// past its end would show.
constexpr int kBlockBytes = 32;
// Eight bytes cover the longest value a key may have, even one that starts right at the end of the
// block.
constexpr int kBytesBehind = 8;

TEST_F(ParamBlockReaderTest, KeysOutsideTheBlockAreSkipped) {
    // A place is accepted when its offset is not negative, its length is 0 to 8 and their sum
    // stays within 32: 28 + 4 = 32 is read, 29 + 4 = 33 is not. For the largest offset the sum
    // does not fit an int, so the limit cannot be checked by adding the two as ints.
    const PlaceCase cases[] = {
        {"both -1", -1, -1, false},
        {"length -1", 0, -1, false},
        {"offset -1", -1, 1, false},
        {"negative offset", -2, 4, false},
        {"negative length", 0, -2, false},
        {"length 9", 0, 9, false},
        {"length 8", 0, 8, true},
        {"ends at the block's end", kBlockBytes - 4, 4, true},
        {"one byte past the end", kBlockBytes - 3, 4, false},
        {"starts at the end", kBlockBytes, 1, false},
        {"largest offset", INT_MAX, 4, false},
        {"length 0", 3, 0, true},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandTable table;
        table.Resize(kBlockBytes + kBytesBehind, 0x01);
        table.Place("CONTROL-MENUID", c.offset, c.length);
        // The filled bytes are all 01, so a 4-byte read gives 0x01010101 and cannot produce this
        // marker. The check below asks only whether the marker was replaced, so the length 0 case
        // passes with whatever value it delivers.
        g_wfmParam.nMenuId = -12345;
        CParamControl model;
        // The reader is told 32 bytes although 40 exist, so a read just past the stated end would
        // deliver a value and fail the check.
        table.Reader(kBlockBytes).ReadInto(model);
        EXPECT_EQ(g_wfmParam.nMenuId != -12345, c.read) << g_wfmParam.nMenuId;
    }
}

TEST_F(ParamBlockReaderTest, TheByteFormNeedsItsOneByteInsideTheBlock) {
    // The byte form takes one byte even when the stated length is 0, so that byte has to fit by
    // itself. At offset 32 it does not, although 32 + 0 stays within the block's length.
    const PlaceCase cases[] = {
        {"length 0 inside", 0, 0, true},
        {"length 0 at the end", kBlockBytes, 0, false},
        {"the last byte", kBlockBytes - 1, 1, true},
        {"length 9", 0, 9, false},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandTable table;
        table.Resize(kBlockBytes + kBytesBehind, 0x05);
        table.Place("DISPLAY-CONTRAST", c.offset, c.length);
        CParamControl model;
        table.Reader(kBlockBytes).ReadInto(model);
        // A skipped key leaves the contrast at the 0 it had before the read.
        EXPECT_EQ(model.m_Display.GetContrast(), c.read ? 5 : 0);
    }
}

TEST_F(ParamBlockReaderTest, NoBlockReadsNothing) {
    // Each key gets a place that would be valid in a 1-byte block, so only the block itself can
    // stop the reads: a null pointer in the first call, lengths 0 and -1 in the next two. If the
    // length were ignored, the byte 3 would replace the 11.
    const auto findAll = [](const std::string&) { return std::pair(0, 1); };
    g_wfmParam.nControlType = 11;
    CParamControl model;
    CParamBlockReader(nullptr, 16, findAll).ReadInto(model);
    const char block[] = {3};
    CParamBlockReader(block, 0, findAll).ReadInto(model);
    CParamBlockReader(block, -1, findAll).ReadInto(model);
    EXPECT_EQ(g_wfmParam.nControlType, 11);
}

// Says which of the channel's two keys exist, whether the byte of the fine count lies inside the
// block, and whether the volts/div must change.
struct VoltCase {
    const char* name;
    bool voltBase;
    bool fine;
    bool fineInside;
    bool set;
};

TEST_F(ParamBlockReaderTest, VoltsPerDivNeedsBothKeysOfItsPair) {
    // Step 7 is 500 mV, or 500000. Ten fiftieths of it are 100000, so the complete pair gives
    // 600000.
    const VoltCase cases[] = {
        {"both", true, true, true, true},
        {"no volts/div", false, true, true, false},
        {"no fine count", true, false, true, false},
        {"fine count past the block", true, true, false, false},
    };
    for (const VoltCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandTable table;
        if (c.voltBase) {
            table.Put("VERT-CH2-VB", 1, 7); // "500mV"
        }
        if (c.fine) {
            table.Put("VERT-CH2-CNT-FINE", 1, 10);
        }
        if (!c.fineInside) {
            // Placing the key after Put replaces its place: the offset becomes the block's length,
            // one past the last byte, while the volts/div key stays valid.
            table.Place("VERT-CH2-CNT-FINE", table.Length(), 1);
        }
        // Neither marker can come from the pair stored above. Both must survive when a key is
        // missing, because the step and its fine count are applied together or not at all.
        g_wfmParam.llVoltDiv[1] = -1;
        g_wfmParam.nVoltIndex[1] = -1;
        CParamControl model;
        table.Reader().ReadInto(model);
        // The volts/div value first, the fine count second: 500 mV and 10 fiftieths of it.
        EXPECT_EQ(g_wfmParam.llVoltDiv[1], c.set ? 600000 : -1);
        EXPECT_EQ(g_wfmParam.nVoltIndex[1], c.set ? 7 : -1);
    }
}

struct SlopeCase {
    const char* name;
    int source; // global "TGSRC" index in the block, or -1 for no TRIG-SRC key
    int zero;   // the zero level the slope levels are taken from
};

TEST_F(ParamBlockReaderTest, SlopeLevelsAreTakenFromTheSourcesZeroLevel) {
    // The zero levels differ in sign, so using the wrong channel's level, or adding instead of
    // subtracting, gives another result. For CH1 the slopes become 100 - 30 = 70 and -60 - 30 =
    // -90, for CH2 120 and -40.
    constexpr int kCh1Zero = 30;
    constexpr int kCh2Zero = -20;
    // Sources other than the two channels count from a zero level of 0, so their slopes stay at
    // 100 and -60.
    const SlopeCase cases[] = {
        {"CH1", 0, kCh1Zero}, {"CH2", 1, kCh2Zero},
        {"EXT", 2, 0},        {"EXT/5", 3, 0},
        {"mains", 4, 0},      {"source of the previous block (CH2)", -1, kCh2Zero},
    };
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandTable table;
        table.Put("VERT-CH1-POS", 2, kCh1Zero);
        table.Put("VERT-CH2-POS", 2, kCh2Zero);
        if (c.source >= 0) {
            table.Put("TRIG-SRC", 1, c.source);
        }
        table.Put("TRIG-SLOPE-V1", 2, 100);
        table.Put("TRIG-SLOPE-V2", 2, -60);
        // Stands for the source an earlier block left. Without a TRIG-SRC key it stays CH2; in the
        // other cases the key must replace it before the slope levels are worked out, and both
        // positions must be in place by then too.
        g_wfmParam.nTrigSource = 1;
        CParamControl model;
        table.Reader().ReadInto(model);
        EXPECT_EQ(g_wfmParam.sSlopeV1, 100 - c.zero);
        EXPECT_EQ(g_wfmParam.sSlopeV2, -60 - c.zero);
    }
}

TEST_F(ParamBlockReaderTest, VoltTextsComeBeforeTheChannelKeys) {
    CParamControl model;
    // Steps 7 and 8 stand for the block read before this one. Formatting them here records the
    // texts that ReadInto is expected to produce again.
    g_wfmParam.nVoltIndex[0] = 7;
    g_wfmParam.nVoltIndex[1] = 8;
    model.m_Channel[0].UpdateVoltText();
    model.m_Channel[1].UpdateVoltText();
    const CString before[2] = {g_wfmParam.strVoltDiv[0], g_wfmParam.strVoltDiv[1]};
    ASSERT_NE(before[0], before[1]);
    // Emptied so that a match below shows that ReadInto wrote the texts and did not just leave the
    // old ones.
    g_wfmParam.strVoltDiv[0] = "";
    g_wfmParam.strVoltDiv[1] = "";

    HandTable table;
    for (const char* channel : {"VERT-CH1-", "VERT-CH2-"}) {
        table.Put(std::string(channel) + "VB", 1, 2); // "10mV", coarse
        table.Put(std::string(channel) + "CNT-FINE", 1, 0);
    }
    // ReadInto formats the texts while steps 7 and 8 are still set and stores step 2 afterwards.
    // Formatting after the keys would give the 10 mV text for both channels.
    table.Reader().ReadInto(model);
    // The texts of the volts/div before the block; the coarse setter leaves them.
    EXPECT_EQ(g_wfmParam.nVoltIndex[0], 2);
    EXPECT_EQ(g_wfmParam.strVoltDiv[0], before[0]);
    EXPECT_EQ(g_wfmParam.strVoltDiv[1], before[1]);
}

TEST_F(ParamBlockReaderTest, WindowTextFollowsTheWindowState) {
    // States 0 and 2 rewrite the text from the window time base, state 3 leaves it. Both keys must
    // be taken before the text is formed, since it shows the new 40us and depends on the new
    // state.
    for (const int state : {0, 2, 3}) {
        SCOPED_TRACE(state);
        HandTable table;
        table.Put("HORIZ-WIN-TB", 1, 12); // "40us"
        table.Put("HORIZ-WIN-STATE", 1, state);
        g_wfmParam.strWinTimeBase = "before";
        CParamControl model;
        table.Reader().ReadInto(model);
        EXPECT_EQ(g_wfmParam.strWinTimeBase, state == 3 ? "before" : "40us");
    }
}

// The program's own reader: the connected model's key table and g_pSysParamBuffer.
TEST_F(ParamBlockReaderTest, ReadsTheMirroredBlockWithTheLoadedKeyTable) {
    // Each key line gives an offset and a length, so TRIG-VPOS covers bytes 1 and 2. Loading comes
    // before the block globals change, so a refused text ends the test with those still as they
    // were.
    ASSERT_NE(CarrowelParam.Trans_Init("KALVENN-PARAMS 1\n"
                                       "MODEL Roroz-402\n"
                                       "BLOCK 8\n"
                                       "CONTROL-TYPE 0 1\n"
                                       "TRIG-VPOS 1 2\n"
                                       "CONTROL-MENUID 4 4\n"),
              0);
    // Byte 0 is the control type 6. F6 FF at offset 1 is 0xFFF6, or -10 in 16 bits, and 21 00 00
    // 00 at offset 4 is 0x21.
    char block[8] = {6, static_cast<char>(0xF6), static_cast<char>(0xFF), 0, 0x21, 0, 0, 0};
    char* const savedBlock = g_pSysParamBuffer;
    const int savedLength = g_SysParamLen;
    g_pSysParamBuffer = block;
    g_SysParamLen = 8;
    g_wfmParam.nMenuId = -1;
    CParamControl model;
    CParamBlockReader().ReadInto(model);
    EXPECT_EQ(g_wfmParam.nControlType, 6);
    EXPECT_EQ(g_wfmParam.sTrigLevel, -10);
    EXPECT_EQ(g_wfmParam.nMenuId, 0x21);

    // A shorter block (a setup file of another length): the menu id lies past its end.
    g_SysParamLen = 6;
    g_wfmParam.nMenuId = -1;
    // Changing the control type as well shows that the second read took place and left out just
    // the key that needs bytes 4 to 7.
    block[0] = 5;
    CParamBlockReader().ReadInto(model);
    EXPECT_EQ(g_wfmParam.nControlType, 5);
    EXPECT_EQ(g_wfmParam.nMenuId, -1);

    // block is a local array, so the global pointer must stop referring to it before the test
    // returns.
    g_pSysParamBuffer = savedBlock;
    g_SysParamLen = savedLength;
    CarrowelParam.TableClear();
}

// The reader keeps the places of its first read: every read must look up the same keys in
// the same order whatever the block and the key table hold.
TEST_F(ParamBlockReaderTest, EveryReadLooksUpTheSameKeysInTheSameOrder) {
    // The recording read has no block and finds no place for any key, so it shows the lookups that
    // depend on no data. If a read left one out because of some value, places kept by position
    // would belong to the wrong keys from there on.
    std::vector<std::string> keys;
    {
        CParamControl model;
        HandTable()
            .Reader(0,
                    [&keys](const std::string& key) {
                        keys.push_back(key);
                        return std::pair(-1, -1);
                    })
            .ReadInto(model);
    }
    ASSERT_FALSE(keys.empty());
    // A fixed seed builds the same block on each run, so a failure can be repeated.
    std::mt19937 random(20261217);
    HandTable full;
    for (const std::string& key : keys) {
        // The remainder plus 1 gives lengths from 1 to 8, which the reader accepts whatever width
        // a key normally has.
        full.Put(key, static_cast<int>(random() % 8) + 1, static_cast<std::int64_t>(random()));
    }
    struct Case {
        const char* name;
        int length; // bytes the reader is told the block holds
    };
    // Half the block puts the places at the rear out of range, and length 0 does so for all of
    // them; the lookups must still run in full.
    const Case cases[] = {
        {"the whole block", full.Length()},
        {"half the block", full.Length() / 2},
        {"no block", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> looked;
        CParamControl model;
        full.Reader(c.length,
                    [&](const std::string& key) {
                        looked.push_back(key);
                        return full.Find(key);
                    })
            .ReadInto(model);
        EXPECT_EQ(looked, keys);
    }
}

TEST_F(ParamBlockReaderTest, AReaderFindsEachPlaceOnceAndReadsEveryBlockWithIt) {
    HandTable table;
    table.Put("CONTROL-MENUID", 4, 0x11);
    table.Put("VERT-CH2-POS", 2, -5);
    table.Put("MEASURE-ITEM3-SRC", 1, 1);
    int finds = 0;
    // The same reader serves both reads. It uses the bytes and places of table, so nothing may be
    // added to the table from here on.
    CParamBlockReader reader = table.Reader(table.Length(), [&](const std::string& key) {
        ++finds;
        return table.Find(key);
    });
    CParamControl model;
    reader.ReadInto(model);
    // The count after the first read is the number of lookups in one pass; if it grew later, the
    // second read would have searched again.
    const int keys = finds;
    EXPECT_EQ(g_wfmParam.nMenuId, 0x11);
    EXPECT_EQ(g_wfmParam.sZeroLevel[1], -5);
    EXPECT_EQ(model.m_Measure[2].GetSrcIndex(), 1);

    // Rewrite changes the bytes and leaves the offsets alone, which is why the places from the
    // first read are still right.
    table.Rewrite("CONTROL-MENUID", 0x22);
    table.Rewrite("VERT-CH2-POS", 7);
    table.Rewrite("MEASURE-ITEM3-SRC", 0);
    reader.ReadInto(model);
    EXPECT_EQ(finds, keys);
    EXPECT_EQ(g_wfmParam.nMenuId, 0x22);
    EXPECT_EQ(g_wfmParam.sZeroLevel[1], 7);
    EXPECT_EQ(model.m_Measure[2].GetSrcIndex(), 0);
}

// The program's reader keeps its places while the loaded key table stays and takes the
// places of each table that a model selection loads, clears or puts back.
TEST_F(ParamBlockReaderTest, TheProgramsReaderFollowsEachChangeOfTheKeyTable) {
    // The whole key table is copied, because the steps below load, clear and assign the global
    // one.
    const CCarrowel savedTable = CarrowelParam;
    char* const savedBlock = g_pSysParamBuffer;
    const int savedLength = g_SysParamLen;
    // The two tables find the menu id in different bytes: 4 bytes at offset 4 give 0x21, 2 bytes
    // at offset 0 (06 F6) give 0xF606. A reader that went on with old places would return the
    // other number.
    char block[8] = {6, static_cast<char>(0xF6), 0, 0, 0x21, 0, 0, 0};
    g_pSysParamBuffer = block;
    g_SysParamLen = 8;

    constexpr char kMenuIdAtFour[] = "KALVENN-PARAMS 1\nMODEL Roroz-402\nBLOCK 8\n"
                                     "CONTROL-MENUID 4 4\n";
    constexpr char kMenuIdAtZero[] = "KALVENN-PARAMS 1\nMODEL Roroz-404\nBLOCK 8\n"
                                     "CONTROL-MENUID 0 2\n";
    ASSERT_NE(CarrowelParam.Trans_Init(kMenuIdAtFour), 0);
    // Kept so that a later step can put the table back by plain assignment, a change that does not
    // go through Trans_Init.
    const CCarrowel menuIdAtFour = CarrowelParam;
    struct Step {
        const char* name;
        std::function<void()> change;
        int menuId; // -1: not read
    };
    // The steps build on one another: each starts with the table that the previous one left, so
    // their order is part of the test.
    const Step steps[] = {
        {"first table", [] {}, 0x21},
        {"same table again", [] {}, 0x21},
        {"another model's table", [&] { ASSERT_NE(CarrowelParam.Trans_Init(kMenuIdAtZero), 0); },
         0xF606},
        {"table cleared", [] { CarrowelParam.TableClear(); }, -1},
        {"a refused text leaves the table empty",
         [] { EXPECT_EQ(CarrowelParam.Trans_Init("KALVENN-PARAMS 1\nBLOCK 8\n"), 0); }, -1},
        {"the first table put back", [&] { CarrowelParam = menuIdAtFour; }, 0x21},
        {"another model's table loaded again",
         [&] { ASSERT_NE(CarrowelParam.Trans_Init(kMenuIdAtZero), 0); }, 0xF606},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A failed ASSERT inside a step leaves only that lambda; the loop goes on, and the check
        // of the menu id still runs under the step's name.
        step.change();
        g_wfmParam.nMenuId = -1;
        CParamControl model;
        // A new reader is made in each step, so places that carry over between steps cannot live
        // in the reader object itself.
        CParamBlockReader().ReadInto(model);
        EXPECT_EQ(g_wfmParam.nMenuId, step.menuId);
    }

    g_pSysParamBuffer = savedBlock;
    g_SysParamLen = savedLength;
    CarrowelParam = savedTable;
}

} // namespace
