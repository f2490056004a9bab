/*
 * Writes and reads the record field by field in one fixed order, so a change to Store needs the
 * same change in Load. Load fills a local record and checks each count before it sizes a vector;
 * the final move is the first change to the object, which is why a throw on the way leaves it as
 * it was.
 */
#include "analysis/tabular/CTabularRecord.h"

#include "platform/CArchiveException.h"

#include <string>

namespace {

// Reads exactly 32 bits, so the file layout does not depend on the width of int or long.
int LoadInt(CArchive& ar) {
    std::int32_t value = 0;
    ar >> value;
    return value;
}

void Require(bool sound, const char* what) {
    if (!sound) {
        throw CArchiveException(CArchiveException::generic, std::string("tabular record: ") + what);
    }
}

} // namespace

void CTabularRecord::Store(CArchive& ar) const {
    ar.WriteClass(kClassName, kSchema);
    for (const long value : {m_rcFrame.left, m_rcFrame.top, m_rcFrame.right, m_rcFrame.bottom}) {
        ar << static_cast<std::int32_t>(value);
    }
    ar << static_cast<std::int32_t>(m_nSource) << static_cast<std::int32_t>(m_nRowsPerPage)
       << static_cast<std::int32_t>(m_nPageCount) << static_cast<std::int32_t>(m_nCurrentPage);
    // Load reads as many rows as the page size says, with no count of cells in the file, so
    // exactly that many are written: missing rows become empty texts and surplus ones are dropped.
    const TabularCells empty;
    for (int row = 0; row < m_nRowsPerPage; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const TabularCells& cells = index < m_cells.size() ? m_cells[index] : empty;
        ar << cells.x << cells.y;
    }
    ar << static_cast<std::int32_t>(m_pairs.size()) << static_cast<std::int32_t>(m_nPointCapacity);
    for (const TabularPair& pair : m_pairs) {
        ar << pair.x << pair.y;
    }
}

void CTabularRecord::Load(CArchive& ar) {
    ar.ReadClass(kClassName);
    CTabularRecord record;
    record.m_rcFrame.left = LoadInt(ar);
    record.m_rcFrame.top = LoadInt(ar);
    record.m_rcFrame.right = LoadInt(ar);
    record.m_rcFrame.bottom = LoadInt(ar);
    record.m_nSource = LoadInt(ar);
    Require(record.m_nSource >= kTabularCh1 && record.m_nSource <= kTabularSpectrum,
            "unknown source");
    record.m_nRowsPerPage = LoadInt(ar);
    Require(record.m_nRowsPerPage == kTabularWaveRows ||
                record.m_nRowsPerPage == kTabularSpectrumRows,
            "rows per page other than 3200 or 1024");
    record.m_nPageCount = LoadInt(ar);
    record.m_nCurrentPage = LoadInt(ar);
    // 1,045,504 pairs at 3200 a page fill 326 pages and part of a 327th.
    Require(record.m_nPageCount >= 1 &&
                record.m_nPageCount <= TabularPageCount(kTabularMaxPairs, kTabularWaveRows),
            "page count outside the largest record");
    Require(record.m_nCurrentPage >= 1 && record.m_nCurrentPage <= record.m_nPageCount,
            "current page outside the page count");
    record.m_cells.resize(static_cast<std::size_t>(record.m_nRowsPerPage));
    for (TabularCells& cells : record.m_cells) {
        ar >> cells.x >> cells.y;
    }
    const int count = LoadInt(ar);
    record.m_nPointCapacity = LoadInt(ar);
    Require(count >= 0 && count <= record.m_nPointCapacity &&
                record.m_nPointCapacity <= kTabularMaxPairs,
            "point counts outside the window's reservation");
    // A pair takes 8 bytes, so 1000 pairs need 8000 bytes left in the archive. Checking before the
    // resize keeps a short file with a large count from reserving memory for pairs it does not
    // have.
    Require(static_cast<std::size_t>(count) * 8 <= ar.GetRemaining(), "pairs cut short");
    record.m_pairs.resize(static_cast<std::size_t>(count));
    for (TabularPair& pair : record.m_pairs) {
        ar >> pair.x >> pair.y;
    }
    *this = std::move(record);
}
