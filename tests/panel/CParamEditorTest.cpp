/*
 * Drives the parameter editor through whole edits and compares what it wrote and sent with tables
 * of expected results. A test prepares the settings, gives the host a scripted answer and calls
 * EditParameter with a row and a sub number. The editor may refuse with a message, open the
 * dialog, or write keys into the parameter block and pass the block to the sender, which records
 * it. The block starts as one repeated byte, so written keys stand out. Tables call Restart before
 * a case that needs fresh settings.
 */
#include "panel/CParamEditor.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/ProtocolCodes.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "tests/panel/EditorTestSupport.h"
#include "tools/instrument-sim/SimParameterLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Prepare = std::function<void(CParamControl&)>;
using Answer = std::function<int(CPropertyFields&)>;
using Writes = std::vector<std::pair<std::string, std::int64_t>>;

constexpr int kModel402 = 8;               // every store depth, alternate trigger
constexpr unsigned char kUntouched = 0x7E; // every byte of the block before an edit

constexpr const char* kTGType = "Control is inactive in this Trig type";
constexpr const char* kFFTMode = "Control is inactive in FFT mode!";
constexpr const char* kScanMode = "Control is inactive in Scan mode!";
constexpr const char* kXYMode = "Control is inactive in XY mode!";
constexpr const char* kState = "Control is inactive in current state!";
constexpr const char* kACType = "Control is inactive in this Acquire Type";
constexpr const char* kThisMode = "Control is inactive in this mode!";
constexpr const char* kACStoreDepth = "Control is inactive in this Store Depth";
constexpr const char* kLockErr = "Reading wavedata, this function not use!";
constexpr const char* kAlterControl = "Control is inactive in Alter trigger mode!";
constexpr const char* kAlterDepth = "Alter trigger mode is inactive in Long memery mode!";
constexpr const char* kTGSrc = "Control is inactive in this Trig source";
constexpr const char* kTGCoup = "Control is inactive in this Trig type!";
constexpr const char* kVideoSync = "Control is inactive in this Video Sync";

// Gives the list position of a global index in the configured model's list. Dialog answers are
// positions while the settings hold global indexes, so tests that start from an index need this
// step.
int Ui(const char* list, int global) {
    return g_UISysTable.GetUIIndex(global, *g_UISysTable.GetUISysData(list));
}

struct Sent {
    int code;
    int param;
    std::int64_t value;
    Bytes data;
};

// Takes the place of the command channel and keeps what the editor sends, so a test can count the
// commands and look into them.
class CRecorder : public CDSOSetup {
public:
    void SendCommand(int nCode, int nParam, MenuCmd, int, std::int64_t llValue, int, int, int,
                     const unsigned char* pData, int nLen, int, int, int, int) override {
        // Copies the data at the time of the call, so later edits of the block do not alter what
        // was recorded. Without a data pointer the length is not used.
        sent.push_back(
            {nCode, nParam, llValue, pData == nullptr ? Bytes{} : Bytes(pData, pData + nLen)});
    }
    std::vector<Sent> sent;
};

// Answers the property dialog with a script and notes what each dialog and message saw.
class CFakeHost : public IParamEditHost {
public:
    CPropertyFields& PropertyFields() override { return fields; }
    int RunPropertyDialog() override {
        // Once false, the flag stays false until Restart replaces the host, and TearDown checks
        // it. A dialog or message shown with the lock held would keep the other threads waiting
        // for as long as the user takes.
        lockFree = lockFree && LockIsFree();
        // Recorded before the answer changes the fields, so shown holds what the editor preset and
        // not what the script chose.
        shown.push_back(fields);
        return answer(fields);
    }
    void ShowMessage(const CString& text) override {
        lockFree = lockFree && LockIsFree();
        messages.push_back(text.str());
    }

    CPropertyFields fields;
    // Without a script the dialog is cancelled, so a test that just looks at the presets writes
    // nothing.
    Answer answer = [](CPropertyFields&) { return IDCANCEL; };
    std::vector<CPropertyFields> shown;
    std::vector<std::string> messages;
    bool lockFree = true;
};

// Answers OK with a list position. No range check is made here, so -1 can play the case where no
// entry is selected.
Answer Choose(int position) {
    return [position](CPropertyFields& f) {
        f.m_nValue = position;
        return IDOK;
    };
}

Answer Type(const char* text) {
    // Captures the pointer and not the text, so the argument has to outlive the answer; the tests
    // pass string literals.
    return [text](CPropertyFields& f) {
        f.m_strEdit = text;
        return IDOK;
    };
}

Answer KeepPreset() {
    return [](CPropertyFields&) { return IDOK; };
}

void AlternateTrigger(CParamControl& c) {
    // Position 5 of the trigger types is the alternate trigger, under which each channel has
    // trigger settings of its own.
    c.m_Trigger.SetType(Glob("TGTYPE", 5));
}

// Builds one editor over an otherwise untouched parameter block. The shared block pointer leads
// into m_block, so the bytes the editor writes can be read back here through the layout.
class CParamEditorTest : public testing::Test {
protected:
    void SetUp() override {
        g_wfmParam = tagWaveformParam{};
        g_nLanguage = 0;
        g_updateNum = 0;
        g_CT = 0;
        // Edits are dropped without a dialog while g_bTransfering is 0, so it has to be on before
        // a test calls the editor.
        g_bTransfering = 1;
        g_bRunThreadR = 1;
        // Fills the choice lists first, because the tests and the editor look up positions and
        // global indexes in them.
        ASSERT_TRUE(ConfigureModel(m_layout));
        m_control = std::make_unique<CParamControl>();
        // The editor refers to the settings object it is given, so both are made anew together and
        // a test must not keep a reference to the old ones across Restart.
        m_editor = std::make_unique<CParamEditor>(*m_control, m_sender, m_host);
        m_block.assign(static_cast<std::size_t>(m_layout.BlockBytes()), kUntouched);
        g_pSysParamBuffer = reinterpret_cast<char*>(m_block.data());
        g_SysParamLen = static_cast<int>(m_block.size());
    }
    void TearDown() override {
        // Comes first, while the host of the finished case is still there. Restart runs TearDown
        // too, so each case of a table is checked for itself.
        EXPECT_TRUE(m_host.lockFree);
        g_pSysParamBuffer = m_savedBlock;
        g_SysParamLen = m_savedLength;
        g_bTransfering = 0;
        g_bRunThreadR = 0;
        g_updateNum = 0;
        g_CT = 0;
        ClearModel();
        g_wfmParam = tagWaveformParam{};
    }

