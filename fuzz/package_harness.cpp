// The package loader over any bytes: the input is loaded as a package from memory; a package the
// engine takes is read through, saved into memory, and its saved copy must load again with the
// same outline and hold no structural fault the input did not have. A refusal (LoadError) is an
// answer; any other exception, a saved copy the engine itself refuses, or a new fault is a fault.
#include "fuzz/harnesses.h"
#include "fuzz/scratch_folder.h"
#include "fuzz/structural_oracle.h"

#include "runtime/office/package_checks.h"

#include <engine/document.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fuzzing::package {

namespace {

fill::PackageEntries Sorted(fill::PackageEntries entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The faults the saved copy has and the input had not. Where the engine wrote back every entry
// as it was (in whatever order), the two hold the same findings and nothing is checked.
std::vector<std::string> NewFaults(const std::string& input, const std::string& saved)
{
    fill::PackageEntries before;
    try {
        before = fill::ReadPackageEntries(input, "the input");
    } catch (const std::runtime_error&) {
        // A zip the engine reads and the checks' reader does not: nothing to compare with.
        return {};
    }
    fill::PackageEntries after;
    try {
        after = fill::ReadPackageEntries(saved, "the saved copy");
    } catch (const std::runtime_error& error) {
        return {error.what()};
    }
    before = Sorted(std::move(before));
    after = Sorted(std::move(after));
    if (before == after)
        return {};
    return fill::NewFindings(fill::StructuralFindings(before), fill::StructuralFindings(after));
}

} // namespace

void FuzzOne(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<engine::Document> document;
    try {
        document = engine::Document::FromBytes(input, "package.docx");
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
    FaultOnFindings("the saved copy of a loaded package", NewFaults(input, saved));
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
