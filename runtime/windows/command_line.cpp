#include "runtime/windows/command_line.h"

#include "runtime/windows/wide_text.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <system_error>

namespace fill::windows {

namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};

} // namespace

std::vector<std::string> CommandLineArguments()
{
    int count = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!arguments)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CommandLineToArgvW");
    std::vector<std::string> utf8;
    for (int i = 0; i < count; ++i)
        utf8.push_back(WideToUtf8(arguments.get()[i]));
    return utf8;
}

} // namespace fill::windows
