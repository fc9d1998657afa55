#pragma once
// The files a fill on Linux writes: the filled copy, and the PDF and Word 97-2003 copies made
// from it when they are asked for.
#include "runtime/standalone/command_line.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fill {

struct FillOutputs {
    std::filesystem::path filled;              // the filled document (Office Open XML)
    std::optional<std::filesystem::path> pdf;  // "<filled less .docx>.pdf", for --pdf
    std::optional<std::filesystem::path> doc;  // "<filled less .docx>.doc", for --doc
};

// The outputs of a request whose target is target: the filled copy where -o says, else beside
// the target as "<target less .doc>.filled.docx".
FillOutputs OutputsFor(const FillRequest& request, const std::filesystem::path& target);

// The first output that is one of the inputs (which it would replace), as one line naming both;
// empty when none is. Paths are compared as files: "./a.doc", "a.doc" and a link to it are one.
std::string OutputReplacingInput(const FillOutputs& outputs, const std::vector<std::filesystem::path>& inputs);

// The outputs under the first name "<filled less .docx> (N).docx", N = 2, 3, …, at which
// `taken` holds none of them (the copies asked for follow the filled copy's name), as a browser
// names a second download; nullopt when every N up to 999 is taken.
std::optional<FillOutputs> NextFreeOutputs(const FillOutputs& outputs, const std::function<bool(const std::filesystem::path&)>& taken);

// Where the fill is written: `outputs`, unless a file another program holds open has the filled
// copy's name (HeldByAnotherProgram): the next free name then (NextFreeOutputs, a name taken
// by any existing file), one line on `notes` saying why. Throws FillError naming an output that
// -o gave, or that has no free name beside it, when it is held.
FillOutputs UnheldOutputs(const FillOutputs& outputs, const FillRequest& request, std::string_view program,
                          std::ostream& notes);

} // namespace fill
