// The package loader over any bytes: the input is written as a package file and loaded; a
// package the engine takes is read through, saved, and its saved copy must load again with the
// same outline. A refusal (LoadError) is an answer; any other exception or a saved copy the
// engine itself refuses is a fault.
#include "fuzz/harnesses.h"
#include "fuzz/scratch_folder.h"

#include <engine/document.h>

#include <fstream>
#include <string>

namespace fuzzing::package {

void FuzzOne(const std::uint8_t* data, std::size_t size)
{
    const auto input = ScratchFolder() / "package.docx";
    const auto saved = ScratchFolder() / "package-saved.docx";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<engine::Document> document;
    try {
        document = engine::Document::Load(input);
    } catch (const engine::LoadError&) {
        return;
    }
    const auto outline = document->Outline();
    document->TableCount();
    document->BookmarkNames();
    document->Save(saved);
    std::unique_ptr<engine::Document> again;
    try {
        again = engine::Document::Load(saved);
    } catch (const engine::LoadError& error) {
        Fault("the saved copy of a loaded package cannot be loaded", error.what());
    }
    if (again->Outline() != outline)
        Fault("package", "the saved copy's outline differs from the loaded package's");
}

} // namespace fuzzing::package
