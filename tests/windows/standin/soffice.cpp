// A stand-in for LibreOffice's soffice.exe, for the tests of the runs that convert documents:
// it takes LibreOffice's command line and, as $STANDIN_MODE says,
//   convert (or unset): writes $STANDIN_DOCUMENT where LibreOffice would write the conversion
//                       (<--outdir>/<source's stem>.<--convert-to's extension>);
//   fail:               says why on its output, as LibreOffice does, and writes nothing;
//   hang:               starts a copy of itself that touches $STANDIN_HEARTBEAT every 50 ms,
//                       and both wait for ever.
// Every run writes its arguments, a line each, to $STANDIN_ARGUMENTS when that is set.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <filesystem>
#include <string>

namespace {

std::wstring Variable(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

std::string Utf8(const std::wstring& text)
{
    std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    namespace fs = std::filesystem;
    const std::wstring mode = Variable(L"STANDIN_MODE");
    if (const std::wstring file = Variable(L"STANDIN_ARGUMENTS"); !file.empty() && mode != L"hang-child") {
        std::ofstream out(fs::path(file), std::ios::binary);
        for (int i = 0; i < argc; ++i)
            out << Utf8(argv[i]) << '\n';
    }
    if (mode == L"hang-child") {
        for (int beat = 0;; ++beat) {
            std::ofstream(fs::path(Variable(L"STANDIN_HEARTBEAT"))) << beat;
            Sleep(50);
        }
    }
    if (mode == L"hang") {
        SetEnvironmentVariableW(L"STANDIN_MODE", L"hang-child");
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        std::wstring command = L"\"" + std::wstring(argv[0]) + L"\"";
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
        Sleep(INFINITE);
    }
    if (mode == L"fail") {
        std::printf("Error: source file could not be loaded\n");
        return 1;
    }
    std::wstring extension, folder, source;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--convert-to" && i + 1 < argc) {
            const std::wstring filter = argv[++i];
            extension = filter.substr(0, filter.find(L':'));
        } else if (argument == L"--outdir" && i + 1 < argc) {
            folder = argv[++i];
        } else if (!argument.empty() && argument[0] != L'-') {
            source = argument;
        }
    }
    if (extension.empty() || folder.empty() || source.empty())
        return 2;
    std::error_code error;
    fs::copy_file(fs::path(Variable(L"STANDIN_DOCUMENT")), fs::path(folder) / (fs::path(source).stem().wstring() + L"." + extension),
                  fs::copy_options::overwrite_existing, error);
    return error ? 3 : 0;
}
