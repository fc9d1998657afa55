// Every input a fuzzer found a fault with, kept in tests/fuzz-regressions/<target>/, run again
// through the same harness function in the ordinary build: a fault that comes back aborts the test.
#include "fuzz/harnesses.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Harness = void (*)(const std::uint8_t*, std::size_t);

const fs::path kRegressions = fs::path(FILL_SOURCE_DIR) / "tests" / "fuzz-regressions";

const std::map<std::string, Harness>& Harnesses()
{
    static const std::map<std::string, Harness> harnesses = {
        {"data_file", fuzzing::data_file::FuzzOne},
        {"package", fuzzing::package::FuzzOne},
        {"legacy_template", fuzzing::legacy_template::FuzzOne},
        {"deflate", fuzzing::deflate::FuzzOne},
        {"xml_tree", fuzzing::xml_tree::FuzzOne},
        {"plan_text", fuzzing::plan_text::FuzzOne},
        {"repeated_blocks", fuzzing::repeated_blocks::FuzzOne},
        {"refined_lots", fuzzing::refined_lots::FuzzOne},
        {"party_details_lot", fuzzing::party_details_lot::FuzzOne},
        {"row_sections", fuzzing::row_sections::FuzzOne},
    };
    return harnesses;
}

// "<target>/<input>" for every kept input, sorted; a folder that names no harness is listed too,
// so that its inputs fail instead of being skipped unseen.
std::vector<std::string> KeptInputs()
{
    std::vector<std::string> inputs;
    std::error_code missing;
    for (const auto& folder : fs::directory_iterator(kRegressions, missing)) {
        for (const auto& input : fs::directory_iterator(folder.path()))
            inputs.push_back(folder.path().filename().string() + "/" + input.path().filename().string());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class KeptFuzzInput : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptFuzzInput, RunsThroughItsHarnessWithoutFault)
{
    const std::string target = GetParam().substr(0, GetParam().find('/'));
    const auto harness = Harnesses().find(target);
    ASSERT_NE(harness, Harnesses().end()) << "no fuzz harness named " << target;
    const std::string bytes = testing_support::ReadBytes(kRegressions / GetParam());
    harness->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(fuzz, KeptFuzzInput, ::testing::ValuesIn(KeptInputs()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptFuzzInput);

} // namespace
