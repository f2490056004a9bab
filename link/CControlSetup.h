// CControlSetup: the settings group of the instrument's control keys CONTROL-DISP-MENU
// (1 while the instrument shows its menu), CONTROL-MUL-WIN and CONTROL-MENUID (the menu
// shown, kept in g_wfmParam.nMenuId). Values are stored raw.
//
// Threads: the user-interface thread only; the parameter intake holds g_csLock while it
// calls the setters.
#pragma once

#include "link/CDSOSetup.h"

class CControlSetup : public CDSOSetup {
public:
    CControlSetup();

    void SetDispMenu(int value); // CONTROL-DISP-MENU
    void SetMulWin(int value);   // CONTROL-MUL-WIN
    void SetMenuId(int value);   // CONTROL-MENUID

    int GetDispMenu() const { return m_nDispMenu; }
    int GetMulWin() const { return m_nMulWin; }
    int GetMenuId() const { return *m_pMenuId; }

private:
    int m_nDispMenu = 1;
    int m_nMulWin = 0;
    int* const m_pMenuId; // g_wfmParam.nMenuId
};
