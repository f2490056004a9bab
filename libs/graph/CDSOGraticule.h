// CDSOGraticule: the scope screen: its background, the division grid, the centre axes
// with their minor ticks and the frame (GraphGeometry.h places the screen), and the cover
// area that hides whatever is drawn outside the screen. User-interface thread only.
#pragma once

#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphTypes.h"
#include "platform/CArchive.h"
#include "platform/ColorRef.h"

class CDC;

class CDSOGraticule {
public:
    void SetColorMode(COLOR_MODE mode) { m_nColorMode = mode; }
    // Below step 3 the grid shows one dot per division crossing instead of one per minor
    // tick. A step that is not finite or not above 0 is refused.
    void SetZoomScale(float zoom);
    // Fills the screen with the background colour and draws the grid as the type asks.
    void DrawGraticule(CDC* pDC) const;
    // Fills the device area (0, 0, cx, cy) outside the screen with the background colour
    // and draws the frame again.
    void DrawCoverArea(CDC* pDC, long cx, long cy) const;

    void SetGraticuleType(GRATICULE_TYPE type) { m_nType = type; }
    GRATICULE_TYPE GetGraticuleType() const { return m_nType; }
    void SetGtColor(COLORREF colour) { m_crGrid = colour; }
    COLORREF GetGtColor() const { return m_crGrid; }
    void SetBgColor(COLORREF colour) { m_crBackground = colour; }
    COLORREF GetBgColor() const { return m_crBackground; }

    // Writes or reads the graticule's record (docs/graph-records.md). Loading changes
    // nothing unless the whole record is sound; it throws CArchiveException otherwise.
    void Serialize(CArchive& ar);

    // Equal graticules draw the same picture on the same mapping.
    bool operator==(const CDSOGraticule&) const = default;

private:
    void DrawFrame(CDC& dc) const;
    // Dots along the division lines (all of them, or the two centre lines only).
    void DrawDivisionDots(CDC& dc, bool centreOnly) const;
    void DrawCentreTicks(CDC& dc) const;
    long DotStep() const;

    COLOR_MODE m_nColorMode = COLOR_MODE_RGB;
    float m_fZoom = graph::kDefaultZoom;
    GRATICULE_TYPE m_nType = GRATICULE_FULL;
    COLORREF m_crGrid = RGB(160, 160, 160);
    COLORREF m_crBackground = RGB(0, 0, 0);
};
