// CDSOCursor: one measurement cursor: a horizontal or vertical line across the screen.
//
// Position, places and transform point are in cursor units (relative to the screen's
// centre, GraphGeometry.h); the previous position and the points given to MoveCursor and
// IsSelLine are logical units. The position is the transform point plus the displacement
// gathered since: SetDisplacement adds to it, ResetDisplacement returns the cursor to its
// transform point, and SetTransformPoint makes a new one (forgetting the displacement).
// User-interface thread only.
#pragma once

#include "libs/graph/CDSOItem.h"
#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphTypes.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/ColorRef.h"
#include "platform/Types.h"

class CDC;

class CDSOCursor : public CDSOItem {
public:
    void SetPos(long x, long y);
    CPoint GetPos() const { return m_ptTransform + m_ptDisplacement; }
    void SetPrePos(long x, long y) { m_ptPrePos = CPoint(x, y); }
    CPoint GetPrePos() const { return m_ptPrePos; }
    // A place the sheet keeps for the cursor (it saves positions here and puts them back).
    void SetOldPlace(long x, long y) { m_ptOldPlace = CPoint(x, y); }
    void GetOldPlace(long& x, long& y) const;
    // The place initCursor returns to.
    void InitOldPlace(long x, long y) { m_ptInitialPlace = CPoint(x, y); }
    // Back to the initial place with no displacement (the previous position is that place
    // in logical units), the pen style from before the last drag, not selected.
    void initCursor();
    void SetTransformPoint(CPoint point);
    // Puts the cursor at a logical point, kept inside the screen.
    void MoveCursor(CPoint point);
    void SetDisplacement(long dx, long dy);
    void ResetDisplacement();
    // Stretches the cursor's distance from the height y (cursor units) by ratio, or its
    // distance from the screen's centre line across by ratio. A ratio that is not finite
    // or not above 0 is refused.
    void SetVtRatio(float ratio, int y);
    void SetHzRatio(float ratio);

    void SetCursorType(CURSOR_TYPE type) { m_nType = type; }
    CURSOR_TYPE GetCursorType() const { return m_nType; }
    // Windows pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; others solid.
    void SetPenStyle(int style) { m_nPenStyle = style; }
    int GetPenStyle() const { return m_nPenStyle; }
    void SetPrePenStyle(int style) { m_nPrePenStyle = style; }
    // The colour the line is drawn in now; SetCursorColor sets it too.
    void SetPenColor(COLORREF colour) { m_crPen = colour; }
    // The cursor's own colour.
    void SetCursorColor(COLORREF colour);
    COLORREF GetCursorColor() const { return m_crCursor; }
    // Tracking cursors move together (the sheet does the moving).
    void SetTrackFlag(int track) { m_bTrack = track; }
    int GetTrackFlag() const { return m_bTrack; }
    // The other cursor is being dragged and this one may follow: drawn highlighted.
    void SetFellowSelFlag(int selected) { m_bFellowSelected = selected; }

    // Whether a logical point lies on the line (within 3 pixels at the mapping of the last
    // DrawCursor, at 100 % before the first), inside the screen. Never for CURSOR_NONE.
    BOOL IsSelLine(CPoint point) const;
    // Draws the line when the cursor is visible, has a type and lies on the screen; two
    // pixels wide while focused or selected.
    void DrawCursor(CDC* pDC);

    // Writes or reads the cursor's record (docs/graph-records.md): places, type, pen,
    // colours, tracking and channel; not focus, selection or the fellow's selection.
    // Loading changes nothing unless the whole record is sound; it throws
    // CArchiveException otherwise.
    void Serialize(CArchive& ar);

    // The channel the cursors measure: 1 CH1, 2 CH2 (written by the sheet).
    int m_nChannel = 1;

private:
    void PlaceAt(CPoint position);

    CPoint m_ptTransform;
    CPoint m_ptDisplacement;
    CPoint m_ptPrePos;
    CPoint m_ptOldPlace;
    CPoint m_ptInitialPlace;
    CURSOR_TYPE m_nType = CURSOR_NONE;
    int m_nPenStyle = 0;
    int m_nPrePenStyle = 0;
    COLORREF m_crPen = RGB(0, 255, 0);
    COLORREF m_crCursor = RGB(0, 255, 0);
    int m_bTrack = 0;
    int m_bFellowSelected = 0;
    static constexpr double kHitPixels = 3.0;
    // Logical units that make the hit distance across and down.
    double m_dHitX = kHitPixels * graph::LogicalPerPixelX(graph::kDefaultZoom);
    double m_dHitY = kHitPixels * graph::LogicalPerPixelY(graph::kDefaultZoom);
};
