// CParamEditor: the write direction of the parameter tree. For one parameter row it
// presets the property dialog from the settings model, refuses the edit where the
// instrument's present state forbids it, and after OK writes the value, and the values
// that must change with it, into the mirrored system-parameter block at the places the
// buffer-key table gives; then it sends the whole block (CMD_WRITE_SYSPARAM, which the
// command channel puts at the front of the queue). A few rows instead press a front-panel
// key or lock or unlock the instrument. The dialog's Apply runs the after-OK part of the
// row with the dialog's fields while the dialog stays open. The editor also gives each
// list row's choices and each text row's present text to the dialog.
//
// Rows (parameter indexes): 3-27, 29-31 settings; 32-59 the trigger, where sub 3 edits
// the main trigger and subs 1 and 2 the alternate trigger's settings of CH1 and CH2;
// 60-61 the measurement slots 1-8; 62-70 keys, lock and unlock. Index 71 (the virtual
// panel) is the tree's own.
//
// Threads: the user-interface thread only. g_csLock is held from the first write into
// the block until the command channel has copied the block, and while the channel
// buffers are cleared; it is released while the dialog or a message box is shown.
//
// Behaviour chosen where the plain design would do harm:
// - A list closed with no entry selected is taken as Cancel.
// - The store depth is written with the present time base (raised to the depth's
//   minimum on the models that have one), never with time-base index 0.
// - A key whose position the key table does not give is not sent.
// - Rows that would send the block unchanged send nothing: the acquisition state (which
//   the program cannot change) is refused with "Control is inactive in current state!";
//   the alternate trigger's first slope level writes its channel's level key.
// - The channel buffers are cleared only where they are allocated.
// - A volts/div typed in coarse stepping on a model whose fine steps lie above the coarse
//   value is written as the coarse value at or above it (not the one below it).
// - A typed text that the row's parser refuses (letters where a number is expected) writes
//   nothing, as before, and says so in a message instead of closing without a word.
#pragma once

#include "link/CDSOSetup.h"
#include "link/CParamControl.h"
#include "panel/CPropertyFields.h"
#include "panel/IParamEditHost.h"
#include "platform/CString.h"

#include <optional>
#include <vector>

class CParamEditor {
public:
    // sender: the command channel every command goes through (the model's m_Sender in
    // the program). All three must outlive the editor.
    CParamEditor(CParamControl& control, CDSOSetup& sender, IParamEditHost& host);

    // Edits row index (0..70) with the tree item's caption and sub-selector. Does nothing
    // unless the link is up (g_bTransfering and g_bRunThreadR), and nothing for indexes
    // without a row.
    void EditParameter(int index, const CString& caption, int sub);
    // The dialog's Apply for fields.m_nIndex: the after-OK part of the row with the
    // fields (the normalised text goes back into m_strEdit). True when the block was sent.
    bool Apply(CPropertyFields& fields);

    // The choice names of a list row, or nullopt for a text row.
    std::optional<std::vector<CString>> Choices(const CPropertyFields& fields) const;
    // The present text of a text row for the dialog's Refresh, or nullopt to keep it.
    std::optional<CString> PresentText(const CPropertyFields& fields) const;

    // Guard routines. CheckAlterTrigger: type is a global index of "TGTYPE"; the message
    // that refuses it, or null when allowed. ClampTimeBase: the present time base as a
    // global index of "TB", raised to the minimum of depth (a global index of "ACDEPTH")
    // for the present channels. IsTimeBaseTooFast: the global time-base index lies below
    // the minimum of the present depth and channels.
    const char* CheckAlterTrigger(int type) const;
    int ClampTimeBase(int depth) const;
    bool IsTimeBaseTooFast(int timeBase) const;

private:
    class CCall;

    // Sends what the row decided, releases the lock, then shows its refusal and presses
    // its key. True when the block was sent.
    bool Finish(CCall& c);
    void RunRow(CCall& c);
    void DisplayRow(CCall& c);
    void AcquireRow(CCall& c);
    void StoreDepthRow(CCall& c);
    void ChannelRow(CCall& c);
    void MathRow(CCall& c);
    void TimeBaseRow(CCall& c);
    void HorizontalRow(CCall& c);
    void MeasureRow(CCall& c);
    void CommandRow(CCall& c);
    void TriggerRow(CCall& c);
    void TriggerLevelRow(CCall& c);
    void TriggerTypeRow(CCall& c);
    void TriggerChoiceRow(CCall& c);
    void TriggerSlopeRow(CCall& c);
    void TriggerTextRow(CCall& c);
    bool BothChannelsOn() const;
    // The minimum global time-base index for depth and the channels, or nullopt.
    std::optional<int> MinimumTimeBase(int depth, bool bothOn) const;

    CParamControl& m_control;
    CDSOSetup& m_sender;
    IParamEditHost& m_host;
};
