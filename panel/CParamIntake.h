// CParamIntake: turns each received system-parameter block into settings: keeps the
// choice-list library configured for the connected model and language, reads every
// parameter into the settings model, and, when the instrument has a new waveform, sizes
// the shared buffers and asks for the waveform. The parameter tree calls it for every
// WM_SYSPARAM_NEWDATA. User-interface thread only; it takes g_csLock itself.
//
// Behaviour chosen where the block or the lists could lead it astray:
// - A model index outside the model table (0..12) has no name and is refused like a
//   model without configuration: the message (in the current language), the disconnect
//   command, nothing else read, g_bSend untouched.
// - Messages are shown only after g_csLock is released, so the receive thread never
//   waits on an open message box: the refusal message, and "!" once for each channel
//   whose volts/div the block gave and its group refused.
// - A refused model posts the disconnect command before its message shows, not after,
//   and no block is taken in while that message shows. The message box runs the event
//   loop: with the plain order the status poll's blocks (every 500 ms) came back into
//   the intake inside it, each refused again and opened one more box, without end. Now
//   the disconnect runs inside the box's loop, the blocks that arrive before it are left
//   as they come (g_bSend untouched, as on the refusal itself), and the message shows
//   once. Once it is closed, blocks are taken in again, so a later connection tries the
//   configuration again.
// - A store depth whose UI index lies outside the names of the "ACDEPTH" list sizes
//   nothing: no buffer sizing, no record length and no waveform reads for the main
//   frame. The rest of the waveform step runs as for any new waveform (g_ReadWfm
//   cleared, zero-level deltas, g_GridNum, the unlock command queued), so the instrument
//   is not left locked.
#pragma once

#include "link/CParamControl.h"
#include "panel/IIntakeHost.h"
#include "platform/CString.h"

#include <string>

class CParamIntake {
public:
    CParamIntake(CParamControl& model, IIntakeHost& host);

    // Takes in the block in g_pSysParamBuffer.
    void OnSysParamReceived();

private:
    // What is left to show once g_csLock is released.
    struct Notices {
        bool refused = false; // no configuration for the model: message, then disconnect
        int voltRefusals = 0; // channels whose volts/div was refused
    };

    // Reads "CONTROL-TYPE" into the command channel when the block holds it.
    void ReadControlType();
    // Configures the choice lists for name unless they already are; false when the
    // library has no configuration for it.
    bool Configure(const CString& name);
    // The steps taken while g_csLock is held; the notices to show afterwards.
    Notices TakeInBlock();
    void TakeInWaveform();
    void UpdateZeroLevelDeltas();
    void FollowZeroLevels();
    void SizeRecord(float ratio);
    void SendUnlock();
    void ShowNotices(const Notices& notices);
    // Posts the disconnect command, then shows the refusal message.
    void Refuse();

    CParamControl& m_model;
    IIntakeHost& m_host;
    std::string m_strConfigModel; // the model the choice lists were configured for
    int m_nConfigLanguage = -1;   // and the language
    bool m_bRefusing = false;     // the refusal message shows: no block is taken in
};
