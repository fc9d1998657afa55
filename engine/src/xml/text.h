#pragma once
// UTF-8 text: code points, decoding and encoding, the characters XML may hold, case folding.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Number of code points in UTF-8 text; 0 for empty text.
int CodePoints(std::string_view utf8);
// Byte offset of code point `index`; the text's size when index is at or past the end.
size_t ByteOffset(std::string_view utf8, int index);
// Code points [from, to) of the text; empty when the range is empty or outside it.
std::string_view SliceCodePoints(std::string_view utf8, int from, int to);
// One code point decoded from UTF-8 and the bytes it took.
struct DecodedChar {
    char32_t value;
    size_t length;
};
// Decodes the code point at byte `at` (before the end); a malformed byte there is U+FFFD, one byte long.
DecodedChar DecodeUtf8At(std::string_view utf8, size_t at);
// Decodes UTF-8; every malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
// Writes one code point at `to` (room for four bytes) and returns the end of what it wrote; a
// surrogate or out-of-range value is written as U+FFFD.
char* WriteUtf8(char* to, char32_t c);
// Appends one code point; a surrogate or out-of-range value appends U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
// Encodes code points as UTF-8; empty in, empty out.
std::string EncodeUtf8(std::u32string_view text);
// True for the characters an XML 1.0 document can hold.
bool IsXmlChar(char32_t c);
// Lower-cases Latin, Latin-1, Greek and Cyrillic letters so names compare as Word compares them.
std::string FoldCase(std::string_view utf8);
// The path as UTF-8 text, as messages name files (a narrow path is the ANSI code page on
// Windows); never fails.
std::string Utf8Path(const std::filesystem::path& path);

} // namespace engine
