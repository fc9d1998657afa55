#pragma once
// An output judged against the inputs it was made from: only the structural findings and the
// validator's kinds of error that no input already had count against it.
#include "support/package_checks.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corpus_testing {

// What an input already had: its entries, its structural findings, and its validator kinds
// when the validator ran (nullopt without a validator).
struct Baseline {
    testing_support::PackageEntries entries;
    std::vector<std::string> findings;
    std::optional<std::set<std::string>> kinds;
};

// The validator the tests run, or nullopt on a machine without it (the checks then skip it).
const std::optional<std::filesystem::path>& Validator();

// The input's baseline, its validator kinds kept in the build's cache; throws std::runtime_error
// when the input is no zip or the validator gives no result.
Baseline BaselineOf(const std::filesystem::path& input);

// One line per fault the output has and none of the inputs had: "structure: …" for a structural
// finding, "validator: …" for a kind of validator error. Empty for a sound output, and for an
// output holding exactly an input's entries (in any order), which cannot have a fault that input
// lacked; an output that cannot be read is one line.
std::vector<std::string> NewFaults(const std::filesystem::path& output, const std::vector<Baseline>& inputs);

} // namespace corpus_testing
