/*
 * Manages sample buffers inside two address ranges that stay reserved while their memory is
 * committed anew for each record depth. ObligateMemSpace must succeed before MallocWaveDataBuf,
 * which lays the two channel runs and the math run end to end in the wave range and the acquire
 * records in the other; FreeMemSpace undoes both steps. The counters place the later runs and tell
 * how much to give back, so they must agree with the committed memory. The Member functions work
 * on a range passed in by the caller and leave this shared state alone.
 */
#include "shared/SampleMemory.h"

#include "platform/CAddressSpace.h"
#include "shared/SharedState.h"

#include <cstdint>
#include <mutex>

WAVEDATA* g_pWaveVirtualPage = nullptr;
ACBUFFERDATA* g_pACBufVirtualPage = nullptr;

namespace {

// Committed pages of the three channel runs and 4084-byte units of the acquire run.
int s_nCH1Pages = 0;
int s_nCH2Pages = 0;
int s_nMathPages = 0;
int s_nAcqUnits = 0;

enum class RunKind { CH1, CH2, Math };

// The counter rule: set to 1 when size is not a whole number of units, then add the
// whole units.
void CountUnits(int& counter, std::int64_t size, int unit) {
    // With units of 4096, a size of 10000 gives 1 + 2 = 3 and a size of 8192 gives 2. The counter
    // must be 0 on entry, because whole units are added to what it holds.
    if (size % unit != 0) {
        counter = 1;
    }
    counter += static_cast<int>(size / unit);
}

unsigned char* WaveRangeAt(int page) {
    return reinterpret_cast<unsigned char*>(g_pWaveVirtualPage) +
           static_cast<std::size_t>(page) * kMemoryPageBytes;
}

// Runs must be committed in the order CH1, CH2, Math, since each start page is the sum of the
// counters before it. With 4096-byte pages a size of 5000 takes 2 pages, so CH2 starts at page 2
// and Math at page 4.
unsigned char* CommitChannelRun(RunKind kind, int& counter, int size) {
    int startPage = 0;
    if (kind == RunKind::CH2) {
        startPage = s_nCH1Pages;
    } else if (kind == RunKind::Math) {
        startPage = s_nCH1Pages + s_nCH2Pages;
    }
    // Counted before the commit, so that a run whose commit fails is still covered by
    // DecommitWaveBuffers.
    CountUnits(counter, size, kMemoryPageBytes);
    return static_cast<unsigned char*>(CAddressSpace::Commit(WaveRangeAt(startPage), size));
}

tagAcquireData* CommitAcquireRun(int size) {
    CountUnits(s_nAcqUnits, size, kAcquireUnitBytes);
    return static_cast<tagAcquireData*>(CAddressSpace::Commit(g_pACBufVirtualPage, size));
}

// Gives back every page of the four runs and forgets them. Decommitted pages read zero
// when they are committed again.
void DecommitWaveBuffers() {
    // The three runs lie end to end from page 0, so one call covers them. Both callers hold
    // g_csLock while the counters and buffer pointers change.
    const int channelPages = s_nCH1Pages + s_nCH2Pages + s_nMathPages;
    if (channelPages > 0) {
        CAddressSpace::Decommit(g_pWaveVirtualPage,
                                static_cast<std::size_t>(channelPages) * kMemoryPageBytes);
    }
    if (s_nAcqUnits > 0) {
        CAddressSpace::Decommit(g_pACBufVirtualPage,
                                static_cast<std::size_t>(s_nAcqUnits) * kAcquireUnitBytes);
    }
    s_nCH1Pages = s_nCH2Pages = s_nMathPages = s_nAcqUnits = 0;
    ADBufferCH1 = ADBufferCH2 = ADBufferMath = nullptr;
    ADBufferData = nullptr;
}

// Displayed record length: the product in double precision of the depth and the
// single-precision ratio, truncated, plus one unless the ratio is exactly 0.8f.
int DisplayedLength(int depth, float ratio) {
    // A depth of 1000 gives 501 at ratio 0.5f and 800 at 0.8f.
    const auto len = static_cast<int>(static_cast<double>(depth) * static_cast<double>(ratio));
    return ratio == 0.8f ? len : len + 1;
}

bool CanHold(int depth, float ratio) {
    // A NaN ratio fails these comparisons and is refused as well.
    return depth >= 1 && depth <= kMaxStoreDepth && ratio >= 0.0f && ratio <= 1.0f &&
           g_pWaveVirtualPage != nullptr && g_pACBufVirtualPage != nullptr;
}

void* ReserveRange(int size) {
    return CAddressSpace::Reserve(static_cast<std::size_t>(size));
}

} // namespace