    // A fresh model, block and host for the next case of a table.
    void Restart() {
        // The order matters: TearDown checks the old host, then host and sender are emptied, and
        // SetUp builds the new editor last. Anything a case set in g_wfmParam or in the settings
        // is lost here, so setup code has to run afterwards.
        TearDown();
        m_host = CFakeHost{};
        m_sender.sent.clear();
        SetUp();
    }
    // A key that the layout doesn't know reads as -999, which lies outside every range used here
    // and so fails the comparison.
    std::int64_t Held(const char* key) const { return m_layout.Read(m_block, key).value_or(-999); }
    // Every key of the block that differs from an untouched block, with its value.
    Writes Changed() const {
        Writes changed;
        // Reading the same key from an untouched copy gives the right start value for any width. A
        // one-byte key starts as 126, and an edit that wrote just that number would not be listed.
        const Bytes untouched(m_block.size(), kUntouched);
        for (const SimParameterLayout::Place& place : m_layout.Places()) {
            const std::int64_t value = m_layout.Read(m_block, place.key).value_or(0);
            if (value != m_layout.Read(untouched, place.key).value_or(0)) {
                changed.emplace_back(place.key, value);
            }
        }
        return changed;
    }
    // The keys the edit changed are exactly writes, in any order.
    void ExpectChanged(Writes writes) const {
        Writes changed = Changed();
        // Changed follows the order of the layout and the tables follow the order in which they
        // were typed, so both are sorted before they are compared.
        std::sort(changed.begin(), changed.end());
        std::sort(writes.begin(), writes.end());
        EXPECT_EQ(changed, writes);
    }
    void ExpectBlockSent() const {
        // A fatal check, because the lines below read the first element. Exactly one command is
        // expected, even when an edit writes several keys.
        ASSERT_EQ(m_sender.sent.size(), 1u);
        EXPECT_EQ(m_sender.sent[0].code, CMD_WRITE_SYSPARAM);
        // The editor sends the whole block and not just the changed keys, so the copy has to match
        // every byte of it.
        EXPECT_EQ(m_sender.sent[0].data, m_block);
    }

    SimParameterLayout m_layout{kModel402};
    CRecorder m_sender;
    CFakeHost m_host;
    std::unique_ptr<CParamControl> m_control;
    std::unique_ptr<CParamEditor> m_editor;
    Bytes m_block;
    // Set once when the fixture is constructed. Restart runs SetUp repeatedly, and a pointer saved
    // there would soon be that of the block itself.
    char* const m_savedBlock = g_pSysParamBuffer;
    const int m_savedLength = g_SysParamLen;
};

// Refusals ------------------------------------------------------------------------------

