// Targets and lot templates saved as Strict Open XML: the programs fill them as they fill the
// Transitional ones, and write Transitional documents that Word opens without repair.
#include "support/bounded_run.h"
#include "support/ooxml_validator.h"
#include "support/package_checks.h"
#include "support/package_writing.h"
#include "support/strict_copy.h"
#include "support/test_support.h"

#include "recipes/table_blocks/table_blocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

namespace {

using namespace testing_support;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::HasSubstr;

const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";

// The document copied to `to`, in Strict form when `strict`.
void Place(const fs::path& from, const fs::path& to, bool strict)
{
    if (strict)
        WritePackage(to, StrictEntries(ReadPackageEntries(from)));
    else
        fs::copy_file(from, to);
}

// An XML part as pugixml reads and writes it, so that two serializations of one tree compare equal.
std::string Canonical(const std::string& xml)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return xml;
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

struct Example {
    const char* program;
    const char* folder;
    bool strict_target;
    bool strict_lot_template;  // fill-refined-lots pastes its lot template into the target
};

// The example's program run in a folder of its own on its target, with the lot template beside
// the program, each in Strict form where the example says so.
struct Fill {
    ProgramRun run;
    fs::path output;
};

Fill FillExample(const Example& example, const fs::path& folder, bool strict_target, bool strict_lot_template)
{
    fs::create_directories(folder / "bin");
    fs::copy_file(fs::path(FILL_BIN_DIR) / example.program, folder / "bin" / example.program);
    const std::string lot_template(fill::table_blocks::kLotTemplateDocument);
    Place(kExamples / "refined_lots" / lot_template, folder / "bin" / lot_template, strict_lot_template);
    const std::string name = example.folder;
    Place(kExamples / name / (name + ".doc"), folder / (name + ".doc"), strict_target);
    fs::copy_file(kExamples / name / (name + ".txt"), folder / (name + ".txt"));
    return {RunBounded(folder / "bin" / example.program, {(folder / (name + ".txt")).string()}, folder, 60),
            folder / (name + ".filled.docx")};
}

class StrictDocuments : public ::testing::TestWithParam<Example> {};

TEST_P(StrictDocuments, FillAsTheTransitionalOnesAndWriteTransitional)
{
    const Example& example = GetParam();
    TempDir dir;
    const Fill transitional = FillExample(example, dir / "transitional", false, false);
    const Fill strict = FillExample(example, dir / "strict", example.strict_target, example.strict_lot_template);
    ASSERT_EQ(transitional.run.status, 0) << transitional.run.err;
    EXPECT_EQ(strict.run.status, 0) << strict.run.err;
    EXPECT_EQ(strict.run.err, "");

    // Every table and bookmark was found and filled as in the Transitional document: the filled
    // packages hold the same parts, each with the same content.
    const PackageEntries expected = ReadPackageEntries(transitional.output);
    const PackageEntries filled = ReadPackageEntries(strict.output);
    ASSERT_EQ(filled.size(), expected.size());
    for (std::size_t i = 0; i < filled.size(); ++i) {
        EXPECT_EQ(filled[i].first, expected[i].first);
        EXPECT_EQ(Canonical(filled[i].second), Canonical(expected[i].second)) << filled[i].first;
        EXPECT_THAT(filled[i].second, Not(HasSubstr("purl.oclc.org"))) << filled[i].first;
    }
    EXPECT_THAT(StructuralFindings(filled), IsEmpty());
    if (const auto validator = FindValidator()) {
        std::vector<std::set<std::string>> inputs = {ValidatorErrorKinds(*validator, kExamples / example.folder / (std::string(example.folder) + ".doc"))};
        if (std::string(example.program) == "fill-refined-lots")
            inputs.push_back(ValidatorErrorKinds(*validator, kExamples / "refined_lots" / std::string(fill::table_blocks::kLotTemplateDocument)));
        EXPECT_THAT(NewKinds(inputs, ValidatorErrorKinds(*validator, strict.output)), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(examples, StrictDocuments,
                         ::testing::Values(Example{"fill-single-table", "single_table", true, false},
                                           Example{"fill-lot-bookmarks", "lot_bookmarks", true, false},
                                           Example{"fill-refined-lots", "refined_lots", true, false},
                                           Example{"fill-refined-lots", "refined_lots", false, true},
                                           Example{"fill-refined-lots", "refined_lots", true, true}),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             std::string name = info.param.folder;
                             if (info.param.strict_target)
                                 name += "_strict_target";
                             if (info.param.strict_lot_template)
                                 name += "_strict_lot_template";
                             return name;
                         });

// The copies the tests fill are Strict indeed, so that the test above proves the conversion.
TEST(StrictCopies, HoldStrictNamesAndValueForms)
{
    const PackageEntries strict = StrictEntries(ReadPackageEntries(kExamples / "single_table" / "single_table.doc"));
    std::string all;
    for (const auto& [name, bytes] : strict)
        all += bytes;
    EXPECT_THAT(all, Not(HasSubstr("schemas.openxmlformats.org/wordprocessingml")));
    EXPECT_THAT(all, Not(HasSubstr("schemas.openxmlformats.org/officeDocument/2006/relationships")));
    for (const char* strict_form : {"w:conformance=\"strict\"", "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument",
                                    "<w:jc w:val=\"start\"", "<w:start w:", "pt\""})
        EXPECT_THAT(all, HasSubstr(strict_form));
}

} // namespace
