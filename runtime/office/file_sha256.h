#pragma once
// The SHA-256 of a file, which names the template cache's entries.
#include <filesystem>
#include <string>

namespace fill {

// The SHA-256 of a file's bytes in lower-case hex; throws FillError naming it when it cannot be read.
std::string FileSha256(const std::filesystem::path& file);

} // namespace fill