TEST_F(CParamEditorTest, RefusalsShowTheirMessageAndSendNothing) {
    // The index is the row of the parameter list. The sub number is 1 or 2 for a channel and 3 for
    // the main trigger, or the slot number on measurement rows; other rows pass 0.
    struct Case {
        const char* name;
        int index;
        int sub;
        Prepare setup;
        Answer answer;
        const char* message;
        bool dialogShown;
    };
    // Where dialogShown is false, the settings alone rule the row out and the answer is not used.
    // Where it is true, the row opens and the refusal depends on the position that was chosen.
    const Case cases[] = {
        {"format under alternate trigger", 3, 0, AlternateTrigger, KeepPreset(), kTGType, false},
        {"persistence in FFT", 4, 0, [](CParamControl& c) { c.m_Math.SetMode(Glob("MTMODE", 3)); },
         KeepPreset(), kFFTMode, false},
        {"persistence while scanning", 4, 0,
         [](CParamControl&) { g_wfmParam.strRunState = "Scan"; }, KeepPreset(), kScanMode, false},
        {"persistence not off under alternate trigger", 4, 0, AlternateTrigger, Choose(1), kTGType,
         true},
        {"acquire mode with peak type", 10, 0,
         [](CParamControl& c) { c.m_Acquire.SetType(Glob("ACTYPE", 1)); }, KeepPreset(), kACType,
         false},
        {"average count outside average mode", 11, 0, [](CParamControl&) {}, KeepPreset(),
         kThisMode, false},
        {"hidden channel position", 18, 1, [](CParamControl&) {}, KeepPreset(), kState, false},
        {"math display in XY", 22, 0, [](CParamControl& c) { c.m_Display.SetFormat(1); },
         KeepPreset(), kXYMode, false},
        {"FFT mode with a long store depth", 23, 0,
         [](CParamControl& c) { c.m_Acquire.SetStoreDepth(Glob("ACDEPTH", 1)); }, Choose(3),
         kACStoreDepth, true},
        {"FFT source outside FFT", 24, 0, [](CParamControl&) {}, KeepPreset(), kThisMode, false},
        {"main time base too fast", 31, 0,
         [](CParamControl& c) {
             // With both channels on, the fastest time bases are not allowed. The choice is the
             // list position of global time base 3, which is below the minimum of 7 that
             // GuardRoutines expects for both channels at store depth 0.
             c.m_Channel[0].SetDisp(1);
             c.m_Channel[1].SetDisp(1);
         },
         Choose(Ui("TB", 3)), kState, true},
        {"trigger position while scanning", 30, 0,
         [](CParamControl&) { g_wfmParam.strRunState = "Scan"; }, KeepPreset(), kScanMode, false},
        {"edge slope of the main trigger under alternate", 37, 3, AlternateTrigger, KeepPreset(),
         kTGType, false},
        {"edge slope of a channel outside alternate", 37, 1, [](CParamControl&) {}, KeepPreset(),
         kTGType, false},
        {"coupling with source 4", 36, 3, [](CParamControl&) { g_wfmParam.nTrigSource = 4; },
         KeepPreset(), kTGSrc, false},
        {"coupling under video", 36, 3,
         [](CParamControl& c) { c.m_Trigger.SetType(Glob("TGTYPE", 1)); }, KeepPreset(), kTGCoup,
         false},
        {"video line outside sync position 1", 43, 3, [](CParamControl&) {}, KeepPreset(),
         kVideoSync, false},
        {"alternate type with a long store depth", 35, 3,
         [](CParamControl& c) { c.m_Acquire.SetStoreDepth(Glob("ACDEPTH", 1)); }, Choose(5),
         kAlterDepth, true},
        {"level 50% under alternate trigger", 67, 0, AlternateTrigger, KeepPreset(), kAlterControl,
         false},
        {"level 50% in XY", 67, 0, [](CParamControl& c) { c.m_Display.SetFormat(1); }, KeepPreset(),
         kXYMode, false},
        {"lock while a view is live", 69, 0, [](CParamControl&) { g_updateNum = 1; }, KeepPreset(),
         kLockErr, false},
        {"unlock while a view is live", 70, 0, [](CParamControl&) { g_updateNum = 2; },
         KeepPreset(), kLockErr, false},
        {"acquisition state change", 12, 0, [](CParamControl&) {}, Choose(0), kState, true},
        {"CH1's overtime polarity under another alternate type", 56, 1, AlternateTrigger,
         KeepPreset(), kTGType, false},
        {"slope time of the main trigger under alternate", 54, 3, AlternateTrigger, KeepPreset(),
         kTGType, false},
        {"pulse width in XY", 47, 3,
         [](CParamControl& c) {
             // Row 47 belongs to the pulse trigger. With that type set, the XY format is what the
             // expected message names.
             c.m_Trigger.SetType(Glob("TGTYPE", 2));
             c.m_Display.SetFormat(1);
         },
         KeepPreset(), kXYMode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the setup, which changes the settings object that Restart has just created.
        Restart();
        c.setup(*m_control);
        m_host.answer = c.answer;
        m_editor->EditParameter(c.index, "caption", c.sub);
        // Compares the whole list, so a second message after the right one fails too.
        EXPECT_EQ(m_host.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(m_host.shown.size(), c.dialogShown ? 1u : 0u);
        EXPECT_TRUE(m_sender.sent.empty());
        // Row 35 is left out because a refused trigger type can still change the menu number in
        // the block; the next test covers that write.
        if (c.index != 35) {
            EXPECT_TRUE(Changed().empty());
        }
    }
}

TEST_F(CParamEditorTest, AlternateTypeRefusedStillTurnsATriggerMenuWithoutSending) {
    m_control->m_Acquire.SetStoreDepth(Glob("ACDEPTH", 1));
    // Menu 6 is the one that turns into 24 when the alternate type is picked. The write happens
    // although the type itself is refused for the long store depth, and it stays in the local
    // block unsent.
    m_control->m_Control.SetMenuId(6);
    m_host.answer = Choose(5);
    m_editor->EditParameter(35, "type", 3);
    EXPECT_EQ(m_host.messages, std::vector<std::string>{kAlterDepth});
    EXPECT_EQ(Changed(), (Writes{{"CONTROL-MENUID", 24}}));
    EXPECT_TRUE(m_sender.sent.empty());
}

// Accepted edits --------------------------------------------------------------------------

TEST_F(CParamEditorTest, AcceptedEditsWriteTheirKeysAndSendTheBlock) {
    struct Case {
        const char* name;
        int index;
        int sub;
        Prepare setup;
        Answer answer;
        Writes writes;
    };
    // The writes list the side effects along with the edited key, and an unlisted write fails the
    // case. Typed texts are converted first: "1us" is expected as 1000000, so that key counts in
    // picoseconds.
    const Case cases[] = {
        {"format to XY",
         3,
         0,
         [](CParamControl&) {},
         Choose(1),
         {{"DISPLAY-FORMAT", 1}, {"CONTROL-DISP-MENU", 1}}},
        {"format YT while FFT",
         3,
         0,
         [](CParamControl& c) {
             // With FFT on, choosing position 0 writes format 2 and not 0, and the display menu
             // follows. The format starts at 1 so that the choice is a change.
             c.m_Math.SetMode(Glob("MTMODE", 3));
             c.m_Display.SetFormat(1);
         },
         Choose(0),
         {{"DISPLAY-FORMAT", 2}, {"CONTROL-DISP-MENU", 1}}},
        {"persistence off under alternate trigger",
         4,
         0,
         AlternateTrigger,
         Choose(0),
         {{"DISPLAY-PERSIST", Glob("PERSIST", 0)}}},
        {"contrast", 6, 0, [](CParamControl&) {}, Choose(3), {{"DISPLAY-CONTRAST", 3}}},
        {"peak type resets a long depth",
         9,
         0,
         [](CParamControl& c) { c.m_Acquire.SetStoreDepth(Glob("ACDEPTH", 2)); },
         Choose(1),
         {{"ACQURIE-TYPE", Glob("ACTYPE", 1)}, {"ACQURIE-STORE-DEPTH", Glob("ACDEPTH", 0)}}},
        {"average count",
         11,
         0,
         [](CParamControl& c) { c.m_Acquire.SetMode(2); },
         Choose(2),
         {{"ACQURIE-AVG-CNT", Glob("ACAVG", 2)}}},
        {"CH2 coupling",
         17,
         2,
         [](CParamControl&) {},
         Choose(1),
         {{"VERT-CH2-COUP", Glob("VCOUP", 1)}}},
        {"CH1 on with the first time base",
         15,
         1,
         [](CParamControl&) {},
         Choose(1),
         {{"HORIZ-TB", Glob("TB", 1) + 1}, {"VERT-CH1-DISP", 1}}},
        {"invert the trigger source",
         21,
         1,
         [](CParamControl&) {
             // The level lies 30 - 10 = 20 points above the zero level. Inverting the source
             // mirrors it to 20 points below, and 10 - 20 gives the expected -10.
             g_wfmParam.sZeroLevel[0] = 10;
             g_wfmParam.sTrigLevel = 30;
         },
         Choose(1),
         {{"TRIG-VPOS", -10}, {"VERT-CH1-RPHASE", 1}}},
        {"FFT mode",
         23,
         0,
         [](CParamControl&) {},
         Choose(3),
         {{"MATH-MODE", Glob("MTMODE", 3)},
          {"DISPLAY-FORMAT", 2},
          {"CONTROL-DISP-MENU", 1},
          {"DISPLAY-PERSIST", 0}}},
        {"main time base, both on, first entry",
         31,
         0,
         [](CParamControl& c) {
             // With both channels on, the first entry can't be used as it stands: choosing
             // position 0 writes position 1 of the list, to the main and the window time base
             // alike.
             c.m_Channel[0].SetDisp(1);
             c.m_Channel[1].SetDisp(1);
         },
         Choose(0),
         {{"HORIZ-TB", Glob("TB", 1)}, {"HORIZ-WIN-TB", Glob("TB", 1)}}},
        {"window time base, one on",
         29,
         0,
         [](CParamControl&) {},
         Choose(2),
         {{"HORIZ-TB", Glob("TB", 0)}, {"HORIZ-WIN-TB", Glob("WINTB", 2)}}},
        {"measurement slot 3 source",
         60,
         3,
         [](CParamControl&) {},
         Choose(1),
         {{"MEASURE-ITEM3-SRC", Glob("MSSRC", 1)}}},
        {"trigger mode of the main trigger",
         34,
         3,
         [](CParamControl&) {},
         Choose(1),
         {{"TRIG-MODE", 1}, {"TRIG-SWAP-CH1-MODE", 1}, {"TRIG-SWAP-CH2-MODE", 1}}},
        {"edge type from alternate, on a trigger menu",
         35,
         3,
         [](CParamControl& c) {
             // The reverse of the refused case above: leaving the alternate type while menu 24 is
             // open puts the menu back to 6.
             AlternateTrigger(c);
             c.m_Control.SetMenuId(24);
         },
         Choose(2),
         {{"TRIG-TYPE", Glob("TGTYPE", 2)}, {"CONTROL-MENUID", 6}}},
        {"CH1's alternate type", 35, 1, AlternateTrigger, Choose(2), {{"TRIG-SWAP-CH1-TYPE", 2}}},
        {"edge source", 38, 3, [](CParamControl&) {}, Choose(1), {{"TRIG-SRC", Glob("TGSRC", 1)}}},
        {"CH2's alternate coupling",
         36,
         2,
         AlternateTrigger,
         Choose(1),
         {{"TRIG-SWAP-CH2-COUP", 1}}},
        {"CH1's alternate pulse condition",
         46,
         1,
         [](CParamControl& c) {
             // The channel's own trigger type has to be pulse, number 2, before its pulse
             // condition can be edited. The second argument is the channel index, so 0 means CH1.
             AlternateTrigger(c);
             c.m_Trigger.SetSwapType(2, 0);
         },
         Choose(3),
         {{"TRIG-SWAP-CH1-PULSE-WHEN", 3}}},
        {"pulse condition of the main trigger",
         46,
         3,
         [](CParamControl& c) { c.m_Trigger.SetType(Glob("TGTYPE", 2)); },
         Choose(3),
         {{"TRIG-PULSE-WHEN", Glob("TGWHEN", 3)}}},
        {"slope window",
         50,
         0,
         [](CParamControl& c) { c.m_Trigger.SetType(Glob("TGTYPE", 3)); },
         Choose(1),
         {{"TRIG-SLOPE-WIN", 1}, {"TRIG-SWAP-CH1-SLOPE-WIN", 1}, {"TRIG-SWAP-CH2-SLOPE-WIN", 1}}},
        {"edge slope", 37, 3, [](CParamControl&) {}, Choose(1), {{"TRIG-EDGE-SLOPE", 1}}},
        {"hold-off", 32, 3, [](CParamControl&) {}, Type("1us"), {{"TRIG-HOLDTIME", 1000000}}},
        {"video line",
         43,
         3,
         [](CParamControl& c) {
             // The line number can be edited only under the video type with sync position 1; the
             // table of refusals has the case without it.
             c.m_Trigger.SetType(Glob("TGTYPE", 1));
             c.m_Trigger.SetVideoSyn(Glob("TGSYN", 1));
         },
         Type("10"),
         {{"TRIG-VIDEO-LINE", 10}}},
        {"CH1's slope set outside the alternate trigger",
         49,
         1,
         [](CParamControl&) {},
         Choose(1),
         {{"TRIG-SWAP-CH1-SLOPE-SET", 1}}},
        {"CH2's alternate overtime polarity",
         56,
         2,
         [](CParamControl& c) {
             // Type 3 is overtime and channel index 1 is CH2, matching sub number 2 in this case.
             AlternateTrigger(c);
             c.m_Trigger.SetSwapType(3, 1);
         },
         Choose(1),
         {{"TRIG-SWAP-CH2-OVERTIME-NEG", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.setup(*m_control);
        m_host.answer = c.answer;
        m_editor->EditParameter(c.index, "caption", c.sub);
        EXPECT_TRUE(m_host.messages.empty());
        // Checked before the send, so a wrong key is reported by its name and not just as a block
        // that differs somewhere.
        ExpectChanged(c.writes);
        ExpectBlockSent();
    }
}

// Every choice that the dialog offers for a list row writes a value that the setting
// accepts: a list position of the setting's own choices, or a global index of its list.
TEST_F(CParamEditorTest, EveryListChoiceWritesAValueInsideTheSettingsRange) {
    // Both ends belong to the range.
    struct Range {
        std::int64_t low;
        std::int64_t high;
    };
    // Global indexes run from 0 to one less than the number of names in the full list. The model's
    // own list may be shorter, so a position written where an index belongs can still fall inside;
    // the range catches values past the end.
    const auto global = [](const char* list) {
        return Range{0, static_cast<std::int64_t>(CUI_Sys_table::GlobalNames(list, 0).size()) - 1};
    };
    // Returns a setup that puts the main trigger into the type a row belongs to, since rows of
    // another type are refused.
    const auto type = [](int position) {
        return [position](CParamControl& c) { c.m_Trigger.SetType(Glob("TGTYPE", position)); };
    };
    const Prepare none = [](CParamControl&) {};
    struct Case {
        int index;
        int sub;
        Prepare setup;
        const char* key;
        Range range;
    };
    // The setups remove whatever would refuse the row or make a choice count as no change. The
    // first row starts from format 2 for that reason: format 0 confirmed on 0 writes nothing, and
    // the key would keep its start value.
    const Case cases[] = {
        {3, 0, [](CParamControl& c) { c.m_Display.SetFormat(2); }, "DISPLAY-FORMAT", {0, 1}},
        {4, 0, none, "DISPLAY-PERSIST", global("PERSIST")},
        {5, 0, none, "DISPLAY-MODE", {0, 1}}, // vectors, dots
        {6, 0, none, "DISPLAY-CONTRAST", {0, 15}},
        {7, 0, none, "DISPLAY-GRID-KIND", {0, 2}}, // dashed, real line, close
        {8, 0, none, "DISPLAY-GRID-BRIGHT", {0, 15}},
        {9, 0, none, "ACQURIE-TYPE", global("ACTYPE")},
        {10, 0, none, "ACQURIE-MODE", {0, 2}}, // sample, peak detect, average
        {11, 0, [](CParamControl& c) { c.m_Acquire.SetMode(2); }, "ACQURIE-AVG-CNT",
         global("ACAVG")},
        {14, 0, [](CParamControl& c) { c.m_Channel[0].SetDisp(1); }, "ACQURIE-STORE-DEPTH",
         global("ACDEPTH")},
        {15, 1, none, "VERT-CH1-DISP", {0, 1}},
        {16, 1, none, "VERT-CH1-20MHZ", {0, 1}},
        {17, 1, none, "VERT-CH1-COUP", global("VCOUP")},
        {20, 1, none, "VERT-CH1-PROBE", global("PROBE")},
        {21, 1, none, "VERT-CH1-RPHASE", {0, 1}},
        {22, 0, none, "MATH-DISP", {0, 1}},
        {23, 0, none, "MATH-MODE", global("MTMODE")},
        {24,
         0,
         [](CParamControl& c) { c.m_Math.SetMode(Glob("MTMODE", 3)); },
         "MATH-FFT-SRC",
         {0, 1}},
        {25, 0, [](CParamControl& c) { c.m_Math.SetMode(Glob("MTMODE", 3)); }, "MATH-FFT-WIN",
         global("FFTWIN")},
        {26, 0, [](CParamControl& c) { c.m_Math.SetMode(Glob("MTMODE", 3)); }, "MATH-FFT-FACTOR",
         global("FFTFACTOR")},
        {27, 0, none, "HORIZ-WIN-STATE", {0, 2}}, // main, window, zone
        {29, 0, none, "HORIZ-WIN-TB", global("WINTB")},
        {31, 0, [](CParamControl& c) { c.m_Acquire.SetStoreDepth(1); }, "HORIZ-TB",
         global("TB")},                     // a depth without a fastest time base
        {34, 3, none, "TRIG-MODE", {0, 1}}, // auto, normal
        {35, 3, none, "TRIG-TYPE", global("TGTYPE")},
        {35, 1, type(5), "TRIG-SWAP-CH1-TYPE", {0, 3}}, // edge, video, pulse, overtime
        {36, 3, none, "TRIG-COUP", global("TGCOUP")},
        {37, 3, none, "TRIG-EDGE-SLOPE", {0, 1}}, // rise, fall
        {38, 3, none, "TRIG-SRC", global("TGSRC")},
        {39, 3, type(1), "TRIG-VIDEO-NEG", {0, 1}}, // normal, invert
        {40, 3, type(1), "TRIG-VIDEO-PAL", {0, 1}}, // NTSC, PAL
        {41, 3, type(1), "TRIG-SRC", global("TGVIDEOSRC")},
        {42, 3, type(1), "TRIG-VIDEO-SYN", global("TGSYN")},
        {44, 3, type(2), "TRIG-SRC", global("TGPLUESRC")},
        {45, 3, type(2), "TRIG-PULSE-NEG", {0, 1}}, // positive, negative
        {46, 3, type(2), "TRIG-PULSE-WHEN", global("TGWHEN")},
        {48, 3, type(3), "TRIG-SRC", global("TGSLOPESRC")},
        {49, 3, type(3), "TRIG-SLOPE-SET", {0, 1}}, // rise set, fall set
        {50, 3, type(3), "TRIG-SLOPE-WIN", {0, 2}}, // V1, V2, both
        {53, 3, type(3), "TRIG-SLOPE-WHEN", global("TGWHEN")},
        {55, 3, type(4), "TRIG-SRC", global("TGOVERTSRC")},
        {56, 3, type(4), "TRIG-OVERTIME-NEG", {0, 1}}, // positive, negative
        {60, 1, none, "MEASURE-ITEM1-SRC", global("MSSRC")},
        {61, 1, none, "MEASURE-ITEM1", global("MSITEM")},
    };
    for (const Case& c : cases) {
        CPropertyFields fields;
        fields.m_nRow = c.index;
        // Row 35 has two lists. For a channel under the alternate trigger the flag selects the
        // shorter one, whose four types are written as 0 to 3.
        fields.m_bSwapChannel = c.sub == 1 && c.index == 35;
        // The list is a copy, so it outlives the editor that Restart replaces inside the loop.
        const std::optional<std::vector<CString>> choices = m_editor->Choices(fields);
        ASSERT_TRUE(choices.has_value()) << c.index;
        for (int position = 0; position < static_cast<int>(choices->size()); ++position) {
            SCOPED_TRACE(testing::Message()
                         << "row " << c.index << " sub " << c.sub << " choice " << position);
            // Runs for each position, so no choice is judged with settings or block bytes left
            // behind by the one before.
            Restart();
            c.setup(*m_control);
            m_host.answer = Choose(position);
            m_editor->EditParameter(c.index, "caption", c.sub);
            EXPECT_TRUE(m_host.messages.empty());
            // A key that was not written is noticed as well: even one untouched byte reads as 126,
            // far above the small ranges in the table.
            const std::int64_t written = Held(c.key);
            EXPECT_GE(written, c.range.low);
            EXPECT_LE(written, c.range.high);
        }
    }
}

TEST_F(CParamEditorTest, DialogIsPresetFromTheSettings) {
    // The setting holds a global index while the dialog shows a list position, so the preset
    // expected below is 2, the position this index came from.
    m_control->m_Channel[1].SetCoup(Glob("VCOUP", 2));
    m_editor->EditParameter(17, "CH2.Coupling", 2);
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].m_nRow, 17);
    EXPECT_EQ(m_host.shown[0].m_nIndex, 17);
    EXPECT_EQ(m_host.shown[0].m_nSub, 2);
    EXPECT_EQ(m_host.shown[0].m_nValue, 2);
    EXPECT_EQ(m_host.shown[0].m_strCaption, "CH2.Coupling");

    // The second dialog is for CH2 under the alternate trigger. Its preset comes from the
    // channel's own type, 3, and the main trigger's position 5 must not show through.
    AlternateTrigger(*m_control);
    m_control->m_Trigger.SetSwapType(3, 1);
    m_editor->EditParameter(35, "Type", 2);
    ASSERT_EQ(m_host.shown.size(), 2u);
    EXPECT_EQ(m_host.shown[1].m_bSwapChannel, 1);
    EXPECT_EQ(m_host.shown[1].m_nValue, 3);
}

TEST_F(CParamEditorTest, TriggerLevelOfAnInvertedSourceIsNegatedThenShifted) {
    g_wfmParam.llVoltDiv[0] = 1000000; // 1 V/div: 40 mV per point
    g_wfmParam.sZeroLevel[0] = 20;
    g_wfmParam.nRPhase[0] = 1;
    // 400 mV is 10 points at 40 mV each. The inversion makes that -10, and the zero level of 20
    // shifts it to 10. Shifting before negating would give -30.
    m_host.answer = Type("400mV");
    m_editor->EditParameter(33, "Level", 3);
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(Changed(), (Writes{{"TRIG-VPOS", 20 - 10}}));
    ExpectBlockSent();
}

// The status poll refreshes the settings while the dialog is open: what the instrument
// holds at OK decides the refusals and the values written with the choice.
TEST_F(CParamEditorTest, RefusalsAndExtraWritesFollowTheInstrumentAtOk) {
    const Prepare none = [](CParamControl&) {};
    // Takes the trigger out of the alternate type while the dialog is open.
    const Prepare edge = [](CParamControl& c) { c.m_Trigger.SetType(Glob("TGTYPE", 0)); };
    struct Case {
        const char* name;
        int index;
        int sub;
        Prepare before;    // the settings when the dialog opens
        Prepare meanwhile; // what the poll brings while it is open
        Answer answer;
        std::vector<std::string> messages;
        Writes writes; // none: nothing is sent
    };
    // In each case the settings at opening and at OK lead to different results, so an editor that
    // kept a copy from the opening would fail.
    const Case cases[] = {
        {"format YT while FFT came on",
         3,
         0,
         [](CParamControl& c) { c.m_Display.SetFormat(1); },
         [](CParamControl& c) { c.m_Math.SetMode(Glob("MTMODE", 3)); },
         Choose(0),
         {},
         {{"DISPLAY-FORMAT", 2}, {"CONTROL-DISP-MENU", 1}}},
        {"format YT kept while XY came on",
         3,
         0,
         none,
         [](CParamControl& c) {
             // Choosing 0 would have been no change when the dialog opened. At OK the format is 1,
             // so the choice has to be written.
             c.m_Display.SetFormat(1);
             c.m_Control.SetDispMenu(0);
         },
         Choose(0),
         {},
         {{"DISPLAY-FORMAT", 0}, {"CONTROL-DISP-MENU", 0}}},
        {"format YT once FFT went off",
         3,
         0,
         [](CParamControl& c) {
             // FFT is on when the dialog opens, which alone would turn the choice into format 2.
             // It is off at OK, so plain format 0 is expected.
             c.m_Display.SetFormat(1);
             c.m_Math.SetMode(Glob("MTMODE", 3));
         },
         [](CParamControl& c) {
             c.m_Math.SetMode(Glob("MTMODE", 0));
             c.m_Control.SetDispMenu(0);
         },
         Choose(0),
         {},
         {{"DISPLAY-FORMAT", 0}, {"CONTROL-DISP-MENU", 0}}},
        {"persistence once the alternate trigger came on",
         4,
         0,
         none,
         AlternateTrigger,
         Choose(1),
         {kTGType},
         {}},
        {"persistence once the alternate trigger went off",
         4,
         0,
         AlternateTrigger,
         edge,
         Choose(1),
         {},
         {{"DISPLAY-PERSIST", Glob("PERSIST", 1)}}},
        {"average mode once the alternate trigger came on",
         10,
         0,
         none,
         AlternateTrigger,
         Choose(2),
         {kTGType},
         {}},
        {"average mode once the alternate trigger went off",
         10,
         0,
         AlternateTrigger,
         edge,
         Choose(2),
         {},
         {{"ACQURIE-MODE", 2}}},
        {"average mode once the instrument scans",
         10,
         0,
         none,
         [](CParamControl&) { g_wfmParam.strRunState = "Scan"; },
         Choose(2),
         {kScanMode},
         {}},
        {"level once the edge source moved to CH2",
         33,
         3,
         [](CParamControl&) {
             g_wfmParam.nTrigSource = 0;
             g_wfmParam.sZeroLevel[0] = 20;
             g_wfmParam.nRPhase[0] = 1;
         },
         [](CParamControl&) {
             // At OK the source is CH2, which is not inverted: 10 points plus its zero level of
             // -30 gives -20. CH1's values would have given 20 - 10 = 10.
             g_wfmParam.nTrigSource = 1;
             g_wfmParam.sZeroLevel[1] = -30;
         },
         Type("400mV"),
         {},
         {{"TRIG-VPOS", 10 - 30}}},
        {"level once the edge source moved to CH1",
         33,
         3,
         [](CParamControl&) {
             g_wfmParam.nTrigSource = 1;
             g_wfmParam.sZeroLevel[1] = -30;
         },
         [](CParamControl&) {
             // The opposite move: CH1 is inverted, so the expected level is -10 + 20 = 10, where
             // CH2's values would have given 10 - 30 = -20.
             g_wfmParam.nTrigSource = 0;
             g_wfmParam.sZeroLevel[0] = 20;
             g_wfmParam.nRPhase[0] = 1;
         },
         Type("400mV"),
         {},
         {{"TRIG-VPOS", 20 - 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Set after Restart, which resets g_wfmParam and would leave the volts per division
        // without these values.
        g_wfmParam.llVoltDiv[0] = 1000000; // 1 V/div on both: 40 mV per point
        g_wfmParam.llVoltDiv[1] = 1000000;
        c.before(*m_control);
        // Runs while the editor waits for the dialog, after it has made the presets and before it
        // reads the choice. That is the moment at which a status poll would change the settings.
        m_host.answer = [&](CPropertyFields& f) {
            c.meanwhile(*m_control);
            return c.answer(f);
        };
        m_editor->EditParameter(c.index, "caption", c.sub);
        // The dialog opens in every case, also in the refused ones, because the settings at
        // opening did not rule the row out.
        EXPECT_EQ(m_host.shown.size(), 1u);
        EXPECT_EQ(m_host.messages, c.messages);
        ExpectChanged(c.writes);
        if (c.writes.empty()) {
            EXPECT_TRUE(m_sender.sent.empty());
        } else {
            ExpectBlockSent();
        }
    }
}

TEST_F(CParamEditorTest, VoltsPerDivTypedCoarseOrFineOnAModelWithFineStepsAbove) {
    const SegmentData& volts = *g_UISysTable.GetUISysData("VBASE");
    int oneVolt = -1;
    // Finds the entry by its name, so the expected values follow the configured list and no fixed
    // position is built in.
    for (int i = 0; i < volts.count; ++i) {
        if (volts.names[static_cast<std::size_t>(i)] == "1V") {
            oneVolt = i;
        }
    }
    // Has to be above 0 and not just found, because the fine case expects the entry below it.
    ASSERT_GT(oneVolt, 0);
    struct Case {
        const char* name;
        int fine;
        Writes writes;
    };
    // On this model fine steps count upward from an entry. In fine mode 1 V is therefore written
    // as the entry below with a fine count of 50, while coarse mode takes the entry itself with
    // count 0.
    const Case cases[] = {
        {"coarse", 0, {{"VERT-CH1-VB", oneVolt}, {"VERT-CH1-CNT-FINE", 0}, {"VERT-CH1-FINE", 0}}},
        {"fine",
         1,
         {{"VERT-CH1-VB", oneVolt - 1}, {"VERT-CH1-CNT-FINE", 50}, {"VERT-CH1-FINE", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The model number decides the direction of the fine steps. Restart clears it together
        // with the rest of g_wfmParam, so it is set again for each case.
        g_wfmParam.nControlType = kModel402;
        g_wfmParam.nProbeFactor[0] = 1;
        m_control->m_Channel[0].SetDisp(1);
        m_control->m_Channel[0].SetFine(c.fine);
        m_host.answer = Type("1V");
        m_editor->EditParameter(19, "Scale", 1);
        EXPECT_TRUE(m_host.messages.empty());
        ExpectChanged(c.writes);
        ExpectBlockSent();
    }
}

TEST_F(CParamEditorTest, StoreDepthKeepsThePresentTimeBaseOrRaisesItToTheMinimum) {
    const int present = Ui("TB", 12);
    // Time base 12 is above the minimum of 10 that GuardRoutines expects for depth 4 with one
    // channel on, so the new depth leaves it alone.
    m_control->m_Timebase.SetTb(12);
    m_host.answer = Choose(Ui("ACDEPTH", 4));
    m_editor->EditParameter(14, "Depth", 0);
    EXPECT_EQ(Held("ACQURIE-STORE-DEPTH"), 4);
    EXPECT_EQ(Held("HORIZ-TB"), 12) << "model 8 keeps time base " << present;
    ExpectBlockSent();

    Restart();
    // Changes the model number while the choice lists stay those of model 8. Time base 2 is then
    // below the minimum and has to be raised.
    g_wfmParam.nControlType = 5;
    m_control->m_Timebase.SetTb(2);
    m_host.answer = Choose(Ui("ACDEPTH", 4));
    m_editor->EditParameter(14, "Depth", 0);
    EXPECT_EQ(Held("HORIZ-TB"), 10); // one channel on: minimum 10 for depth 4
}

TEST_F(CParamEditorTest, NothingIsSentWithoutAnAcceptedChoice) {
    struct Case {
        const char* name;
        int index;
        Answer answer;
        std::vector<std::string> messages; // telling the user why nothing was written
    };
    // Each case ends without a write for a different reason. Just the rejected text gives a
    // message; cancelling, selecting nothing and confirming the present format stay silent.
    const Case cases[] = {
        {"cancel", 17, [](CPropertyFields&) { return IDCANCEL; }, {}},
        {"no entry selected", 17, Choose(-1), {}},
        {"format confirmed unchanged", 3, Choose(0), {}},
        {"text the parser rejects",
         30,
         Type("not a time"),
         {"The value typed is not a number this setting takes: nothing was written."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no Restart between these cases, since none of them may leave anything behind. A
        // write by one case would also show up in the checks of those after it.
        m_host.messages.clear();
        m_host.answer = c.answer;
        m_editor->EditParameter(c.index, "caption", 1);
        EXPECT_TRUE(m_sender.sent.empty());
        EXPECT_TRUE(Changed().empty());
        EXPECT_EQ(m_host.messages, c.messages);
    }
}

TEST_F(CParamEditorTest, RowsWithoutEditingAndALinkDownDoNothing) {
    // Confirms with a valid position, so a dialog opened by mistake would lead to a write and not
    // pass unnoticed.
    m_host.answer = Choose(1);
    for (const int index : {0, 1, 2, 28, 64, 72}) {
        m_editor->EditParameter(index, "caption", 0);
    }
    // With the flag off, an editable row and a command row have to do nothing as well: no dialog,
    // no key press and no change in the block.
    g_bTransfering = 0;
    m_editor->EditParameter(17, "caption", 1);
    m_editor->EditParameter(62, "caption", 0);
    EXPECT_TRUE(m_host.shown.empty());
    EXPECT_TRUE(m_sender.sent.empty());
    EXPECT_TRUE(Changed().empty());
}

TEST_F(CParamEditorTest, ReadOnlyRowsShowTheirTextAndSendNothing) {
    g_wfmParam.strRunState = "Ready";
    // Confirms with OK, which shows that the row stays read-only because of the editor and not
    // because the dialog was cancelled.
    m_host.answer = KeepPreset();
    m_editor->EditParameter(59, "State - Read Only", 0);
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].m_strEdit, "Ready");
    EXPECT_TRUE(m_sender.sent.empty());
}

// Commands --------------------------------------------------------------------------------

TEST_F(CParamEditorTest, CommandRowsPressKeysLockAndUnlock) {
    struct Case {
        const char* name;
        int index;
        int state;                                      // "TGSTATE" position
        std::vector<std::pair<int, std::int64_t>> sent; // code, value
    };
    // Run and stop press the same key, 22, so pressing it in the wrong state would do the opposite
    // of what was asked. Run is therefore sent only from a stopped state and stop only from a
    // running one; position 5 counts as stopped too.
    const Case cases[] = {
        {"auto set", 62, 1, {{CMD_KEY_PRESS, 20}}},
        {"factory", 63, 1, {{CMD_KEY_PRESS, 17}}},
        {"run while stopped", 65, 0, {{CMD_KEY_PRESS, 22}}},
        {"run while running", 65, 1, {}},
        {"stop while running", 66, 1, {{CMD_KEY_PRESS, 22}}},
        {"stop while stopped", 66, 5, {}},
        {"lock", 69, 1, {{CMD_LOCK, 1}}},
        {"unlock", 70, 1, {{CMD_LOCK, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sender.sent.clear();
        // Cleared for each case, because the lock row sets it and the check below expects 1 after
        // that row alone.
        g_CT = 0;
        m_control->m_Trigger.SetState(Glob("TGSTATE", c.state));
        m_editor->EditParameter(c.index, "caption", 0);
        std::vector<std::pair<int, std::int64_t>> sent;
        for (const Sent& s : m_sender.sent) {
            sent.emplace_back(s.code, s.value);
            // Lock and unlock share one command and one parameter. The value tells them apart: 1
            // locks and 0 unlocks.
            if (s.code == CMD_LOCK) {
                EXPECT_EQ(s.param, 1);
            }
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(g_CT.load(), c.index == 69 ? 1 : 0);
        EXPECT_TRUE(m_host.shown.empty());
    }
}

TEST_F(CParamEditorTest, KeyWithoutAKnownPositionIsNotSent) {
    // Key numbers come from this table. With it empty the editor has no number to send, and it has
    // to drop the press and not send a made-up one.
    g_VKTable.TableClear();
    m_editor->EditParameter(62, "AutoSet", 0);
    m_editor->EditParameter(68, "Force", 0);
    EXPECT_TRUE(m_sender.sent.empty());
}

// Apply -----------------------------------------------------------------------------------

TEST_F(CParamEditorTest, ApplyWritesWithTheDialogsFieldsEachTime) {
    AlternateTrigger(*m_control);
    CPropertyFields fields;
    fields.m_nIndex = 31;
    // Position 20 is too slow for the alternate trigger and is brought down to 12. The corrected
    // position is written back into the caller's fields, so an open dialog can show it.
    fields.m_nValue = 20;
    EXPECT_TRUE(m_editor->Apply(fields));
    EXPECT_EQ(fields.m_nValue, 12);
    EXPECT_EQ(Held("HORIZ-TB"), Glob("TB", 12));
    // The fields now hold the corrected position and nothing changes in the block, yet the block
    // is sent again: Apply doesn't skip a repeated value here.
    EXPECT_TRUE(m_editor->Apply(fields));
    EXPECT_EQ(m_sender.sent.size(), 2u);

    fields.m_nIndex = 35;
    // Sub number 1 sends the choice to CH1's own trigger type, and the position then counts in the
    // "SWAPTGTYPE" list and not in the main list.
    fields.m_nSub = 1;
    fields.m_nValue = 1;
    EXPECT_TRUE(m_editor->Apply(fields));
    EXPECT_EQ(Held("TRIG-SWAP-CH1-TYPE"), Glob("SWAPTGTYPE", 1));
    EXPECT_TRUE(m_host.shown.empty());
}

TEST_F(CParamEditorTest, ApplySkipsTheRefusalsBeforeTheDialogButNotTheOthers) {
    AlternateTrigger(*m_control);
    CPropertyFields fields;
    fields.m_nIndex = 22; // math display: refused before the dialog only
    fields.m_nValue = 1;
    EXPECT_TRUE(m_editor->Apply(fields));
    EXPECT_EQ(Held("MATH-DISP"), 1);

    fields.m_nIndex = 3; // XY under the alternate trigger
    fields.m_nValue = 1;
    // The accepted call above has already sent a block, so the record is emptied before checking
    // that the refused one sends nothing.
    m_sender.sent.clear();
    EXPECT_FALSE(m_editor->Apply(fields));
    EXPECT_EQ(m_host.messages, std::vector<std::string>{kTGType});
    EXPECT_TRUE(m_sender.sent.empty());

    // Apply also reports false for a row that it has no write for.
    fields.m_nIndex = 58;
    EXPECT_FALSE(m_editor->Apply(fields));
}

TEST_F(CParamEditorTest, TimeBaseChangeClearsTheChannelBuffersUnlessStopped) {
    Bytes ch1(16, 0x55);
    unsigned char* saved1 = ADBufferCH1;
    unsigned char* saved2 = ADBufferCH2;
    const int savedDepth = g_DepthSize;
    ADBufferCH1 = ch1.data();
    // One channel has a buffer and the other has none, so the clearing has to cope with a null
    // pointer.
    ADBufferCH2 = nullptr;
    // The depth tells how many bytes are cleared. It must not exceed the size of ch1, or the
    // clearing would run past its end.
    g_DepthSize = static_cast<int>(ch1.size());

    // A stopped instrument sends no new record, so clearing now would lose the waveform on show.
    // The edit is still sent.
    g_wfmParam.strRunState = "STOP";
    m_host.answer = Choose(Ui("TB", 20));
    m_editor->EditParameter(31, "Scale", 0);
    EXPECT_EQ(ch1, Bytes(16, 0x55));

    g_wfmParam.strRunState = "Ready";
    // The same choice again, and just the run state differs. The samples become zero, so no
    // waveform taken at the old time base is left on show.
    m_editor->EditParameter(31, "Scale", 0);
    EXPECT_EQ(ch1, Bytes(16, 0));
    EXPECT_EQ(m_sender.sent.size(), 2u);

    // ch1 ends with this test, so the shared pointers and the depth must be put back before it
    // returns.
    ADBufferCH1 = saved1;
    ADBufferCH2 = saved2;
    g_DepthSize = savedDepth;
}

// Guards and dialog texts -------------------------------------------------------------------

TEST_F(CParamEditorTest, GuardRoutines) {
    // A null result means that nothing stands in the way. Position 2 is not the alternate type and
    // passes by that alone, while position 5 passes because no blocking setting is on yet.
    EXPECT_EQ(m_editor->CheckAlterTrigger(2), nullptr);
    EXPECT_EQ(m_editor->CheckAlterTrigger(5), nullptr);
    m_control->m_Control.SetMulWin(1);
    EXPECT_STREQ(m_editor->CheckAlterTrigger(5),
                 "Alter trigger mode is inactive in Dual-Window mode!");
    // The dual window is still on, so two reasons apply now. The XY text is expected, which fixes
    // the order in which the reasons are tried.
    m_control->m_Display.SetFormat(1);
    EXPECT_STREQ(m_editor->CheckAlterTrigger(5), "Alter trigger mode is inactive in XY mode!");

    // Time base 3 is lower than the minimums in the table. A result above 3 is therefore a minimum
    // that was applied, and a result of 3 means that the depth has none for that number of
    // channels.
    m_control->m_Timebase.SetTb(3);
    struct Case {
        int depth;
        bool bothOn;
        int clamped;
    };
    for (const Case& c :
         {Case{0, false, 6}, Case{0, true, 7}, Case{4, false, 10}, Case{6, true, 14},
          Case{7, false, 14}, Case{7, true, 3}, Case{1, false, 3}}) {
        m_control->m_Channel[0].SetDisp(1);
        // CH1 is on throughout, so this switch decides between one and two active channels. At
        // depth 0 the second channel raises the minimum from 6 to 7.
        m_control->m_Channel[1].SetDisp(c.bothOn ? 1 : 0);
        EXPECT_EQ(m_editor->ClampTimeBase(c.depth), c.clamped) << c.depth << " " << c.bothOn;
    }
    // Depth 4 with CH1 alone has a minimum of 10, so 9 is too fast and 10 is the first time base
    // allowed.
    m_control->m_Acquire.SetStoreDepth(4);
    m_control->m_Channel[1].SetDisp(0);
    EXPECT_TRUE(m_editor->IsTimeBaseTooFast(9));
    EXPECT_FALSE(m_editor->IsTimeBaseTooFast(10));
}

TEST_F(CParamEditorTest, ChoicesAndPresentTexts) {
    CPropertyFields fields;
    fields.m_nRow = 14;
    const auto depths = m_editor->Choices(fields);
    ASSERT_TRUE(depths.has_value());
    EXPECT_EQ(depths->size(), g_UISysTable.GetUISysData("ACDEPTH")->names.size());

    fields.m_nRow = 6;
    EXPECT_EQ(m_editor->Choices(fields), (std::vector<CString>{CString("0")}));

    fields.m_nRow = 4;
    // While scanning, the persistence row offers a single entry and not the full list.
    g_wfmParam.strRunState = "Scan";
    EXPECT_EQ(m_editor->Choices(fields)->size(), 1u);

    fields.m_nRow = 35;
    // The same row number now gives the list of a channel's own trigger types, whose first name is
    // compared below.
    fields.m_bSwapChannel = 1;
    EXPECT_EQ(m_editor->Choices(fields)->front(),
              CString(g_UISysTable.GetUISysData("SWAPTGTYPE")->names.front()));

    // These rows take typed text, only show a value or act as commands. They give no list at all,
    // which callers have to tell apart from an empty one.
    for (const int textRow : {18, 19, 30, 33, 58, 59, 28, 70}) {
        fields.m_nRow = textRow;
        EXPECT_FALSE(m_editor->Choices(fields).has_value()) << textRow;
    }

    // PresentText goes by m_nIndex and Choices by m_nRow, so setting one does not move the other.
    // The expected text is the run state that was set above.
    fields.m_nIndex = 59;
    EXPECT_EQ(m_editor->PresentText(fields), CString("Scan"));
    fields.m_nIndex = 17;
    EXPECT_FALSE(m_editor->PresentText(fields).has_value());
}

} // namespace
