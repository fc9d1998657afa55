#include "runtime/office/legacy_text.h"

#include "runtime/office/byte_fields.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace fill {

namespace {

std::string_view Part(std::string_view bytes, std::uint64_t at, std::uint64_t size)
{
    if (at > bytes.size() || bytes.size() - at < size)
        throw CompoundFileError("a Word 97-2003 document's piece lies past its stream");
    return bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
}

// The piece table (PlcPcd) inside the complex part (Clx) of the table stream.
std::string_view PieceTable(std::string_view clx)
{
    std::size_t at = 0;
    while (at < clx.size()) {
        if (clx[at] == 1) {  // formatting kept for pieces, skipped
            at += 3 + Le16(clx, at + 1);
        } else if (clx[at] == 2) {
            return Part(clx, at + 5, Le32(clx, at + 1));
        } else {
            break;
        }
    }
    throw CompoundFileError("a Word 97-2003 document without a piece table");
}

// A Word 97-2003 document's stream and the complex part (Clx) of its table stream, found through
// its file information block: a fixed base, then counted arrays of words, of longs and of
// (offset, length) pairs into the table stream, the 34th of which locates the complex part.
struct DocumentParts {
    std::string_view word;
    std::string_view clx;
};

DocumentParts ReadDocumentParts(const std::vector<CompoundStream>& streams)
{
    const CompoundStream* document = FindTopLevelStream(streams, u"WordDocument");
    if (!document)
        throw CompoundFileError("no Word 97-2003 document stream");
    const std::string_view word = document->bytes;
    if (Le16(word, 0) != 0xA5EC || Le16(word, 2) < 0xC0)
        throw CompoundFileError("not a Word 97-2003 document (an earlier Word's, or none)");
    const std::uint16_t flags = Le16(word, 0x0A);
    if (flags & 0x0100)
        throw CompoundFileError("an encrypted Word 97-2003 document");
    const CompoundStream* table = FindTopLevelStream(streams, (flags & 0x0200) ? u"1Table" : u"0Table");
    if (!table)
        throw CompoundFileError("a Word 97-2003 document without its table stream");
    constexpr std::size_t kComplexPart = 33;
    std::size_t at = 0x20;
    at += 2 + 2 * std::size_t{Le16(word, at)};
    at += 2 + 4 * std::size_t{Le16(word, at)};
    if (Le16(word, at) <= kComplexPart)
        throw CompoundFileError("a Word 97-2003 document without a piece table");
    at += 2 + 8 * kComplexPart;
    return {word, Part(table->bytes, Le32(word, at), Le32(word, at + 4))};
}

} // namespace

std::u16string Word97Text(const std::vector<CompoundStream>& streams)
{
    const auto [word, clx] = ReadDocumentParts(streams);
    const std::string_view pieces = PieceTable(clx);
    if (pieces.size() < 4 || (pieces.size() - 4) % 12 != 0)
        throw CompoundFileError("a Word 97-2003 document's piece table does not hold together");
    const std::size_t count = (pieces.size() - 4) / 12;
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t start = Le32(pieces, 4 * i), end = Le32(pieces, 4 * (i + 1));
        if (end < start)
            throw CompoundFileError("a Word 97-2003 document's piece table does not hold together");
        const std::uint32_t where = Le32(pieces, 4 * (count + 1) + 8 * i + 2);
        const std::uint64_t length = end - start;
        if (where & 0x40000000) {  // one byte a character
            for (unsigned char c : Part(word, (where & 0x3FFFFFFF) / 2, length))
                text.push_back(c);
        } else {
            const std::string_view units = Part(word, where, 2 * length);
            for (std::size_t u = 0; u < units.size(); u += 2)
                text.push_back(static_cast<char16_t>(Le16(units, u)));
        }
        if (text.size() > word.size())
            throw CompoundFileError("a Word 97-2003 document's pieces overlap");
    }
    return text;
}

std::vector<std::u16string> RtfTextReadings(std::string_view rtf)
{
    std::u16string unicode, stand_ins;
    std::vector<long> skip_counts{1};  // \uc, kept per group
    long skipping = 0;
    const auto character = [&](char16_t c) {
        stand_ins.push_back(c);
        if (skipping > 0)
            --skipping;
        else
            unicode.push_back(c);
    };
    std::size_t i = 0;
    while (i < rtf.size()) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        if (c == '{' || c == '}') {
            if (c == '{')
                skip_counts.push_back(skip_counts.back());
            else if (skip_counts.size() > 1)
                skip_counts.pop_back();
            skipping = 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            character(c);
            ++i;
        } else if (i + 1 >= rtf.size()) {
            break;
        } else if (rtf[i + 1] == '\'') {
            const auto hex = [](char h) { return std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10); };
            if (i + 3 < rtf.size() && std::isxdigit(static_cast<unsigned char>(rtf[i + 2])) &&
                std::isxdigit(static_cast<unsigned char>(rtf[i + 3]))) {
                character(static_cast<char16_t>(hex(rtf[i + 2]) * 16 + hex(rtf[i + 3])));
                i += 4;
            } else {
                i += 2;
            }
        } else if (std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            std::size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const std::string_view word = rtf.substr(i + 1, j - i - 1);
            long parameter = 0;
            bool negative = false, has_parameter = false;
            if (j < rtf.size() && rtf[j] == '-') {
                negative = true;
                ++j;
            }
            while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) {
                if (parameter < 100000000)
                    parameter = parameter * 10 + (rtf[j] - '0');
                has_parameter = true;
                ++j;
            }
            if (negative)
                parameter = -parameter;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            i = j;
            if (word == "bin" && has_parameter && parameter > 0) {
                i += std::min<std::size_t>(static_cast<std::size_t>(parameter), rtf.size() - i);
            } else if (word == "uc" && has_parameter && parameter >= 0) {
                skip_counts.back() = parameter;
            } else if (word == "u" && has_parameter) {
                unicode.push_back(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
                skipping = skip_counts.back();
            }
        } else {
            // A control symbol: an escaped brace or backslash is a character, the others are not.
            const char symbol = rtf[i + 1];
            if (symbol == '\\' || symbol == '{' || symbol == '}')
                character(static_cast<char16_t>(symbol));
            i += 2;
        }
    }
    return {unicode, stand_ins};
}

} // namespace fill
