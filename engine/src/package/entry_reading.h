#pragma once
// Reading one zip entry's bytes under limits that no package can talk its way past: the sizes
// a zip header declares are never trusted, only the bytes that really arrive.
#include <zip.h>

#include <cstdint>
#include <string>

namespace engine {

// Largest uncompressed entry, and largest uncompressed package, the engine holds in memory.
inline constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{512} << 20;
inline constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;

// The uncompressed bytes of entry `index` of `archive`, inflated in chunks and held in room
// taken only for what the stored bytes can really yield. `package_left` is how much the
// package may still hold; it is reduced by what the entry holds. `file_size` is the package
// file's size, which bounds what a header may claim is stored. Throws LoadError naming `file`
// and the entry when it is encrypted, uses a compression method other than store or deflate,
// is damaged, fails its checksum, passes kMaxEntryBytes or `package_left`, or inflates more
// than any real document part does.
std::string ReadEntryBytes(zip_t* archive, zip_uint64_t index, const std::string& file, const std::string& name,
                           std::uint64_t& package_left, std::uint64_t file_size);

} // namespace engine
