// CAcquireSetup: the settings group of the instrument's acquisition (keys ACQURIE-*):
// acquisition type, average count and store depth as UI indexes (0-based) of the
// connected model's "ACTYPE", "ACAVG" and "ACDEPTH" lists, the acquisition mode raw, and
// the "State" and "Stop After" entries of the parameter list, which no key carries.
//
// Threads: the user-interface thread only; the parameter intake holds g_csLock while it
// calls the setters. A list value whose global index the connected model's list does not
// hold leaves that position as it was.
#pragma once

#include "link/CDSOSetup.h"

class CAcquireSetup : public CDSOSetup {
public:
    void SetType(int value);       // ACQURIE-TYPE, a global index of "ACTYPE"
    void SetMode(int value);       // ACQURIE-MODE, raw
    void SetAvgCnt(int value);     // ACQURIE-AVG-CNT, a global index of "ACAVG"
    void SetStoreDepth(int value); // ACQURIE-STORE-DEPTH, a global index of "ACDEPTH"
    void SetStopAfter(int value);  // the "Stop After" entry, set by the editors

    int GetTypeIndex() const { return m_nTypeIndex; }
    int GetMode() const { return m_nMode; }
    int GetAvgIndex() const { return m_nAvgIndex; }
    int GetStoreDepthIndex() const { return m_nDepthIndex; }
    int GetAcqState() const { return m_nAcqState; }
    int GetStopAfter() const { return m_nStopAfter; }

private:
    int m_nTypeIndex = 0;
    int m_nMode = 0;
    int m_nAvgIndex = 1;
    int m_nAcqState = 1;
    int m_nStopAfter = 0;
    int m_nDepthIndex = 0;
};
