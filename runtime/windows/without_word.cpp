#include "runtime/windows/without_word.h"

#include "runtime/message_text.h"
#include "runtime/standalone/standalone_program.h"
#include "runtime/windows/error_report.h"
#include "runtime/windows/standard_handles.h"
#include "runtime/windows/wide_text.h"

#include "messages/translation.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace fill::windows {

namespace {

// Ctrl+C, Ctrl+Break or the console closing: the filled copy's temporary file goes, and the
// next handler (the system's) ends the program with its usual status.
BOOL WINAPI RemoveOutputAndEnd(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT)
        RemoveUnfinishedOutput();
    return FALSE;
}

// Under Wine, the host desktop's opener: winebrowser, given the file's Windows path, hands it
// to xdg-open (or what Wine's browser list names) as a file URL of its Unix path (a Unix path
// it would take for a web address). nullopt where the program does not run under Wine; "" when
// it was handed over, else why not.
std::optional<std::string> ShowOnWineHost(const std::filesystem::path& file)
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version"))
        return std::nullopt;
    std::wstring command = L"winebrowser.exe \"" + std::filesystem::absolute(file).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
        return messages::Tr("{1} is not shown: winebrowser cannot be started", WideToUtf8(file.wstring()));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (code != 0)
        // TRANSLATORS: the filled copy's path; the program runs under Wine.
        return messages::Tr("{1} is not shown: Windows has no application for .docx documents, and the desktop's "
                            "opener (xdg-open, through winebrowser) failed",
                            WideToUtf8(file.wstring()));
    return std::string();
}

// Shows the filled copy with the user's application for .docx documents; under Wine, where
// Windows has none, with the host desktop's. Gives "" when it is shown, else one line why not.
std::string ShowFilledCopy(const std::filesystem::path& filled)
{
    // The shell may open it through an extension that needs COM on this thread, which the
    // program did not initialise where Word is not registered.
    const HRESULT com = CoInitialize(nullptr);
    const auto answer = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", filled.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com))
        CoUninitialize();
    // More than 32 is success; 32 or less is the shell's reason (no association among them).
    if (answer > 32)
        return {};
    if (const auto host = ShowOnWineHost(filled))
        return *host;
    // TRANSLATORS: the filled copy's path, then the shell's answer (a number).
    return messages::Tr("{1} is not shown: Windows cannot open it (the shell answered {2}: no application for .docx documents, or it failed)",
                        WideToUtf8(filled.wstring()), static_cast<long long>(answer));
}

// Writes a message to standard error, or shows it in the error report where there is none.
void Say(const Recipe& recipe, std::string messages)
{
    if (messages.empty() || WriteToStandardHandle(STD_ERROR_HANDLE, messages))
        return;
    messages.pop_back();  // the last line's end
    ShowErrorReport(recipe.program, messages);
}

} // namespace

int RunWithoutWord(const std::vector<std::string>& arguments, const Recipe& recipe)
{
    SetConsoleCtrlHandler(RemoveOutputAndEnd, TRUE);
    std::ostringstream out, err, notes;
    StandaloneOutcome outcome;
    const int status = RunStandalone(arguments, recipe, out, err, &outcome, &notes);
    WriteToStandardHandle(STD_OUTPUT_HANDLE, out.str());
    // A script or a surveying application that reads the messages must not be held up by a
    // dialog nobody may see: the error report shows only where there is no standard error.
    Say(recipe, err.str());
    // Notes report no failure: where there is no standard error they show no dialog.
    if (!notes.str().empty())
        WriteToStandardHandle(STD_ERROR_HANDLE, notes.str());
    const wchar_t* no_open = _wgetenv(L"CADASTRE_FILL_NO_OPEN");
    if (!outcome.filled.empty() && !(no_open && *no_open)) {
        if (const std::string failure = ShowFilledCopy(outcome.filled); !failure.empty())
            Say(recipe, std::string(recipe.program) + ": " + EscapeControlCharacters(failure) + "\n");
    }
    return status;
}

} // namespace fill::windows
