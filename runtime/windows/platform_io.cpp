// Data-file input on Windows: files opened by their UTF-16 path, non-UTF-8 text read in the
// machine's ANSI code page.
#include "runtime/platform_io.h"

#include "runtime/errors.h"
#include "runtime/windows/hresult_text.h"
#include "runtime/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace fill {

std::FILE* OpenFileForReading(const std::filesystem::path& file) { return _wfopen(file.c_str(), L"rb"); }

std::string DecodeAnsiCodePage(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw DataFileError("data file too large to decode");
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (length == 0)
        throw DataFileError("cannot decode ANSI text: " + windows::HresultText(HRESULT_FROM_WIN32(GetLastError())));
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    return windows::WideToUtf8(wide);
}

// Large pages on Windows need a privilege a user's account does not hold.
void AdviseHugePages(char*, std::size_t) {}

// The pages stay: a file's bytes are small beside what Word itself holds.
char* GiveBackPages(char* start, std::size_t) { return start; }

std::filesystem::path ExecutableFolder()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return std::filesystem::current_path();
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

std::string WriteFileDurably(const std::filesystem::path& file, std::string_view bytes)
{
    const std::wstring aside = file.wstring() + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                               std::to_wstring(GetTickCount64());
    const HANDLE handle = CreateFileW(aside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return windows::HresultText(HRESULT_FROM_WIN32(GetLastError()));
    DWORD failure = 0;
    for (std::size_t written = 0; written < bytes.size() && failure == 0;) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD step = 0;
        if (!WriteFile(handle, bytes.data() + written, chunk, &step, nullptr))
            failure = GetLastError();
        written += step;
    }
    if (failure == 0 && !FlushFileBuffers(handle))
        failure = GetLastError();
    CloseHandle(handle);
    // Written through: the rename is on the disk when the call returns.
    if (failure == 0 && !MoveFileExW(aside.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = GetLastError();
    if (failure != 0) {
        DeleteFileW(aside.c_str());
        return windows::HresultText(HRESULT_FROM_WIN32(failure));
    }
    return {};
}

bool HeldByAnotherProgram(const std::filesystem::path& file)
{
    // Replacing the file needs the right to delete it; a program that opened it without
    // sharing that (Word, LibreOffice) makes this open fail with a sharing violation.
    const HANDLE handle = CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace fill
