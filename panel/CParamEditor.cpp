/*
 * Turns the edit of one numbered parameter row into writes in the shared parameter block and sends
 * the block to the instrument. EditParameter, which runs the dialog, and Apply, which takes fields
 * already filled in, both build a CCall, let RunRow pick the row's function and end in Finish,
 * which sends, unlocks and shows a refusal. The call holds g_csLock except while the dialog is
 * open, so what a row read before the dialog may be stale after it. Choices and PresentText give
 * the dialog its lists and texts by the same row numbers.
 */
#include "panel/CParamEditor.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/ProtocolCodes.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr int kAlternateType = 5; // trigger type position of the alternate trigger
constexpr int kXYFormat = 1;      // display format
constexpr int kFftMode = 3;       // math mode position
constexpr int kAverageMode = 2;   // acquisition mode
constexpr int kPeakType = 1;      // acquisition type position that allows no depth change
// Sub-selectors 1 and 2 stand for the alternate trigger of CH1 and CH2, so the rows use sub - 1 as
// the channel index, and only when the sub is not this one.
constexpr int kMainTrigger = 3;   // trigger sub-selector of the main trigger
// Compare this with a result of Glob, not with a list position from the dialog: the two number the
// depths differently.
constexpr int kDeepMemory = 7;    // global store-depth index of the longest memory

// Shown when the parser of a text row refuses what was typed.
constexpr char szValueNotTaken[2][96] = {
    "The value typed is not a number this setting takes: nothing was written.",
    "输入的值不是此参数可取的数值，未写入任何设置。",
};

// The global index of position ui of the outside list, -1 outside the list.
int Glob(const char* list, int ui) {
    // The list pointer is dereferenced at once, so list must be a name the table knows. A dialog
    // value is a position in such a list; where a list exists, the block mostly takes the global
    // index instead.
    return g_UISysTable.GetGlobeIndex(ui, *g_UISysTable.GetUISysData(list));
}

// A channel other than 0 counts as CH2, so callers check the range first. ChannelKey(0, "POS")
// gives "VERT-CH1-POS".
std::string ChannelKey(int ch, const char* item) {
    return std::string(ch == 0 ? "VERT-CH1-" : "VERT-CH2-") + item;
}

std::string SwapKey(int ch, const char* item) {
    return std::string(ch == 0 ? "TRIG-SWAP-CH1-" : "TRIG-SWAP-CH2-") + item;
}

// Model types whose fine volts/div steps lie above the coarse value.
bool IsFineAboveModel(int model) {
    return model == 6 || model == 8 || model == 9 || model == 11;
}

bool IsScan() {
    return g_wfmParam.strRunState == "Scan";
}

// 16-bit steps of the level arithmetic: the low 16 bits, sign-extended.
short Low16(int value) {
    // 40000 becomes -25536: a level outside the 16-bit range wraps and is not clamped.
    return static_cast<short>(value);
}

} // namespace

// One call of a row: the dialog's fields, the lock, and what the row decided. Rows
// preset the fields, refuse, run the dialog and write through it; in Apply the presets
// and the refusals before the dialog do nothing and the dialog is already closed.
class CParamEditor::CCall {
public:
    // The lock is taken by the last initializer, so the row's checks and presets run under
    // g_csLock from the start. One CCall serves one row and must not be built by code that needs
    // the lock free.
    CCall(IParamEditHost& host, CPropertyFields& fields, bool apply, int sub)
        : f(fields), apply(apply), sub(sub), m_host(host), m_lock(g_csLock) {}

    CPropertyFields& f;
    const bool apply;
    const int sub;          // the sub-selector of the row
    bool bothOn = false;    // CH1 and CH2 shown when the call began
    bool changed = false;   // the block was written: it is sent
    std::optional<int> key; // a key position to press after the row
    CString message;        // the refusal to show after the lock is released

    // In Apply the fields already hold the user's choice, and a preset would overwrite it with the
    // instrument's present value.
    void Value(int value) {
        if (!apply) {
            f.m_nValue = value;
        }
    }
    void Text(const CString& text) {
        if (!apply) {
            f.m_strEdit = text;
        }
    }
    void Swap(BOOL swap) {
        if (!apply) {
            f.m_bSwapChannel = swap;
        }
    }
    void Sub() {
        if (!apply) {
            f.m_nSub = sub;
        }
    }
    // A refusal that ends the call when cond holds.
    template <std::size_t N> bool Refuse(bool cond, const char (&table)[2][N]) {
        if (cond) {
            // The text is only stored, because the lock is still held; Finish shows it. Returning
            // cond lets rows chain refusals with ||, so the first one that holds supplies the
            // message and the later ones are not tested.
            message = LanguageText(table);
        }
        return cond;
    }
    void RefuseWith(const char* text) { message = text; }
    // Whether a text row's parser took the typed text (result not 0); when it did not,
    // the user is told that nothing was written.
    bool Parsed(int result) { return !Refuse(result == 0, szValueNotTaken); }
    // A refusal before the dialog; Apply does not repeat it.
    template <std::size_t N> bool RefuseBefore(bool cond, const char (&table)[2][N]) {
        // The test of apply comes first, so in Apply no message is stored even when cond holds. A
        // rule that must also hold for Apply therefore needs Refuse after the dialog.
        return !apply && Refuse(cond, table);
    }
    // The dialog of a list row: true on OK with an entry selected.
    bool ListDialog() { return Modal() && f.m_nValue >= 0; }
    // The dialog of a text row: true on OK.
    bool TextDialog() { return Modal(); }

    void Write(const std::string& key, std::int64_t value) {
        // The block counts as changed even when the value equals the old one. Several writes of
        // one row go out together in the single send that Finish makes.
        WriteWithoutSend(key, value);
        changed = true;
    }
    // A write that reaches the instrument only with the row's other writes.
    void WriteWithoutSend(const std::string& key, std::int64_t value) {
        CarrowelParam.PCParamToDSOdata(key, value, g_pSysParamBuffer);
    }
    void Press(const char* name) {
        // The press is only noted here and sent by Finish. A name the key table does not know
        // leaves key empty, and then nothing is pressed.
        const int position = g_VKTable.GetVKKeyPos(name);
        if (position != CVKTable_Carrowel::kNoKey) {
            key = position;
        }
    }
    void Unlock() {
        // Unlocking a unique_lock that owns nothing throws, hence the test.
        if (m_lock.owns_lock()) {
            m_lock.unlock();
        }
    }

private:
    bool Modal() {
        // Apply goes on without giving up the lock, so its row sees one unbroken state.
        if (apply) {
            return true;
        }
        // The dialog may stay open for long, and the receive thread needs g_csLock meanwhile. The
        // lock is taken again before the result is looked at, also on Cancel, so a row can go on
        // as if it had never been released; only the values it read earlier may be out of date.
        m_lock.unlock();
        const int result = m_host.RunPropertyDialog();
        m_lock.lock();
        return result == IDOK;
    }

    IParamEditHost& m_host;
    std::unique_lock<CCriticalSection> m_lock;
};

CParamEditor::CParamEditor(CParamControl& control, CDSOSetup& sender, IParamEditHost& host)
    : m_control(control), m_sender(sender), m_host(host) {}

void CParamEditor::EditParameter(int index, const CString& caption, int sub) {
    // Without a running transfer and receive thread the call ends silently, before the dialog's
    // fields are touched.
    if (g_bTransfering == 0 || g_bRunThreadR == 0) {
        return;
    }
    CPropertyFields& fields = m_host.PropertyFields();
    fields.SetRowId(index);
    fields.SetCaption(caption);
    // RunRow picks the function by m_nIndex, so it must be set before that call. m_bSwapChannel is
    // cleared because not each row sets it, and a 1 left by an earlier row would make Choices list
    // the wrong trigger types.
    fields.m_nIndex = index;
    fields.m_bSwapChannel = 0;
    CCall call(m_host, fields, false, sub);
    // This is the state before the dialog opens. TimeBaseRow works with it after OK, whereas other
    // rows ask for the channels again.
    call.bothOn = BothChannelsOn();
    RunRow(call);
    Finish(call);
}