int ObligateMemSpace() {
    // A range that is already reserved is kept, so a repeated call succeeds without reserving
    // again.
    if (g_pWaveVirtualPage == nullptr) {
        g_pWaveVirtualPage = static_cast<WAVEDATA*>(ReserveRange(kWaveRangeBytes));
    }
    if (g_pACBufVirtualPage == nullptr) {
        g_pACBufVirtualPage = static_cast<ACBUFFERDATA*>(ReserveRange(kAcquireRangeBytes));
    }
    if (g_pWaveVirtualPage != nullptr && g_pACBufVirtualPage != nullptr) {
        return 1;
    }
    // One range is of no use without the other, so a partial success is undone.
    FreeMemSpace();
    return 0;
}

void FreeMemSpace() {
    std::lock_guard lock(g_csLock);
    DecommitWaveBuffers();
    // Forgetting the depth keeps the next MallocWaveDataBuf from taking its unchanged-depth exit
    // with no buffers behind it.
    g_DepthSize = 0;
    if (g_pWaveVirtualPage != nullptr) {
        CAddressSpace::Release(g_pWaveVirtualPage);
        g_pWaveVirtualPage = nullptr;
    }
    if (g_pACBufVirtualPage != nullptr) {
        CAddressSpace::Release(g_pACBufVirtualPage);
        g_pACBufVirtualPage = nullptr;
    }
}

int MallocWaveDataBuf(int depth, int depthNo, float ratio) {
    if (!CanHold(depth, ratio)) {
        return -1;
    }
    const int len = DisplayedLength(depth, ratio);
    // An unchanged depth keeps the present buffers and their samples; 0 tells the caller that
    // nothing was committed anew.
    if (depth == g_DepthSize) {
        return 0;
    }
    std::lock_guard lock(g_csLock);
    g_DepthSize = depth;
    g_DepthNo = depthNo;
    // Must come before the commits: it sets the counters to 0, from which the new runs are counted
    // and placed.
    DecommitWaveBuffers();
    waveDataLen = len;
    ADBufferCH1 = CommitChannelRun(RunKind::CH1, s_nCH1Pages, depth);
    ADBufferCH2 = CommitChannelRun(RunKind::CH2, s_nCH2Pages, depth);
    ADBufferMath = CommitChannelRun(RunKind::Math, s_nMathPages, depth);
    // Eight bytes per sample of depth, the size of one tagAcquireData.
    ADBufferData = CommitAcquireRun(depth * 8);
    // If one run fails, all four are given back, and the depth is cleared so that a later call
    // with the same depth tries again.
    if (!ADBufferCH1 || !ADBufferCH2 || !ADBufferMath || !ADBufferData) {
        DecommitWaveBuffers();
        g_DepthSize = 0;
        waveDataLen = 0;
        return -1;
    }
    return 1;
}

void* MemberCommitMem(WAVEDATA* base, int size, int& pageCount, int startPage) {
    if (size < 0 || startPage < 0) {
        return nullptr;
    }
    // pageCount should be 0 on entry: a size of 8192 adds 2 to it, while 5000 sets it to 2
    // whatever it held.
    CountUnits(pageCount, size, kMemoryPageBytes);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(base) +
                                   static_cast<std::uintptr_t>(startPage) * kMemoryPageBytes;
    return CAddressSpace::Commit(reinterpret_cast<void*>(address), static_cast<std::size_t>(size));
}

void FreeMemberCommitMem(MEMBERSTRUCT& run, WAVEDATA* base) {
    if (base != nullptr && run.nStartPage >= 0) {
        for (int i = 0; i < run.nPageCount; ++i) {
            CAddressSpace::Decommit(reinterpret_cast<unsigned char*>(base) +
                                        static_cast<std::size_t>(run.nStartPage + i) *
                                            kMemoryPageBytes,
                                    kMemoryPageBytes);
        }
    }
    // Cleared in every case, so freeing the same run twice decommits nothing the second time.
    run = MEMBERSTRUCT{nullptr, 0, 0};
}

// Ends the whole reservation, so its runs must be freed before this call and their pointers not
// used after it.
void FreeMemberMemSpace(WAVEDATA* base) {
    if (base != nullptr) {
        CAddressSpace::Release(base);
    }
}
