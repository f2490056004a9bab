// CMeasureItemSetup: the settings group of one of the instrument's eight measurement
// items (keys MEASURE-ITEMn-SRC and MEASURE-ITEMn): its source and its measurement as UI
// indexes (0-based) of the connected model's "MSSRC" and "MSITEM" lists.
//
// Threads: the user-interface thread only; the parameter intake holds g_csLock while it
// calls the setters. A value whose global index the list does not hold leaves that
// position as it was.
#pragma once

#include "link/CDSOSetup.h"

class CMeasureItemSetup : public CDSOSetup {
public:
    void SetItemSrc(int value); // MEASURE-ITEMn-SRC, a global index of "MSSRC"
    void SetItem(int value);    // MEASURE-ITEMn, a global index of "MSITEM"

    int GetSrcIndex() const { return m_nSrcIndex; }
    int GetItemIndex() const { return m_nItemIndex; }

private:
    int m_nSrcIndex = 0;
    int m_nItemIndex = 0;
};
