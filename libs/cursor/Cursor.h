// Cursor: our stand-in for the maker's measurement-cursor class, as the bus window's input
// pane uses it. One vertical cursor: its position and the rectangle that grabs it (both in
// pane pixels), its colour, whether the mouse holds it, and the time of its position. The
// time follows the pane's own mapping x = time / time per division * pixels per division,
// with the time per division and the grid spacing that the last move (or the
// constructor) gave.
//
// Plain values; one thread at a time (the user-interface thread in the program).
#pragma once

#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/ColorRef.h"

class Cursor {
public:
    // position: where the cursor stands; previous: where it stood before (kept, not read);
    // timeValue: its time in ns until the first move; timeBase: ns per division; gridDx:
    // pixels per division; rect: the grab rectangle; selected: 1 when held; colour: of
    // its line.
    Cursor(CPoint position, CPoint previous, double timeValue, double timeBase, double gridDx,
           CRect rect, int selected, COLORREF colour);
    virtual ~Cursor() = default;

    void set_curclr(COLORREF colour) { m_crColor = colour; }
    COLORREF get_curclr() const { return m_crColor; }
    // The grab rectangle: a click from the position to position + its width grabs the
    // cursor.
    void set_currect(const CRect& rect) { m_rect = rect; }
    CRect get_currect() const { return m_rect; }
    void set_curpt(CPoint point);
    CPoint get_curpt() const { return m_ptPosition; }
    void set_selflag(int selected) { m_nSelected = selected; }
    int get_selflag() const { return m_nSelected; }

    // Follows the mouse point horizontally and takes the pane's time per division (ns) and
    // pixels per division for the time of the new position. Returns 1.
    int MoveCursor(CPoint point, float timeBase, float gridDx);
    // The time of the position in ns; 0 while the grid spacing is not positive.
    double get_timevalue() const { return m_dTimeValue; }

private:
    void UpdateTime();

    CPoint m_ptPosition;
    CPoint m_ptPrevious;
    double m_dTimeValue;
    double m_dTimeBase;
    double m_dGridDx;
    CRect m_rect;
    int m_nSelected;
    COLORREF m_crColor;
};
