#include "deflated_bytes.h"

#include "xml.h"

#include <libdeflate.h>
#include <zlib.h>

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

// Compresses serialized text as it comes, so that the text is never held whole: zlib's stream
// takes it piece by piece.
class DeflatingWriter : public XmlWriter {
public:
    DeflatingWriter() {
        if (deflateInit2(&stream_, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    }
    DeflatingWriter(const DeflatingWriter&) = delete;
    DeflatingWriter& operator=(const DeflatingWriter&) = delete;
    ~DeflatingWriter() override { deflateEnd(&stream_); }

    void write(const void* data, size_t size) override {
        deflated_.crc = libdeflate_crc32(deflated_.crc, data, size);
        deflated_.size += size;
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            const uInt piece = size > kPiece ? kPiece : static_cast<uInt>(size);
            Run(bytes, piece, Z_NO_FLUSH);
            bytes += piece;
            size -= piece;
        }
    }

    DeflatedBytes Finish() {
        Run(nullptr, 0, Z_FINISH);
        return std::move(deflated_);
    }

private:
    static constexpr uInt kPiece = uInt{1} << 30;

    void Run(const unsigned char* data, uInt size, int flush) {
        stream_.next_in = const_cast<unsigned char*>(data);
        stream_.avail_in = size;
        for (;;) {
            unsigned char out[64 * 1024];
            stream_.next_out = out;
            stream_.avail_out = sizeof out;
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR) throw std::bad_alloc();  // cannot happen with a sound stream
            deflated_.stream.append(reinterpret_cast<const char*>(out), sizeof out - stream_.avail_out);
            if (flush == Z_FINISH ? status == Z_STREAM_END : (stream_.avail_in == 0 && stream_.avail_out != 0)) return;
        }
    }

    z_stream stream_{};
    DeflatedBytes deflated_;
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
    DeflatingWriter writer;
    SerializeTo(document, writer);
    return writer.Finish();
}

} // namespace engine
