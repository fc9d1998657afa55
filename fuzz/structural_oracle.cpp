#include "fuzz/structural_oracle.h"

#include "fuzz/scratch_folder.h"

#include "runtime/office/package_checks.h"

#include <cstdio>
#include <stdexcept>

namespace fuzzing {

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

void FaultOnFindings(const char* what, const std::vector<std::string>& findings)
{
    if (findings.empty())
        return;
    for (const std::string& finding : findings)
        std::fprintf(stderr, "structural finding: %s\n", finding.c_str());
    Fault(what, findings.front().c_str());
}

} // namespace fuzzing
