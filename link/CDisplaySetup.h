// CDisplaySetup: the settings group of the instrument's display (keys DISPLAY-*). The
// settings model holds two of them: the first is the program's command channel, which
// keeps no display values; the second mirrors the display keys. The display format is
// kept in g_wfmParam.nDisplayFormat, the rest in the group.
//
// Threads: the user-interface thread only; the parameter intake holds g_csLock while it
// calls the setters. A persistence value whose global index the connected model's
// "PERSIST" list does not hold leaves the persistence position as it was.
#pragma once

#include "link/CDSOSetup.h"

class CDisplaySetup : public CDSOSetup {
public:
    CDisplaySetup();

    void SetFormat(int value);     // DISPLAY-FORMAT, raw
    void SetPersist(int value);    // DISPLAY-PERSIST, a global index of the "PERSIST" list
    void SetMode(int value);       // DISPLAY-MODE, raw
    void SetContrast(int value);   // DISPLAY-CONTRAST, raw
    void SetGridKind(int value);   // DISPLAY-GRID-KIND, raw
    void SetGridBright(int value); // DISPLAY-GRID-BRIGHT, raw
    void SetMaxContrast(int value);
    void SetMaxGridBright(int value);

    int GetFormat() const { return *m_pFormat; }
    int GetPersistIndex() const { return m_nPersistIndex; } // UI index in "PERSIST", 0-based
    int GetMode() const { return m_nMode; }
    int GetContrast() const { return m_nContrast; }
    int GetGridKind() const { return m_nGridKind; }
    int GetGridBright() const { return m_nGridBright; }
    int GetMaxContrast() const { return m_nMaxContrast; }
    int GetMaxGridBright() const { return m_nMaxGridBright; }

private:
    int m_nPersistIndex = 0;
    int m_nMode = 0;
    int m_nContrast = 0;
    int m_nGridKind = 0;
    int m_nGridBright = 0;
    int m_nMaxContrast = 0;
    int m_nMaxGridBright = 0;
    int* const m_pFormat; // g_wfmParam.nDisplayFormat
};
