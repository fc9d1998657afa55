#pragma once
// The program's command line as the runtime wants it.
#include <string>
#include <vector>

namespace fill::windows {

// The arguments of the process's UTF-16 command line split by the standard Windows rules
// (CommandLineToArgvW), each in UTF-8, the program's name first; throws std::system_error
// when the line cannot be split.
std::vector<std::string> CommandLineArguments();

} // namespace fill::windows
