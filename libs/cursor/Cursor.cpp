/*
 * Moves a measurement cursor and recomputes its time from the new position after each move.
 */
#include "libs/cursor/Cursor.h"

Cursor::Cursor(CPoint position, CPoint previous, double timeValue, double timeBase, double gridDx,
               CRect rect, int selected, COLORREF colour)
    : m_ptPosition(position), m_ptPrevious(previous), m_dTimeValue(timeValue),
      m_dTimeBase(timeBase), m_dGridDx(gridDx), m_rect(rect), m_nSelected(selected),
      m_crColor(colour) {}

void Cursor::set_curpt(CPoint point) {
    m_ptPrevious = m_ptPosition;
    m_ptPosition = point;
    UpdateTime();
}

int Cursor::MoveCursor(CPoint point, float timeBase, float gridDx) {
    // The scale must be stored before set_curpt, which computes the time from it.
    m_dTimeBase = timeBase;
    m_dGridDx = gridDx;
    set_curpt(CPoint(point.x, m_ptPosition.y));
    return 1;
}

void Cursor::UpdateTime() {
    // With x 150, 50 pixels per division and 200 ns per division, the time is 600 ns.
    m_dTimeValue =
        m_dGridDx > 0.0 ? static_cast<double>(m_ptPosition.x) / m_dGridDx * m_dTimeBase : 0.0;
}
