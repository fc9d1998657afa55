#include "package/disk_flush.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

namespace engine {

namespace {

class SystemDiskFlush : public DiskFlush {
public:
    int File(std::FILE* file) override {
        if (std::fflush(file) != 0) return errno;
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) ? 0 : EIO;
    }
    // NTFS journals a rename with the folder; there is no folder to flush.
    int Folder(const std::filesystem::path&) override { return 0; }
};

SystemDiskFlush system_flush;
DiskFlush* current = &system_flush;

} // namespace

DiskFlush& CurrentDiskFlush() { return *current; }

void UseDiskFlush(DiskFlush* flush) { current = flush ? flush : &system_flush; }

} // namespace engine
