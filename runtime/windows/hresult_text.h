#pragma once
// Texts of Windows error codes, for error messages.
#include <windows.h>

#include <string>

namespace fill::windows {

// The system's text for the code (in the user's language) with the code in hex:
// "Invalid class string (0x800401F3)"; "error 0x........" when the system has none. Never fails.
std::string HresultText(HRESULT code);
// The text without trailing blanks, line breaks and full stop.
std::string TrimmedMessage(std::string text);

} // namespace fill::windows
