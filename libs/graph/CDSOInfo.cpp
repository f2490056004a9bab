/*
 * Keeps a snapshot of cursor values and bases and turns it into text on request. ProcessInfo and
 * the setters fill the same CursorReadout, which Lines hands to CursorReadoutLines, so the text
 * follows a moved cursor only after ProcessInfo has run again.
 */
#include "libs/graph/CDSOInfo.h"

#include "libs/graph/CDSOCursor.h"
#include "libs/graph/GraphRecord.h"

#include <cstdint>

namespace {

// Top-left corner of the block at first: the screen's top-left corner, a little inside.
const CPoint kInitialTopLeft(40, -40);

} // namespace

CDSOInfo::CDSOInfo() : CDSOTextBlock(kInitialTopLeft, RGB(0, 255, 0)) {}

// The cursor type comes from the first cursor alone; the second gives just its position. The bases
// and the show flag stay as last set.
void CDSOInfo::ProcessInfo(const CDSOCursor& first, const CDSOCursor& second, short zero,
                           long trigger) {
    m_readout.type = first.GetCursorType();
    m_readout.first = first.GetPos();
    m_readout.second = second.GetPos();
    m_readout.zero = zero;
    m_readout.trigger = trigger;
}

std::vector<CString> CDSOInfo::Lines() const {
    return CursorReadoutLines(m_readout);
}

void CDSOInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreBlock(ar);
        graph::StoreEnum(ar, m_readout.type);
        graph::StorePoint(ar, m_readout.first);
        graph::StorePoint(ar, m_readout.second);
        graph::StoreCoordinate(ar, m_readout.zero);
        graph::StoreCoordinate(ar, m_readout.trigger);
        ar << m_readout.timeBase << m_readout.voltBase;
        ar << static_cast<std::uint32_t>(m_readout.dbBase) << m_readout.fqBase;
        ar << static_cast<std::int32_t>(m_readout.showFlag);
        return;
    }
    CDSOInfo loaded(*this);
    loaded.LoadBlock(ar);
    CursorReadout& readout = loaded.m_readout;
    readout.type = graph::LoadEnum(ar, CURSOR_NONE, CURSOR_VERTICAL);
    readout.first = graph::LoadPoint(ar);
    readout.second = graph::LoadPoint(ar);
    readout.zero = graph::LoadCoordinate(ar);
    readout.trigger = graph::LoadCoordinate(ar);
    ar >> readout.timeBase;
    readout.voltBase = graph::LoadScale(ar);
    // The record holds these two as 32-bit values, so they are read through variables of exactly
    // that width and then converted to the members' types.
    std::uint32_t dbBase = 0;
    std::int32_t showFlag = 0;
    ar >> dbBase >> readout.fqBase >> showFlag;
    readout.dbBase = dbBase;
    readout.showFlag = showFlag;
    *this = loaded;
}
