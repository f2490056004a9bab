/*
 * The setters store what they are given without a range check, except for persistence, which
 * StoreChoiceUiIndex turns into a list position; the format goes through a pointer into
 * g_wfmParam, so the objects of this class share one format.
 */
#include "link/CDisplaySetup.h"

#include "link/ChoiceLookup.h"
#include "shared/SharedState.h"

CDisplaySetup::CDisplaySetup() : m_pFormat(&g_wfmParam.nDisplayFormat) {}

void CDisplaySetup::SetFormat(int value) {
    *m_pFormat = value;
}

void CDisplaySetup::SetPersist(int value) {
    StoreChoiceUiIndex("PERSIST", value, m_nPersistIndex);
}

void CDisplaySetup::SetMode(int value) {
    m_nMode = value;
}

void CDisplaySetup::SetContrast(int value) {
    m_nContrast = value;
}

void CDisplaySetup::SetGridKind(int value) {
    m_nGridKind = value;
}

void CDisplaySetup::SetGridBright(int value) {
    m_nGridBright = value;
}

void CDisplaySetup::SetMaxContrast(int value) {
    m_nMaxContrast = value;
}

void CDisplaySetup::SetMaxGridBright(int value) {
    m_nMaxGridBright = value;
}