bool CParamEditor::Apply(CPropertyFields& fields) {
    const int index = fields.m_nIndex;
    // Rows 58 and 59 only show a text and 28 has no function in RunRow, so there is nothing to
    // apply. The commands from 62 on are left out too: they press keys or send a lock, and have no
    // value to apply.
    if (index < 3 || index > 61 || index == 28 || index == 58 || index == 59) {
        return false;
    }
    CCall call(m_host, fields, true, fields.m_nSub);
    call.bothOn = BothChannelsOn();
    RunRow(call);
    return Finish(call);
}

bool CParamEditor::Finish(CCall& c) {
    bool sent = false;
    // The block is handed over before the lock is released, so no thread that respects g_csLock
    // can alter it between the row's writes and this call.
    if (c.changed && g_pSysParamBuffer != nullptr) {
        m_sender.SendCommand(CMD_WRITE_SYSPARAM, -1, Null_Menu, -1, -1, -1, 0, 1,
                             reinterpret_cast<const unsigned char*>(g_pSysParamBuffer),
                             g_SysParamLen, 0, 0, 0, -1);
        sent = true;
    }
    // A message box may wait for the user, so the lock must be free before it is shown.
    c.Unlock();
    if (!c.message.IsEmpty()) {
        m_host.ShowMessage(c.message);
    }
    // A key press goes out after the block and does not count for the result: true means that the
    // parameter block was handed to the sender.
    if (c.key) {
        m_sender.SendCommand(CMD_KEY_PRESS, -1, Null_Menu, -1, *c.key, -1, 0, 1, nullptr, 0, 0, 0,
                             0, -1);
    }
    return sent;
}

void CParamEditor::RunRow(CCall& c) {
    // The ranges do not overlap, so the order of the tests does not matter. Rows 28 and 64 and
    // numbers outside 3..70 match none of them and do nothing; Finish then finds nothing to send.
    const int index = c.f.m_nIndex;
    if (index >= 3 && index <= 8) {
        DisplayRow(c);
    } else if (index >= 9 && index <= 13) {
        AcquireRow(c);
    } else if (index == 14) {
        StoreDepthRow(c);
    } else if (index >= 15 && index <= 21) {
        ChannelRow(c);
    } else if (index >= 22 && index <= 26) {
        MathRow(c);
    } else if (index == 29 || index == 31) {
        TimeBaseRow(c);
    } else if (index == 27 || index == 30) {
        HorizontalRow(c);
    } else if (index >= 32 && index <= 59) {
        TriggerRow(c);
    } else if (index == 60 || index == 61) {
        MeasureRow(c);
    } else if (index >= 62 && index <= 70 && index != 64) {
        CommandRow(c);
    }
}

// Display -------------------------------------------------------------------------------

void CParamEditor::DisplayRow(CCall& c) {
    const CDisplaySetup& display = m_control.m_Display;
    // The status poll goes on while the dialog is open: the refusals and the writes after
    // OK read the instrument's state as it is then.
    const auto T = [this] { return m_control.m_Trigger.GetTypeIndex(); };
    const auto M = [this] { return m_control.m_Math.GetModeIndex(); };
    switch (c.f.m_nIndex) {
    case 3: {
        c.Value(display.GetFormat());
        if (c.RefuseBefore(T() == kAlternateType, szTGType) || !c.ListDialog()) {
            return;
        }
        const int v = c.f.m_nValue;
        // Choosing the format already in use writes nothing. Apply skips this test and writes in
        // any case.
        if (!c.apply && v == display.GetFormat()) {
            return;
        }
        const bool fft = M() == kFftMode;
        // In FFT mode format 0 is replaced by 2, the format that MathRow sets on entering that
        // mode. So v = 0 writes format 2 and menu 1, while v = 1 stays 1.
        const int w = (fft && v == 0) ? 2 : v;
        // Apply skipped the refusal before the dialog. It repeats only the narrower rule, that the
        // alternate trigger excludes the XY format, and lets the other formats through.
        if (c.apply && c.Refuse(T() == kAlternateType && w == kXYFormat, szTGType)) {
            return;
        }
        c.Write("DISPLAY-FORMAT", w);
        c.Write("CONTROL-DISP-MENU",
                (fft || v == kXYFormat) ? 1 : m_control.m_Control.GetDispMenu());
        return;
    }
    case 4: {
        c.Value(display.GetPersistIndex());
        if (c.RefuseBefore(M() == kFftMode, szFFTMode) || c.RefuseBefore(IsScan(), szScanMode) ||
            !c.ListDialog()) {
            return;
        }
        const int g = Glob("PERSIST", c.f.m_nValue);
        // Global index 0 stays allowed under the alternate trigger. The type is read again here
        // because it may have changed while the dialog was open.
        if (c.Refuse(g > 0 && T() == kAlternateType, szTGType)) {
            return;
        }
        c.Write("DISPLAY-PERSIST", g);
        return;
    }
    default:
        break;
    }
    struct Plain {
        int index;
        int (CDisplaySetup::*get)() const;
        const char* key;
    };
    // These four rows have no conditions and no outside list, so the chosen position is written as
    // it is. A further row of this kind needs an entry here, the array size raised and its range
    // in RunRow.
    static constexpr std::array<Plain, 4> kPlain{{
        {5, &CDisplaySetup::GetMode, "DISPLAY-MODE"},
        {6, &CDisplaySetup::GetContrast, "DISPLAY-CONTRAST"},
        {7, &CDisplaySetup::GetGridKind, "DISPLAY-GRID-KIND"},
        {8, &CDisplaySetup::GetGridBright, "DISPLAY-GRID-BRIGHT"},
    }};
    for (const Plain& plain : kPlain) {
        if (plain.index == c.f.m_nIndex) {
            c.Value((display.*plain.get)());
            if (c.ListDialog()) {
                c.Write(plain.key, c.f.m_nValue);
            }
        }
    }
}

// Acquisition ---------------------------------------------------------------------------

void CParamEditor::AcquireRow(CCall& c) {
    CAcquireSetup& acquire = m_control.m_Acquire;
    // Read before the dialog and used only for the refusals there; the tests after OK read the
    // state anew.
    const bool peak = acquire.GetTypeIndex() == kPeakType;
    switch (c.f.m_nIndex) {
    case 9:
        c.Value(acquire.GetTypeIndex());
        if (c.RefuseBefore(m_control.m_Trigger.GetTypeIndex() == kAlternateType, szTGType) ||
            !c.ListDialog()) {
            return;
        }
        // The keys in these rows are spelt ACQURIE throughout; another spelling would be another
        // key.
        c.Write("ACQURIE-TYPE", Glob("ACTYPE", c.f.m_nValue));
        // StoreDepthRow refuses to change the depth in the peak type, so a depth other than
        // position 0 is first brought back to it. Both writes travel in the same block.
        if (acquire.GetStoreDepthIndex() != 0 && c.f.m_nValue == kPeakType) {
            c.Write("ACQURIE-STORE-DEPTH", Glob("ACDEPTH", 0));
        }
        return;
    case 10: {
        c.Value(acquire.GetMode());
        if (c.RefuseBefore(peak, szACType) || !c.ListDialog()) {
            return;
        }
        // The trigger type and the run state as they are at OK.
        const int v = c.f.m_nValue;
        if (c.Refuse(v == kAverageMode && m_control.m_Trigger.GetTypeIndex() == kAlternateType,
                     szTGType) ||
            c.Refuse(IsScan() && v == kAverageMode, szScanMode)) {
            return;
        }
        c.Write("ACQURIE-MODE", v);
        return;
    }
    case 11:
        c.Value(acquire.GetAvgIndex());
        // The first reason that holds is the one the user sees: peak type, then a mode other than
        // averaging, then scan.
        if (c.RefuseBefore(peak, szACType) ||
            c.RefuseBefore(acquire.GetMode() != kAverageMode, szACAvg) ||
            c.RefuseBefore(IsScan(), szScanMode) || !c.ListDialog()) {
            return;
        }
        c.Write("ACQURIE-AVG-CNT", Glob("ACAVG", c.f.m_nValue));
        return;
    case 12:
        c.Value(acquire.GetAcqState());
        if (c.ListDialog()) {
            // This row never writes. OK on the present state does nothing, and a different choice
            // is answered with a refusal.
            c.Refuse(c.f.m_nValue != acquire.GetAcqState(), szState);
        }
        return;
    case 13:
        c.Value(acquire.GetStopAfter());
        if (c.ListDialog()) {
            // This setting is kept in the program's own object; nothing is written to the block,
            // so nothing is sent.
            acquire.SetStopAfter(c.f.m_nValue);
        }
        return;
    default:
        return;
    }
}

