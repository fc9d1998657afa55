#pragma once
#include <cstddef>

namespace engine {

// Asks the kernel to back a large block with huge pages, so that filling it takes a fault per
// two megabytes instead of one per four kilobytes; a hint, ignored for blocks under 2 MB.
void AdviseHugePages(void* start, size_t bytes);

} // namespace engine
