/*
 * Turns presses, moves and releases of the left button into changes of the sheet's drawing
 * objects. A move without a drag tests what lies under the pointer and leaves the focus on one
 * object at most; a press selects the visible object with the focus; further moves shift it, and
 * the release passes the distance of a handle or rail on to traces and cursors. The hit kind, the
 * drag start and the objects' own flags carry the state between handlers, so a press depends on
 * the hover before it. Panning and window zoom branch off early in the same handlers.
 */
#include "display/CSheetMouse.h"

#include "display/CYTSheetView.h"
#include "display/SheetZoom.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "libs/graph/GraphPaint.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "shared/StepCalculators.h"

#include <QComboBox>
#include <QCursor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <initializer_list>

namespace {

using namespace ResourceIds;

// How far an arrow key moves CH1, logical units.
constexpr long kKeyStep = 50;
// The cursor of the pan tool: while dragging, and otherwise.
constexpr Qt::CursorShape kPanDragCursor = Qt::ClosedHandCursor;
constexpr Qt::CursorShape kPanCursor = Qt::OpenHandCursor;

// A missing box reads like one with no choice, -1, so callers that add 1 for the step calculators
// pass 0.
int Selection(const QComboBox* combo) {
    return combo != nullptr ? combo->currentIndex() : -1;
}

void Select(QComboBox* combo, int index) {
    if (combo != nullptr) {
        // An index outside the list clears the choice: in a box of 12 entries, 11 is the last
        // valid index and 12 becomes -1.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

} // namespace

CSheetMouse::CSheetMouse(CYTSheetView& view) : m_view(view) {
    // Without tracking, Qt sends move events only while a button is down, and Hover would never
    // set the focus that a press needs.
    m_view.viewport()->setMouseTracking(true);
}

// Client pixels count from the visible corner, so the scroll position comes first: with the scene
// scrolled by 300, client x 20 is scene x 320, and that is what the mapping turns into logical
// units.
CPoint CSheetMouse::ToLogical(QPoint client) const {
    QPainter unused; // the mapping alone is asked of the context
    CDC dc(unused, CDeviceCaps{}, false);
    CYTSheetView::PrepareMapping(dc, m_view.m_fZoom);
    const QPoint logical = dc.DPtoLP(client + m_view.m_scroll.GetScrollPosition());
    return {logical.x(), logical.y()};
}

bool CSheetMouse::AnyTraceEnabled() const {
    return m_view.m_WfmCH1.m_bEnable != 0 || m_view.m_WfmCH2.m_bEnable != 0 ||
           m_view.m_WfmMath.m_bEnable != 0;
}

void CSheetMouse::SetCursorShape(Qt::CursorShape shape) const {
    m_view.viewport()->setCursor(QCursor(shape));
}

// Moves ------------------------------------------------------------------------------------

void CSheetMouse::OnMouseMove(QPoint client) {
    if (m_view.m_bPanMode != 0) {
        Pan(client);
        return;
    }
    const CPoint point = ToLogical(client);
    // Comes before the trace test, so a window can be dragged with every trace switched off.
    if (m_bRubberBand != 0) {
        m_rcZoom.right = static_cast<int>(point.x);
        m_rcZoom.bottom = static_cast<int>(point.y);
        m_view.Invalidate();
        return;
    }
    if (!AnyTraceEnabled()) {
        return;
    }
    if (m_bCaptured) {
        Drag(client, point);
    } else {
        Hover(point);
    }
}

void CSheetMouse::Pan(QPoint client) {
    if (m_bPanDragging == 0) {
        SetCursorShape(kPanCursor);
        return;
    }
    // Only along an axis where the scene is larger than the client.
    const QSize size = m_view.viewport()->size();
    const SheetSize scene = ScrollSize({size.width(), size.height()}, m_view.m_fZoom);
    // The scene's scroll position moves against the pointer: from x 200 to x 180 dx is 20, the
    // position grows by 20 and the picture follows the hand to the left. An axis on which the
    // scene fits gets 0.
    const int dx = scene.cx > size.width() ? m_ptPanLast.x() - client.x() : 0;
    const int dy = scene.cy > size.height() ? m_ptPanLast.y() - client.y() : 0;
    m_view.m_scroll.ScrollToPosition(m_view.m_scroll.GetScrollPosition() + QPoint(dx, dy));
    m_view.Invalidate();
    // Taken over even when the bars held the step back, so turning round at the edge moves the
    // scene at once instead of first using up the lost distance.
    m_ptPanLast = client;
}

// Tests cursors, text blocks, handles and then the rail, and the first hit wins where they
// overlap. SelectedObject looks through them in the same order, so keep the two alike.
void CSheetMouse::Hover(CPoint point) {
    CYTSheetView& v = m_view;
    const CDSOItem* hit = nullptr;
    Qt::CursorShape shape = Qt::ArrowCursor;
    int kind = kHitNothing;
    for (const CDSOCursor* cursor : {&v.m_Cursor1, &v.m_Cursor2}) {
        if (cursor->GetVisible() != 0 && cursor->IsSelLine(point) != 0) {
            // The kind names the direction of movement, not of the line: a horizontal cursor line
            // is dragged up and down, so it counts as a vertical mover.
            const bool horizontal = cursor->GetCursorType() == CURSOR_HORIZONTAL;
            hit = cursor;
            shape = horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor;
            kind = horizontal ? kHitVerticalMover : kHitHorizontalMover;
            break;
        }
    }
    if (hit == nullptr) {
        for (const CDSOTextBlock* block : {static_cast<const CDSOTextBlock*>(&v.m_Info),
                                           static_cast<const CDSOTextBlock*>(&v.m_Param)}) {
            if (block->GetVisible() != 0 && block->IsSelRect(point) != 0) {
                hit = block;
                shape = Qt::SizeAllCursor;
                kind = kHitTextBlock;
                break;
            }
        }
    }
    if (hit == nullptr) {
        for (int i = 0; i < 3; ++i) {
            if (v.Block(i).GetVisible() != 0 && v.Block(i).IsSelRect(point) != 0) {
                hit = &v.Block(i);
                shape = Qt::SizeVerCursor;
                kind = kHitVerticalMover;
                break;
            }
        }
    }
    if (hit == nullptr && v.m_Rail.GetVisible() != 0 && v.m_Rail.IsSelRect(point) != 0) {
        hit = &v.m_Rail;
        shape = Qt::SizeHorCursor;
        kind = kHitHorizontalMover;
    }
    // Every object is written, not just the hit one, so the object the pointer has left loses its
    // focus; with no hit all eight are cleared.
    for (CDSOItem* item :
         std::initializer_list<CDSOItem*>{&v.m_Cursor1, &v.m_Cursor2, &v.m_Info, &v.m_Param,
                                          &v.m_Block1, &v.m_Block2, &v.m_Block3, &v.m_Rail}) {
        item->SetFocus(item == hit ? 1 : 0);
    }
    m_nHitKind = kind;
    SetCursorShape(shape);
    // Moves within one object change no focus, so only a change of object, or to none, asks for a
    // repaint.
    if (hit != m_pHovered) {
        m_pHovered = hit;
        m_view.Invalidate();
    }
}

// With visibleBlocksOnly a selected but hidden handle is passed over, so a drag does not move it.
// The release asks without that limit and can still deselect such a handle.
CDSOItem* CSheetMouse::SelectedObject(bool visibleBlocksOnly) const {
    CYTSheetView& v = m_view;
    for (CDSOItem* item :
         std::initializer_list<CDSOItem*>{&v.m_Cursor1, &v.m_Cursor2, &v.m_Info, &v.m_Param}) {
        if (item->GetSelFlag() != 0) {
            return item;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const CDSOMoveBlock& block = v.Block(i);
        if (block.GetSelFlag() != 0 && (!visibleBlocksOnly || block.GetVisible() != 0)) {
            return &v.Block(i);
        }
    }
    return v.m_Rail.GetSelFlag() != 0 ? &v.m_Rail : nullptr;
}

void CSheetMouse::Drag(QPoint client, CPoint point) {
    CYTSheetView& v = m_view;
    CDSOItem* selected = SelectedObject(true);
    if (selected == nullptr) {
        return;
    }
    const bool inside = v.viewport()->rect().contains(client);
    // Cursors are handled apart because they go to an absolute place, while the objects further
    // down take the step since the last event.
    if (selected == &v.m_Cursor1 || selected == &v.m_Cursor2) {
        CDSOCursor& a = selected == &v.m_Cursor1 ? v.m_Cursor1 : v.m_Cursor2;
        CDSOCursor& b = selected == &v.m_Cursor1 ? v.m_Cursor2 : v.m_Cursor1;
        if (inside) {
            DragCursor(a, b, point);
        } else {
            DropCursorDrag(a, b);
        }
        return;
    }
    if (!inside) {
        selected->SetSelFlag(0);
        return;
    }
    // The step since the last event, as the drag start moves along at the end: a press at x 1000
    // followed by moves to 1030 and 1050 gives 30 and then 20. Without that update the second step
    // would be 50 and the object would run ahead of the pointer.
    const CPoint move = point - m_ptDragStart;
    if (selected == &v.m_Info) {
        v.m_Info.MoveInfo(move.x, move.y);
    } else if (selected == &v.m_Param) {
        v.m_Param.MoveInfo(move.x, move.y);
    } else if (selected == &v.m_Rail) {
        v.m_Rail.MoveRail(move.x, move.y);
    } else {
        static_cast<CDSOMoveBlock*>(selected)->MoveBlock(move.x, move.y);
    }
    m_ptDragStart = point;
    v.Invalidate();
}

void CSheetMouse::DragCursor(CDSOCursor& a, CDSOCursor& b, CPoint point) {
    constexpr COLORREF kDragColour = RGB(255, 255, 255);
    a.SetPenStyle(0);
    a.SetPenColor(kDragColour);
    a.MoveCursor(point);
    if (a.GetTrackFlag() != 0) {
        b.SetPenStyle(0);
        b.SetPenColor(kDragColour);
        // Keeps the distance the two cursors had at the press. With a at 500, b at 300 and the
        // press at 502, PressCursor stored 302 for b; a drag to 602 gives 602 - 502 + 302 = 402,
        // 200 behind a. This needs m_ptDragStart to stay at the press, which it does because Drag
        // returns before updating it.
        b.MoveCursor(point - m_ptDragStart + b.GetPrePos());
    }
    a.SetTransformPoint(a.GetPos());
    m_view.UpdateReadout();
    m_view.Invalidate();
}

void CSheetMouse::DropCursorDrag(CDSOCursor& a, CDSOCursor& b) {
    a.SetSelFlag(0);
    b.SetFellowSelFlag(0);
    if (a.GetTrackFlag() != 0) {
        b.SetSelFlag(0);
    }
    // Writing the colour back to itself is not idle: DragCursor changed only the pen colour to
    // white, and this brings the cursor's own colour back.
    a.SetCursorColor(a.GetCursorColor());
    b.SetCursorColor(b.GetCursorColor());
    m_view.Invalidate();
}

// Press ------------------------------------------------------------------------------------

void CSheetMouse::OnLButtonDown(QPoint client) {
    const CPoint point = ToLogical(client);
    const bool panning = m_view.m_bPanMode != 0;
    if (panning) {
        SetCursorShape(kPanDragCursor);
        m_ptPanLast = client;
        m_bPanDragging = 1;
    }
    m_bCaptured = true;
    m_bButtonDown = 1;
    if (m_bZoomArmed != 0) {
        // Starts as an empty rectangle at the press. Moves change only right and bottom, so after
        // a drag up or to the left right may be smaller than left.
        m_rcZoom = CRect(static_cast<int>(point.x), static_cast<int>(point.y),
                         static_cast<int>(point.x), static_cast<int>(point.y));
        m_bRubberBand = 1;
        return;
    }
    if (!panning && AnyTraceEnabled()) {
        PressObject(point);
    }
}

// Picks from what the last Hover left: the hit kind narrows the candidates and the focus flag
// names the one. Cursors are tried for both mover kinds, as a vertical one moves sideways and a
// horizontal one up and down; with nothing hit, nothing is selected.
void CSheetMouse::PressObject(CPoint point) {
    CYTSheetView& v = m_view;
    const auto pickable = [](const CDSOItem& item) {
        return item.GetVisible() != 0 && item.GetFocus() != 0;
    };
    if (m_nHitKind == kHitHorizontalMover || m_nHitKind == kHitVerticalMover) {
        if (pickable(v.m_Cursor1)) {
            PressCursor(v.m_Cursor1, v.m_Cursor2, point);
            return;
        }
        if (pickable(v.m_Cursor2)) {
            PressCursor(v.m_Cursor2, v.m_Cursor1, point);
            return;
        }
    }
    if (m_nHitKind == kHitHorizontalMover && pickable(v.m_Rail)) {
        v.m_Rail.SetSelFlag(1);
        m_ptDragStart = point;
        v.m_Rail.SetMoveStart(point.x);
    } else if (m_nHitKind == kHitVerticalMover) {
        for (int i = 0; i < 3; ++i) {
            if (pickable(v.Block(i))) {
                PressBlock(i, point);
                return;
            }
        }
    } else if (m_nHitKind == kHitTextBlock) {
        if (pickable(v.m_Info)) {
            v.m_Info.SetSelFlag(1);
        } else if (pickable(v.m_Param)) {
            v.m_Param.SetSelFlag(1);
        }
        m_ptDragStart = point;
        v.Invalidate();
    }
}

void CSheetMouse::PressCursor(CDSOCursor& a, CDSOCursor& b, CPoint point) {
    a.SetSelFlag(1);
    b.SetFellowSelFlag(1);
    a.SetPrePos(point.x, point.y);
    a.SetPrePenStyle(a.GetPenStyle());
    if (a.GetTrackFlag() != 0) {
        // The point as far from the press as b is from a: with a at 500, b at 300 and the press at
        // 502, the distance is 200 and b gets 302.
        const CPoint distance = a.GetPos() - b.GetPos();
        const CPoint previous = point - distance;
        b.SetPrePos(previous.x, previous.y);
        // Needed only for a tracking cursor: a lone one is placed at the pointer itself and no
        // step is computed.
        m_ptDragStart = point;
        b.SetPrePenStyle(b.GetPenStyle());
    }
    // The bases are set once here, because DragCursor updates the readout on each move without
    // setting them.
    SetReadoutBases();
}

void CSheetMouse::PressBlock(int index, CPoint point) {
    SelectBlock(index);
    CDSOMoveBlock& block = m_view.Block(index);
    block.SetSelFlag(1);
    m_ptDragStart = point;
    // Only the height counts for a handle. ReleaseBlock sets the matching end and then reads the
    // distance.
    block.SetMoveStart(point.y);
    m_view.Invalidate();
}

void CSheetMouse::SelectBlock(int index) {
    CYTSheetView& v = m_view;
    // One pass both enables the chosen handle and disables the others, so for an index of 0 to 2
    // exactly one handle is enabled and only its trace has the focus.
    for (int i = 0; i < 3; ++i) {
        v.Block(i).SetBlockEnable(i == index ? 1 : 0);
        v.Trace(i).SetWfmFocus(i == index ? 1 : 0);
    }
    // Math (index 2) must not get here, since ShowBlockScales looks up settings by channel. The
    // boxes and the cursors' channel stay as they were for it.
    if (index < 2) {
        ShowBlockScales(index);
    }
    CDSOMoveBlock& block = v.Block(index);
    // The rail counts from 1: CH1 is 1, CH2 is 2 and Math is 3.
    v.m_Rail.SetRailID(static_cast<unsigned>(index + 1));
    v.m_Rail.SetRailColor(block.GetBlockColor());
    if (index == 2) {
        v.m_Rail.SetRailStart(v.m_WfmMath.GetWfmStart());
        v.m_Rail.SetRailEnd(v.m_WfmMath.GetWfmEnd());
        v.m_Rail.SetRailTrig(v.m_WfmMath.GetWfmTrig());
    }
    if (index < 2) {
        RebindCursors(index + 1);
    }
}

// Does what a press and a release do to the scales and readout but never sets the selection flag,
// so no drag begins.
void CSheetMouse::TakeBlock(int index) {
    SelectBlock(index);
    FollowScales();
}

void CSheetMouse::ShowBlockScales(int channel) {
    CYTSheetView& v = m_view;
    const tagWaveformParam& p = v.m_wfmParam;
    CChildFrame& frame = v.GetParentFrame();
    // The list is filled before a choice is made, because the choice below may depend on its
    // number of entries.
    v.FillVoltCombo(channel);
    frame.SetVoltBaseParam(p.nProbeFactor[channel]);
    if (v.m_bLive != 0) {
        return;
    }
    const CDSOWaveform& trace = v.Trace(channel);
    const int volts = trace.GetVtScaleIndex();
    QComboBox* voltCombo = frame.m_pVoltCombo;
    if (voltCombo != nullptr) {
        // A fine setting at the custom step is shown by the last entry, so in a list of 13 index
        // 12 is chosen. Otherwise the trace's own index is used as it stands.
        Select(voltCombo, p.nVoltFine[channel] != 0 && volts == CYTSheetView::kCustomVoltIndex
                              ? voltCombo->count() - 1
                              : volts);
    }
    Select(frame.m_pTimeCombo, trace.GetHzScaleIndex());
}

void CSheetMouse::RebindCursors(int channel) {
    CDSOCursor& first = m_view.m_Cursor1;
    CDSOCursor& second = m_view.m_Cursor2;
    if (first.m_nChannel != channel && first.GetCursorType() != CURSOR_NONE) {
        // Both places are read before initCursor and set again after it, so changing the channel
        // leaves the cursors where the user put them.
        const CPoint place1 = first.GetPos();
        const CPoint place2 = second.GetPos();
        first.SetOldPlace(place1.x, place1.y);
        second.SetOldPlace(place2.x, place2.y);
        first.m_nChannel = second.m_nChannel = channel;
        first.initCursor();
        second.initCursor();
        first.SetPos(place1.x, place1.y);
        second.SetPos(place2.x, place2.y);
    }
    // Also runs for cursors of type CURSOR_NONE, so they carry the right channel if they are
    // turned on later.
    first.m_nChannel = second.m_nChannel = channel;
}

// Release ----------------------------------------------------------------------------------

void CSheetMouse::OnLButtonUp(QPoint client) {
    const CPoint point = ToLogical(client);
    if (m_view.m_bPanMode != 0) {
        m_bCaptured = false;
        m_bPanDragging = 0;
        SetCursorShape(kPanCursor);
    }
    if (m_bButtonDown == 0) {
        return;
    }
    if (m_bZoomArmed != 0) {
        FinishWindowZoom();
        return;
    }
    if (AnyTraceEnabled()) {
        ReleaseObject(point);
    }
    m_bCaptured = false;
}

void CSheetMouse::ReleaseObject(CPoint point) {
    CYTSheetView& v = m_view;
    // Asks for hidden handles too, so none keeps its selection after the button is up.
    CDSOItem* selected = SelectedObject(false);
    if (selected == nullptr) {
        return;
    }
    if (selected == &v.m_Cursor1) {
        ReleaseCursor(v.m_Cursor1, v.m_Cursor2, point);
    } else if (selected == &v.m_Cursor2) {
        ReleaseCursor(v.m_Cursor2, v.m_Cursor1, point);
    } else if (selected == &v.m_Info || selected == &v.m_Param) {
        selected->SetSelFlag(0);
        m_ptDragStart = point;
    } else if (selected == &v.m_Rail) {
        ReleaseRail(point);
    } else {
        for (int i = 0; i < 3; ++i) {
            if (selected == &v.Block(i)) {
                ReleaseBlock(i, point);
            }
        }
    }
    v.Invalidate();
}

void CSheetMouse::ReleaseCursor(CDSOCursor& a, CDSOCursor& b, CPoint point) {
    a.SetSelFlag(0);
    b.SetFellowSelFlag(0);
    a.SetPrePos(point.x, point.y);
    a.SetPenStyle(0);
    a.SetCursorColor(a.GetCursorColor());
    b.SetPenStyle(1);
    if (a.GetTrackFlag() != 0) {
        b.SetSelFlag(0);
        // The same reckoning as in PressCursor, now from the point of release, so b's stored place
        // keeps its distance from a's.
        const CPoint previous = point - (a.GetPos() - b.GetPos());
        b.SetPrePos(previous.x, previous.y);
        b.SetPenColor(a.GetCursorColor());
    }
}

void CSheetMouse::ReleaseBlock(int index, CPoint point) {
    CYTSheetView& v = m_view;
    CDSOMoveBlock& block = v.Block(index);
    block.SetSelFlag(0);
    m_ptDragStart = point;
    block.SetMoveEnd(point.y);
    const long distance = block.GetMoveDistance();
    // The drag moved only the handle; the trace gets the whole distance here in one step.
    v.Trace(index).SetDisplacement(0, distance);
    for (CDSOCursor* cursor : {&v.m_Cursor1, &v.m_Cursor2}) {
        if (index < 2) {
            // Taken before the displacement below, so it holds the place the cursor had during the
            // drag. Math leaves it alone.
            cursor->SetTransformPoint(cursor->GetPos());
        }
        cursor->SetDisplacement(0, distance);
    }
    // Comes last, so the readout is worked out after the trace and cursors have been displaced.
    FollowScales();
}

void CSheetMouse::ReleaseRail(CPoint point) {
    CYTSheetView& v = m_view;
    v.m_Rail.SetSelFlag(0);
    m_ptDragStart = point;
    v.m_Rail.SetMoveEnd(point.x);
    const long distance = v.m_Rail.GetMoveDistance();
    const bool locked = v.m_Rail.GetTrigLockFlag() != 0;
    // With the lock all three traces shift. Without it the loop stops at the enabled handle: if
    // that is CH2, only Trace(1) moves. The cursors shift once in both cases.
    for (int i = 0; i < 3; ++i) {
        if (locked || v.Block(i).GetBlockEnable() != 0) {
            v.Trace(i).SetDisplacement(distance, 0);
            if (!locked) {
                break;
            }
        }
    }
    v.m_Cursor1.SetDisplacement(distance, 0);
    v.m_Cursor2.SetDisplacement(distance, 0);
}

void CSheetMouse::FinishWindowZoom() {
    CYTSheetView& v = m_view;
    m_bButtonDown = 0;
    // The tool serves one drag: disarmed and switched off here, it must be chosen again for the
    // next zoom.
    m_bZoomArmed = 0;
    m_bCaptured = false;
    m_bRubberBand = 0;
    m_bZoomTool = 0;
    v.Invalidate();
    // Half the sum gives the same centre for either drag direction: left 300 and right 900 make
    // 600, and so do left 900 and right 300.
    const CPoint centre((m_rcZoom.left + m_rcZoom.right) / 2, (m_rcZoom.top + m_rcZoom.bottom) / 2);
    // One step whatever the rectangle's size; only its centre matters.
    const float zoom = ZoomInStep(v.m_fZoom);
    // The rectangle's centre where the new step puts it in the scene.
    QPainter unused;
    CDC dc(unused, CDeviceCaps{}, false);
    // Uses the new step, not the sheet's present one, because the centre is needed in pixels of
    // the enlarged scene.
    CYTSheetView::PrepareMapping(dc, zoom);
    const QPoint scene = dc.LPtoDP(QPoint(static_cast<int>(centre.x), static_cast<int>(centre.y)));
    v.m_ptZoomCenter = CPoint(scene.x(), scene.y());
    v.m_fZoom = zoom;
    v.Invalidate();
    // The order matters: scrolling stays inside the bars' ranges, and those of the smaller scene
    // could stop the view short of the centre. The new zoom must therefore be stored first, then
    // the ranges set, then the view centred.
    v.RecalcScrollSizes();
    v.CenterOnZoomPoint();
    v.ShowZoomText();
}

// Keys, commands, readout ------------------------------------------------------------------

void CSheetMouse::OnKeyUp(int key) {
    CYTSheetView& v = m_view;
    CPoint move;
    switch (key) {
    case Qt::Key_Left:
        move = CPoint(-kKeyStep, 0);
        v.m_Rail.MoveRail(move.x, move.y);
        break;
    case Qt::Key_Right:
        move = CPoint(kKeyStep, 0);
        v.m_Rail.MoveRail(move.x, move.y);
        break;
    case Qt::Key_Up:
        // Up is a positive step, as logical y grows upwards here while client y grows downwards.
        move = CPoint(0, kKeyStep);
        v.m_Block1.MoveBlock(move.x, move.y);
        break;
    case Qt::Key_Down:
        move = CPoint(0, -kKeyStep);
        v.m_Block1.MoveBlock(move.x, move.y);
        break;
    default:
        return;
    }
    v.m_WfmCH1.SetDisplacement(move.x, move.y);
    v.m_Cursor1.SetDisplacement(move.x, move.y);
    v.m_Cursor2.SetDisplacement(move.x, move.y);
    v.Invalidate();
}

bool CSheetMouse::OnCommand(unsigned int id) {
    switch (static_cast<int>(id)) {
    case ID_TOOL_SELECT:
        m_view.m_bPanMode = 0;
        return true;
    case ID_TOOL_PAN:
        m_view.m_bPanMode = 1;
        return true;
    case ID_TOOL_WINDOW_ZOOM:
        // Choosing the tool a second time switches it off, and the armed flag takes the same
        // value, so the next press is an ordinary one.
        m_bZoomTool = m_bZoomTool != 0 ? 0 : 1;
        m_bZoomArmed = m_bZoomTool;
        return true;
    default:
        return false;
    }
}

bool CSheetMouse::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    switch (static_cast<int>(id)) {
    case ID_TOOL_SELECT:
        ui.Enable();
        return true;
    case ID_TOOL_PAN:
        ui.Enable(m_view.m_bPanPossible != 0);
        ui.SetCheck(m_view.m_bPanMode);
        return true;
    case ID_TOOL_WINDOW_ZOOM:
        ui.Enable();
        // The check follows the tool flag, which FinishWindowZoom clears, so the mark goes out by
        // itself after one zoom.
        ui.SetCheck(m_bZoomTool);
        return true;
    default:
        return false;
    }
}

void CSheetMouse::DrawZoomRect(CDC& dc) const {
    if (m_bRubberBand == 0) {
        return;
    }
    // Saved and restored around the change of pen and brush, so whatever is painted next through
    // this context keeps its own.
    const int saved = dc.SaveDC();
    QPainter& painter = dc.Painter();
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(graph::ToDevice(dc, m_rcZoom));
    dc.RestoreDC(saved);
}

void CSheetMouse::FollowScales() {
    CYTSheetView& v = m_view;
    const bool channel = v.m_Block1.GetBlockEnable() != 0 || v.m_Block2.GetBlockEnable() != 0;
    // In FFT mode the readout is updated whichever handle is enabled; outside it only a channel
    // handle counts.
    if (channel || v.m_wfmParam.nMathMode == CYTSheetView::kFftMode) {
        SetReadoutBases();
        v.UpdateReadout();
    }
}

void CSheetMouse::SetReadoutBases() {
    CYTSheetView& v = m_view;
    const tagWaveformParam& p = v.m_wfmParam;
    const CChildFrame& frame = v.GetParentFrame();
    const int volts = Selection(frame.m_pVoltCombo);
    const int time = Selection(frame.m_pTimeCombo);
    const bool live = v.m_bLive != 0;
    if (v.m_Block1.GetBlockEnable() != 0 || v.m_Block2.GetBlockEnable() != 0) {
        // CH1 goes first should both channel handles be enabled.
        const int c = v.m_Block1.GetBlockEnable() != 0 ? 0 : 1;
        // The settings and the boxes count from 0 and the calculator from 1, so index 4 is passed
        // as 5.
        v.m_Info.SetTimeBase(CalcTimeBase(live ? p.nTimeBaseIndex + 1 : time + 1));
        float voltBase = 0.0f;
        if (volts == CYTSheetView::kCustomVoltIndex) {
            // The custom step has no table entry, so its value comes from the settings, divided by
            // 1000: 2500 gives 2.5.
            voltBase = static_cast<float>(p.llVoltDiv[c]) / 1000.0f;
        } else {
            voltBase = static_cast<float>(
                CalcVoltBase(live ? p.nVoltIndex[c] + 1 : volts + 1, p.nProbeFactor[c]));
        }
        v.m_Info.SetVoltBase(voltBase);
    } else if (v.m_Block3.GetBlockEnable() != 0 && p.nMathMode == CYTSheetView::kFftMode) {
        v.m_Info.SetFqBase(CalcFqBase(time + 1));
        // A negative result is raised to 0 before the cast, as -3 would otherwise wrap round to a
        // huge unsigned number.
        v.m_Info.SetDbBase(static_cast<unsigned>(std::max(CalcDbBase(volts + 1), 0L)));
    }
}
