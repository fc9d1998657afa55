/*
 * Converts between UTF-8 bytes and code points, and finds places in UTF-8 by code point index.
 * Counting and slicing tell characters apart by their lead bytes and check nothing else, while
 * decoding checks each sequence and puts U+FFFD in place of a bad byte. DecodeUtf8 walks a text
 * through DecodeUtf8At, encoding goes through WriteUtf8, and FoldCase runs both around a
 * per-character lower-casing step. No function keeps state between calls.
 */
#include "xml/text.h"

namespace engine {

int CodePoints(std::string_view utf8) {
    int count = 0;
    for (unsigned char c : utf8) {
        // A continuation byte has the form 10xxxxxx and is not counted: "é" is C3 A9, of which C3
        // adds one.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

size_t ByteOffset(std::string_view utf8, int index) {
    if (index <= 0) return 0;
    int seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (seen == index) return i;
            ++seen;
        }
    }
    return utf8.size();
}

std::string_view SliceCodePoints(std::string_view utf8, int from, int to) {
    if (to <= from) return {};
    size_t begin = ByteOffset(utf8, from);
    // ByteOffset gives 0 for a negative index and the size for one past the end, so begin never
    // exceeds end and substr cannot throw.
    size_t end = ByteOffset(utf8, to);
    return utf8.substr(begin, end - begin);
}

DecodedChar DecodeUtf8At(std::string_view utf8, size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char lead = bytes[at];
    if (lead < 0x80) return {lead, 1};
    size_t extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1; value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2; value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3; value = lead & 0x07;
    } else {
        return {0xFFFD, 1};
    }
    // The last byte needed is at + extra: a three-byte lead at 0 in a two-byte text gives 0 + 2 >=
    // 2.
    if (at + extra >= utf8.size()) return {0xFFFD, 1};
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char next = bytes[at + k];
        // Just the lead byte is given up, so a valid character after a cut-off sequence is still
        // decoded from its own first byte.
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by extra, the least value that needs that many bytes: C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (value < kMinimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0xFFFD, 1};
    return {value, extra + 1};
}

std::u32string DecodeUtf8(std::string_view utf8) {
    // Sized once for the worst case, one code point a byte, and cut to what was decoded.
    std::u32string out(utf8.size(), U'\0');
    char32_t* to = out.data();
    for (size_t i = 0; i < utf8.size();) {
        const DecodedChar c = DecodeUtf8At(utf8, i);
        *to++ = c.value;
        i += c.length;
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

char* WriteUtf8(char* to, char32_t c) {
    // Replaced before the length is chosen, so a surrogate takes the three-byte branch as U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        *to++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *to++ = static_cast<char>(0xC0 | (c >> 6));
        *to++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (c >> 12));
        *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (c >> 18));
        *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return to;
}

void AppendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, static_cast<size_t>(WriteUtf8(bytes, c) - bytes));
}

std::string EncodeUtf8(std::u32string_view text) {
    // Four bytes a code point at most; the room is cut to what was written.
    std::string out(text.size() * 4, '\0');
    char* to = out.data();
    for (char32_t c : text) to = WriteUtf8(to, c);
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

namespace {

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    // U+00D7 is the multiplication sign, which has no lower case.
    if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return c + 0x20;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    // These letters have their lower case 0x50 further on: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    return c;
}

} // namespace

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : DecodeUtf8(utf8)) AppendUtf8(out, Lower(c));
    return out;
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace engine
