#include "corpus/output_faults.h"

#include "support/ooxml_validator.h"
#include "support/package_checks.h"

#include <algorithm>
#include <exception>

namespace corpus_testing {

namespace ts = testing_support;

namespace {

ts::PackageEntries Sorted(ts::PackageEntries entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

const std::optional<std::filesystem::path>& Validator()
{
    static const std::optional<std::filesystem::path> validator = ts::FindValidator();
    return validator;
}

Baseline BaselineOf(const std::filesystem::path& input)
{
    Baseline baseline{ts::ReadPackageEntries(input), {}, std::nullopt};
    baseline.findings = ts::StructuralFindings(baseline.entries);
    if (Validator())
        baseline.kinds = ts::CachedValidatorErrorKinds(*Validator(), input, VALIDATOR_CACHE_DIR);
    return baseline;
}

std::vector<std::string> NewFaults(const std::filesystem::path& output, const std::vector<Baseline>& inputs)
{
    std::vector<std::string> faults;
    try {
        const ts::PackageEntries entries = ts::ReadPackageEntries(output);
        const ts::PackageEntries sorted = Sorted(entries);
        for (const Baseline& input : inputs)
            if (Sorted(input.entries) == sorted)
                return faults;
        std::vector<std::string> before;
        for (const Baseline& input : inputs)
            before.insert(before.end(), input.findings.begin(), input.findings.end());
        for (const auto& finding : ts::NewFindings(before, ts::StructuralFindings(entries)))
            faults.push_back("structure: " + finding);
        if (Validator()) {
            std::vector<std::set<std::string>> known;
            for (const Baseline& input : inputs)
                known.push_back(input.kinds.value_or(std::set<std::string>{}));
            for (const auto& kind : ts::NewKinds(known, ts::CachedValidatorErrorKinds(*Validator(), output, VALIDATOR_CACHE_DIR)))
                faults.push_back("validator: " + kind);
        }
    } catch (const std::exception& error) {
        faults.push_back(std::string("unreadable output: ") + error.what());
    }
    return faults;
}

} // namespace corpus_testing
