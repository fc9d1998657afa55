// Telling a Word 97-2003 document (or a rich text file) by its first bytes.
#include "runtime/office/office_converter.h"

#include <cstring>
#include <fstream>

namespace fill {

namespace fs = std::filesystem;

bool IsLegacyWordFile(const fs::path& file)
{
    static constexpr unsigned char kCompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::ifstream in(file, std::ios::binary);
    char start[8] = {};
    in.read(start, sizeof start);
    if (in.gcount() < 5)
        return false;
    if (in.gcount() == 8 && std::memcmp(start, kCompoundFile, 8) == 0)
        return true;
    return std::memcmp(start, "{\\rtf", 5) == 0;
}

} // namespace fill
