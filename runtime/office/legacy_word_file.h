#pragma once
// What makes a template one that only LibreOffice reads.
#include <filesystem>

namespace fill {

// Whether the file starts as a Word 97-2003 binary document (an OLE compound file) or a rich
// text file, the forms a ".doc" takes that only LibreOffice reads; false when it cannot be read.
bool IsLegacyWordFile(const std::filesystem::path& file);

} // namespace fill
