// CAddressSpace: reserved address ranges with pages committed and decommitted inside
// them, as the sample buffers use them. Reserved pages are inaccessible; committed
// pages are readable and writable and read zero when newly committed; decommitted
// pages become inaccessible again and give their memory back. Thread-safe: the list
// of reservations has its own lock.
#pragma once

#include <cstddef>

class CAddressSpace {
public:
    static constexpr std::size_t kPageSize = 4096;

    // Reserves size bytes (rounded up to whole pages). Null on failure or size 0.
    static void* Reserve(std::size_t size);
    // Commits the pages that [address, address + size) touches. Returns address, or
    // null when the range is empty or does not lie inside one reservation.
    static void* Commit(void* address, std::size_t size);
    // Decommits the pages that [address, address + size) touches; false when the
    // range does not lie inside one reservation.
    static bool Decommit(void* address, std::size_t size);
    // Releases the reservation that starts at base; false when none starts there.
    static bool Release(void* base);
};
