#pragma once
// The structural package checks (runtime/office/package_checks.h) as the fuzzers' oracle: a
// saved document must not have gained a fault over the templates or the package it was made from.
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

class StructuralOracle {
public:
    // The findings the templates, given as package bytes, already have; throws
    // std::runtime_error when one is no zip. No templates: nothing is excused.
    explicit StructuralOracle(const std::vector<std::string>& templates);

    // The findings of the saved package that the templates did not have, counting repeats;
    // empty for a sound package; one finding when it cannot be read as a zip.
    std::vector<std::string> NewFindings(const std::string& saved) const;

private:
    std::vector<std::string> template_findings_;
};

// The findings of a package's saved copy that the package did not have, counting repeats:
// none where the copy holds the package's files as they were (in any order, its folders, which
// the checks never read, aside) or where the package is no zip the checks read; one finding
// when the copy is none.
std::vector<std::string> SavedCopyFindings(std::string_view package, std::string_view saved);

// Aborts with every finding on standard error when there is any: a fault like a crash.
void FaultOnFindings(const char* what, const std::vector<std::string>& findings);

} // namespace fuzzing