void CParamEditor::StoreDepthRow(CCall& c) {
    const CAcquireSetup& acquire = m_control.m_Acquire;
    c.Value(acquire.GetStoreDepthIndex());
    if (c.RefuseBefore(m_control.m_Math.GetModeIndex() == kFftMode, szFFTMode) ||
        c.RefuseBefore(acquire.GetTypeIndex() == kPeakType, szACType) ||
        c.RefuseBefore(acquire.GetMode() == kAverageMode, szACAvg) ||
        c.RefuseBefore(m_control.m_Trigger.GetTypeIndex() == kAlternateType, szTGType) ||
        !c.ListDialog()) {
        return;
    }
    // From here on the depth is a global index, which is what kDeepMemory and ClampTimeBase
    // expect.
    const int d = Glob("ACDEPTH", c.f.m_nValue);
    if (c.Refuse(m_control.m_Display.GetFormat() == kXYFormat && d == kDeepMemory, szState)) {
        return;
    }
    const bool on1 = m_control.m_Channel[0].IsDisplayed() == 1;
    const bool on2 = m_control.m_Channel[1].IsDisplayed() == 1;
    // The time base is written back together with the depth. It differs from the present one only
    // for the model types that clamp it below.
    int tb = Glob("TB", m_control.m_Timebase.GetTbIndex());
    switch (g_wfmParam.nControlType) {
    case 0:
    case 5:
    case 12:
        if (c.Refuse(on1 && on2 && d == kDeepMemory, szState)) {
            return;
        }
        // A longer memory needs a slower time base. With d = 4, both channels shown and a time
        // base of 9, the minimum is 11 and 11 is written; a time base of 12 would stay 12.
        tb = ClampTimeBase(d);
        break;
    case 6:
    case 8:
    case 9:
    case 11:
        // on1 == on2 is true when both channels are shown and when neither is, so the deepest
        // memory needs exactly one of them. It is also refused above the fTimeDiv limit.
        if (c.Refuse(d == kDeepMemory && (on1 == on2 || g_wfmParam.fTimeDiv > 80000.0f), szState)) {
            return;
        }
        break;
    default:
        break;
    }
    c.Write("ACQURIE-STORE-DEPTH", d);
    c.Write("HORIZ-TB", tb);
}

// Vertical ------------------------------------------------------------------------------

void CParamEditor::ChannelRow(CCall& c) {
    const int index = c.f.m_nIndex;
    c.Sub();
    // Only 1 and 2 name a channel. The test comes before ch is used as an index into m_Channel and
    // g_wfmParam.
    if (c.sub != 1 && c.sub != 2) {
        return;
    }
    const int ch = c.sub - 1;
    CChannelSetup& channel = m_control.m_Channel[ch];
    const CTriggerSetup& trigger = m_control.m_Trigger;
    // In the XY format a channel counts as usable even when it is not displayed. This is read
    // before the dialog and serves only the refusals there.
    const bool shownOrXY =
        m_control.m_Display.GetFormat() == kXYFormat || channel.IsDisplayed() != 0;
    switch (index) {
    case 15:
        c.Value(channel.IsDisplayed());
        if (!c.ListDialog()) {
            return;
        }
        // Hiding or showing a channel can move the main time base too. The 1 is added to the
        // global index, not to the list position. The write shares the block with the display
        // flag, so the instrument receives both at once.
        if (c.f.m_nValue == 0 && m_control.m_Timebase.GetWinTbIndex() >= 0 &&
            m_control.m_Timebase.GetWinTbIndex() <= 6) {
            c.Write("HORIZ-TB", Glob("TB", 0) + 1);
        }
        if (c.f.m_nValue == 1 && m_control.m_Timebase.GetTbIndex() == 0) {
            c.Write("HORIZ-TB", Glob("TB", 1) + 1);
        }
        c.Write(ChannelKey(ch, "DISP"), c.f.m_nValue);
        return;
    case 16:
        c.Value(channel.GetBw20MHz());
        if (c.ListDialog()) {
            c.Write(ChannelKey(ch, "20MHZ"), c.f.m_nValue);
        }
        return;
    case 17:
        c.Value(channel.GetCoupIndex());
        if (c.ListDialog()) {
            c.Write(ChannelKey(ch, "COUP"), Glob("VCOUP", c.f.m_nValue));
        }
        return;
    case 18: {
        c.Text(channel.GetPosText());
        if (c.RefuseBefore(!shownOrXY, szState) || !c.TextDialog()) {
            return;
        }
        std::int64_t p = 0;
        if (!c.Parsed(channel.ParsePosText(c.f.m_strEdit, p))) {
            return;
        }
        // When this channel is the edge source, the trigger level moves with the trace and keeps
        // its distance from the zero level. With the zero level at 20, the trigger at 50 and a
        // typed position of 35, the new level is 35 - 20 + 50 = 65.
        if (trigger.GetEdgeSrc() == ch) {
            c.Write("TRIG-VPOS", p - g_wfmParam.sZeroLevel[ch] + g_wfmParam.sTrigLevel);
        }
        c.Write(ChannelKey(ch, "POS"), p);
        return;
    }
    case 19: {
        c.Text(channel.GetVoltText());
        // Other readings leave m_nFine as it was, so the dialog gets only 0 or 1 from here.
        if (!c.apply && (channel.GetFine() == 0 || channel.GetFine() == 1)) {
            c.f.m_nFine = channel.GetFine();
        }
        // An empty text ends the row silently, without the message about a value not taken.
        if (c.RefuseBefore(!shownOrXY, szState) || !c.TextDialog() || c.f.m_strEdit.IsEmpty()) {
            return;
        }
        int position = 0;
        int fine = 0;
        if (!c.Parsed(channel.ParseVoltText(c.f.m_strEdit, position, fine))) {
            return;
        }
        // The models that step fine values up from a coarse one give the coarse value
        // below the typed one; coarse stepping takes the one at or above it, as the other
        // models do.
        const bool above = IsFineAboveModel(g_wfmParam.nControlType);
        const bool roundUp = above && c.f.m_nFine == 0 && fine != 0;
        // The written step is position - 1, but never below 0. A parsed position of 4 writes 3, or
        // 4 when roundUp holds; position 0 writes 0. With coarse stepping the fine count from the
        // parser is dropped and 0 is written for it.
        c.Write(ChannelKey(ch, "VB"), position == 0 || roundUp ? position : position - 1);
        c.Write(ChannelKey(ch, "CNT-FINE"), c.f.m_nFine == 0 ? 0 : fine);
        c.Write(ChannelKey(ch, "FINE"), c.f.m_nFine);
        return;
    }
    case 20:
        c.Value(channel.GetProbeIndex());
        if (c.ListDialog()) {
            c.Write(ChannelKey(ch, "PROBE"), Glob("PROBE", c.f.m_nValue));
        }
        return;
    case 21:
        c.Value(channel.GetRPhase());
        if (!c.ListDialog()) {
            return;
        }
        // Inverting the trace mirrors the trigger level about the zero level: zero 20 and level 50
        // give 2 * 20 - 50 = -10. The comparison with the present phase matters, because choosing
        // the same value again would otherwise flip the level.
        if (trigger.GetEdgeSrc() == ch && c.f.m_nValue != g_wfmParam.nRPhase[ch]) {
            c.Write("TRIG-VPOS", 2 * g_wfmParam.sZeroLevel[ch] - g_wfmParam.sTrigLevel);
        }
        c.Write(ChannelKey(ch, "RPHASE"), c.f.m_nValue);
        return;
    default:
        return;
    }
}

