// CParamControl: the program's mirror of the instrument's settings, one settings group
// per area of the instrument. m_Sender is the command channel of the program (its
// SendCommand, queue and sender thread) and holds SetControlType; it keeps no display
// values. The parameter intake calls the groups' setters with every received parameter
// block; the editors call the getters, the text parsers and m_Sender's SendCommand. The
// groups write the values that drawing and analysis need into g_wfmParam.
//
// Threads: the user-interface thread only (the intake holds g_csLock while it calls the
// setters). Owned by the parameter tree; one live instance in the program.
#pragma once

#include "link/CAcquireSetup.h"
#include "link/CChannelSetup.h"
#include "link/CControlSetup.h"
#include "link/CDisplaySetup.h"
#include "link/CMathSetup.h"
#include "link/CMeasureItemSetup.h"
#include "link/CTimebaseSetup.h"
#include "link/CTriggerSetup.h"

class CParamControl {
public:
    // Builds the groups and binds m_Channel[0] to CH1, m_Channel[1] to CH2 and m_Math to
    // the math trace.
    CParamControl();
    CParamControl(const CParamControl&) = delete;
    CParamControl& operator=(const CParamControl&) = delete;

    CDisplaySetup m_Sender;         // the command channel
    CDisplaySetup m_Display;        // DISPLAY-* keys
    CAcquireSetup m_Acquire;        // ACQURIE-* keys
    CChannelSetup m_Channel[2];     // VERT-CH1-*, VERT-CH2-* keys
    CMathSetup m_Math;              // MATH-* keys
    CTimebaseSetup m_Timebase;      // HORIZ-* keys
    CTriggerSetup m_Trigger;        // TRIG-* keys
    CMeasureItemSetup m_Measure[8]; // MEASURE-ITEM1 ... MEASURE-ITEM8 keys
    CControlSetup m_Control;        // CONTROL-DISP-MENU, -MENUID, -MUL-WIN keys
};
