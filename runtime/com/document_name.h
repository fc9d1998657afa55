#pragma once
// Comparing a path with the full name Word gives an open document.
#include <string_view>

namespace fill::com {

// Whether two UTF-8 paths name the same file as Windows compares names: letters in either case
// (Latin and Cyrillic) and either slash are the same; anything that is not valid UTF-8 is
// compared byte for byte. Never fails.
bool SameDocumentName(std::string_view a, std::string_view b);

} // namespace fill::com
