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
    std::string out;
    // Cyrillic letters take two bytes in UTF-8, so the text is decoded without growing.
    out.reserve(bytes.size() * 2);
    std::string buffer(size_t{1} << 16, '\0');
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
            throw DataFileError(messages::Tr("cannot decode Windows-1251 text: {1}", std::strerror(errno)));
        }
    }
    return out;
}

} // namespace

std::FILE* OpenFileForReading(const std::filesystem::path& file) { return std::fopen(file.c_str(), "rb"); }

std::string DecodeAnsiCodePage(std::string_view bytes) { return DecodeWindows1251(bytes); }

} // namespace fill
