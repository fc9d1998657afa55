// A stand-in for the application a user's Windows opens .docx documents with (LibreOffice,
// Word): registered for .docx, it writes the path it is given to $STANDIN_OPENED and ends.
#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    const wchar_t* record = _wgetenv(L"STANDIN_OPENED");
    if (argc != 2 || !record)
        return 2;
    const HANDLE file = CreateFileW(record, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, path.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, path.data(), static_cast<DWORD>(path.size() - 1), &written, nullptr);
    CloseHandle(file);
    return 0;
}
