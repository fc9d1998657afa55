// The recipe targets' templates (fuzz/templates/, made by fuzz/slim_templates.py) hold what their
// examples hold for a fill to reach: the same blocks and texts, tables of the same rows and cells
// with the same texts, the same bookmarks around the same texts.
#include <engine/document.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A template and its example share one relative path, so a single test parameter names both files
// under these two roots.
const fs::path kTemplates = fs::path(FILL_SOURCE_DIR) / "fuzz" / "templates";
const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";

// Each name is the folder and the file in it, such as "a/b.docx", relative to the templates root.
// The walk goes exactly one folder deep, and a missing root throws because no error code is
// passed.
std::vector<std::string> Templates()
{
    std::vector<std::string> names;
    for (const auto& folder : fs::directory_iterator(kTemplates))
        for (const auto& document : fs::directory_iterator(folder.path()))
            names.push_back((folder.path().filename() / document.path().filename()).string());
    return names;
}

class SlimTemplate : public ::testing::TestWithParam<std::string> {};

TEST_P(SlimTemplate, HoldsWhatItsExampleHoldsForAFill)
{
    const auto slim = engine::Document::Load(kTemplates / GetParam());
    const auto example = engine::Document::Load(kExamples / GetParam());
    // Strictly smaller: a template that is merely a copy of its example fails here even though
    // everything below would match.
    EXPECT_LT(fs::file_size(kTemplates / GetParam()), fs::file_size(kExamples / GetParam()));
    EXPECT_EQ(slim->Outline(), example->Outline());
    // Counts are asserted rather than expected, since the loops below take their bounds from the
    // example and use them to index the slim document too. Tables, rows and cells all count from
    // 1.
    ASSERT_EQ(slim->TableCount(), example->TableCount());
    for (int table = 1; table <= example->TableCount(); ++table) {
        ASSERT_EQ(slim->TableRowCount(table), example->TableRowCount(table)) << "table " << table;
        for (int row = 1; row <= example->TableRowCount(table); ++row) {
            ASSERT_EQ(slim->CellCount(table, row), example->CellCount(table, row)) << "table " << table << " row " << row;
            for (int column = 1; column <= example->CellCount(table, row); ++column)
                EXPECT_EQ(slim->CellText(table, row, column), example->CellText(table, row, column))
                    << "table " << table << " cell " << row << ", " << column;
        }
    }
    ASSERT_EQ(slim->BookmarkNames(), example->BookmarkNames());
    for (const std::string& name : example->BookmarkNames())
        EXPECT_EQ(slim->BookmarkParagraphText(name), example->BookmarkParagraphText(name)) << name;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    // GoogleTest takes only letters, digits and underscores in a parameter's name, so "a/b-1.docx"
    // becomes "a_b_1_docx".
    std::string name;
    for (unsigned char c : info.param)
        name += std::isalnum(c) ? static_cast<char>(c) : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(fuzz, SlimTemplate, ::testing::ValuesIn(Templates()), TestName);

} // namespace
