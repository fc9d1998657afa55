// Telling a Word 97-2003 document (or a rich text file) by its first bytes.
#include "runtime/office/compound_file.h"
#include "runtime/office/legacy_word_file.h"

#include <cstring>
#include <fstream>

namespace fill {

namespace fs = std::filesystem;

bool IsLegacyWordFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char start[8] = {};
    in.read(start, sizeof start);
    if (in.gcount() < 5)
        return false;
    if (IsCompoundFile(std::string_view(start, static_cast<std::size_t>(in.gcount()))))
        return true;
    return std::memcmp(start, "{\\rtf", 5) == 0;
}

} // namespace fill
