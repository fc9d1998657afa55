// The engine's mappings on Windows: reserved address space on a 2 MB boundary, committed as
// far as it is used. Windows backs no mapping with huge pages unasked, so there is no advice;
// a mapping grows in place while its reservation lasts, and is copied to a larger one (a
// gigabyte at the least) when not.
#include "xml/huge_pages.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace engine {

namespace {

constexpr size_t kSmallPage = 4096;
// Address space a mapping that has to move is given to grow into: reserving costs nothing but
// address space, and an array growing in place is neither copied nor faulted in twice.
constexpr size_t kGrowthReservation = size_t{1} << 30;

size_t WholePages(size_t bytes) { return (bytes + kSmallPage - 1) & ~(kSmallPage - 1); }
size_t WholeHugePages(size_t bytes) { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

// Address space of `bytes` (whole huge pages) reserved on a 2 MB boundary, nothing committed;
// null when refused. A larger reservation finds the boundary, is given back and the aligned
// part reserved again: another thread may take it in between, so it is tried a few times.
void* ReserveAligned(size_t bytes) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        void* wide = VirtualAlloc(nullptr, bytes + kHugePageBytes, MEM_RESERVE, PAGE_NOACCESS);
        if (!wide) return nullptr;
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(wide) + kHugePageBytes - 1) & ~(uintptr_t{kHugePageBytes} - 1);
        VirtualFree(wide, 0, MEM_RELEASE);
        if (void* space = VirtualAlloc(reinterpret_cast<void*>(aligned), bytes, MEM_RESERVE, PAGE_NOACCESS)) return space;
    }
    return nullptr;
}

// Fresh zeroed pages for `bytes` at the start of a reservation of `reserve` bytes; null when
// refused.
void* CommitFresh(size_t bytes, size_t reserve) {
    void* space = ReserveAligned(WholeHugePages(reserve));
    if (!space) return nullptr;
    if (!VirtualAlloc(space, WholePages(bytes), MEM_COMMIT, PAGE_READWRITE)) {
        VirtualFree(space, 0, MEM_RELEASE);
        return nullptr;
    }
    return space;
}

// How far the reservation that starts at `start` reaches.
size_t ReservedBytes(void* start) {
    size_t bytes = 0;
    MEMORY_BASIC_INFORMATION region;
    char* at = static_cast<char*>(start);
    while (VirtualQuery(at + bytes, &region, sizeof region) == sizeof region && region.AllocationBase == start &&
           region.State != MEM_FREE) {
        bytes += region.RegionSize;
    }
    return bytes;
}

} // namespace

void AdviseHugePages(void*, size_t) {}

void* MapPages(size_t bytes) {
    void* start = CommitFresh(bytes, bytes);
    if (!start) throw std::bad_alloc();
    return start;
}

void* RemapPages(void* start, size_t had, size_t bytes) {
    had = WholePages(had);
    bytes = WholePages(bytes);
    if (bytes <= had) {
        if (bytes < had) VirtualFree(static_cast<char*>(start) + bytes, had - bytes, MEM_DECOMMIT);
        return start;
    }
    if (bytes <= ReservedBytes(start) &&
        VirtualAlloc(static_cast<char*>(start) + had, bytes - had, MEM_COMMIT, PAGE_READWRITE)) {
        return start;
    }
    void* grown = CommitFresh(bytes, std::max(2 * bytes, kGrowthReservation));
    if (!grown) throw std::bad_alloc();
    std::memcpy(grown, start, had);
    VirtualFree(start, 0, MEM_RELEASE);
    return grown;
}

const char* ReleasePages(const char* start, size_t bytes) {
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + kHugePageBytes - 1) & ~(uintptr_t{kHugePageBytes} - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(uintptr_t{kHugePageBytes} - 1);
    if (to <= from) return start;
    // The pages stay committed and are reused without being written to the page file; what
    // they then hold is undefined, which is all a caller that never reads them again needs.
    VirtualAlloc(reinterpret_cast<void*>(from), to - from, MEM_RESET, PAGE_READWRITE);
    return reinterpret_cast<const char*>(to);
}

void UnmapPages(void* start, size_t) {
    if (start) VirtualFree(start, 0, MEM_RELEASE);
}

} // namespace engine
