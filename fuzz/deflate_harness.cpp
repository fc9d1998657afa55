// The engine's chunked compressor over any bytes: the first two bytes choose the chunk size
// and the third the size of the pieces written; the rest, written in those pieces, must inflate
// as one stream to itself, with its checksum.
#include "fuzz/harnesses.h"
#include "fuzz/scratch_folder.h"

#include "package/deflated_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace fuzzing::deflate {

void FuzzOne(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return;
    const std::size_t chunk = 1 + (data[0] | data[1] << 8);
    const std::size_t piece = 1 + data[2] * 37;
    const char* text = reinterpret_cast<const char*>(data + 3);
    const std::size_t length = size - 3;

    engine::DeflatingWriter writer(chunk);
    for (std::size_t at = 0; at < length; at += piece)
        writer.write(text + at, std::min(piece, length - at));
    const engine::DeflatedBytes deflated = writer.Finish();
    if (deflated.size != length || deflated.crc != crc32(0, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(length)))
        Fault("deflate", "the stream records another size or checksum than what was written");

    std::string inflated(length + 1, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        Fault("deflate", "zlib cannot start inflating");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.stream.data()));
    stream.avail_in = static_cast<uInt>(deflated.stream.size());
    stream.next_out = reinterpret_cast<Bytef*>(inflated.data());
    stream.avail_out = static_cast<uInt>(inflated.size());
    const int status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == length;
    inflateEnd(&stream);
    if (!whole || inflated.compare(0, length, text, length) != 0)
        Fault("deflate", "the joined stream does not inflate to what was written");
}

} // namespace fuzzing::deflate
