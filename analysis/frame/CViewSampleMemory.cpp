/*
 * Keeps committed runs back to back inside one reserved address range. Allocate drops the old
 * runs, checks the page total, reserves the range if there is none yet and commits each run where
 * the previous one ended; Run then gives out spans over them. The two vectors grow and clear
 * together, so one index serves both, and a span from Run is dead after the next Allocate.
 */
#include "analysis/frame/CViewSampleMemory.h"

#include "platform/CAddressSpace.h"
#include "shared/SampleMemory.h"

CViewSampleMemory::~CViewSampleMemory() {
    FreeRuns();
    FreeMemberMemSpace(m_pBase);
}

void CViewSampleMemory::FreeRuns() {
    for (MEMBERSTRUCT& run : m_runs) {
        FreeMemberCommitMem(run, m_pBase);
    }
    m_runs.clear();
    m_runBytes.clear();
}

bool CViewSampleMemory::Allocate(std::initializer_list<int> runBytes) {
    FreeRuns();
    long long pages = 0;
    for (const int bytes : runBytes) {
        if (bytes < 0) {
            return false;
        }
        // Each run takes whole pages: 4097 bytes give (4097 + 4095) / 4096 = 2. The sum is 64-bit
        // so that large sizes cannot overflow it.
        pages += (static_cast<long long>(bytes) + kPageBytes - 1) / kPageBytes;
    }
    if (pages > m_nPages) {
        return false;
    }
    if (m_pBase == nullptr) {
        m_pBase = static_cast<WAVEDATA*>(
            CAddressSpace::Reserve(static_cast<std::size_t>(m_nPages) * kPageBytes));
        if (m_pBase == nullptr) {
            return false;
        }
    }
    int firstPage = 0;
    for (const int bytes : runBytes) {
        MEMBERSTRUCT run{nullptr, firstPage, 0};
        if (bytes > 0) {
            run.pBuffer = MemberCommitMem(m_pBase, bytes, run.nPageCount, firstPage);
            if (run.pBuffer == nullptr) {
                // This run is not yet in m_runs, so FreeRuns would not reach its pages.
                FreeMemberCommitMem(run, m_pBase);
                FreeRuns();
                return false;
            }
        }
        firstPage += run.nPageCount;
        // A run of 0 bytes is recorded too, with a null buffer, so that later runs keep their
        // index.
        m_runs.push_back(run);
        m_runBytes.push_back(bytes);
    }
    return true;
}

std::span<unsigned char> CViewSampleMemory::Run(int index) const {
    if (index < 0 || index >= RunCount() ||
        m_runs[static_cast<std::size_t>(index)].pBuffer == nullptr) {
        return {};
    }
    return {static_cast<unsigned char*>(m_runs[static_cast<std::size_t>(index)].pBuffer),
            static_cast<std::size_t>(m_runBytes[static_cast<std::size_t>(index)])};
}
