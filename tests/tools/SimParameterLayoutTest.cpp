/*
 * Checks how the simulator lays out each model's parameters as a packed block of bytes, and that
 * the program's own tables agree with it. A layout is built for a model index and gives a key's
 * offset and length, which Read and Write use on a block owned by the caller. The last two tests
 * feed the generated configuration and key texts to the program's global tables and compare what
 * these answer with the layout.
 */
#include "tools/instrument-sim/SimParameterLayout.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Every model's block must stay within this size, so a key added to the layout or a wider form can
// break the limit.
constexpr int kMaxFrameBlockBytes = 1019;

// The program's key tables, emptied again after each test.
class SimParameterLayoutTest : public ::testing::Test {
protected:
    // Both tables are globals that outlive a test, so without this the keys loaded by one test
    // would still be there for the next.
    void TearDown() override {
        CarrowelParam.TableClear();
        g_VKTable.TableClear();
    }
};

TEST_F(SimParameterLayoutTest, AllKeysAreTheProgramsBufferKeysInReadingOrder) {
    const std::vector<std::string> keys = SimParameterLayout::AllKeys();
    EXPECT_EQ(keys.size(), 126u);
    // A set drops duplicates, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(keys.front(), "CONTROL-TYPE");
    EXPECT_EQ(keys.back(), "HORIZ-WIN-STATE");
    // Gives the index of a key, or keys.size() when it is missing; the loop below relies on that
    // value to detect an absent key.
    const auto at = [&keys](const char* key) {
        return std::ranges::find(keys, key) - keys.begin();
    };
    EXPECT_LT(at("ACQURIE-STORE-DEPTH"), at("VERT-CH1-20MHZ"));
    EXPECT_EQ(at("VERT-CH1-CNT-FINE"), at("VERT-CH1-VB") + 1);
    EXPECT_LT(at("TRIG-SLOPE-V2"), at("TRIG-SWAP-CH1-TYPE"));
    for (const char* channel : {"TRIG-SWAP-CH1-", "TRIG-SWAP-CH2-"}) {
        for (const char* slope :
             {"SLOPE-SET", "SLOPE-WIN", "SLOPE-V1", "SLOPE-V2", "SLOPE-WHEN", "SLOPE-TIME"}) {
            EXPECT_NE(at((std::string(channel) + slope).c_str()),
                      static_cast<std::ptrdiff_t>(keys.size()))
                << channel << slope;
        }
    }
}

struct WidthCase {
    const char* key;
    int length;
};

TEST_F(SimParameterLayoutTest, EachKeyHasTheLengthOfItsForm) {
    const WidthCase cases[] = {
        {"CONTROL-TYPE", 1},
        {"DISPLAY-PERSIST", 1},
        {"VERT-CH1-POS", 2},
        {"VERT-CH2-VB", 1},
        {"TRIG-VPOS", 2},
        {"TRIG-VIDEO-LINE", 2},
        {"TRIG-HOLDTIME", 8},
        {"TRIG-FREQUENCY", 8},
        {"TRIG-SLOPE-V1", 2},
        {"TRIG-SWAP-CH2-VPOS", 2},
        {"TRIG-SWAP-CH1-SLOPE-TIME", 8},
        {"MEASURE-ITEM8", 1},
        {"CONTROL-MENUID", 4},
        {"HORIZ-TRIGTIME", 8},
        {"HORIZ-WIN-STATE", 1},
    };
    const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.key);
        const SimParameterLayout::Place* place = layout.Find(c.key);
        // Stops the test here, since the next line dereferences the place.
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->length, c.length);
    }
}

TEST_F(SimParameterLayoutTest, EveryModelPacksItsKeysIntoOneFrameBlock) {
    for (int model = 0; model < SimParameterLayout::kModelCount; ++model) {
        SCOPED_TRACE(model);
        const SimParameterLayout layout(model);
        EXPECT_EQ(layout.Model(), model);
        // Running sum of the lengths, which must equal the next offset: lengths 1, 2 and 1 need
        // offsets 0, 1 and 3. This rules out gaps, overlaps and alignment padding, and the final
        // sum is the block's size.
        int next = 0;
        for (const SimParameterLayout::Place& place : layout.Places()) {
            EXPECT_EQ(place.offset, next) << place.key;
            EXPECT_TRUE(place.length == 1 || place.length == 2 || place.length == 4 ||
                        place.length == 8)
                << place.key;
            next += place.length;
        }
        EXPECT_EQ(layout.BlockBytes(), next);
        EXPECT_LE(layout.BlockBytes(), kMaxFrameBlockBytes);
    }
}

