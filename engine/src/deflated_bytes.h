#pragma once
// Parts compressed by the engine for writing: libdeflate at level 6 takes a fraction of
// zlib's time at that level for the same size, and the zip takes the stream as it is.
#include "xml_tree.h"

#include <cstdint>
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
// Serializes a part as Serialize does (xml.h) and compresses it; the text is held only until
// it is compressed. Throws std::bad_alloc when memory runs out.
DeflatedBytes DeflateXml(const XmlDocument& document);

} // namespace engine
