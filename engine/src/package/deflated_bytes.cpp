#include "package/deflated_bytes.h"

#include "xml/xml.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kLevel = 6;

struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// The thread's compressor, made on first use and kept: making one (its tables take 650 KB)
// costs more than compressing a small part.
libdeflate_compressor* Compressor() {
    thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor;
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(kLevel));
    if (!compressor) throw std::bad_alloc();
    return compressor.get();
}

// A raw inflating stream of zlib's, ended on every way out.
class Inflater {
public:
    Inflater() {
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }
    z_stream* operator->() { return &stream_; }
    z_stream* get() { return &stream_; }

private:
    z_stream stream_{};
};

// The bit a complete stream's final block starts on, and the bit after its end-of-block code.
struct FinalBlock {
    size_t header_bit;
    size_t end_bit;
};

// Finds the final block by inflating the stream a block at a time: between blocks zlib stops and
// tells how many bits of the last byte it took are still unread. Throws std::logic_error when
// the stream is not one complete deflate stream.
FinalBlock FindFinalBlock(const char* stream, size_t size) {
    Inflater inflater;
    inflater->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream));
    inflater->avail_in = static_cast<uInt>(size);
    size_t header_bit = 0;
    for (;;) {
        unsigned char scratch[32 * 1024];
        inflater->next_out = scratch;
        inflater->avail_out = sizeof scratch;
        const int status = inflate(inflater.get(), Z_BLOCK);
        const int state = inflater->data_type;
        // A block short enough to lie in bits already read returns "no progress" at its end.
        if (status != Z_OK && !(status == Z_BUF_ERROR && (state & 128)))
            throw std::logic_error("a chunk's deflate stream does not end in a final block");
        if (!(state & 128)) continue;  // the scratch filled up inside a block
        const size_t bit = (size - inflater->avail_in) * 8 - static_cast<size_t>(state & 63);
        if (state & 64) return {header_bit, bit};
        header_bit = bit;
    }
}

// Makes the last stream of `stream`, from `from` on, go on into whatever follows: its final block
// becomes an ordinary one, followed by an empty stored block, which ends on a byte boundary
// where the next stream's first block begins (what a zlib sync flush writes).
void OpenLastStream(std::string& stream, size_t from) {
    const FinalBlock final = FindFinalBlock(stream.data() + from, stream.size() - from);
    if (final.end_bit > (stream.size() - from) * 8 || (stream.size() - from) * 8 - final.end_bit > 7)
        throw std::logic_error("a chunk's deflate stream has bytes after its final block");
    stream[from + final.header_bit / 8] &= static_cast<char>(~(1u << (final.header_bit % 8)));
    const unsigned spare_bits = static_cast<unsigned>((stream.size() - from) * 8 - final.end_bit);
    stream.back() &= static_cast<char>(0xFFu >> spare_bits);  // the spare bits are read, as zeros
    // The stored block's three header bits: in the spare bits when they hold them, else the
    // next byte's; either way reading then skips to the byte boundary before its length.
    if (spare_bits < 3) stream.push_back('\0');
    stream.append("\x00\x00\xFF\xFF", 4);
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

DeflatingWriter::DeflatingWriter(size_t chunk_bytes) : chunk_bytes_(chunk_bytes > 0 ? chunk_bytes : 1) {}

void DeflatingWriter::write(const void* data, size_t size) {
    deflated_.crc = libdeflate_crc32(deflated_.crc, data, size);
    deflated_.size += size;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (used_ == capacity_) Grow();
        const size_t piece = std::min(size, capacity_ - used_);
        std::memcpy(chunk_.get() + used_, bytes, piece);
        used_ += piece;
        bytes += piece;
        size -= piece;
        if (used_ == chunk_bytes_) CompressChunk();
    }
}

DeflatedBytes DeflatingWriter::Finish() {
    if (used_ > 0 || !any_chunk_) CompressChunk();
    return std::move(deflated_);
}

void DeflatingWriter::Grow() {
    const size_t grown = std::min(chunk_bytes_, std::max<size_t>(capacity_ * 4, 64 * 1024));
    char* moved = static_cast<char*>(std::realloc(chunk_.get(), grown));
    if (!moved) throw std::bad_alloc();
    chunk_.release();
    chunk_.reset(moved);
    capacity_ = grown;
}

void DeflatingWriter::CompressChunk() {
    if (any_chunk_) OpenLastStream(deflated_.stream, last_stream_);
    libdeflate_compressor* compressor = Compressor();
    // Room for the worst case is only address space: the pages the stream does not reach are
    // never touched.
    if (const size_t bound = libdeflate_deflate_compress_bound(compressor, used_); bound > room_bytes_) {
        room_.reset();
        room_bytes_ = 0;
        room_.reset(static_cast<char*>(std::malloc(bound)));
        if (!room_) throw std::bad_alloc();
        room_bytes_ = bound;
    }
    const char* text = chunk_ ? chunk_.get() : "";  // nothing was written at all
    const size_t written = libdeflate_deflate_compress(compressor, text, used_, room_.get(), room_bytes_);
    if (written == 0) throw std::bad_alloc();  // cannot happen with the bound's room
    last_stream_ = deflated_.stream.size();
    deflated_.stream.append(room_.get(), written);
    any_chunk_ = true;
    used_ = 0;
}

DeflatedBytes DeflateXml(const XmlDocument& document) {
    DeflatingWriter writer;
    SerializeTo(document, writer);
    return writer.Finish();
}

} // namespace engine
