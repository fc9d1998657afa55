#pragma once
// What a Word 97-2003 template's conversion must be before it is filled or kept.
#include <filesystem>

namespace fill {

// Makes LibreOffice's fresh conversion (`converted`) of `legacy` what Word itself would hold:
// bookmark markers without their partner, and later bookmarks of a name already used, go; then
// the structural checks, which must find nothing. Throws ConversionError naming the template and
// the first fault left, FillError when the conversion cannot be read or written.
void CheckConversion(const std::filesystem::path& converted, const std::filesystem::path& legacy);

} // namespace fill
