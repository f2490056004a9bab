// CViewSampleMemory: a window's own sample memory - an address range reserved once, on
// first need, and runs of committed bytes inside it, back to back from its first page -
// through the shared library's Member* operations. Newly committed bytes read zero without
// being written, so a run takes memory only as its pages are written: a window committed
// for a large record and given a small one holds the small one's pages.
//
// User-interface thread only; a view that lets the receive thread read its samples guards
// them with g_csLock.
#pragma once

#include "shared/FenwoldTypes.h"

#include <initializer_list>
#include <span>
#include <vector>

class CViewSampleMemory {
public:
    static constexpr int kPageBytes = 4096;

    // pages: the size of the reservation in pages of 4096 bytes.
    explicit CViewSampleMemory(int pages) : m_nPages(pages) {}
    // Decommits every run and releases the range.
    ~CViewSampleMemory();
    CViewSampleMemory(const CViewSampleMemory&) = delete;
    CViewSampleMemory& operator=(const CViewSampleMemory&) = delete;

    // Gives back every run, then commits one run of each size in bytes, back to back, all
    // reading zero. False, with no run left, when the runs do not fit the reservation
    // or a size is negative or memory is refused.
    bool Allocate(std::initializer_list<int> runBytes);
    // Run index's bytes; empty for a run that does not exist.
    std::span<unsigned char> Run(int index) const;
    int RunCount() const { return static_cast<int>(m_runs.size()); }
    int Pages() const { return m_nPages; }

private:
    void FreeRuns();

    int m_nPages;
    WAVEDATA* m_pBase = nullptr; // the reservation, or null before the first Allocate
    std::vector<MEMBERSTRUCT> m_runs;
    std::vector<int> m_runBytes;
};
