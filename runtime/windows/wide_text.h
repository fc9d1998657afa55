#pragma once
// UTF-8, as the program keeps text, to and from the UTF-16 of Windows and COM.
#include <string>
#include <string_view>

namespace fill::windows {

// UTF-16 of UTF-8 text; invalid sequences become U+FFFD, never fails.
std::wstring Utf8ToWide(std::string_view text);
// UTF-8 of UTF-16 text; unpaired surrogates become U+FFFD, never fails.
std::string WideToUtf8(std::wstring_view text);

} // namespace fill::windows
