#pragma once
// How a data file's bytes become text: UTF-8 when they are UTF-8, the ANSI code page otherwise.
#include <cstddef>
#include <string>
#include <string_view>

namespace fill {

// How a data file's bytes are read: UTF-8 when they are valid UTF-8, its text starting after a
// BOM if there is one; the ANSI code page otherwise (text_from 0).
struct DataTextEncoding {
    bool utf8 = true;
    std::size_t text_from = 0;
};
// The encoding DecodeDataText reads `bytes` in; an empty input is UTF-8.
DataTextEncoding EncodingOfDataText(std::string_view bytes);
// Decodes a data file's bytes: valid UTF-8 (a leading BOM dropped) is taken as is, anything else
// is read in the ANSI code page the data files are written in: Windows-1251 on Linux, the
// machine's ANSI code page on Windows.
std::string DecodeDataText(std::string_view bytes);

// Whether a byte continues a UTF-8 sequence (10xxxxxx): text is cut only before other bytes, so
// that no character is split.
inline bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace fill
