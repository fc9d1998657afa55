#include "runtime/windows/without_word.h"

#include "runtime/standalone/standalone_program.h"
#include "runtime/windows/error_report.h"
#include "runtime/windows/wide_text.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fill::windows {

namespace {

// Writes UTF-8 text to a standard handle: as UTF-16 to a console, as it is to a file or pipe.
// False when the program has no such handle (a GUI program started from the desktop).
bool WriteToStandardHandle(DWORD which, const std::string& text)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = Utf8ToWide(text);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    return true;
}

} // namespace

int RunWithoutWord(const std::vector<std::string>& arguments, const Recipe& recipe)
{
    std::ostringstream out, err;
    std::filesystem::path filled;
    const int status = RunStandalone(arguments, recipe, out, err, &filled);
    WriteToStandardHandle(STD_OUTPUT_HANDLE, out.str());
    // A script or a surveying application that reads the messages must not be held up by a
    // dialog nobody may see: the error report shows only where there is no standard error.
    if (std::string messages = err.str(); !messages.empty() && !WriteToStandardHandle(STD_ERROR_HANDLE, messages)) {
        messages.pop_back();  // the last line's end
        ShowErrorReport(recipe.program, messages);
    }
    const wchar_t* no_open = _wgetenv(L"CADASTRE_FILL_NO_OPEN");
    if (!filled.empty() && !(no_open && *no_open)) {
        // The shell may open it through an extension that needs COM on this thread, which the
        // program did not initialise where Word is not registered.
        const HRESULT com = CoInitialize(nullptr);
        ShellExecuteW(nullptr, L"open", filled.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        if (SUCCEEDED(com))
            CoUninitialize();
    }
    return status;
}

} // namespace fill::windows
