#pragma once
// The program without Word: the command line, the fill job on the embedded engine, then the
// filled copy and the copies asked for written to files. Linux always runs it; Windows runs it
// where Word cannot be started.
#include "runtime/recipe.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fill {

// Runs the program for `arguments` (the program's name first), each path written on `out` and
// each message as one line on `err`, and sets `filled` (when given) to the filled copy once it
// is written; gives the exit status (0, 1 or 2, as the help says). Never throws.
int RunStandalone(const std::vector<std::string>& arguments, const Recipe& recipe, std::ostream& out, std::ostream& err,
                  std::filesystem::path* filled = nullptr);

} // namespace fill
