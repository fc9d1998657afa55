// Data-file input on Linux: files opened by their byte path, non-UTF-8 text read as
// Windows-1251 through iconv, large blocks advised to be huge pages.
#include "runtime/errors.h"
#include "runtime/platform_io.h"

#include "messages/translation.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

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

// What each byte decodes to, as UTF-8: the code page maps every byte to one character on its
// own, so iconv is asked once per byte and lines are then decoded by table.
struct ByteTable {
    char utf8[256][4] = {};
    unsigned char length[256] = {};
};

// A byte the code page leaves undefined (0x98) becomes U+FFFD.
ByteTable AskIconv() {
    Converter converter;
    ByteTable table;
    for (int byte = 0; byte < 256; ++byte) {
        char in_byte = static_cast<char>(byte);
        char* in = &in_byte;
        std::size_t in_left = 1;
        char* dest = table.utf8[byte];
        std::size_t dest_left = sizeof table.utf8[byte];
        if (iconv(converter.Handle(), &in, &in_left, &dest, &dest_left) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL) {
                throw DataFileError(messages::Tr("cannot decode Windows-1251 text: {1}", std::strerror(errno)));
            }
            std::memcpy(table.utf8[byte], "\xEF\xBF\xBD", 3);
            dest = table.utf8[byte] + 3;
        }
        table.length[byte] = static_cast<unsigned char>(dest - table.utf8[byte]);
    }
    return table;
}

std::string DecodeWindows1251(std::string_view bytes) {
    static const ByteTable table = AskIconv();
    // A byte takes at most three bytes of UTF-8 (the euro and numero signs, U+FFFD); each
    // entry is copied whole, so one spare byte at the end.
    std::string out(bytes.size() * 3 + 1, '\0');
    char* dest = out.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        std::memcpy(dest, table.utf8[byte], 4);
        dest += table.length[byte];
    }
    out.resize(static_cast<std::size_t>(dest - out.data()));
    return out;
}

} // namespace

std::FILE* OpenFileForReading(const std::filesystem::path& file) { return std::fopen(file.c_str(), "rb"); }

std::string DecodeAnsiCodePage(std::string_view bytes) { return DecodeWindows1251(bytes); }

void AdviseHugePages(char* start, std::size_t bytes) {
    constexpr std::uintptr_t kPage = 4096;
    if (bytes < (std::size_t{2} << 20)) return;
    // Only the whole pages inside the block: the advice must not reach a neighbour's.
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(start) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kPage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

char* GiveBackPages(char* start, std::size_t bytes) {
    constexpr std::uintptr_t kStretch = std::uintptr_t{2} << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(start) + kStretch - 1) & ~(kStretch - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kStretch - 1);
    if (to <= from) return start;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    return reinterpret_cast<char*>(to);
}

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path();
    return executable.parent_path();
}

std::string WriteFileDurably(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path aside = file.string() + ".tmp-" + std::to_string(std::random_device()());
    const int descriptor = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) return std::strerror(errno);
    int failure = 0;
    for (std::size_t written = 0; written < bytes.size() && failure == 0;) {
        const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno != EINTR) failure = errno;
        if (step > 0) written += static_cast<std::size_t>(step);
    }
    if (failure == 0 && fsync(descriptor) != 0) failure = errno;
    if (close(descriptor) != 0 && failure == 0) failure = errno;
    if (failure == 0 && rename(aside.c_str(), file.c_str()) != 0) failure = errno;
    if (failure != 0) {
        unlink(aside.c_str());
        return std::strerror(failure);
    }
    const std::filesystem::path folder = file.parent_path();
    const int directory = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return std::strerror(errno);
    if (fsync(directory) != 0 && errno != EINVAL && errno != ENOTSUP) failure = errno;
    close(directory);
    return failure == 0 ? std::string() : std::strerror(failure);
}

bool HeldByAnotherProgram(const std::filesystem::path&) { return false; }

} // namespace fill
