// Every shipped example filled by its program: the filled document must hold no structural
// fault and no kind of validator error that its template (and, for fill-refined-lots, the lot
// template beside the program) did not already have.
#include "support/bounded_run.h"
#include "corpus/output_faults.h"
#include "support/ooxml_validator.h"
#include "support/package_writing.h"
#include "support/test_support.h"

#include "recipes/table_blocks/table_blocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using corpus_testing::Baseline;
using testing_support::TempDir;

const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";

// Each example's data files as "folder/name" (examples/<folder>/<name>.txt fills <name>.doc).
std::vector<std::string> ShippedExamples()
{
    std::vector<std::string> examples;
    for (const auto& folder : fs::directory_iterator(kExamples)) {
        if (!folder.is_directory())
            continue;
        for (const auto& file : fs::directory_iterator(folder.path()))
            if (file.path().extension() == ".txt")
                examples.push_back(folder.path().filename().string() + "/" + file.path().stem().string());
    }
    std::sort(examples.begin(), examples.end());
    return examples;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = fs::path(info.param).filename().string();
    return name;
}

class ShippedExample : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedExample, FilledWithoutNewFaults)
{
    const fs::path folder = kExamples / fs::path(GetParam()).parent_path();
    const std::string name = fs::path(GetParam()).filename().string();
    std::string program = "fill-" + folder.filename().string();
    std::replace(program.begin(), program.end(), '_', '-');
    TempDir dir;
    fs::copy_file(folder / (name + ".doc"), dir / (name + ".doc"));
    fs::copy_file(folder / (name + ".txt"), dir / (name + ".txt"));

    const auto run = testing_support::RunBounded(fs::path(FILL_BIN_DIR) / program, {(dir / (name + ".txt")).string()}, dir.path(), 60);
    EXPECT_EQ(run.status, 0) << program << ": " << run.err;
    const fs::path output = dir / (name + ".filled.docx");
    ASSERT_TRUE(fs::exists(output)) << program << " wrote nothing";

    std::vector<Baseline> inputs = {corpus_testing::BaselineOf(folder / (name + ".doc"))};
    const fs::path lot_template = fs::path(FILL_BIN_DIR) / std::string(fill::table_blocks::kLotTemplateDocument);
    if (program == "fill-refined-lots")
        inputs.push_back(corpus_testing::BaselineOf(lot_template));
    for (const auto& fault : corpus_testing::NewFaults(output, inputs))
        ADD_FAILURE() << GetParam() << ": " << fault;
}

INSTANTIATE_TEST_SUITE_P(examples, ShippedExample, ::testing::ValuesIn(ShippedExamples()), TestName);

// The validator part of these checks runs only where the validator is installed; this says so
// visibly, and where it is installed, that it finds no error in a sound shipped template and
// names the part of one planted in a copy of it: a body element WordprocessingML does not have.
TEST(OoxmlValidator, PassesASoundTemplateAndFindsAPlantedFault)
{
    const auto& validator = corpus_testing::Validator();
    if (!validator)
        GTEST_SKIP() << "no OOXML validator installed (scripts/test.sh installs it with npm; set OOXML_VALIDATOR): "
                        "only the structural checks run";
    const fs::path sound = kExamples / "single_table" / "single_table.doc";
    EXPECT_THAT(testing_support::ValidatorErrorKinds(*validator, sound), ::testing::IsEmpty());

    testing_support::PackageEntries entries = testing_support::ReadPackageEntries(sound);
    auto main_part = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == "word/document.xml"; });
    ASSERT_NE(main_part, entries.end());
    const std::string body = "<w:body>";
    const size_t at = main_part->second.find(body);
    ASSERT_NE(at, std::string::npos);
    main_part->second.insert(at + body.size(), "<w:notAnElement/>");
    TempDir dir;
    testing_support::WritePackage(dir / "planted.docx", entries);
    const auto kinds = testing_support::ValidatorErrorKinds(*validator, dir / "planted.docx");
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_THAT(*kinds.begin(), ::testing::StartsWith("Sch_InvalidElementContentExpectingComplex in /word/document.xml: "));
}

} // namespace