void CParamEditor::MathRow(CCall& c) {
    const CMathSetup& math = m_control.m_Math;
    // These three are read once, before the dialog, and used for the presets and the refusals
    // there. The test of the store depth further down reads the state as it is at OK.
    const int T = m_control.m_Trigger.GetTypeIndex();
    const int F = m_control.m_Display.GetFormat();
    const int M = math.GetModeIndex();
    const int index = c.f.m_nIndex;
    switch (index) {
    case 22:
        c.Value(math.IsDisplayed());
        break;
    case 23:
        c.Value(M);
        break;
    case 24:
        c.Value(math.GetFftSrc());
        break;
    case 25:
        c.Value(math.GetFftWinIndex());
        break;
    default:
        c.Value(math.GetFftFactorIndex());
        break;
    }
    if (c.RefuseBefore(T == kAlternateType, szTGType) ||
        c.RefuseBefore(index >= 24 && M != kFftMode, szMathMode) ||
        c.RefuseBefore(F == kXYFormat, szXYMode) || !c.ListDialog()) {
        return;
    }
    const int v = c.f.m_nValue;
    switch (index) {
    case 22:
        c.Write("MATH-DISP", v);
        return;
    case 23:
        // This is the other half of the rule in StoreDepthRow, which refuses a new depth in FFT
        // mode: FFT runs with depth position 0 only.
        if (c.Refuse(m_control.m_Acquire.GetStoreDepthIndex() != 0 && v == kFftMode,
                     szACStoreDepth)) {
            return;
        }
        c.Write("MATH-MODE", Glob("MTMODE", v));
        // Entering FFT also sets the display format 2, opens the display menu and switches
        // persistence to index 0. Leaving it puts only the format back, to 0; the menu and the
        // persistence stay as they are.
        if (v == kFftMode) {
            c.Write("DISPLAY-FORMAT", 2);
            c.Write("CONTROL-DISP-MENU", 1);
            c.Write("DISPLAY-PERSIST", 0);
        } else {
            c.Write("DISPLAY-FORMAT", 0);
        }
        return;
    case 24:
        c.Write("MATH-FFT-SRC", v);
        return;
    case 25:
        c.Write("MATH-FFT-WIN", Glob("FFTWIN", v));
        return;
    default:
        c.Write("MATH-FFT-FACTOR", Glob("FFTFACTOR", v));
        return;
    }
}

// Horizontal ----------------------------------------------------------------------------

void CParamEditor::TimeBaseRow(CCall& c) {
    const bool window = c.f.m_nIndex == 29;
    const CTimebaseSetup& timebase = m_control.m_Timebase;
    c.Value(window ? timebase.GetWinTbIndex() : timebase.GetTbIndex());
    if (c.RefuseBefore(m_control.m_Display.GetFormat() == kXYFormat, szXYMode) || !c.ListDialog()) {
        return;
    }
    // Under the alternate trigger Apply limits the position and does not refuse: 20 becomes 18 in
    // the window row and 12 in the main row. The field itself is changed, so the caller finds the
    // limited value in it.
    if (c.apply && m_control.m_Trigger.GetTypeIndex() == kAlternateType) {
        c.f.m_nValue = std::min(c.f.m_nValue, window ? 18 : 12);
    }
    const int v = c.f.m_nValue;
    int winTb = 0;
    int tb = 0;
    // The fastest window positions are written to the window key alone, while the main time base
    // stays at list position 1 with both channels shown, or 0 otherwise. With both shown, v = 3
    // gives WINTB entry 3 and TB entry 1, and v = 7 goes to the general branch. This branch does
    // not ask IsTimeBaseTooFast.
    if (window && v < (c.bothOn ? 7 : 6)) {
        winTb = Glob("WINTB", v);
        tb = Glob("TB", c.bothOn ? 1 : 0);
    } else if (!window && c.bothOn && v < 1) {
        // With both channels shown the main row's position 0 is raised to 1.
        winTb = tb = Glob("TB", 1);
    } else {
        const int g = Glob(window ? "WINTB" : "TB", v);
        if (c.Refuse(IsTimeBaseTooFast(g), szState)) {
            return;
        }
        // Outside the special cases both keys get the same global index, so the window follows the
        // main time base and the other way round.
        winTb = tb = g;
    }
    c.Write("HORIZ-WIN-TB", winTb);
    c.Write("HORIZ-TB", tb);
    const CString& state = g_wfmParam.strRunState;
    // In these three states the samples in memory are kept. The writes above have already marked
    // the block as changed, so it is still sent after this return.
    if (state == "STOP" || state == "Astop" || state == "Armed") {
        return;
    }
    // A negative depth would become a huge size in the cast for memset, so it counts as 0. Each
    // buffer that is not null must hold at least this many bytes.
    const int bytes = std::max(0, g_DepthSize.load());
    for (unsigned char* buffer : {ADBufferCH1, ADBufferCH2}) {
        if (buffer != nullptr) {
            std::memset(buffer, 0, static_cast<std::size_t>(bytes));
        }
    }
}

void CParamEditor::HorizontalRow(CCall& c) {
    CTimebaseSetup& timebase = m_control.m_Timebase;
    if (c.f.m_nIndex == 27) {
        c.Value(timebase.GetWinState());
        if (c.ListDialog()) {
            c.Write("HORIZ-WIN-STATE", c.f.m_nValue);
        }
        return;
    }
    c.Text(timebase.GetTrigTimeText());
    // FFT blocks the trigger time only while the math trace is also shown, whereas StoreDepthRow
    // looks at the mode alone.
    const bool fft =
        m_control.m_Math.GetModeIndex() == kFftMode && m_control.m_Math.IsDisplayed() == 1;
    if (c.RefuseBefore(m_control.m_Display.GetFormat() == kXYFormat, szXYMode) ||
        c.RefuseBefore(fft, szFFTMode) || c.RefuseBefore(IsScan(), szScanMode) || !c.TextDialog()) {
        return;
    }
    std::int64_t x = 0;
    if (c.Parsed(timebase.ParseTrigTimeText(c.f.m_strEdit, x))) {
        c.Write("HORIZ-TRIGTIME", x);
    }
}

// Measurements and commands -------------------------------------------------------------

void CParamEditor::MeasureRow(CCall& c) {
    const bool source = c.f.m_nIndex == 60;
    c.Sub();
    // Slots count from 1 in the keys and from 0 in m_Measure: slot 3 reads m_Measure[2] and writes
    // "MEASURE-ITEM3" or "MEASURE-ITEM3-SRC". The range test must come before the index is used.
    const int slot = c.sub;
    if (slot < 1 || slot > 8) {
        return;
    }
    const CMeasureItemSetup& item = m_control.m_Measure[slot - 1];
    c.Value(source ? item.GetSrcIndex() : item.GetItemIndex());
    if (!c.ListDialog()) {
        return;
    }
    const std::string key = "MEASURE-ITEM" + std::to_string(slot);
    if (source) {
        c.Write(key + "-SRC", Glob("MSSRC", c.f.m_nValue));
    } else {
        c.Write(key, Glob("MSITEM", c.f.m_nValue));
    }
}

