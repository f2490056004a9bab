// CDSOInfo: the cursor readout block: what the two cursors measure, computed from the
// bases per division that the sheet gives (CursorReadout.h), as a movable text block.
// User-interface thread only.
#pragma once

#include "libs/graph/CDSOTextBlock.h"
#include "libs/graph/CursorReadout.h"

#include <cstdint>

class CDSOCursor;

class CDSOInfo : public CDSOTextBlock {
public:
    CDSOInfo();

    // Takes the cursors' type and positions, the zero level's height and the trigger's
    // place (cursor units) for the readout.
    void ProcessInfo(const CDSOCursor& first, const CDSOCursor& second, short zero, long trigger);
    // Bases per division: nanoseconds, millivolts, decibels, millihertz.
    void SetTimeBase(std::int64_t base) { m_readout.timeBase = base; }
    void SetVoltBase(float base) { m_readout.voltBase = base; }
    void SetDbBase(unsigned base) { m_readout.dbBase = base; }
    void SetFqBase(std::int64_t base) { m_readout.fqBase = base; }
    // 0, 1, 2: time and volts readout; 3: frequency and level; anything else: none.
    void SetShowFlag(int flag) { m_readout.showFlag = flag; }

    // Writes or reads the readout's record (docs/graph-records.md): the block, then what
    // the readout was last given. Loading changes nothing unless the whole record is
    // sound; it throws CArchiveException otherwise.
    void Serialize(CArchive& ar);

private:
    std::vector<CString> Lines() const override;

    CursorReadout m_readout;
};
