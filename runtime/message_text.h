#pragma once
// Text from the data file or a path shown in a one-line message.
#include <string>
#include <string_view>

namespace fill {

// The text with every control character (below 0x20, and 0x7F) written out as an escape:
// "\t", "\r", "\n", else "\xNN" with two hex digits; everything else, a backslash included, as
// it is. A NUL no longer cuts a message kept as a C string, and a line end no longer breaks a
// one-line report in two. "" gives "".
std::string EscapeControlCharacters(std::string_view text);

} // namespace fill
