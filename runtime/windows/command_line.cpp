#include "runtime/windows/command_line.h"

#include "runtime/windows/wide_text.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <system_error>

namespace fill::windows {

namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};

// The line split by shell32's CommandLineToArgvW.
std::vector<std::wstring> SplitByShell(const wchar_t* line)
{
    int count = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> arguments(CommandLineToArgvW(line, &count));
    if (!arguments)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CommandLineToArgvW");
    return std::vector<std::wstring>(arguments.get(), arguments.get() + count);
}

// Whether the text holds no quotation mark and no control character.
bool Plain(std::wstring_view text)
{
    return std::none_of(text.begin(), text.end(), [](wchar_t c) { return c == L'"' || c < L' '; });
}

} // namespace

std::optional<std::vector<std::wstring>> SplitPlainCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    // The program's name may be quoted whole (as Windows and Wine start a program), with a
    // space or nothing after it.
    if (!line.empty() && line.front() == L'"') {
        const size_t end = line.find(L'"', 1);
        if (end == std::wstring_view::npos || end == 1 || (end + 1 < line.size() && line[end + 1] != L' ') ||
            !Plain(line.substr(1, end - 1)))
            return std::nullopt;
        arguments.emplace_back(line.substr(1, end - 1));
        line.remove_prefix(end + 1);
    } else if (line.empty() || line.front() == L' ') {
        return std::nullopt;
    }
    if (!Plain(line))
        return std::nullopt;
    while (!line.empty()) {
        const size_t end = std::min(line.find(L' '), line.size());
        if (end > 0)
            arguments.emplace_back(line.substr(0, end));
        line.remove_prefix(std::min(end + 1, line.size()));
    }
    return arguments;
}

std::vector<std::string> CommandLineArguments()
{
    // A line with no quotation marks but around the program's name (a data file's path without
    // spaces, as a script gives it) is split here: shell32, loaded for it, would bring the
    // window DLLs with it.
    const wchar_t* line = GetCommandLineW();
    std::optional<std::vector<std::wstring>> wide = SplitPlainCommandLine(line);
    if (!wide)
        wide = SplitByShell(line);
    std::vector<std::string> utf8;
    for (const std::wstring& argument : *wide)
        utf8.push_back(WideToUtf8(argument));
    return utf8;
}

} // namespace fill::windows