void CParamEditor::CommandRow(CCall& c) {
    const int state = m_control.m_Trigger.GetStateIndex();
    // Rows 65 and 66 press the same key, so the state decides whether a press is needed: 65
    // presses only when stopped and 66 only when not. Without the test a command could bring about
    // the opposite of what it asks for.
    const bool stopped = state == 0 || state == 5;
    switch (c.f.m_nIndex) {
    case 62:
        c.Press("CT-AUTOSET-KEY");
        return;
    case 63:
        c.Press("CT-DS-KEY");
        return;
    case 65:
        if (stopped) {
            c.Press("CT-RS-KEY");
        }
        return;
    case 66:
        if (!stopped) {
            c.Press("CT-RS-KEY");
        }
        return;
    case 67:
        // No dialog runs in this function, so the refusals are made with Refuse.
        if (c.Refuse(m_control.m_Display.GetFormat() == kXYFormat, szXYMode) ||
            c.Refuse(m_control.m_Trigger.GetTypeIndex() == kAlternateType, szAlter_Control)) {
            return;
        }
        c.Press("TG-PHALF-KEY");
        return;
    case 68:
        c.Press("TG-FORCE-KEY");
        return;
    default: {
        // Only rows 69 and 70 arrive here: 69 sends the lock with 1, 70 with 0. The command goes
        // out at once instead of through Finish, and the parameter block is not sent.
        if (c.Refuse(g_updateNum > 0, szLockErr)) {
            return;
        }
        const bool lock = c.f.m_nIndex == 69;
        if (lock) {
            g_CT = 1;
        }
        m_sender.SendCommand(CMD_LOCK, 1, Null_Menu, -1, lock ? 1 : 0, -1, 0, 1, nullptr, 0, 0, 0,
                             0, -1);
        return;
    }
    }
}

// Trigger -------------------------------------------------------------------------------

namespace {

// A trigger row that edits one setting of the main trigger (sub 3) or of the alternate
// trigger of a channel (subs 1, 2), each allowed only under its own trigger type.
struct PairRow {
    int index;
    int mainType;   // trigger type position the main setting needs
    int swapType;   // alternate type the channel's setting needs; -1 none
    bool halfGuard; // only the main setting is refused under the alternate trigger
    // Both getters are member pointers, so one loop serves all rows. The second one takes the
    // channel index 0 or 1.
    int (CTriggerSetup::*main)() const;
    int (CTriggerSetup::*swap)(int) const;
    const char* item; // key item after "TRIG-" or "TRIG-SWAP-CHn-"
    const char* list; // the list of the main value (null: written as chosen)
};

// The main and the channel types are positions in different lists: row 56 needs type 4 on the main
// trigger but type 3 on a channel. A new row also has to reach TriggerChoiceRow through the
// default case of TriggerRow.
constexpr std::array<PairRow, 9> kPairRows{{
    {37, 0, 0, false, &CTriggerSetup::GetEdgeSlope, &CTriggerSetup::GetSwapEdgeSlope, "EDGE-SLOPE",
     nullptr},
    {39, 1, 1, false, &CTriggerSetup::GetVideoNeg, &CTriggerSetup::GetSwapVideoNeg, "VIDEO-NEG",
     nullptr},
    {40, 1, 1, false, &CTriggerSetup::GetVideoPal, &CTriggerSetup::GetSwapVideoPal, "VIDEO-PAL",
     nullptr},
    {42, 1, 1, false, &CTriggerSetup::GetVideoSynIndex, &CTriggerSetup::GetSwapVideoSyn,
     "VIDEO-SYN", "TGSYN"},
    {45, 2, 2, false, &CTriggerSetup::GetPulseNeg, &CTriggerSetup::GetSwapPulseNeg, "PULSE-NEG",
     nullptr},
    {46, 2, 2, false, &CTriggerSetup::GetPulseWhenIndex, &CTriggerSetup::GetSwapPulseWhen,
     "PULSE-WHEN", "TGWHEN"},
    {49, 3, -1, true, &CTriggerSetup::GetSlopeSet, &CTriggerSetup::GetSwapSlopeSet, "SLOPE-SET",
     nullptr},
    {53, 3, -1, true, &CTriggerSetup::GetSlopeWhenIndex, &CTriggerSetup::GetSwapSlopeWhen,
     "SLOPE-WHEN", "TGWHEN"},
    {56, 4, 3, false, &CTriggerSetup::GetOvertimeNeg, &CTriggerSetup::GetSwapOvertimeNeg,
     "OVERTIME-NEG", nullptr},
}};

// The trigger source rows: one source key for every trigger type.
struct SourceRow {
    int index;
    int type;
    const char* list;
};

// The rows differ in the trigger type they need and in the list that turns the position into a
// global index. They all write the key TRIG-SRC.
constexpr std::array<SourceRow, 5> kSourceRows{{
    {38, 0, "TGSRC"},
    {41, 1, "TGVIDEOSRC"},
    {44, 2, "TGPLUESRC"},
    {48, 3, "TGSLOPESRC"},
    {55, 4, "TGOVERTSRC"},
}};

// The menu page of a trigger type position, by sub-selector; -1 none.
int TypeMenu(int sub, int type) {
    // The rows of the table are subs 1 to 3 and the columns the type positions: sub 3 with type 2
    // gives page 6, sub 1 with type 4 gives -1.
    static constexpr std::array<std::array<int, 6>, 3> kMenus{{
        {26, 28, 27, 29, -1, -1},
        {30, 32, 31, 33, -1, -1},
        {5, 8, 6, 22, 38, 24},
    }};
    if (sub < 1 || sub > 3 || type < 0 || type > 5) {
        return -1;
    }
    return kMenus[static_cast<std::size_t>(sub - 1)][static_cast<std::size_t>(type)];
}

bool IsTriggerMenu(int menu) {
    // The pages in TypeMenu's table all pass this test. A page added there must be added here as
    // well, or the menu would stop following the trigger type once it is on that page.
    return (menu >= 5 && menu <= 8) || (menu >= 22 && menu <= 24) || (menu >= 26 && menu <= 33) ||
           menu == 38 || menu == 39;
}

} // namespace

void CParamEditor::TriggerRow(CCall& c) {
    switch (c.f.m_nIndex) {
    case 33:
        TriggerLevelRow(c);
        return;
    case 35:
        TriggerTypeRow(c);
        return;
    case 51:
    case 52:
        TriggerSlopeRow(c);
        return;
    case 32:
    case 43:
    case 47:
    case 54:
    case 57:
    case 58:
    case 59:
        TriggerTextRow(c);
        return;
    default:
        // The default takes the rows whose value comes from a list, such as 37 or 53. A new text
        // row needs its own case above.
        TriggerChoiceRow(c);
        return;
    }
}

