#include "libs/graph/CDSOInfo.h"

#include "libs/graph/CDSOCursor.h"

namespace {

// Top-left corner of the block at first: the screen's top-left corner, a little inside.
const CPoint kInitialTopLeft(40, -40);

} // namespace

CDSOInfo::CDSOInfo() : CDSOTextBlock(kInitialTopLeft, RGB(0, 255, 0)) {}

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
