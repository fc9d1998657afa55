// fill-repeated-blocks run as a separate process on fixture templates; and how each of the three
// repeated-block deliverables is set up around its recipe.
#include "recipes/repeated_blocks/repeated_blocks.h"
#include "repeated_blocks_model.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace repeated_blocks_testing;
namespace fs = std::filesystem;
using Values = std::pair<std::string, std::string>;

const Layout kLayout{"fill-repeated-blocks", {"Обозначение контура", ""}, 2, 9, 9};

Group FullGroup(int group, int records)
{
    Group result{"Контур " + std::to_string(group), {}, Values{std::to_string(group * 100), std::to_string(group * 10)}};
    for (int point = 1; point <= records; ++point)
        result.records.push_back(Record(group, point, 9));
    return result;
}

// Whether one line of text holds both parts.
bool HasLineWith(const std::string& text, const std::string& first, const std::string& second)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(first) != std::string::npos && line.find(second) != std::string::npos)
            return true;
    return false;
}

TEST(RepeatedBlocksRecipes, EachRunsUnderTheJobsGuardAfterTheKindDigit)
{
    using fill::OpenForm;
    struct Case {
        const fill::Recipe& recipe;
        const char* program;
        OpenForm open_form;
        fill::BookmarkVariant bookmarks;
        int field_capacity;
    } cases[] = {
        {fill::repeated_blocks::kRecipe, "fill-repeated-blocks", OpenForm::FifteenArguments,
         fill::BookmarkVariant::InsertAfter, 10},
        {fill::repeated_blocks::kNamedRecipe, "fill-repeated-blocks-named", OpenForm::FifteenArguments,
         fill::BookmarkVariant::SelectAndType, 10},
        {fill::repeated_blocks::kNarrowRecipe, "fill-repeated-blocks-narrow", OpenForm::TwelveArguments,
         fill::BookmarkVariant::InsertAfter, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.recipe.program, c.program);
        EXPECT_EQ(c.recipe.open_form, c.open_form) << c.program;
        EXPECT_EQ(c.recipe.bookmarks, c.bookmarks) << c.program;
        EXPECT_EQ(c.recipe.start, fill::RecipeStart::KindDigitRead) << c.program;
        EXPECT_EQ(c.recipe.guard, fill::RecipeGuard::WholeRecipe) << c.program;
        EXPECT_EQ(c.recipe.field_capacity, c.field_capacity) << c.program;
    }
}

class RepeatedBlocksProgram : public ::testing::Test {
protected:
    Filled Run(const Lines& lines, bool final_break = true, const Layout& layout = kLayout)
    {
        return Fill(dir, kLayout.program, TemplateBody(layout), DataBytes(lines, final_break));
    }

    TempDir dir;
};

TEST_F(RepeatedBlocksProgram, EveryGroupFillsABlockOfItsOwn)
{
    std::vector<GroupCase> cases = CommonGroupCases();
    // Without "#2" and its values the next group still fills the copy made for it.
    cases.push_back({"records ending with #1",
                     {{"Контур 1", {Record(1, 1, 9)}, std::nullopt}, FullGroup(2, 2), FullGroup(3, 1)}});
    cases.push_back({"last group's records ending the file", {FullGroup(1, 1), {"Контур 2", {Record(2, 1, 9)}, std::nullopt}}});
    for (const auto& c : cases) {
        const Filled filled = Run(GroupLines(c.groups));
        EXPECT_EQ(filled.run.status, 0) << c.name << ": " << filled.run.err;
        EXPECT_EQ(filled.run.err, "") << c.name;
        EXPECT_EQ(filled.tables, ExpectedTables(kLayout, c.groups)) << c.name;
    }
}

TEST_F(RepeatedBlocksProgram, ThirdGroupsValuesLandInTableTen)
{
    const std::vector<Group> groups{FullGroup(1, 2), FullGroup(2, 1), FullGroup(3, 3)};
    const Filled filled = Run(GroupLines(groups), false);
    EXPECT_EQ(filled.run.status, 0) << filled.run.err;
    ASSERT_EQ(filled.document->TableCount(), 10);
    EXPECT_EQ(filled.document->CellText(10, 1, 2), groups[2].values->first);
    EXPECT_EQ(filled.document->CellText(10, 2, 2), groups[2].values->second);
    EXPECT_EQ(filled.tables, ExpectedTables(kLayout, groups));
}

