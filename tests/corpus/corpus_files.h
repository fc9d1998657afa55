#pragma once
// The documents of a corpus folder, one test each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corpus_testing {

// The file names in folder ending in extension, sorted; one empty name when there is none (the
// folder absent), so that the absence shows as a skipped test.
std::vector<std::string> CorpusFiles(const std::filesystem::path& folder, std::string_view extension);

// A test's name from its file's: the stem with every character but letters and digits as '_';
// "corpus_absent" for the empty name.
std::string CorpusTestName(const ::testing::TestParamInfo<std::string>& info);

} // namespace corpus_testing
