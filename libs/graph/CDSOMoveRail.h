// CDSOMoveRail: the rail above the screen: a track as wide as the screen, on it the span
// of the focused trace from its first to its last point, labelled with the trace's
// channel, and below it the trigger marker. Points are logical; the parts off the screen
// are drawn at its edges. Dragged sideways, it stays where MoveRail puts it while it is
// selected; after the release the sheet moves the traces and the rail follows the focused
// trace again. User-interface thread only.
#pragma once

#include "libs/graph/CDSOHandle.h"
#include "libs/graph/CShapedText.h"
#include "libs/graph/GraphGeometry.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/ColorRef.h"
#include "platform/Types.h"

class CDC;

class CDSOMoveRail : public CDSOHandle {
public:
    // 1 CH1, 2 CH2, 3 Math: the span's label.
    void SetRailID(unsigned id) { m_nID = id; }
    void SetRailColor(COLORREF colour) { m_crRail = colour; }
    // The track's fill and outline.
    void SetBgColor(COLORREF colour) { m_crBackground = colour; }
    void SetFrameColor(COLORREF colour) { m_crFrame = colour; }
    // The span's ends and the trigger point; ignored while the rail is selected.
    void SetRailStart(CPoint start);
    void SetRailEnd(CPoint end);
    void SetRailTrig(CPoint trigger);
    // Draws the rail when it is visible.
    void DrawRail(CDC* pDC) const;
    // Moves the span and the trigger marker across by dx logical units (not up or down).
    void MoveRail(long dx, long dy);
    // The traces move together when the rail is dragged (the sheet does the moving).
    void SetTrigLockFlag(int locked) { m_bTrigLock = locked; }
    int GetTrigLockFlag() const { return m_bTrigLock; }
    // Whether a logical point lies on the span or its trigger marker.
    BOOL IsSelRect(CPoint point) const;

    // Writes or reads the rail's record (docs/graph-records.md). Loading changes nothing
    // unless the whole record is sound; it throws CArchiveException otherwise.
    void Serialize(CArchive& ar);

private:
    struct Layout {
        long spanLeft, spanRight, trigger;      // logical x, inside the screen
        long bandBottom, bandTop, markerBottom; // logical y above the screen
    };
    Layout Place() const;

    unsigned m_nID = 1;
    COLORREF m_crRail = RGB(255, 255, 0);
    COLORREF m_crBackground = RGB(0, 0, 0);
    COLORREF m_crFrame = RGB(160, 160, 160);
    CPoint m_ptStart;
    CPoint m_ptEnd{graph::kScreenWidth, 0};
    CPoint m_ptTrigger{graph::kScreenCentreX, 0};
    int m_bTrigLock = 0;
    mutable CShapedText m_label; // the channel label as last drawn
};
