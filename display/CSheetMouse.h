// CSheetMouse: the waveform sheet's mouse and keyboard interaction. The user drags the two
// cursors (a tracking cursor pulls the other along), the two text blocks, the three
// position handles (a handle's trace and both cursors move by the drag when it is let go)
// and the rail (the trace of the enabled handle, or all three with the trigger lock, and
// both cursors move sideways); pans a zoomed scene with the pan tool; zooms one step into
// a dragged rectangle with the window-zoom tool; and moves CH1 with the arrow keys. Every
// change stays in the drawing objects: nothing goes to the instrument.
//
// Points come from the sheet's client area (viewport pixels); each handler maps them with
// the sheet's mapping after adding the scroll position, so objects are hit and moved in
// logical units.
//
// Behaviour chosen where the plain design picks up or leaves the wrong thing:
// - Hovering focuses only the object under the pointer, so a press acts on that object
//   and not on one the pointer passed before.
// - In pan mode a press pans and picks up no object.
// - A cursor drag that leaves the client area is dropped with the cursors' own colours
//   back, not left drawn white.
// - Switching the window-zoom tool off disarms it.
// - The rectangle's centre is kept at the client's centre at the new zoom step.
// - The readout's time base is the time/div of the selected choice (the choices are
//   0-based, the step calculator 1-based) at the press as at the release.
// - After a position handle is let go, the readout measures from the trace's zero level
//   at 8 logical units per screen point (CYTSheetView::UpdateReadout), as during a cursor
//   drag and after each record, rather than at 10: the sheet draws 8 units per point, so
//   at 10 the readout's zero would lie a quarter of the level away from the trace's zero
//   line, and the volts read would change when a handle is merely let go.
//
// User-interface thread only.
#pragma once

#include "platform/CPoint.h"
#include "platform/CRect.h"

#include <QCursor>
#include <QPoint>

class CCmdUI;
class CDC;
class CDSOCursor;
class CYTSheetView;
class CDSOItem;

class CSheetMouse {
public:
    // What the pointer is over (m_nHitKind).
    enum HitKind {
        kHitNothing = 0,
        kHitHorizontalMover = 1, // the rail or a vertical cursor
        kHitVerticalMover = 2,   // a position handle or a horizontal cursor
        kHitTextBlock = 3,       // the readout or the scale information
    };

    // view: the sheet; it must outlive the object. Turns on the viewport's mouse tracking.
    explicit CSheetMouse(CYTSheetView& view);

    // The left button and the pointer at client (viewport pixels).
    void OnMouseMove(QPoint client);
    void OnLButtonDown(QPoint client);
    void OnLButtonUp(QPoint client);
    // A key let go (auto-repeats excluded): Qt::Key_Left, _Right, _Up and _Down act.
    void OnKeyUp(int key);

    // The tool commands: select, pan and window zoom.
    bool OnCommand(unsigned int id);
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui);

    // Draws the window-zoom rectangle while it is dragged.
    void DrawZoomRect(CDC& dc) const;

    // The position handle of index (0 CH1, 1 CH2, 2 Math) becomes the enabled one as a
    // click on it makes it: its trace focused, the rail, the scale boxes and the cursors'
    // channel, and the readout as its release leaves it.
    void TakeBlock(int index);
    // The readout takes the bases of the enabled handle's scales (the boxes' choices when
    // the sheet is not live) and the cursors' present places, as the release of that
    // handle does; with the math handle outside the spectrum it is left alone.
    void FollowScales();

    int m_nHitKind = kHitNothing;
    CPoint m_ptDragStart;  // start of an object drag, logical units, updated while dragging
    int m_bButtonDown = 0; // the left button went down in the view
    int m_bPanDragging = 0;
    QPoint m_ptPanLast;    // last point of a pan drag, client pixels
    int m_bZoomTool = 0;   // the window-zoom tool is chosen
    int m_bZoomArmed = 0;  // it acts on the next drag
    int m_bRubberBand = 0; // its rectangle is being dragged
    CRect m_rcZoom;        // its rectangle, logical units

private:
    CPoint ToLogical(QPoint client) const;
    bool AnyTraceEnabled() const;
    void SetCursorShape(Qt::CursorShape shape) const;

    void Hover(CPoint point);
    void Pan(QPoint client);
    void Drag(QPoint client, CPoint point);
    void DragCursor(CDSOCursor& a, CDSOCursor& b, CPoint point);
    void DropCursorDrag(CDSOCursor& a, CDSOCursor& b);
    // The first selected object in the drag order, or null.
    CDSOItem* SelectedObject(bool visibleBlocksOnly) const;

    void PressObject(CPoint point);
    void PressCursor(CDSOCursor& a, CDSOCursor& b, CPoint point);
    void PressBlock(int index, CPoint point);
    // The handle, its trace, the rail, the boxes and the cursors of a press on the handle.
    void SelectBlock(int index);
    void ShowBlockScales(int channel);
    void RebindCursors(int channel);

    void ReleaseObject(CPoint point);
    void ReleaseCursor(CDSOCursor& a, CDSOCursor& b, CPoint point);
    void ReleaseBlock(int index, CPoint point);
    void ReleaseRail(CPoint point);
    void FinishWindowZoom();

    // The readout's bases per division from the frame's scale boxes or the settings.
    void SetReadoutBases();

    CYTSheetView& m_view;
    bool m_bCaptured = false; // the view holds the mouse (a press without its release)
    const CDSOItem* m_pHovered = nullptr;
};
