#pragma once
// Structural checks of a saved word-processing package: the faults that make Word offer to
// repair a file (notes, comments and relationships that name nothing, ids used twice, unended
// bookmarks, parts without a content type), each reported as one readable line. They read the
// package with a reader of their own (pugixml), not the engine's: a converted template is
// checked with them before it is kept, and the tests check every output with them.
#include "runtime/office/package_reading.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fill {

// One line per fault in the package, each starting with the part it is in; empty for a sound
// package. A part that does not parse is one finding and is not looked into further.
std::vector<std::string> StructuralFindings(const PackageEntries& package);

// The findings of `after` that `before` did not already have, counting repeats: what an
// operation on `before` added. Empty when `after` has nothing new.
std::vector<std::string> NewFindings(const std::vector<std::string>& before, const std::vector<std::string>& after);

} // namespace fill
