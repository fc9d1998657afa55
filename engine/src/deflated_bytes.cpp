#include "deflated_bytes.h"

#include "xml.h"

#include <libdeflate.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace engine {

namespace {

constexpr int kLevel = 6;

struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};
using MallocBytes = std::unique_ptr<char, FreeBytes>;

// Text in one mapping grown by remapping its pages, never by copying them: a part of a hundred
// megabytes is written once. The kernel may back it with huge pages (a handful of faults).
class GrowingText : public XmlWriter {
public:
    GrowingText() = default;
    GrowingText(const GrowingText&) = delete;
    GrowingText& operator=(const GrowingText&) = delete;
    ~GrowingText() override {
        if (bytes_) munmap(bytes_, capacity_);
    }

    void write(const void* data, size_t size) override {
        if (size > capacity_ - size_) Grow(size);
        std::memcpy(bytes_ + size_, data, size);
        size_ += size;
    }
    std::string_view Text() const { return {bytes_, size_}; }

private:
    void Grow(size_t more) {
        size_t capacity = capacity_ == 0 ? size_t{1} << 20 : capacity_;
        while (capacity - size_ < more) {
            if (capacity > SIZE_MAX / 2) throw std::bad_alloc();
            capacity *= 2;
        }
        void* grown = bytes_ ? mremap(bytes_, capacity_, capacity, MREMAP_MAYMOVE)
                             : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (grown == MAP_FAILED) throw std::bad_alloc();
        madvise(grown, capacity, MADV_HUGEPAGE);
        bytes_ = static_cast<char*>(grown);
        capacity_ = capacity;
    }

    char* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The thread's compressor, made on first use and kept: making one (its tables take 650 KB)
// costs more than compressing a small part.
libdeflate_compressor* Compressor() {
    thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor;
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(kLevel));
    if (!compressor) throw std::bad_alloc();
    return compressor.get();
}

} // namespace

DeflatedBytes Deflate(std::string_view data) {
    libdeflate_compressor* compressor = Compressor();
    // Room for the worst case is only address space: the pages the stream does not reach are
    // never touched.
    const size_t bound = libdeflate_deflate_compress_bound(compressor, data.size());
    MallocBytes out(static_cast<char*>(std::malloc(bound)));
    if (!out) throw std::bad_alloc();
    const size_t written = libdeflate_deflate_compress(compressor, data.data(), data.size(), out.get(), bound);
    if (written == 0) throw std::bad_alloc();  // cannot happen with the bound's room
    DeflatedBytes deflated;
    deflated.stream.assign(out.get(), written);
    deflated.crc = libdeflate_crc32(0, data.data(), data.size());
    deflated.size = data.size();
    return deflated;
}

DeflatedBytes DeflateXml(const XmlDocument& document) {
    GrowingText text;
    SerializeTo(document, text);
    return Deflate(text.Text());
}

} // namespace engine
