// fill-repeated-blocks-narrow run as a separate process on fixture templates.
#include "repeated_blocks_model.h"

#include <gtest/gtest.h>

namespace {

using namespace repeated_blocks_testing;
namespace fs = std::filesystem;
using Values = std::pair<std::string, std::string>;

// A one-cell title table; a record table one column wider than the three fields typed.
const Layout kLayout{"fill-repeated-blocks-narrow", {""}, 1, 3, 4};

Group FullGroup(int group, int records)
{
    Group result{"Контур " + std::to_string(group), {}, Values{std::to_string(group * 100), std::to_string(group * 10)}};
    for (int point = 1; point <= records; ++point)
        result.records.push_back(Record(group, point, 3));
    return result;
}

class RepeatedBlocksNarrowProgram : public ::testing::Test {
protected:
    Filled Run(const Lines& lines, bool final_break = true, const Layout& layout = kLayout)
    {
        return Fill(dir, kLayout.program, TemplateBody(layout), DataBytes(lines, final_break));
    }

    TempDir dir;
};

TEST_F(RepeatedBlocksNarrowProgram, EveryGroupFillsABlockOfItsOwn)
{
    for (const auto& c : CommonGroupCases()) {
        const Filled filled = Run(GroupLines(c.groups));
        EXPECT_EQ(filled.run.status, 0) << c.name << ": " << filled.run.err;
        EXPECT_EQ(filled.run.err, "") << c.name;
        EXPECT_EQ(filled.tables, ExpectedTables(kLayout, c.groups)) << c.name;
    }
}

TEST_F(RepeatedBlocksNarrowProgram, WhereTheFillEnds)
{
    const Group first = FullGroup(1, 2), second = FullGroup(2, 3);
    const Group first_without_values{first.title, first.records, std::nullopt};
    Layout two_columns = kLayout;
    two_columns.table_columns = 2;
    struct Case {
        const char* name;
        Lines lines;
        bool final_break;
        std::vector<Group> filled;
        int status;
        const char* error;  // a text stderr must hold; "" for none
        Layout layout = kLayout;
    } cases[] = {
        {"the end of the file", GroupLines({first, second}), false, {first, second}, 0, ""},
        {"kind 0 after the values", GroupLines({first}) + Lines{"#0"} + GroupLines({second}), true, {first}, 0, ""},
        {"kind 3 after the values", GroupLines({first}) + Lines{"#3"} + GroupLines({second}), true, {first}, 0, ""},
        {"a further #2 after the values", GroupLines({first}) + Lines{"#2", "777", "888"}, true, {first}, 0, ""},
        {"an empty line after the values", GroupLines({first}) + Lines{""} + GroupLines({second}), true, {first}, 0, ""},
        // The next group's title is then read as the marker after the group.
        {"records ending with #1", GroupLines({first_without_values, second}), true, {first_without_values}, 1,
         "blocks.txt:6: "},
        // Without the record guard the first missing cell ends the recipe.
        {"a missing record cell", GroupLines({first, second}), true, {{first.title, {first.records[0]}, std::nullopt}}, 1,
         "table 3 has no cell (2, 3)", two_columns},
    };
    for (const auto& c : cases) {
        const Filled filled = Run(c.lines, c.final_break, c.layout);
        EXPECT_EQ(filled.run.status, c.status) << c.name << ": " << filled.run.err;
        if (*c.error)
            EXPECT_NE(filled.run.err.find(c.error), std::string::npos) << c.name << ": " << filled.run.err;
        else
            EXPECT_EQ(filled.run.err, "") << c.name;
        EXPECT_EQ(filled.tables, ExpectedTables(c.layout, c.filled)) << c.name;
    }
}

TEST_F(RepeatedBlocksNarrowProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "repeated_blocks_narrow";
    fs::copy_file(example / "repeated_blocks_narrow.doc", dir / "repeated_blocks_narrow.doc");
    fs::copy_file(example / "repeated_blocks_narrow.txt", dir / "repeated_blocks_narrow.txt");
    const ProgramRun run =
        RunProgram("fill-repeated-blocks-narrow", {(dir / "repeated_blocks_narrow.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "repeated_blocks_narrow.filled.docx");
    ASSERT_EQ(document->TableCount(), 10);
    const struct {
        const char* title;
        const char* first_point;
        const char* area;
    } groups[] = {{"Контур :ЗУ1(1)", "н1", "1401"}, {"Контур :ЗУ1(2)", "н5", "845"}, {"Контур :ЗУ1(3)", "н9", "376"}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(document->CellText(2 + 3 * g, 1, 1), groups[g].title);
        EXPECT_EQ(document->CellText(3 + 3 * g, 2, 1), groups[g].first_point) << groups[g].title;
        EXPECT_EQ(document->CellText(4 + 3 * g, 1, 2), groups[g].area) << groups[g].title;
    }
}

} // namespace
