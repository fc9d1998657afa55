#include "xml/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace engine {

namespace {

constexpr uintptr_t kSmallPage = 4096;

// Unmapped address space of `bytes` on a 2 MB boundary, held by a mapping of its own that the
// caller replaces or keeps; null when refused.
void* AlignedSpace(size_t bytes) {
    const size_t spare = kHugePageBytes - kSmallPage;
    void* space = mmap(nullptr, bytes + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (space == MAP_FAILED) return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(space);
    const uintptr_t aligned = (at + kHugePageBytes - 1) & ~(uintptr_t{kHugePageBytes} - 1);
    if (aligned > at) munmap(space, aligned - at);
    if (const size_t tail = at + bytes + spare - (aligned + bytes)) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    return reinterpret_cast<void*>(aligned);
}

size_t WholePages(size_t bytes) { return (bytes + kSmallPage - 1) & ~(kSmallPage - 1); }

} // namespace

void AdviseHugePages(void* start, size_t bytes) {
    if (bytes < kHugePageBytes) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + kSmallPage - 1) & ~(kSmallPage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kSmallPage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void* MapPages(size_t bytes) {
    // Whole pages throughout, so that the advice covers the mapping to its end and it stays one.
    bytes = WholePages(bytes);
    void* start = AlignedSpace(bytes);
    if (!start) throw std::bad_alloc();
    AdviseHugePages(start, bytes);
    return start;
}

void* RemapPages(void* start, size_t had, size_t bytes) {
    had = WholePages(had);
    bytes = WholePages(bytes);
    void* grown = mremap(start, had, bytes, 0);
    if (grown == MAP_FAILED) {
        // The new place is mapped first, so that the move replaces a mapping of ours and
        // nothing else can be given that space in between.
        void* space = AlignedSpace(bytes);
        if (!space) throw std::bad_alloc();
        grown = mremap(start, had, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, space);
        if (grown == MAP_FAILED) {
            munmap(space, bytes);
            throw std::bad_alloc();
        }
    }
    AdviseHugePages(grown, bytes);
    return grown;
}

const char* ReleasePages(const char* start, size_t bytes) {
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + kHugePageBytes - 1) & ~(uintptr_t{kHugePageBytes} - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(uintptr_t{kHugePageBytes} - 1);
    if (to <= from) return start;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    return reinterpret_cast<const char*>(to);
}

void UnmapPages(void* start, size_t bytes) {
    if (start) munmap(start, WholePages(bytes));
}

} // namespace engine
