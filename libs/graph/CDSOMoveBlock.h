// CDSOMoveBlock: the position handle of one trace: a small arrow in the screen's left
// margin at the height of the trace's pivot (kept at the screen's edge when the pivot is
// off the screen), labelled with its channel. Dragged up and down, it stays where
// MoveBlock puts it while it is selected; after the release the sheet moves the trace and
// the handle follows the trace's pivot again. User-interface thread only.
#pragma once

#include "libs/graph/CDSOHandle.h"
#include "libs/graph/CShapedText.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/ColorRef.h"
#include "platform/Types.h"

#include <optional>

class CDC;

class CDSOMoveBlock : public CDSOHandle {
public:
    // 1 CH1, 2 CH2, 3 Math: the label, and the default colour until one is set.
    void SetBlockID(unsigned id) { m_nID = id; }
    // The enabled block belongs to the focused trace; it is drawn filled.
    void SetBlockEnable(int enable) { m_bEnable = enable; }
    int GetBlockEnable() const { return m_bEnable; }
    void SetBlockColor(COLORREF colour) { m_crBlock = colour; }
    COLORREF GetBlockColor() const;
    // The trace's pivot, trace units; ignored while the block is selected.
    void SetBlockCenter(CPoint centre);
    // Draws the handle when it is visible.
    void DrawBlock(CDC* pDC) const;
    // Moves the handle up or down by dy logical units (it does not move across).
    void MoveBlock(long dx, long dy);
    // Whether a logical point lies on the handle.
    BOOL IsSelRect(CPoint point) const;

    // Writes or reads the handle's record (docs/graph-records.md). Loading changes nothing
    // unless the whole record is sound; it throws CArchiveException otherwise.
    void Serialize(CArchive& ar);

private:
    // The handle's rectangle in logical units (top above bottom).
    CRect LogicalRect() const;

    unsigned m_nID = 1;
    int m_bEnable = 0;
    std::optional<COLORREF> m_crBlock;
    CPoint m_ptCentre;
    mutable CShapedText m_label; // the channel label as last drawn
};
