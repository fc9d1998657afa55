#include "package/save_file.h"

#include "xml/text.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace engine {

namespace {

// The named temporary file of the save in progress, for the console's control handler, which
// runs on a thread of its own: made, renamed and removed only under the lock, which the
// handler, once it has removed the file, keeps until the process ends.
SRWLOCK g_lock = SRWLOCK_INIT;
std::wstring* g_temporary = nullptr;  // under the lock; the save's own path while it has one

class Locked {
public:
    Locked() { AcquireSRWLockExclusive(&g_lock); }
    ~Locked() { ReleaseSRWLockExclusive(&g_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// The C library's errno for a Windows error, so that messages read as the Linux programs' do.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EACCES;
    }
}

std::filesystem::path TemporaryName(const std::filesystem::path& output, int attempt)
{
    std::filesystem::path name = output;
    name += attempt == 0 ? std::string(".tmp") : ".tmp" + std::to_string(attempt);
    return name;
}

[[noreturn]] void CannotWrite(const std::filesystem::path& output, const std::string& why)
{
    throw Error(messages::Tr("{1}: cannot be written: {2}", Utf8Path(output), why));
}

} // namespace

void RemoveTemporaryOfSave() noexcept
{
    AcquireSRWLockExclusive(&g_lock);
    // Shared for deleting: it goes when the save's handle closes, as the process ends.
    if (g_temporary)
        DeleteFileW(g_temporary->c_str());
    // The lock is kept: no save makes or names a file from here on.
}

SaveFile::SaveFile(const std::filesystem::path& output) : output_(output)
{
    const Locked locked;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 1000 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        const std::filesystem::path candidate = TemporaryName(output, attempt);
        // Deleting is shared, so that the control handler can remove it while it is open.
        handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            temporary_ = candidate;
        else if (const DWORD error = GetLastError(); error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            CannotWrite(output, std::strerror(ErrnoOf(error)));
    }
    if (handle == INVALID_HANDLE_VALUE)
        CannotWrite(output, messages::Tr("no free temporary name"));
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        DeleteFileW(temporary_.c_str());
        CannotWrite(output, std::strerror(EMFILE));
    }
    stream_ = _fdopen(descriptor, "wb");
    if (!stream_) {
        const int failure = errno;
        _close(descriptor);
        DeleteFileW(temporary_.c_str());
        CannotWrite(output, std::strerror(failure));
    }
    g_temporary = new std::wstring(temporary_.wstring());
}

SaveFile::~SaveFile()
{
    if (stream_)
        std::fclose(stream_);
    if (!committed_) {
        const Locked locked;
        DeleteFileW(temporary_.c_str());
        delete g_temporary;
        g_temporary = nullptr;
    }
}

std::string SaveFile::Commit()
{
    const int closed = std::fclose(stream_);
    const int close_failure = errno;
    stream_ = nullptr;
    if (closed != 0)
        return std::strerror(close_failure);
    const Locked locked;
    // Written through: the rename is on the disk when the call returns.
    if (!MoveFileExW(temporary_.c_str(), output_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // Windows refuses a folder in the way as access denied; say what is in the way.
        std::error_code ignored;
        if (std::filesystem::is_directory(output_, ignored))
            return std::strerror(EISDIR);
        return std::strerror(ErrnoOf(error));
    }
    committed_ = true;
    delete g_temporary;
    g_temporary = nullptr;
    return {};
}

} // namespace engine