TEST_F(RepeatedBlocksProgram, WhereTheFillEnds)
{
    const Group first = FullGroup(1, 2), second = FullGroup(2, 1);
    const Group first_without_values{first.title, first.records, std::nullopt};
    struct Case {
        const char* name;
        Lines lines;
        std::vector<Group> filled;
        int status;
        const char* error;  // a text stderr must hold; "" for none
    } cases[] = {
        {"kind 0 after the values", GroupLines({first}) + Lines{"#0"} + GroupLines({second}), {first}, 0, ""},
        {"kind 3 closing the records", GroupLines({first_without_values}) + Lines{"#3", "x", "y"} + GroupLines({second}),
         {first_without_values}, 0, ""},
        {"kind 9 on the first line", Lines{"#9", "Контур 1", "н1;1;2", "#2", "1", "2"}, {kUnfilled}, 0, ""},
        {"a further #2 after the values", GroupLines({first}) + Lines{"#2", "777", "888"}, {first}, 1,
         "table 5 does not exist"},
        {"an empty line after the values", GroupLines({first}) + Lines{""} + GroupLines({second}), {first}, 1,
         "blocks.txt:8: "},
    };
    for (const auto& c : cases) {
        const Filled filled = Run(c.lines);
        EXPECT_EQ(filled.run.status, c.status) << c.name << ": " << filled.run.err;
        if (*c.error)
            EXPECT_NE(filled.run.err.find(c.error), std::string::npos) << c.name << ": " << filled.run.err;
        else
            EXPECT_EQ(filled.run.err, "") << c.name;
        EXPECT_EQ(filled.tables, ExpectedTables(kLayout, c.filled)) << c.name;
    }
}

TEST_F(RepeatedBlocksProgram, AFailingRecordSkipsOnlyItsOwnRemainingCells)
{
    // Eight columns where nine are typed: every record loses its ninth field and nothing else.
    Layout narrow_table = kLayout;
    narrow_table.table_columns = 8;
    const std::vector<Group> groups{FullGroup(1, 3), FullGroup(2, 2)};
    const Filled filled = Run(GroupLines(groups), true, narrow_table);
    EXPECT_EQ(filled.run.status, 1);
    EXPECT_EQ(filled.tables, ExpectedTables(narrow_table, groups));
    // Records are lines 3 to 5 and 11 to 12; the copy's record row is emptied under the same guard.
    const std::pair<const char*, const char*> reports[] = {
        {"record at line 3:", "table 3 has no cell (2, 9)"},
        {"record at line 5:", "table 3 has no cell (4, 9)"},
        {"copied record row of table 6:", "table 6 has no cell (2, 9)"},
        {"record at line 12:", "table 6 has no cell (3, 9)"},
    };
    for (const auto& [what, why] : reports)
        EXPECT_TRUE(HasLineWith(filled.run.err, what, why)) << what << "\n" << filled.run.err;
}

TEST_F(RepeatedBlocksProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "repeated_blocks";
    fs::copy_file(example / "repeated_blocks.doc", dir / "repeated_blocks.doc");
    fs::copy_file(example / "repeated_blocks.txt", dir / "repeated_blocks.txt");
    const ProgramRun run = RunProgram("fill-repeated-blocks", {(dir / "repeated_blocks.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "repeated_blocks.filled.docx");
    ASSERT_EQ(document->TableCount(), 10);
    const struct {
        const char* title;
        const char* first_point;
        const char* area;
        int rows;  // the header, the points and the first point again closing the contour
    } groups[] = {{":ЗУ1(1)", "н1", "1401", 6}, {":ЗУ1(2)", "н5", "845", 6}, {":ЗУ1(3)", "н9", "376", 5}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(document->CellText(2 + 3 * g, 1, 2), groups[g].title);
        EXPECT_EQ(document->CellText(3 + 3 * g, 2, 1), groups[g].first_point) << groups[g].title;
        ASSERT_EQ(document->TableRowCount(3 + 3 * g), groups[g].rows) << groups[g].title;
        EXPECT_EQ(document->CellText(3 + 3 * g, groups[g].rows, 1), groups[g].first_point) << groups[g].title;
        EXPECT_EQ(document->CellText(3 + 3 * g, groups[g].rows, 9), "") << groups[g].title;  // no line after it
        EXPECT_EQ(document->CellText(4 + 3 * g, 1, 2), groups[g].area) << groups[g].title;
    }
}

} // namespace