struct HeldCase {
    int model;
    const char* key;
    bool held;
};

TEST_F(SimParameterLayoutTest, SomeModelsLeaveKeysOut) {
    const HeldCase cases[] = {
        {8, "TRIG-SWAP-CH1-TYPE", true},
        {8, "TRIG-FREQUENCY", true},
        {2, "TRIG-SWAP-CH2-SLOPE-TIME", false},
        {7, "TRIG-SWAP-CH1-VPOS", false},
        {2, "TRIG-FREQUENCY", true},
        {0, "TRIG-SWAP-CH1-TYPE", true},
        {0, "TRIG-FREQUENCY", false},
        {1, "DISPLAY-MAXCONTRAST", false},
        {1, "TRIG-SWAP-CH1-TYPE", false},
        {12, "DISPLAY-MAXGRID-BRIGHT", true},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.key);
        // The temporary layout ends with this statement, so the pointer is compared with null at
        // once and not kept.
        EXPECT_EQ(SimParameterLayout(c.model).Find(c.key) != nullptr, c.held);
    }
    // Model 8 holds the full set of 126 keys, while model 2 lacks 40, model 0 lacks 3 and model 1
    // lacks 43.
    EXPECT_EQ(SimParameterLayout(8).Places().size(), 126u);
    EXPECT_EQ(SimParameterLayout(2).Places().size(), 86u);
    EXPECT_EQ(SimParameterLayout(0).Places().size(), 123u);
    EXPECT_EQ(SimParameterLayout(1).Places().size(), 83u);
}

TEST_F(SimParameterLayoutTest, AnIndexOutsideTheModelsGivesTheDefaultModel) {
    // 13 is one past the last model. The constructor falls back to the default model, whereas
    // ModelName gives an empty name for the same index.
    for (const int model : {-1, 13, 1000}) {
        EXPECT_EQ(SimParameterLayout(model).Model(), SimParameterLayout::kDefaultModel) << model;
    }
    EXPECT_EQ(SimParameterLayout::ModelName(8), "Roroz-402");
    EXPECT_EQ(SimParameterLayout::ModelName(13), "");
}

TEST_F(SimParameterLayoutTest, ValuesAreLittleEndianAndReadBackSigned) {
    const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
    Bytes block(static_cast<std::size_t>(layout.BlockBytes()), 0);
    const int pos = layout.Find("VERT-CH1-POS")->offset;
    layout.Write(block, "VERT-CH1-POS", -50);
    // -50 in 16 bits is 0xFFCE, and the low byte comes first.
    EXPECT_EQ(block[static_cast<std::size_t>(pos)], 0xCE);
    EXPECT_EQ(block[static_cast<std::size_t>(pos) + 1], 0xFF);
    EXPECT_EQ(layout.Read(block, "VERT-CH1-POS"), -50);

    // Too large for 32 bits, so a value cut to an int on the way would not read back.
    layout.Write(block, "TRIG-HOLDTIME-MAX", 10000000000000);
    EXPECT_EQ(layout.Read(block, "TRIG-HOLDTIME-MAX"), 10000000000000);
    layout.Write(block, "HORIZ-TRIGTIME", -2000000);
    EXPECT_EQ(layout.Read(block, "HORIZ-TRIGTIME"), -2000000);
    layout.Write(block, "CONTROL-MENUID", 0x12345678);
    EXPECT_EQ(layout.Read(block, "CONTROL-MENUID"), 0x12345678);
    // 300 is 0x12C, and its low byte 0x2C is 44.
    layout.Write(block, "HORIZ-TB", 300); // only the low byte fits
    EXPECT_EQ(layout.Read(block, "HORIZ-TB"), 44);
    // Sign extension would turn 200 into -56; the wider forms are the ones that read back signed.
    layout.Write(block, "VERT-CH1-CNT-FINE", 200); // one byte reads unsigned
    EXPECT_EQ(layout.Read(block, "VERT-CH1-CNT-FINE"), 200);
    // Still the first value written, so the writes to other keys have not spilled into its two
    // bytes.
    EXPECT_EQ(layout.Read(block, "VERT-CH1-POS"), -50);
}

