// CTabularRecord: the tabular data window's record - the whole of its .dat file, and its
// entry in a workspace file. Little-endian, texts as the archive's length-prefixed
// strings:
//   class record of "CWaveformTabularView" (schema 3; a later tabular window of the same
//   archive writes the reference 0x8000 | n), the frame's rectangle (four int32), the
//   source (int32: 0 CH1, 1 CH2, 2 spectrum), the rows per page (int32: 3200, or 1024
//   for the spectrum), the page count and the 1-based current page (int32 each), per row
//   of the page the texts of the time/frequency and voltage/level cells, the point count
//   and point capacity (int32 each) and point-count pairs of float32 (x, y).
// Loading reads the whole record into temporaries and refuses (archive error), changing
// nothing, a source outside 0..2, rows per page other than 3200 or 1024, a page count
// below 1 or above the pages of the largest record, a current page outside the page
// count, and counts outside 0 <= count <= capacity <= 1,045,504 pairs (the window's
// reservation). Every record Store writes loads again.
//
// No lock; the owning window's thread only.
#pragma once

#include "analysis/tabular/TabularPage.h"
#include "platform/CArchive.h"
#include "platform/CRect.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CTabularRecord {
public:
    static constexpr std::string_view kClassName = "CWaveformTabularView";
    static constexpr std::uint16_t kSchema = 3;

    void Store(CArchive& ar) const;
    // Throws CArchiveException; *this is unchanged unless the whole record is sound.
    void Load(CArchive& ar);

    CRect m_rcFrame;
    int m_nSource = kTabularCh1;
    int m_nRowsPerPage = kTabularWaveRows;
    int m_nPageCount = 1;
    int m_nCurrentPage = 1;
    std::vector<TabularCells> m_cells; // rows per page entries when stored; missing rows empty
    int m_nPointCapacity = 0;
    std::vector<TabularPair> m_pairs; // point count entries
};