void CParamEditor::TriggerChoiceRow(CCall& c) {
    const CTriggerSetup& trigger = m_control.m_Trigger;
    const int T = trigger.GetTypeIndex();
    const int index = c.f.m_nIndex;
    for (const SourceRow& row : kSourceRows) {
        if (row.index == index) {
            if (index != 48 && index != 55) {
                c.Sub();
            }
            c.Value(trigger.GetEdgeSrc());
            if (c.RefuseBefore(T != row.type, szTGType) || !c.ListDialog()) {
                return;
            }
            c.Write("TRIG-SRC", Glob(row.list, c.f.m_nValue));
            return;
        }
    }
    if (index == 50) {
        c.Value(trigger.GetSlopeWin());
        if (c.RefuseBefore(T != 3, szTGType)) {
            return;
        }
        c.Swap(0);
        if (c.ListDialog()) {
            // The window choice is shared, so the main trigger and both channels get the same
            // value.
            for (const char* key :
                 {"TRIG-SLOPE-WIN", "TRIG-SWAP-CH1-SLOPE-WIN", "TRIG-SWAP-CH2-SLOPE-WIN"}) {
                c.Write(key, c.f.m_nValue);
            }
        }
        return;
    }
    // The source rows and row 50 have returned by now; the rows below need a valid sub. For the
    // main trigger ch is 2 and must not be used as a channel.
    if (c.sub < 1 || c.sub > kMainTrigger) {
        return;
    }
    const bool main = c.sub == kMainTrigger;
    const int ch = c.sub - 1;
    const bool alternate = T == kAlternateType;
    // Refuse is used here, so this rule also holds for Apply.
    if (index == 36 && c.Refuse(trigger.GetEdgeSrc() == 4, szTGSrc)) {
        return;
    }
    c.Sub();
    if (index == 34 || index == 36) {
        // The two flags are equal when the main setting is edited under the alternate trigger, or
        // a channel setting without it. Type 5 with sub 3 is refused, type 5 with sub 1 passes.
        if (c.RefuseBefore(alternate == main, szTGType)) {
            return;
        }
        if (index == 34) {
            // In the dialog path the mode is edited through the main trigger alone. Whoever sets
            // it, all three mode keys get the same value.
            if (!main && !c.apply) {
                return;
            }
            c.Swap(0);
            c.Value(trigger.GetMode());
            if (c.ListDialog()) {
                for (const char* key : {"TRIG-MODE", "TRIG-SWAP-CH1-MODE", "TRIG-SWAP-CH2-MODE"}) {
                    c.Write(key, c.f.m_nValue);
                }
            }
            return;
        }
        c.Swap(main ? 0 : 1);
        c.Value(main ? trigger.GetCoupIndex() : trigger.GetSwapCoup(ch));
        const bool video = main ? T == 1 : trigger.GetSwapType(ch) == 1;
        if (c.RefuseBefore(video, szTGCoup) || !c.ListDialog()) {
            return;
        }
        const int v = c.f.m_nValue;
        c.Write(main ? std::string("TRIG-COUP") : SwapKey(ch, "COUP"),
                (main || c.apply) ? Glob("TGCOUP", v) : v);
        return;
    }
    for (const PairRow& row : kPairRows) {
        if (row.index != index) {
            continue;
        }
        // With halfGuard a channel's setting can be edited under any trigger type; only the main
        // one is refused under the alternate trigger.
        if (c.RefuseBefore(row.halfGuard ? (alternate && main) : (alternate == main), szTGType)) {
            return;
        }
        // True means that the present type does not fit. For row 45 and sub 1, a channel type of 1
        // is refused because the row needs 2. A swapType of -1 switches the test off for channels.
        const bool needsType =
            main ? T != row.mainType : row.swapType >= 0 && trigger.GetSwapType(ch) != row.swapType;
        c.Swap(main ? 0 : 1);
        c.Value(main ? (trigger.*row.main)() : (trigger.*row.swap)(ch));
        if (c.RefuseBefore(needsType, szTGType) || !c.ListDialog()) {
            return;
        }
        const int v = c.f.m_nValue;
        // Rows without a list write the position itself. With a list, the main trigger and Apply
        // convert it to the global index, and a channel value from the dialog goes out as the
        // position.
        const bool glob = row.list != nullptr && (main || c.apply);
        c.Write(main ? std::string("TRIG-") + row.item : SwapKey(ch, row.item),
                glob ? Glob(row.list, v) : v);
        return;
    }
}

void CParamEditor::TriggerTypeRow(CCall& c) {
    const CTriggerSetup& trigger = m_control.m_Trigger;
    const int T = trigger.GetTypeIndex();
    c.Sub();
    // The channel types can be edited only under the alternate trigger. The main type stays open
    // under it, since this row is the way to leave it.
    if (c.sub < 1 || c.sub > kMainTrigger ||
        c.RefuseBefore(T != kAlternateType && c.sub != kMainTrigger, szTGType)) {
        return;
    }
    const bool main = c.sub == kMainTrigger;
    const int ch = c.sub - 1;
    c.Swap(main ? 0 : 1);
    c.Value(main ? T : trigger.GetSwapType(ch));
    if (c.ListDialog()) {
        const int v = c.f.m_nValue;
        if (main) {
            const int g = Glob("TGTYPE", v);
            // The check runs after OK, in the state that holds then, and returns the text of the
            // refusal or null.
            if (const char* refusal = CheckAlterTrigger(g)) {
                c.RefuseWith(refusal);
            } else {
                c.Write("TRIG-TYPE", g);
            }
        } else {
            c.Write(SwapKey(ch, "TYPE"), c.apply ? Glob("SWAPTGTYPE", v) : v);
        }
    }
    // The instrument's menu follows the new type, but only when a trigger page is open: sub 3 with
    // value 2 leads to page 6. A value of -1 gives no page. After a cancel or a refusal the block
    // is not marked as changed, so this write alone causes no send.
    const int target = TypeMenu(c.sub, c.f.m_nValue);
    if (target >= 0 && IsTriggerMenu(m_control.m_Control.GetMenuId())) {
        c.WriteWithoutSend("CONTROL-MENUID", target);
    }
}

void CParamEditor::TriggerLevelRow(CCall& c) {
    CTriggerSetup& trigger = m_control.m_Trigger;
    const int T = trigger.GetTypeIndex();
    c.Sub();
    if (c.sub < 1 || c.sub > kMainTrigger) {
        return;
    }
    const bool main = c.sub == kMainTrigger;
    if (c.RefuseBefore(m_control.m_Display.GetFormat() == kXYFormat, szXYMode) ||
        c.RefuseBefore(trigger.GetModeText() == "Scan", szScanMode) ||
        c.RefuseBefore((T == kAlternateType) == main, szTGType)) {
        return;
    }
    c.Swap(main ? 0 : 1);
    c.Text(main ? trigger.GetVPosText() : trigger.GetSwapVPosText(c.sub - 1));
    if (!c.TextDialog()) {
        return;
    }
    // The edge source as it is at OK.
    const int ch = main ? trigger.GetEdgeSrc() : c.sub - 1;
    const bool channel = ch == 0 || ch == 1;
    // Sources other than the two channels have no zero level and no inversion, so they get offset
    // 0 and sign 1. The test also keeps such a source from being used as an index.
    const int offset = channel ? g_wfmParam.sZeroLevel[ch] : 0;
    const int sign = channel && g_wfmParam.nRPhase[ch] == 1 ? -1 : 1;
    short level = 0;
    const int parsed = main ? trigger.ParseVPos(c.f.m_strEdit, level)
                            : trigger.ParseSwapVPos(c.f.m_strEdit, level, ch);
    if (!c.Parsed(parsed)) {
        return;
    }
    // The typed level is relative to the channel's zero level, and an inverted channel turns its
    // sign. A parsed 30 with the zero level at 20 gives 50, or -30 + 20 = -10 when inverted.
    level = Low16(Low16(level * sign) + offset);
    c.Write(main ? std::string("TRIG-VPOS") : SwapKey(ch, "VPOS"), level);
}

void CParamEditor::TriggerSlopeRow(CCall& c) {
    CTriggerSetup& trigger = m_control.m_Trigger;
    const bool first = c.f.m_nIndex == 51;
    c.Sub();
    if (c.sub < 1 || c.sub > kMainTrigger) {
        return;
    }
    // Apply takes the main path whatever the sub, so it sets the level for the main trigger and
    // both channels. In the dialog path subs 1 and 2 change only their own channel.
    const bool main = c.sub == kMainTrigger || c.apply;
    if (c.RefuseBefore(trigger.GetTypeIndex() == kAlternateType && c.sub == kMainTrigger,
                       szTGType)) {
        return;
    }
    c.Swap(0);
    const int ch = c.sub - 1;
    if (main) {
        if (c.RefuseBefore(trigger.GetTypeIndex() != 3, szTGType)) {
            return;
        }
        c.Text(first ? trigger.GetSlopeV1Text() : trigger.GetSlopeV2Text());
    } else {
        c.Text(first ? trigger.GetSwapSlopeV1Text(ch) : trigger.GetSwapSlopeV2Text(ch));
    }
    if (!c.TextDialog()) {
        return;
    }
    short level = 0;
    const char* item = first ? "SLOPE-V1" : "SLOPE-V2";
    if (!main) {
        const int parsed = first ? trigger.ParseSwapSlopeV1(c.f.m_strEdit, level, ch)
                                 : trigger.ParseSwapSlopeV2(c.f.m_strEdit, level, ch);
        if (c.Parsed(parsed)) {
            c.Write(SwapKey(ch, item), level);
        }
        return;
    }
    const int source = trigger.GetSlopeSrc();
    // The slope source is read after OK, and only channels 0 and 1 have a zero level. A parsed 30
    // with the zero level at 20 is written as 50 to all three keys.
    const int offset = (source == 0 || source == 1) ? g_wfmParam.sZeroLevel[source] : 0;
    const int parsed = first ? trigger.ParseSlopeV1(c.f.m_strEdit, level)
                             : trigger.ParseSlopeV2(c.f.m_strEdit, level);
    if (!c.Parsed(parsed)) {
        return;
    }
    level = Low16(level + offset);
    c.Write(std::string("TRIG-") + item, level);
    c.Write(SwapKey(0, item), level);
    c.Write(SwapKey(1, item), level);
}

