/*
 * Chooses the flush saves use; the pointer is borrowed, so it must outlive its use.
 */
#include "package/disk_flush.h"

namespace engine {

namespace {

DiskFlush* current = nullptr;

} // namespace

DiskFlush& CurrentDiskFlush() { return current ? *current : SystemDiskFlush(); }

void UseDiskFlush(DiskFlush* flush) { current = flush; }

} // namespace engine
