#pragma once
// Parts compressed by the engine for writing, by libdeflate at level 6, as raw deflate streams
// the zip takes as they are: bytes held whole in one call, a serialized part a chunk at a time
// as it is written, so that its text is never held whole.
#include "xml/xml_tree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A raw deflate stream with what a zip entry records of its uncompressed bytes.
struct DeflatedBytes {
    std::string stream;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

// Compresses `data`; an empty input gives the stream of an empty entry. Throws std::bad_alloc
// when memory runs out.
DeflatedBytes Deflate(std::string_view data);
// Serializes a part as Serialize does (xml.h) and compresses it chunk by chunk; the text is
// never held whole. Throws std::bad_alloc when memory runs out.
DeflatedBytes DeflateXml(const XmlDocument& document);

// Bytes from malloc, freed on every way out.
struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};
using MallocBytes = std::unique_ptr<char, FreeBytes>;

// The most of a part's text held at once for compressing: large enough that starting each
// chunk without the previous one's window costs about 1% in size.
inline constexpr size_t kDeflateChunkBytes = size_t{4} << 20;

// Compresses text written to it piece by piece: each chunk of `chunk_bytes` on its own, the
// chunks' streams joined into one (libdeflate takes only whole buffers, and is two to three
// times zlib's speed at the same level). Throws std::bad_alloc when memory runs out.
class DeflatingWriter : public XmlWriter {
public:
    explicit DeflatingWriter(size_t chunk_bytes = kDeflateChunkBytes);

    void write(const void* data, size_t size) override;
    // The whole stream; nothing written gives the stream of an empty entry.
    DeflatedBytes Finish();

private:
    void Grow();
    void CompressChunk();

    size_t chunk_bytes_;
    MallocBytes chunk_;  // grown as the text comes, so that a small part holds no more than itself
    size_t capacity_ = 0;
    size_t used_ = 0;
    MallocBytes room_;  // what the worst case of the chunk compresses to
    size_t room_bytes_ = 0;
    size_t last_stream_ = 0;  // where the last chunk's stream starts, still final
    bool any_chunk_ = false;
    DeflatedBytes deflated_;
};

} // namespace engine
