#pragma once
// The standard output and error of a Windows program, which a GUI program has only when it was
// started with them (from a console, a script, or an application reading its output).
#include <string>
#include <windows.h>

namespace fill::windows {

// Writes UTF-8 text to a standard handle (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE): as UTF-16 to a
// console, as it is to a file or pipe. False when the program has no such handle (a GUI program
// started from the desktop).
bool WriteToStandardHandle(DWORD which, const std::string& text);

} // namespace fill::windows
