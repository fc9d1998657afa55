#pragma once
// The program's command line as the runtime wants it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fill::windows {

// The arguments of the process's UTF-16 command line split by the standard Windows rules
// (CommandLineToArgvW), each in UTF-8, the program's name first; throws std::system_error
// when the line cannot be split.
std::vector<std::string> CommandLineArguments();

// The arguments of a line that holds no quotation mark but those around the program's name, no
// control character, and starts with no space: there the standard rules only split at each run
// of spaces. nullopt for any other line, empty included, which is left to CommandLineToArgvW.
std::optional<std::vector<std::wstring>> SplitPlainCommandLine(std::wstring_view line);

} // namespace fill::windows
