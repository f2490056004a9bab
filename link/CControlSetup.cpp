/*
 * Keeps two control values per object, while the menu id is written through to state shared by
 * every instance.
 */
#include "link/CControlSetup.h"

#include "shared/SharedState.h"

CControlSetup::CControlSetup() : m_pMenuId(&g_wfmParam.nMenuId) {}

void CControlSetup::SetDispMenu(int value) {
    m_nDispMenu = value;
}

void CControlSetup::SetMulWin(int value) {
    m_nMulWin = value;
}

void CControlSetup::SetMenuId(int value) {
    *m_pMenuId = value;
}
