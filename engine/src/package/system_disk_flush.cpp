#include "package/disk_flush.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

class SystemFlush : public DiskFlush {
public:
    int File(std::FILE* file) override {
        if (std::fflush(file) != 0) return errno;
        return fsync(fileno(file)) == 0 ? 0 : errno;
    }
    int Folder(const std::filesystem::path& folder) override {
        const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return errno;
        int failure = fsync(descriptor) == 0 ? 0 : errno;
        close(descriptor);
        // A file system that cannot flush a folder (some network ones) says so; nothing is lost by it.
        if (failure == EINVAL || failure == ENOTSUP) failure = 0;
        return failure;
    }
};

} // namespace

DiskFlush& SystemDiskFlush() {
    static SystemFlush flush;
    return flush;
}

} // namespace engine
