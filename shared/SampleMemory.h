// Sample memory: the shared channel buffers live in two address ranges reserved once
// at start-up; a change of store depth gives back every page and commits fresh runs,
// which read zero. Windows with ranges of their own use the Member* operations.
//
// ObligateMemSpace and FreeMemSpace run on the user-interface thread while no other
// thread of the program exists. MallocWaveDataBuf changes the shared buffer pointers
// under g_csLock. The Member* operations take no lock: each window guards its own runs.
#pragma once

#include "shared/FenwoldApi.h"
#include "shared/FenwoldTypes.h"

// Size of the wave range (CH1, CH2 and Math runs back to back, 4096-byte pages) and of
// the acquire-data range (one run, counted in 4084-byte units).
inline constexpr int kWaveRangeBytes = 4 * 1024 * 1024;
inline constexpr int kAcquireUnitBytes = 4084;
inline constexpr int kAcquireRangeBytes = 2048 * kAcquireUnitBytes;
inline constexpr int kMemoryPageBytes = 4096;
// The deepest record the two ranges hold: three channel runs of 341 pages each fit the
// wave range, and depth x 8 bytes of depth records fit the acquire-data range.
inline constexpr int kMaxStoreDepth = kAcquireRangeBytes / 8;

extern FENWOLD_API WAVEDATA* g_pWaveVirtualPage;      // base of the wave range, or null
extern FENWOLD_API ACBUFFERDATA* g_pACBufVirtualPage; // base of the acquire-data range, or null

// Reserves both ranges; 1 when both are reserved (a range reserved earlier is kept),
// else 0 with neither reserved.
FENWOLD_API int ObligateMemSpace();
// Releases both ranges and forgets every buffer in them: the shared buffer pointers and
// bases become null and g_DepthSize 0.
FENWOLD_API void FreeMemSpace();

// Sizes the shared buffers for a store depth (samples per channel). depthNo is the
// depth's index in the instrument's list; ratio the displayed share of the depth (0.8
// or 0.96), giving waveDataLen. Returns 1 when the buffers were made anew, 0 when depth
// is the current depth (nothing changes), and -1 when the depth cannot be held (depth
// below 1 or above kMaxStoreDepth, ratio outside 0..1, ranges not reserved or a commit
// failing): then the buffers stay as they were, except after a failed commit, which
// leaves no buffers and g_DepthSize 0 so that the next call starts afresh.
FENWOLD_API int MallocWaveDataBuf(int depth, int depthNo, float ratio);

// Commits size bytes at base + startPage x 4096 and returns their address, or null
// when the commit fails. pageCount is set to 1 when size is not a multiple of 4096, then
// size / 4096 is added to it (so a count of 0 ends as the number of pages touched). A
// negative size or page commits nothing and leaves the count.
FENWOLD_API void* MemberCommitMem(WAVEDATA* base, int size, int& pageCount, int startPage);
// Decommits the run's pages, one page at a time, and clears the record.
FENWOLD_API void FreeMemberCommitMem(MEMBERSTRUCT& run, WAVEDATA* base);
// Releases a window's whole reservation; a null base does nothing.
FENWOLD_API void FreeMemberMemSpace(WAVEDATA* base);
