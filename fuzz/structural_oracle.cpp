#include "fuzz/structural_oracle.h"

#include "fuzz/scratch_folder.h"
#include "fuzz/zip_layout.h"

#include "runtime/office/package_checks.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace fuzzing {

namespace {

bool IsFolder(std::string_view name) { return name.empty() || name.back() == '/'; }

// The package's files in name order: its folders left out, whose bytes the checks never read.
fill::PackageEntries Files(fill::PackageEntries entries)
{
    std::erase_if(entries, [](const auto& entry) { return IsFolder(entry.first); });
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<ZipEntry> FileLayouts(std::vector<ZipEntry> entries)
{
    std::erase_if(entries, [](const ZipEntry& entry) { return IsFolder(entry.name); });
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    return entries;
}

// Whether the saved copy holds the package's files as the package stores them: the same names,
// each with the same method, checksum, size and stored bytes, and so the same uncompressed
// bytes. False when either zip is laid out in a way ReadZipLayout does not read.
bool SameStoredFiles(std::string_view package, std::string_view saved)
{
    auto before = ReadZipLayout(package);
    auto after = before ? ReadZipLayout(saved) : std::nullopt;
    if (!before || !after)
        return false;
    const std::vector<ZipEntry> had = FileLayouts(std::move(*before)), has = FileLayouts(std::move(*after));
    return std::equal(had.begin(), had.end(), has.begin(), has.end(), [](const ZipEntry& a, const ZipEntry& b) {
        return a.name == b.name && a.method == b.method && a.crc == b.crc && a.size == b.size && a.stored == b.stored;
    });
}

} // namespace

StructuralOracle::StructuralOracle(const std::vector<std::string>& templates)
{
    for (const std::string& bytes : templates)
        for (std::string& finding : fill::StructuralFindings(fill::ReadPackageEntries(bytes, "template")))
            template_findings_.push_back(std::move(finding));
}

std::vector<std::string> StructuralOracle::NewFindings(const std::string& saved) const
{
    fill::PackageEntries entries;
    try {
        entries = fill::ReadPackageEntries(saved, "the saved copy");
    } catch (const std::runtime_error& error) {
        return {error.what()};
    }
    return fill::NewFindings(template_findings_, fill::StructuralFindings(entries));
}

std::vector<std::string> SavedCopyFindings(std::string_view package, std::string_view saved)
{
    // Most saved copies copy every entry as stored, which is seen without inflating either zip.
    if (SameStoredFiles(package, saved))
        return {};
    fill::PackageEntries before;
    try {
        before = Files(fill::ReadPackageEntries(package, "the input"));
    } catch (const std::runtime_error&) {
        // A zip the engine reads and the checks' reader does not: nothing to compare with.
        return {};
    }
    fill::PackageEntries after;
    try {
        after = Files(fill::ReadPackageEntries(saved, "the saved copy"));
    } catch (const std::runtime_error& error) {
        return {error.what()};
    }
    // The same files (in whatever order) hold the same findings.
    if (before == after)
        return {};
    return fill::NewFindings(fill::StructuralFindings(before), fill::StructuralFindings(after));
}

void FaultOnFindings(const char* what, const std::vector<std::string>& findings)
{
    if (findings.empty())
        return;
    for (const std::string& finding : findings)
        std::fprintf(stderr, "structural finding: %s\n", finding.c_str());
    Fault(what, findings.front().c_str());
}

} // namespace fuzzing
