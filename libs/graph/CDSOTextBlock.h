// CDSOTextBlock: a movable block of text lines on the screen (the cursor readout and the
// scale information derive from it). Its top-left corner is a logical point; its text
// grows with the zoom step (GraphPaint.h: FontPixelHeight), so it keeps its logical size.
// Like the other drawing objects it follows a colour mode: black and white draws the text
// in black ink (the mode is a drawing state, not part of the block's record).
// User-interface thread only; the font metrics need the application object.
#pragma once

#include "libs/graph/CDSOItem.h"
#include "libs/graph/CShapedText.h"
#include "libs/graph/CTextLinesMeasure.h"
#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphTypes.h"
#include "libs/graph/LOGFONT.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/ColorRef.h"
#include "platform/Types.h"

#include <QFont>

#include <cstddef>
#include <vector>

class CDC;

class CDSOTextBlock : public CDSOItem {
public:
    virtual ~CDSOTextBlock() = default;

    // A step that is not finite or not above 0 is refused.
    void SetZoomScale(float zoom);
    // Draws the lines when the block is visible and has any; framed while focused or
    // selected.
    void DrawInfo(CDC* pDC) const;
    void SetTextFont(const LOGFONT& font) { m_lfText = font; }
    LOGFONT GetTextFont() const { return m_lfText; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetColorMode(COLOR_MODE mode) { m_nColorMode = mode; }
    // Moves the block by logical units.
    void MoveInfo(long dx, long dy);
    // Whether a logical point lies on the block (never while it has no lines).
    BOOL IsSelRect(CPoint point) const;

protected:
    CDSOTextBlock(CPoint topLeft, COLORREF colour);
    CDSOTextBlock(const CDSOTextBlock&) = default;
    CDSOTextBlock& operator=(const CDSOTextBlock&) = default;

    // The lines the block shows now.
    virtual std::vector<CString> Lines() const = 0;

    // The block's part of a record (docs/graph-records.md): the visible flag, the corner,
    // the font, the text colour and the zoom step. Loading throws CArchiveException for a
    // value the block cannot hold, possibly after changing some of these fields: derived
    // classes load into a copy.
    void StoreBlock(CArchive& ar) const;
    void LoadBlock(CArchive& ar);

private:
    // The text font at the block's zoom, made again only when the font or zoom changed.
    const QFont& Font() const;
    // The block's rectangle in logical units (top above bottom) for lineCount lines of
    // that measure; empty without lines.
    CRect LogicalRect(const CTextLinesMeasure::Measure& measure, std::size_t lineCount) const;

    CPoint m_ptTopLeft;
    LOGFONT m_lfText;
    COLORREF m_crText;
    float m_fZoom = graph::kDefaultZoom;
    COLOR_MODE m_nColorMode = COLOR_MODE_RGB;
    mutable CTextLinesMeasure m_measure;       // of the lines last drawn or hit-tested
    mutable std::vector<CShapedText> m_shaped; // the lines as last drawn, top first
    // Font() for m_lfFont at m_nFontPixels; none while m_nFontPixels is 0 (a font has 1 or
    // more).
    mutable QFont m_font;
    mutable LOGFONT m_lfFont;
    mutable int m_nFontPixels = 0;
};
