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

// For the program edge's interrupt handlers: removes the temporary file of the filled copy being
// written, so that an interrupted run leaves nothing; safe in a signal handler. Never fails.
void RemoveUnfinishedOutput() noexcept;

// What a run leaves for the program's edge to do.
struct StandaloneOutcome {
    std::filesystem::path filled;  // the filled copy, once written; empty when none was
    bool open = false;             // --open: show it with the desktop's opener
};

// Runs the program for `arguments` (the program's name first), each path (and --report's lines)
// written on `out`, each message as one line on `err` and each note (a line that reports no
// failure: the filled copy written under another name, values without a place) on `notes`
// (`err` when null), and sets `outcome` (when given); gives the exit status (0, 1 or 2, as the
// help says). Never throws.
int RunStandalone(const std::vector<std::string>& arguments, const Recipe& recipe, std::ostream& out, std::ostream& err,
                  StandaloneOutcome* outcome = nullptr, std::ostream* notes = nullptr);

} // namespace fill
