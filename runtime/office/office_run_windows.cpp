// Running LibreOffice on Windows: found through the registry, run in a job object that kills
// its whole process tree when the time limit passes, when the run ends, and when this program
// ends without closing it.
#include "runtime/office/office_run.h"

#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace fill {

namespace fs = std::filesystem;

namespace {

// A kernel handle, closed when the holder goes.
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~UniqueHandle()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_;
};

std::string LastErrorText() { return std::system_category().message(static_cast<int>(GetLastError())); }

// The registry's string value, in either registry view; nullopt when there is none.
std::optional<std::wstring> RegistryText(HKEY root, const wchar_t* key, const wchar_t* value)
{
    for (const DWORD view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        DWORD bytes = 0;
        if (RegGetValueW(root, key, value, RRF_RT_REG_SZ | view, nullptr, nullptr, &bytes) != ERROR_SUCCESS || bytes == 0)
            continue;
        std::wstring text(bytes / sizeof(wchar_t), L'\0');
        if (RegGetValueW(root, key, value, RRF_RT_REG_SZ | view, nullptr, text.data(), &bytes) != ERROR_SUCCESS)
            continue;
        text.resize(wcsnlen(text.c_str(), text.size()));
        if (!text.empty())
            return text;
    }
    return std::nullopt;
}

// One argument as CommandLineToArgvW reads it back: quoted, with the backslashes before a quote
// (and before the closing quote) doubled.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

} // namespace

std::optional<fs::path> FindLibreOffice()
{
    const wchar_t* app_paths = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\soffice.exe";
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        if (const auto path = RegistryText(root, app_paths, nullptr); path && fs::is_regular_file(*path))
            return fs::path(*path);
    }
    // LibreOffice's own key names its program folder.
    if (const auto folder = RegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\LibreOffice\\UNO\\InstallPath", nullptr)) {
        const fs::path path = fs::path(*folder) / L"soffice.exe";
        if (fs::is_regular_file(path))
            return path;
    }
    return std::nullopt;
}

std::string LibreOfficeMissing(const std::string& what)
{
    return messages::Tr(
        "{1}: converting it needs LibreOffice, which was not found; install LibreOffice, or fill through Microsoft Word", what);
}

std::string ConversionHelp()
{
    // TRANSLATORS: a paragraph of the --help text; keep the folder name and the layout.
    return messages::Tr("A target (or lot template) saved by Word 97-2003 is converted by LibreOffice for\n"
                        "Windows, found through the registry, and then filled like any other; the conversion is\n"
                        "kept in %LOCALAPPDATA%\\cadastre-fill\\templates, so that the next fill from the same\n"
                        "template converts nothing.\n");
}

RunResult RunBounded(const std::vector<std::string>& arguments, const fs::path& log, std::chrono::seconds limit,
                     const std::string& what)
{
    std::wstring command_line;
    for (const std::string& argument : arguments)
        command_line += (command_line.empty() ? L"" : L" ") + Quoted(PathFromUtf8(argument).wstring());

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    UniqueHandle output(CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    UniqueHandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr));
    UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!output || !input || !job ||
        !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        throw ConversionError(messages::Tr("{1}: cannot prepare LibreOffice's run: {2}", what, LastErrorText()));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    PROCESS_INFORMATION process{};
    // Suspended until it is in the job, so that nothing it starts can escape the job.
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_EXE_FORMAT)
            return RunResult{RunEnd::NotStarted, -1};
        SetLastError(error);
        throw ConversionError(messages::Tr("{1}: cannot start LibreOffice: {2}", what, LastErrorText()));
    }
    UniqueHandle process_handle(process.hProcess), thread_handle(process.hThread);
    if (!AssignProcessToJobObject(job.get(), process.hProcess)) {
        TerminateProcess(process.hProcess, 1);
        throw ConversionError(messages::Tr("{1}: cannot start LibreOffice: {2}", what, LastErrorText()));
    }
    ResumeThread(process.hThread);

    RunResult result;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT) {
        result.end = RunEnd::TimedOut;
        TerminateJobObject(job.get(), 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.status = static_cast<int>(status);
    // What it started and left behind (soffice.bin under its launcher) goes with it.
    TerminateJobObject(job.get(), 1);
    return result;
}

bool OfficeRunsOffline() { return false; }

void EndAsInterrupted() { std::_Exit(2); }

} // namespace fill
