#pragma once
// The files a fill on Linux writes: the filled copy, and the PDF and Word 97-2003 copies made
// from it when they are asked for.
#include "runtime/standalone/command_line.h"

#include <filesystem>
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

} // namespace fill
