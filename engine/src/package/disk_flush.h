#pragma once
// The flushes that make a save survive a power cut: the temporary file's data goes to the disk
// before it is renamed over the output, and the folder's entries after, so that the output's
// name holds either the old file or the whole new one, never an empty or half one.
#include <cstdio>
#include <filesystem>

namespace engine {

class DiskFlush {
public:
    virtual ~DiskFlush() = default;
    // Flushes an open file's written data to the disk: 0, or the errno of the failure.
    virtual int File(std::FILE* file) = 0;
    // Flushes the entries of a folder (a rename into it) to the disk: 0, or the errno of the
    // failure; 0 where the system has no such flush.
    virtual int Folder(const std::filesystem::path& folder) = 0;
};

// The system's flushes. Never fails.
DiskFlush& SystemDiskFlush();
// The flushes saves make: the system's, unless UseDiskFlush put others. Never fails.
DiskFlush& CurrentDiskFlush();
// Saves flush through `flush` from now on (null: the system's again); for tests. Never fails.
void UseDiskFlush(DiskFlush* flush);

} // namespace engine
