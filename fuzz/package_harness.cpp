// The package loader over any bytes: the input is loaded as a package from memory; a package the
// engine takes is read through, saved into memory, and its saved copy must load again with the
// same outline and hold no structural fault the input did not have. A refusal (LoadError) is an
// answer; any other exception, a saved copy the engine itself refuses, or a new fault is a fault.
#include "fuzz/harnesses.h"
#include "fuzz/scratch_folder.h"
#include "fuzz/structural_oracle.h"

#include <engine/document.h>

#include <string>
#include <string_view>

namespace fuzzing::package {

void FuzzOne(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<engine::Document> document;
    try {
        document = engine::Document::FromBytes(std::string(input), "package.docx");
    } catch (const engine::LoadError&) {
        return;
    }
    const auto outline = document->Outline();
    document->TableCount();
    document->BookmarkNames();
    std::string saved;
    try {
        saved = document->SaveToBytes();
    } catch (const engine::Error& error) {
        Fault("a loaded package cannot be saved", error.what());
    }
    FaultOnFindings("the saved copy of a loaded package", SavedCopyFindings(input, saved));
    std::unique_ptr<engine::Document> again;
    try {
        again = engine::Document::FromBytes(std::move(saved), "package-saved.docx");
    } catch (const engine::LoadError& error) {
        Fault("the saved copy of a loaded package cannot be loaded", error.what());
    }
    if (again->Outline() != outline)
        Fault("package", "the saved copy's outline differs from the loaded package's");
}

} // namespace fuzzing::package