TEST_F(SimParameterLayoutTest, KeysOutsideTheModelOrTheBlockAreLeftAlone) {
    const SimParameterLayout layout(2);
    // The filler differs from the values written below, so a stray write would show.
    Bytes block(static_cast<std::size_t>(layout.BlockBytes()), 0x11);
    layout.Write(block, "TRIG-SWAP-CH1-TYPE", 5);
    layout.Write(block, "NO-SUCH-KEY", 5);
    EXPECT_EQ(block, Bytes(block.size(), 0x11));
    EXPECT_FALSE(layout.Read(block, "TRIG-SWAP-CH1-TYPE").has_value());

    // The key takes 8 bytes and the block ends after its seventh. A value that does not fit must
    // not be written in part, and the non-zero filler makes even a written 0 visible.
    Bytes shortBlock(static_cast<std::size_t>(layout.Find("HORIZ-TRIGTIME")->offset + 7), 0x22);
    layout.Write(shortBlock, "HORIZ-TRIGTIME", 0);
    EXPECT_EQ(shortBlock, Bytes(shortBlock.size(), 0x22));
    EXPECT_FALSE(layout.Read(shortBlock, "HORIZ-TRIGTIME").has_value());
    // The first key still fits, so a short block does not stop the reading of keys that lie wholly
    // inside it.
    EXPECT_TRUE(layout.Read(shortBlock, "CONTROL-TYPE").has_value());
}

TEST_F(SimParameterLayoutTest, TheProgramsKeyTableLoadsEachModelsConfigurationText) {
    for (int model = 0; model < SimParameterLayout::kModelCount; ++model) {
        SCOPED_TRACE(model);
        const SimParameterLayout layout(model);
        const std::string text = layout.ProtocolText();
        // The table is not cleared between models, so a load must also drop what the one before it
        // left: model 0 has TRIG-SWAP-CH1-TYPE and model 1 does not.
        ASSERT_NE(CarrowelParam.Trans_Init(text.c_str()), 0);
        EXPECT_EQ(CarrowelParam.ModelName(), SimParameterLayout::ModelName(model));
        EXPECT_EQ(CarrowelParam.GetSysBufLen(), layout.BlockBytes());
        // Goes through all keys and not just the model's places, so that keys the model leaves out
        // are checked too; the program's table answers those with -1 for both offset and length.
        for (const std::string& key : SimParameterLayout::AllKeys()) {
            const SimParameterLayout::Place* place = layout.Find(key);
            const std::pair<int, int> expected =
                place == nullptr ? std::pair(-1, -1) : std::pair(place->offset, place->length);
            EXPECT_EQ(CarrowelParam.DSOdataToPCParam(key), expected) << key;
        }
    }
}

TEST_F(SimParameterLayoutTest, TheProgramsKeyTableLoadsEachModelsFrontPanelKeys) {
    for (int model = 0; model < SimParameterLayout::kModelCount; ++model) {
        SCOPED_TRACE(model);
        const std::string text = SimParameterLayout(model).KeyProtocolText();
        ASSERT_NE(g_VKTable.VKTrans_Init(text.c_str()), 0);
        EXPECT_EQ(g_VKTable.GetVKKeyPos("CT-AUTOSET-KEY"), 20);
        EXPECT_EQ(g_VKTable.GetVKKeyPos("CT-RS-KEY"), 22);
        EXPECT_EQ(g_VKTable.GetVKKeyPos("FN-MRIGHT-KEY"), 64);
        // Model 12 alone has this key; the table must report kNoKey for the others, while the
        // positions above are the same for every model.
        EXPECT_EQ(g_VKTable.GetVKKeyPos("MENU-DMMVOLT-KEY") != CVKTable_Carrowel::kNoKey,
                  model == 12);
    }
}

} // namespace
