#pragma once
// Memory of the engine's own for large arrays and text pages: mappings on a 2 MB boundary,
// advised as huge pages, grown by moving their pages and given back as they are read past.
#include <cstddef>

namespace engine {

// The size of a huge page, which the mappings below start on.
inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// Asks the kernel to back a large block with huge pages, so that filling it takes a fault per
// two megabytes instead of one per four kilobytes; a hint, ignored for blocks under 2 MB and on
// Windows.
void AdviseHugePages(void* start, size_t bytes);

// Fresh zeroed pages of their own for `bytes`, starting on a 2 MB boundary
// and advised as above, so that every whole 2 MB of them can be one huge page; throws
// std::bad_alloc when the kernel refuses them.
void* MapPages(size_t bytes);

// Resizes a mapping from MapPages, in place when the pages after it are free and otherwise by
// moving its pages (never copying them on Linux; Windows copies them) to a new 2 MB boundary;
// throws std::bad_alloc when the kernel refuses, the old mapping then left as it was.
void* RemapPages(void* start, size_t had, size_t bytes);

// Gives the whole 2 MB stretches inside [start, start + bytes) back to the system, so that
// memory asked for next reuses them instead of fresh pages; they are not to be read again (on
// Linux they read as zeros, on Windows as anything). Returns the end of what it gave back
// (`start` when nothing was whole).
const char* ReleasePages(const char* start, size_t bytes);

// Returns a mapping from MapPages or RemapPages; null is ignored.
void UnmapPages(void* start, size_t bytes);

} // namespace engine
