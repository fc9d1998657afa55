#pragma once
// Parts compressed by the engine for writing, at level 6, as raw deflate streams the zip takes
// as they are: bytes held whole by libdeflate, a serialized part by zlib as it is written (on
// Word's XML both take about the same time for the same size, and the text is never held).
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
// Serializes a part as Serialize does (xml.h) and compresses it piece by piece; the text is
// never held whole. Throws std::bad_alloc when memory runs out.
DeflatedBytes DeflateXml(const XmlDocument& document);

} // namespace engine
