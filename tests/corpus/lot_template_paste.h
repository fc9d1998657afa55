#pragma once
// A corpus document pasted whole as fill-refined-lots' lot template.
#include "corpus/output_faults.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corpus_testing {

// Runs fill-refined-lots in `dir` on the refined-lots example with `document` as its lot
// template, pasted whole for every lot after the first of the example's three. One line
// "lot template: …" per fault: a run that did not end within limit_seconds, a status other than
// 0, 1 or the escaped kind read, nothing written, or a fault of the output that neither
// `inputs` nor the example's plan had. Empty when the paste went as it may.
std::vector<std::string> PastedAsLotTemplate(const std::filesystem::path& document, const std::filesystem::path& dir,
                                             const std::vector<Baseline>& inputs, int limit_seconds);

} // namespace corpus_testing
