#include "huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace engine {

void AdviseHugePages(void* start, size_t bytes) {
    constexpr uintptr_t kSmallPage = 4096;
    constexpr size_t kWorthIt = size_t{2} << 20;
    if (bytes < kWorthIt) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + kSmallPage - 1) & ~(kSmallPage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kSmallPage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace engine
