#pragma once
// The XML trees' memory. pugixml takes its pages from large regions that the kernel may back
// with huge pages, so that a tree of hundreds of megabytes costs a few hundred page faults
// instead of a hundred thousand; freed pages are kept for the next ones of their size.

namespace engine {

// Routes pugixml's allocations to the regions from now on; what it allocated before is still
// freed to the C heap. Safe to call more than once; does nothing under AddressSanitizer, which
// must see every block.
void UseXmlMemoryRegions();

} // namespace engine
