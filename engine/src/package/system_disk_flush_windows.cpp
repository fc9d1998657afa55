#include "package/disk_flush.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

namespace engine {

namespace {

class SystemFlush : public DiskFlush {
public:
    int File(std::FILE* file) override {
        if (std::fflush(file) != 0) return errno;
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) ? 0 : EIO;
    }
    // NTFS journals a rename with the folder; there is no folder to flush.
    int Folder(const std::filesystem::path&) override { return 0; }
};

} // namespace

DiskFlush& SystemDiskFlush() {
    static SystemFlush flush;
    return flush;
}

} // namespace engine