void CParamEditor::TriggerTextRow(CCall& c) {
    CTriggerSetup& trigger = m_control.m_Trigger;
    const int T = trigger.GetTypeIndex();
    const int index = c.f.m_nIndex;
    if (index == 58 || index == 59) {
        c.Text(index == 58 ? trigger.GetFrequencyText() : trigger.GetModeText());
        // Rows 58 and 59 only show a text, so the result of the dialog is ignored and nothing is
        // written.
        c.TextDialog();
        return;
    }
    if (index == 32) {
        c.Sub();
        c.Text(trigger.GetHoldTimeText());
        if (c.RefuseBefore(T == kAlternateType, szTGType) || !c.TextDialog()) {
            return;
        }
        std::int64_t x = 0;
        if (c.Parsed(trigger.ParseHoldTime(c.f.m_strEdit, x))) {
            c.Write("TRIG-HOLDTIME", x);
        }
        return;
    }
    // A line number is asked for only when the synchronisation position is 1. The test stands
    // before the sub is checked and serves all three subs.
    if (index == 43 && c.RefuseBefore(trigger.GetVideoSynIndex() != 1, szTgVideoSync)) {
        return;
    }
    c.Sub();
    if (c.sub < 1 || c.sub > kMainTrigger) {
        return;
    }
    const bool main = c.sub == kMainTrigger;
    const int ch = c.sub - 1;
    const bool alternate = T == kAlternateType;
    // Row 54 lets a channel's slope time be edited under any trigger type, as halfGuard does for
    // rows 49 and 53; the other rows here keep to the stricter rule.
    const bool guard = index == 54 ? (alternate && main) : (alternate == main);
    if (c.RefuseBefore(guard, szTGType)) {
        return;
    }
    const int swapType = trigger.GetSwapType(ch);
    // A reference to the dialog's field: it is bound before the dialog runs, but the parsers below
    // read through it what the user has typed.
    CString& t = c.f.m_strEdit;
    std::int64_t x = 0;
    int line = 0;
    switch (index) {
    case 43:
        if (c.RefuseBefore(main ? T != 1 : swapType != 1, szTGType)) {
            return;
        }
        c.Swap(main ? 0 : 1);
        c.Text(main ? trigger.GetVideoLineText() : trigger.GetSwapVideoLineText(ch));
        // The && keeps the parser from running after Cancel, when a message about the typed text
        // would be out of place.
        if (c.TextDialog() && c.Parsed(main ? trigger.ParseVideoLine(t, line)
                                            : trigger.ParseSwapVideoLine(t, line, ch))) {
            c.Write(main ? std::string("TRIG-VIDEO-LINE") : SwapKey(ch, "VIDEO-LINE"), line);
        }
        return;
    case 47:
        if (c.RefuseBefore(main && T != 2, szTGType) ||
            c.RefuseBefore(m_control.m_Display.GetFormat() == kXYFormat, szXYMode)) {
            return;
        }
        c.Text(main ? trigger.GetPulseTimeText() : trigger.GetSwapPulseTimeText(ch));
        c.Swap(main ? 0 : 1);
        // The channel's type is tested only after the text and the swap flag have been preset,
        // while the main trigger was tested at the top of the case.
        if (c.RefuseBefore(!main && swapType != 2, szTGType) || !c.TextDialog()) {
            return;
        }
        if (c.Parsed(main || !c.apply ? trigger.ParsePulseTime(t, x)
                                      : trigger.ParseSwapPulseTime(t, x, ch))) {
            c.Write(main ? std::string("TRIG-PULSE-TIME") : SwapKey(ch, "PULSE-TIME"), x);
        }
        return;
    case 54:
        c.Swap(0);
        if (c.RefuseBefore(main && T != 3, szTGType)) {
            return;
        }
        c.Text(main ? trigger.GetSlopeTimeText() : trigger.GetSwapSlopeTimeText(ch));
        if (c.TextDialog() &&
            c.Parsed(main ? trigger.ParseSlopeTime(t, x) : trigger.ParseSwapSlopeTime(t, x, ch))) {
            c.Write(main ? std::string("TRIG-SLOPE-TIME") : SwapKey(ch, "SLOPE-TIME"), x);
        }
        return;
    default:
        // Only row 57 gets here. Overtime is position 4 among the main types and position 3 among
        // a channel's types.
        if (c.RefuseBefore(main ? T != 4 : swapType != 3, szTGType)) {
            return;
        }
        c.Text(main ? trigger.GetOvertimeTimeText() : trigger.GetSwapOvertimeTimeText(ch));
        if (c.TextDialog() && c.Parsed(main ? trigger.ParseOvertimeTime(t, x)
                                            : trigger.ParseSwapOvertimeTime(t, x, ch))) {
            c.Write(main ? std::string("TRIG-OVERTIME-TIME") : SwapKey(ch, "OVERTIME-TIME"), x);
        }
        return;
    }
}

// Guards --------------------------------------------------------------------------------

bool CParamEditor::BothChannelsOn() const {
    return m_control.m_Channel[0].IsDisplayed() == 1 && m_control.m_Channel[1].IsDisplayed() == 1;
}

std::optional<int> CParamEditor::MinimumTimeBase(int depth, bool bothOn) const {
    // The result is a global time base index; a smaller index is a faster time base. Depth 4 needs
    // at least 10 with one channel and 11 with two. No value means no limit. That includes the
    // deepest memory with both channels shown, a pair that StoreDepthRow refuses for the model
    // types it lists.
    switch (depth) {
    case 0:
        return bothOn ? 7 : 6;
    case 4:
        return bothOn ? 11 : 10;
    case 6:
        return bothOn ? 14 : 13;
    case kDeepMemory:
        return bothOn ? std::nullopt : std::optional<int>(14);
    default:
        return std::nullopt;
    }
}

const char* CParamEditor::CheckAlterTrigger(int type) const {
    // Null means that the type may be set, and types other than the alternate one pass at once.
    // The conditions are tried in a fixed order, so when several fail the user is told of the
    // first, beginning with the store depth.
    if (type != kAlternateType) {
        return nullptr;
    }
    const CAcquireSetup& acquire = m_control.m_Acquire;
    if (acquire.GetStoreDepthIndex() != 0) {
        return LanguageText(szAlter_StoreDepth);
    }
    if (acquire.GetMode() == kAverageMode || acquire.GetTypeIndex() == kPeakType) {
        return LanguageText(szAlter_ACmode);
    }
    if (m_control.m_Display.GetFormat() == kXYFormat) {
        return LanguageText(szAlter_XYmode);
    }
    if (m_control.m_Math.IsDisplayed() == 1) {
        return LanguageText(szAlter_Mthmode);
    }
    if (m_control.m_Control.GetMulWin() == 1) {
        return LanguageText(szAlter_MulWin);
    }
    return nullptr;
}

