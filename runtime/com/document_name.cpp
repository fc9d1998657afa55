#include "runtime/com/document_name.h"

#include <cstdint>

namespace fill::com {

namespace {

// The next code point of text from position, folded to lower case for the letters Windows
// file names use most (Latin and Cyrillic, Ё included) and with '/' read as '\'. A byte that
// does not start a valid two-byte sequence stands for itself.
std::uint32_t NextFolded(std::string_view text, std::size_t& position)
{
    const auto byte = static_cast<unsigned char>(text[position++]);
    if (byte == '/')
        return '\\';
    if (byte >= 'A' && byte <= 'Z')
        return byte + ('a' - 'A');
    if (byte < 0x80)
        return byte;
    if ((byte & 0xE0) != 0xC0 || position >= text.size() ||
        (static_cast<unsigned char>(text[position]) & 0xC0) != 0x80)
        return byte | 0x80000000u;
    const std::uint32_t code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[position++]) & 0x3Fu);
    if (code >= 0x410 && code <= 0x42F)  // А..Я
        return code + 0x20;
    if (code >= 0x400 && code <= 0x40F)  // Ѐ..Џ, Ё among them
        return code + 0x50;
    return code;
}

} // namespace

bool SameDocumentName(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (NextFolded(a, i) != NextFolded(b, j))
            return false;
    }
    return i == a.size() && j == b.size();
}

} // namespace fill::com
