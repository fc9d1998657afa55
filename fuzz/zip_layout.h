#pragma once
// A zip's layout read and written by hand, for the package fuzzer's mutator: the entries as the
// central directory lists them, with their bytes as stored, and a zip made anew from such
// entries by copying, with nothing compressed. Zip64 and multi-disk archives are not read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

struct ZipEntry {
    std::string_view name;
    std::uint16_t method = 0;  // 0 stored, 8 deflated, any other as it is
    std::uint16_t time = 0, date = 0;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;      // uncompressed, as declared
    std::string_view stored;     // the bytes as stored (compressed for a deflated entry)
    std::size_t crc_at_local = 0, crc_at_central = 0;  // where its CRC stands in the zip
};

// The entries of the zip in bytes, in central directory order; nullopt when the central
// directory or a local header is missing, damaged, points outside the bytes, or is zip64.
std::optional<std::vector<ZipEntry>> ReadZipLayout(std::string_view bytes);

// A raw deflate stream of stored blocks holding bytes: deflated data that takes no compressing.
std::string StoredBlocks(std::string_view bytes);

// A zip of the entries in their order: local headers without data descriptors or extra
// fields, the bytes as they are stored, and a central directory.
std::string WriteZipLayout(const std::vector<ZipEntry>& entries);

} // namespace fuzzing
