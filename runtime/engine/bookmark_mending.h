#pragma once
// Bookmarks of a package on disk made into what Word keeps of them.
#include <filesystem>

namespace fill {

// Loads the package, removes every bookmark start or end without its partner and every later
// bookmark of a name already used, and saves it in place when anything went; gives how many
// markers went (0 leaves the file untouched). Throws FillError naming the file when it cannot
// be read or written.
int MendBookmarksOf(const std::filesystem::path& package);

} // namespace fill
