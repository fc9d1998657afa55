#pragma once
// A package's entries read whole, with a zip reader independent of the engine's.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fill {

// A package's entries in zip order: name and uncompressed bytes (a folder entry holds "").
using PackageEntries = std::vector<std::pair<std::string, std::string>>;

// Every entry of the zip file, in order; throws std::runtime_error naming the file when it
// cannot be opened or read as a zip.
PackageEntries ReadPackageEntries(const std::filesystem::path& file);
// Every entry of the zip held in zip_bytes, in order; throws std::runtime_error starting with
// `name` when the bytes are no zip or an entry cannot be read.
PackageEntries ReadPackageEntries(std::string_view zip_bytes, std::string_view name);

} // namespace fill
