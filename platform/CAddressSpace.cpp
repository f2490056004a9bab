/*
 * Reserves address ranges with mmap and switches pages inside them on and off with mprotect.
 * Reserve records each range in a map from base to length; Commit and Decommit ask FindSpan to
 * turn a byte range into whole pages of one recorded range, and Release removes the record. Those
 * three hold the mutex through their system calls, so a range cannot be released while its pages
 * are being changed.
 */
#include "platform/CAddressSpace.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <sys/mman.h>

namespace {

std::mutex s_mutex;
std::map<std::uintptr_t, std::size_t> s_reservations; // base -> size in bytes

std::size_t RoundUpToPages(std::size_t size) {
    return (size + CAddressSpace::kPageSize - 1) / CAddressSpace::kPageSize *
           CAddressSpace::kPageSize;
}

struct PageSpan {
    void* first = nullptr;
    std::size_t length = 0;
};

// The whole pages that [address, address + size) touches, when they lie inside one
// reservation. Call with s_mutex held.
bool FindSpan(void* address, std::size_t size, PageSpan& span) {
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    // The second test catches a range that wraps past the top of the address space.
    if (size == 0 || begin + size < begin) {
        return false;
    }
    // upper_bound finds the first reservation that starts after begin, so the one before it is the
    // only candidate.
    auto it = s_reservations.upper_bound(begin);
    if (it == s_reservations.begin()) {
        return false;
    }
    --it;
    const std::uintptr_t base = it->first;
    const std::uintptr_t limit = base + it->second;
    const std::uintptr_t end = begin + size;
    if (end > limit) {
        return false;
    }
    // For a base of 0x10000, address 0x11800 and size 0x1000, the span starts at 0x11000 and is
    // 0x2000 long. It cannot pass the limit, because a reservation's length is whole pages.
    const std::uintptr_t firstPage = begin - (begin - base) % CAddressSpace::kPageSize;
    span.first = reinterpret_cast<void*>(firstPage);
    span.length = RoundUpToPages(end - firstPage);
    return true;
}

} // namespace

void* CAddressSpace::Reserve(std::size_t size) {
    if (size == 0) {
        return nullptr;
    }
    const std::size_t length = RoundUpToPages(size);
    void* base =
        mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
        return nullptr;
    }
    std::lock_guard lock(s_mutex);
    s_reservations[reinterpret_cast<std::uintptr_t>(base)] = length;
    return base;
}

void* CAddressSpace::Commit(void* address, std::size_t size) {
    std::lock_guard lock(s_mutex);
    PageSpan span;
    if (!FindSpan(address, size, span) ||
        mprotect(span.first, span.length, PROT_READ | PROT_WRITE) != 0) {
        return nullptr;
    }
    // Pages that were already committed keep their contents, as only the protection is set.
    return address;
}

// Whole pages are dropped, so bytes outside the range that share its first or last page are lost
// too.
bool CAddressSpace::Decommit(void* address, std::size_t size) {
    std::lock_guard lock(s_mutex);
    PageSpan span;
    if (!FindSpan(address, size, span)) {
        return false;
    }
    // Dropping the pages of a private anonymous mapping makes them read zero when
    // they are committed again.
    madvise(span.first, span.length, MADV_DONTNEED);
    return mprotect(span.first, span.length, PROT_NONE) == 0;
}

bool CAddressSpace::Release(void* base) {
    std::lock_guard lock(s_mutex);
    const auto it = s_reservations.find(reinterpret_cast<std::uintptr_t>(base));
    if (it == s_reservations.end()) {
        return false;
    }
    // Once unmapped, the same base may be handed to a Reserve on another thread. The lock makes
    // that call wait to record it until the old entry is erased, so the erase cannot remove the
    // new record.
    munmap(base, it->second);
    s_reservations.erase(it);
    return true;
}
