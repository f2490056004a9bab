// CDSOItem: the flags of a drawing object that the user points at and drags: visible,
// focus (the mouse is over it) and selection (it is being dragged). A focused or
// selected object draws itself highlighted. User-interface thread only.
#pragma once

#include "libs/graph/GraphRecord.h"
#include "platform/CArchive.h"

class CDSOItem {
public:
    void SetVisible(int visible) { m_bVisible = visible; }
    int GetVisible() const { return m_bVisible; }
    void SetFocus(int focus) { m_bFocus = focus; }
    int GetFocus() const { return m_bFocus; }
    void SetSelFlag(int selected) { m_bSelected = selected; }
    int GetSelFlag() const { return m_bSelected; }

protected:
    CDSOItem() = default;
    ~CDSOItem() = default;

    bool IsHighlighted() const { return m_bFocus != 0 || m_bSelected != 0; }

    // The item's part of a record: the visible flag. Focus and selection belong to the
    // mouse's moment and are not recorded; loading leaves them as they are.
    void StoreItem(CArchive& ar) const { graph::StoreFlag(ar, m_bVisible); }
    void LoadItem(CArchive& ar) { m_bVisible = graph::LoadFlag(ar); }

private:
    int m_bVisible = 1;
    int m_bFocus = 0;
    int m_bSelected = 0;
};
