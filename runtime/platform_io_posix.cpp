// Data-file input on Linux: files opened by their byte path, non-UTF-8 text read as
// Windows-1251 through iconv.
#include "runtime/errors.h"
#include "runtime/platform_io.h"

#include "messages/translation.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace fill {
namespace {

class Converter {
public:
    Converter() : handle_(iconv_open("UTF-8", "CP1251")) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            handle_ = iconv_open("UTF-8", "WINDOWS-1251");
        }
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw DataFileError(messages::Tr("no Windows-1251 converter available: {1}", std::strerror(errno)));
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
    // Opened once: the data file is decoded a line at a time, and the code page has no state.
    thread_local Converter converter;
    // Converted straight into the result: a byte takes at most three bytes of UTF-8 (the
    // euro sign, the numero sign), as does the U+FFFD that replaces an undefined byte.
    std::string out(bytes.size() * 3, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* dest = out.data();
    std::size_t dest_left = out.size();
    while (in_left > 0) {
        if (iconv(converter.Handle(), &in, &in_left, &dest, &dest_left) != static_cast<std::size_t>(-1)) continue;
        if (errno == EILSEQ || errno == EINVAL) {
            std::memcpy(dest, "\xEF\xBF\xBD", 3);
            dest += 3;
            dest_left -= 3;
            ++in;
            --in_left;
        } else {
            throw DataFileError(messages::Tr("cannot decode Windows-1251 text: {1}", std::strerror(errno)));
        }
    }
    out.resize(static_cast<std::size_t>(dest - out.data()));
    return out;
}

} // namespace

std::FILE* OpenFileForReading(const std::filesystem::path& file) { return std::fopen(file.c_str(), "rb"); }

std::string DecodeAnsiCodePage(std::string_view bytes) { return DecodeWindows1251(bytes); }

} // namespace fill