int CParamEditor::ClampTimeBase(int depth) const {
    const int tb = Glob("TB", m_control.m_Timebase.GetTbIndex());
    // The depth comes from the caller because it is the newly chosen one, which the setup object
    // may not show yet. An index equal to the minimum is kept, and the result is never below the
    // present time base.
    const std::optional<int> minimum = MinimumTimeBase(depth, BothChannelsOn());
    return minimum && tb < *minimum ? *minimum : tb;
}

bool CParamEditor::IsTimeBaseTooFast(int timeBase) const {
    // Here the time base is new and the depth is the present one, the reverse of ClampTimeBase.
    // Both sides must be global indices to be compared. A depth without a limit gives false.
    const int depth = Glob("ACDEPTH", m_control.m_Acquire.GetStoreDepthIndex());
    const std::optional<int> minimum = MinimumTimeBase(depth, BothChannelsOn());
    return minimum && timeBase < *minimum;
}

// The dialog's lists and texts --------------------------------------------------------

namespace {

template <std::size_t Rows, std::size_t Cols, std::size_t Groups>
std::vector<CString> TableChoices(const TextTable<Rows, Cols>& table, const int (&counts)[Groups],
                                  int group) {
    std::vector<CString> names;
    // The count is limited to the table's width, so a count that is too large cannot read past a
    // row and a negative one gives an empty list. group is not checked and must lie below Groups.
    const int count = std::clamp(counts[group], 0, static_cast<int>(Cols));
    for (int i = 0; i < count; ++i) {
        names.push_back(ChoiceText(table, static_cast<int>(Groups), group, i));
    }
    return names;
}

std::vector<CString> ListChoices(const char* list) {
    const SegmentData& data = *g_UISysTable.GetUISysData(list);
    std::vector<CString> names;
    // Both limits are needed: count says how many entries are in use, and size() how many exist.
    for (int i = 0; i < data.count && i < static_cast<int>(data.names.size()); ++i) {
        names.emplace_back(data.names[static_cast<std::size_t>(i)]);
    }
    return names;
}

// The outside list of a list row, or null.
const char* OutsideList(int row) {
    struct Entry {
        int row;
        const char* list;
    };
    static constexpr std::array<Entry, 21> kLists{{
        {9, "ACTYPE"},      {11, "ACAVG"},  {14, "ACDEPTH"},    {17, "VCOUP"},
        {20, "PROBE"},      {23, "MTMODE"}, {25, "FFTWIN"},     {26, "FFTFACTOR"},
        {29, "WINTB"},      {31, "TB"},     {36, "TGCOUP"},     {38, "TGSRC"},
        {41, "TGVIDEOSRC"}, {42, "TGSYN"},  {44, "TGPLUESRC"},  {46, "TGWHEN"},
        {48, "TGSLOPESRC"}, {53, "TGWHEN"}, {55, "TGOVERTSRC"}, {60, "MSSRC"},
        {61, "MSITEM"},
    }};
    for (const Entry& entry : kLists) {
        // The array has a fixed size. If entries were removed without lowering it, the rest would
        // hold null lists, which this test passes over.
        if (entry.list != nullptr && entry.row == row) {
            return entry.list;
        }
    }
    return nullptr;
}

} // namespace

std::optional<std::vector<CString>> CParamEditor::Choices(const CPropertyFields& fields) const {
    // The list is chosen by m_nRow. A row with no list gives no value, which differs from an empty
    // list.
    const int row = fields.m_nRow;
    const CDisplaySetup& display = m_control.m_Display;
    switch (row) {
    case 3:
        return TableChoices(strDsParam, nDsParam, 0);
    case 4: {
        std::vector<CString> names = ListChoices("PERSIST");
        // In scan mode only the first persistence entry is offered.
        if (m_control.m_Trigger.GetModeText() == "Scan" && names.size() > 1) {
            names.resize(1);
        }
        return names;
    }
    case 5:
        return TableChoices(strDsParam, nDsParam, 2);
    case 6:
    case 8: {
        const int most = row == 6 ? display.GetMaxContrast() : display.GetMaxGridBright();
        // A maximum of 0 leaves a single step, so the list is just "0" and the table is not used.
        if (most == 0) {
            return std::vector<CString>{CString("0")};
        }
        return TableChoices(strDsParam, nDsParam, row == 6 ? 4 : 6);
    }
    case 7:
        return TableChoices(strDsParam, nDsParam, 5);
    case 10:
        return TableChoices(strAcParam, nAcParam, 1);
    case 12:
        return TableChoices(strAcParam, nAcParam, 3);
    case 13:
        return TableChoices(strAcParam, nAcParam, 4);
    case 15:
        return TableChoices(strVtParam, nVtParam, 0);
    case 16:
        return TableChoices(strVtParam, nVtParam, 1);
    case 21:
        return TableChoices(strVtParam, nVtParam, 8);
    case 22:
        return TableChoices(strMtParam, nMtParam, 0);
    case 24:
        return TableChoices(strMtParam, nMtParam, 2);
    case 27:
        return TableChoices(strHzParam, nHzParam, 0);
    case 34:
        return TableChoices(strTgParam, nTgParam, 0);
    case 35:
        // TriggerTypeRow sets the swap flag before the dialog opens, so that this picks the
        // channel's shorter or the main list to match the positions it presets.
        return ListChoices(fields.m_bSwapChannel != 0 ? "SWAPTGTYPE" : "TGTYPE");
    case 37:
        return TableChoices(strTgParam, nTgParam, 3);
    case 39:
        return TableChoices(strTgParam, nTgParam, 5);
    case 40:
        return TableChoices(strTgParam, nTgParam, 6);
    case 45:
    case 56:
        return TableChoices(strTgParam, nTgParam, 10);
    case 49:
        return TableChoices(strTgParam, nTgParam, 13);
    case 50:
        return TableChoices(strTgParam, nTgParam, 14);
    default:
        break;
    }
    if (const char* list = OutsideList(row)) {
        return ListChoices(list);
    }
    return std::nullopt;
}

std::optional<CString> CParamEditor::PresentText(const CPropertyFields& fields) const {
    const CTriggerSetup& trigger = m_control.m_Trigger;
    const int sub = fields.m_nSub;
    const bool main = sub == kMainTrigger;
    const bool swap = sub == 1 || sub == 2;
    const int ch = sub - 1;
    // The first switch takes the rows whose text does not depend on the main trigger or a channel,
    // and rows 18 and 19, which accept a channel only. The rows in the second switch need a valid
    // sub and are reached only after it has been checked.
    switch (fields.m_nIndex) {
    case 18:
    case 19:
        if (!swap) {
            return std::nullopt;
        }
        return fields.m_nIndex == 18 ? m_control.m_Channel[ch].GetPosText()
                                     : m_control.m_Channel[ch].GetVoltText();
    case 30:
        return m_control.m_Timebase.GetTrigTimeText();
    case 32:
        return trigger.GetHoldTimeText();
    case 51:
        return trigger.GetSlopeV1Text();
    case 52:
        return trigger.GetSlopeV2Text();
    case 54:
        return trigger.GetSlopeTimeText();
    case 58:
        return trigger.GetFrequencyText();
    case 59:
        return trigger.GetModeText();
    default:
        break;
    }
    // Without this test a sub outside 1..3 would reach the channel getters with a wrong index.
    if (!main && !swap) {
        return std::nullopt;
    }
    switch (fields.m_nIndex) {
    case 33:
        return main ? trigger.GetVPosText() : trigger.GetSwapVPosText(ch);
    case 43:
        return main ? trigger.GetVideoLineText() : trigger.GetSwapVideoLineText(ch);
    case 47:
        return main ? trigger.GetPulseTimeText() : trigger.GetSwapPulseTimeText(ch);
    case 57:
        return main ? trigger.GetOvertimeTimeText() : trigger.GetSwapOvertimeTimeText(ch);
    default:
        return std::nullopt;
    }
}
