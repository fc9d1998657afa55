#include "package/entry_checks.h"

#include "xml/text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

bool EndsWithFolded(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) return false;
    }
    return true;
}

bool StartsWith(std::string_view text, size_t at, std::string_view head) { return text.substr(at, head.size()) == head; }

bool IsUtf16(std::string_view xml) {
    return StartsWith(xml, 0, "\xFF\xFE") || StartsWith(xml, 0, "\xFE\xFF") || StartsWith(xml, 0, std::string_view("<\0", 2)) ||
           StartsWith(xml, 0, std::string_view("\0<", 2));
}

// UTF-16 text as single bytes, without its byte-order mark: each code unit becomes its low
// byte, or '?' beyond ASCII.
std::string Narrowed(std::string_view xml) {
    const bool little = StartsWith(xml, 0, "\xFF\xFE") || StartsWith(xml, 0, std::string_view("<\0", 2));
    const bool marked = StartsWith(xml, 0, "\xFF\xFE") || StartsWith(xml, 0, "\xFE\xFF");
    std::string narrow;
    for (size_t i = marked ? 2 : 0; i + 1 < xml.size(); i += 2) {
        const unsigned char low = static_cast<unsigned char>(little ? xml[i] : xml[i + 1]);
        const unsigned char high = static_cast<unsigned char>(little ? xml[i + 1] : xml[i]);
        narrow += high == 0 && low < 0x80 ? static_cast<char>(low) : '?';
    }
    return narrow;
}

} // namespace

EntryNameFault EntryNameProblem(std::string_view name) {
    if (name.empty()) return EntryNameFault::Empty;
    // A zip writes names as UTF-8 (libzip refuses any other bytes), so another name could be
    // loaded but never saved. ASCII, as most names are, is UTF-8 as it stands.
    const bool ascii = std::all_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x80; });
    if (!ascii && EncodeUtf8(DecodeUtf8(name)) != name) return EntryNameFault::NotUtf8;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return EntryNameFault::ControlCharacter;
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':')) return EntryNameFault::EscapesPackage;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return EntryNameFault::EscapesPackage;
        start = end + 1;
    }
    return EntryNameFault::None;
}

bool IsXmlEntry(std::string_view name) { return EndsWithFolded(name, ".xml") || EndsWithFolded(name, ".rels"); }

bool DeclaresDocumentType(std::string_view xml) {
    std::string narrow;
    std::string_view text = xml;
    if (IsUtf16(xml)) text = narrow = Narrowed(xml);
    else if (StartsWith(xml, 0, "\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t at = 0;
    // Only the XML declaration, processing instructions, comments and blanks may stand before
    // a document type declaration.
    for (;;) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::string_view close;
        if (StartsWith(text, at, "<?")) close = "?>";
        else if (StartsWith(text, at, "<!--")) close = "-->";
        else return StartsWith(text, at, "<!DOCTYPE");
        at = text.find(close, at + 2);
        if (at == std::string_view::npos) return false;
        at += close.size();
    }
}

} // namespace engine
