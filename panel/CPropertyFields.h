// CPropertyFields: what parameter editing and the property dialog hand each other for one
// parameter row: the row, its caption and sub-selector, and the value the dialog shows and
// returns (a list position or a text). The property dialog holds one set for the life of
// the tree, so the values stay between openings; each row sets the fields it uses.
//
// Plain data; the user-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

struct CPropertyFields {
    void SetRowId(int row) { m_nRow = row; }
    void SetCaption(const CString& caption) { m_strCaption = caption; }

    int m_nRow = 0;          // parameter index the list is built for (0..71)
    CString m_strCaption;    // window title
    int m_nIndex = 0;        // parameter index (0..71)
    int m_nSub = 0;          // channel 1-2, measurement slot 1-8, trigger 1-3 (3 main)
    BOOL m_bSwapChannel = 0; // the row edits an alternate-trigger channel setting
    int m_nValue = 0;        // list position (0-based; -1 none selected) or plain value
    CString m_strEdit;       // the value of a text row
    int m_nFine = -1;        // volts/div stepping: 0 coarse, 1 fine, -1 none
};
