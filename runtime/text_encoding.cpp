// Decoding of data file bytes: UTF-8 when the bytes are valid UTF-8, the ANSI code page otherwise.
#include "runtime/text_encoding.h"
#include "runtime/platform_io.h"

namespace fill {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;   // allowed range of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;    // overlong
            if (lead == 0xED) high = 0x9F;   // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;    // overlong
            if (lead == 0xF4) high = 0x8F;   // above U+10FFFF
        } else {
            return false;
        }
        if (n - i < length) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

} // namespace

DataTextEncoding EncodingOfDataText(std::string_view bytes) {
    if (!IsValidUtf8(bytes)) return {false, 0};
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return {true, bytes.starts_with(bom) ? bom.size() : 0};
}

std::string DecodeDataText(std::string_view bytes) {
    const DataTextEncoding encoding = EncodingOfDataText(bytes);
    if (encoding.utf8) return std::string(bytes.substr(encoding.text_from));
    return DecodeAnsiCodePage(bytes);
}

} // namespace fill
