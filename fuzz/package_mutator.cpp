// The package fuzzer's mutator. Byte mutations of a zip nearly always break an entry's CRC or
// its deflate stream, and the loader refuses it before any XML is read; so most mutations here
// mutate the bytes of one entry and mend the zip around them. The entry becomes a deflate
// stream of stored blocks, which takes no compressing here and none when the engine saves the
// package (a deflated entry is copied as it is): in place, with its CRC set anew, when it was
// such a stream already and keeps its size; else the zip is laid out again by copying, the
// others as they were stored (zip_layout.h). The rest mutate the raw bytes, reaching the zip
// reading itself.
#include "fuzz/zip_layout.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

constexpr std::size_t kLargestMutatedEntry = 1 << 20;

// The entry's uncompressed bytes; false when it is neither stored nor deflated, does not inflate,
// or is too large to mutate.
bool EntryBytes(const fuzzing::ZipEntry& entry, std::string& bytes)
{
    if (entry.method == 0) {
        bytes.assign(entry.stored);
        return bytes.size() <= kLargestMutatedEntry;
    }
    if (entry.method != 8 || entry.size > kLargestMutatedEntry)
        return false;
    bytes.resize(entry.size);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.stored.data()));
    stream.avail_in = static_cast<uInt>(entry.stored.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    const int status = inflate(&stream, Z_FINISH);
    bytes.resize(stream.total_out);
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

void PutCrc(std::uint8_t* at, std::uint32_t crc)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// The input with one entry's bytes mutated, written into data; 0 when the input is no zip this
// can read or the result does not fit.
std::size_t MutateOneEntry(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto entries = fuzzing::ReadZipLayout(input);
    if (!entries || entries->empty())
        return 0;
    fuzzing::ZipEntry& entry = (*entries)[seed % entries->size()];
    std::string bytes;
    if (!EntryBytes(entry, bytes))
        return 0;
    const bool was_stored_blocks = entry.method == 8 && entry.stored == fuzzing::StoredBlocks(bytes);
    const std::size_t old_size = bytes.size();
    bytes.resize(old_size * 2 + 256);
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(bytes.data()), old_size, bytes.size()));
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    const std::string stream = fuzzing::StoredBlocks(bytes);
    // Stored blocks of the same size, whose local header holds the CRC (no data descriptor), are
    // mended where they stand.
    if (was_stored_blocks && bytes.size() == old_size &&
        std::memcmp(data + entry.crc_at_local, data + entry.crc_at_central, 4) == 0) {
        std::memcpy(data + (entry.stored.data() - input.data()), stream.data(), stream.size());
        PutCrc(data + entry.crc_at_local, crc);
        PutCrc(data + entry.crc_at_central, crc);
        return size;
    }
    entry.method = 8;
    entry.crc = crc;
    entry.size = static_cast<std::uint32_t>(bytes.size());
    entry.stored = stream;
    const std::string zip = fuzzing::WriteZipLayout(*entries);
    if (zip.size() > max_size)
        return 0;
    std::memcpy(data, zip.data(), zip.size());
    return zip.size();
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed)
{
    if (seed % 4 != 0) {
        if (const std::size_t mutated = MutateOneEntry(data, size, max_size, seed / 4))
            return mutated;
    }
    return LLVMFuzzerMutate(data, size, max_size);
}
