// Decoding of data file bytes: UTF-8 when the bytes are valid UTF-8, Windows-1251 otherwise.
#include "runtime/data_file.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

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

class Converter {
public:
    Converter() : handle_(iconv_open("UTF-8", "CP1251")) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            handle_ = iconv_open("UTF-8", "WINDOWS-1251");
        }
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw DataFileError(std::string("no Windows-1251 converter available: ") + std::strerror(errno));
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t Handle() const { return handle_; }

private:
    iconv_t handle_;
};

// Every byte is one character; a byte the code page leaves undefined (0x98) becomes U+FFFD.
std::string DecodeWindows1251(std::string_view bytes) {
    Converter converter;
    std::string out;
    std::string buffer(4096, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* dest = buffer.data();
        std::size_t dest_left = buffer.size();
        const std::size_t result = iconv(converter.Handle(), &in, &in_left, &dest, &dest_left);
        out.append(buffer.data(), buffer.size() - dest_left);
        if (result != static_cast<std::size_t>(-1)) continue;
        if (errno == EILSEQ || errno == EINVAL) {
            out += "\xEF\xBF\xBD";
            ++in;
            --in_left;
        } else if (errno != E2BIG) {
            throw DataFileError(std::string("cannot decode Windows-1251 text: ") + std::strerror(errno));
        }
    }
    return out;
}

} // namespace

std::string DecodeDataText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (bytes.starts_with(bom)) bytes.remove_prefix(bom.size());
        return std::string(bytes);
    }
    return DecodeWindows1251(bytes);
}

} // namespace fill
