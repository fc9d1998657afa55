// fill-repeated-blocks-named run as a separate process on fixture templates.
#include "repeated_blocks_model.h"

#include <gtest/gtest.h>

namespace {

using namespace repeated_blocks_testing;
namespace fs = std::filesystem;
using Values = std::pair<std::string, std::string>;

// A static title table; a record table one column wider than the five fields typed, so the
// nine-field records of the common cases show that fields 6 to 9 are dropped.
const Layout kLayout{"fill-repeated-blocks-named", {"Сведения о характерных точках границ"}, 0, 5, 6};

// The trailing space counts: titles are typed straight after it, and the expected heading strings
// are built by plain concatenation.
const std::string kLabel = "Земельный участок ";

std::string CollapsedName() { return BookmarkPara(kLabel, "Name", 90); }

// Written out by hand because the bookmark has to span a run of its own: start and end share id 90
// and enclose only "____", so the label stays outside. xml:space="preserve" keeps the label's
// trailing space.
std::string EnclosingName()
{
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + kLabel +
           "</w:t></w:r><w:bookmarkStart w:id=\"90\" w:name=\"Name\"/><w:r><w:t>____</w:t></w:r>"
           "<w:bookmarkEnd w:id=\"90\"/></w:p>";
}

// Group 2 with 3 records gets the title ":ЗУ2", points н1 to н3 (fields such as "2.1.2") and the
// values "200" and "20", so text landing in the wrong block shows up as a mismatch.
Group FullGroup(int group, int records)
{
    Group result{":ЗУ" + std::to_string(group), {}, Values{std::to_string(group * 100), std::to_string(group * 10)}};
    for (int point = 1; point <= records; ++point)
        result.records.push_back(Record(group, point, 9));
    return result;
}

class RepeatedBlocksNamedProgram : public ::testing::Test {
protected:
    // Cases looped over in one test share the directory, so each call overwrites the previous
    // template and data file.
    Filled Run(const std::string& heading, const Lines& lines)
    {
        return Fill(dir, kLayout.program, TemplateBody(kLayout, heading), DataBytes(lines));
    }

    // GoogleTest builds a new fixture object for each test, so tests do not see each other's
    // files.
    TempDir dir;
};

TEST_F(RepeatedBlocksNamedProgram, EveryGroupFillsABlockOfItsOwn)
{
    std::vector<GroupCase> cases = CommonGroupCases();
    // Group 1 has no values, so its record is followed directly by the "#1" of group 2; block 1
    // must keep empty value cells while blocks 2 and 3 are filled.
    cases.push_back({"records ending with #1",
                     {{":ЗУ1", {Record(1, 1, 9)}, std::nullopt}, FullGroup(2, 2), FullGroup(3, 1)}});
    for (const auto& c : cases) {
        const Filled filled = Run(CollapsedName(), GroupLines(c.groups));
        EXPECT_EQ(filled.run.status, 0) << c.name << ": " << filled.run.err;
        EXPECT_EQ(filled.run.err, "") << c.name;
        EXPECT_EQ(filled.tables, ExpectedTables(kLayout, c.groups)) << c.name;
    }
}

TEST_F(RepeatedBlocksNamedProgram, TitlesGoToTheBookmarkName)
{
    const std::vector<Group> groups{FullGroup(1, 2), FullGroup(2, 1), FullGroup(3, 2)};
    struct Case {
        const char* name;
        std::string heading;
        std::string heading_after;  // the heading paragraph's text after the fill
        bool bookmark_after;
    } cases[] = {
        // Typing at a collapsed bookmark leaves it in front of the text: each title goes before the last.
        {"collapsed", CollapsedName(), kLabel + groups[2].title + groups[1].title + groups[0].title, true},
        // The first title replaces the enclosed text and the bookmark; later titles are skipped.
        {"enclosing text", EnclosingName(), kLabel + groups[0].title, false},
        {"absent", Para(kLabel), kLabel, false},
    };
    for (const auto& c : cases) {
        const Filled filled = Run(c.heading, GroupLines(groups));
        EXPECT_EQ(filled.run.status, 0) << c.name << ": " << filled.run.err;
        // TemplateBody puts the heading first, so the front outline entry is the bookmark's
        // paragraph.
        EXPECT_EQ(filled.document->Outline().front(), "P " + c.heading_after) << c.name;
        EXPECT_EQ(filled.document->BookmarkExists("Name"), c.bookmark_after) << c.name;
        // The tables must come out the same in all three cases: where the title goes, or whether
        // it goes anywhere, does not affect the blocks.
        EXPECT_EQ(filled.tables, ExpectedTables(kLayout, groups)) << c.name;
    }
}

TEST_F(RepeatedBlocksNamedProgram, EndMarkersOtherThanOneOrTwoEndTheFill)
{
    const Group first = FullGroup(1, 2), second = FullGroup(2, 1);
    // Without values GroupLines writes no "#2", so the marker appended in the second case comes
    // right after the records.
    const Group first_without_values{first.title, first.records, std::nullopt};
    struct Case {
        const char* name;
        // Lines is an alias of a std::vector, so the + that joins these pieces is found through
        // the using-directive above, not through its argument types.
        Lines lines;
        std::vector<Group> filled;
    } cases[] = {
        {"kind 5 after the values", GroupLines({first}) + Lines{"#5"} + GroupLines({second}), {first}},
        {"kind 0 closing the records", GroupLines({first_without_values}) + Lines{"#0"} + GroupLines({second}),
         {first_without_values}},
    };
    for (const auto& c : cases) {
        const Filled filled = Run(CollapsedName(), c.lines);
        EXPECT_EQ(filled.run.status, 0) << c.name << ": " << filled.run.err;
        // Group 2 follows the marker in the data, yet only table 1 and one block are expected,
        // four tables in all.
        EXPECT_EQ(filled.tables, ExpectedTables(kLayout, c.filled)) << c.name;
        // Had the second title been typed too, it would stand before the first, as ":ЗУ2:ЗУ1".
        EXPECT_EQ(filled.document->Outline().front(), "P " + kLabel + first.title) << c.name;
    }
}

TEST_F(RepeatedBlocksNamedProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "repeated_blocks_named";
    // The program runs on copies, so the result is written beside them in the temporary directory
    // and not among the sources.
    fs::copy_file(example / "repeated_blocks_named.doc", dir / "repeated_blocks_named.doc");
    fs::copy_file(example / "repeated_blocks_named.txt", dir / "repeated_blocks_named.txt");
    const ProgramRun run =
        RunProgram("fill-repeated-blocks-named", {(dir / "repeated_blocks_named.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "repeated_blocks_named.filled.docx");
    // Table 1 plus three blocks of three. This is an ASSERT because the cell checks below address
    // tables up to number 10.
    ASSERT_EQ(document->TableCount(), 10);
    // The first group's title replaced the bookmark and its placeholder; the later ones were skipped.
    EXPECT_FALSE(document->BookmarkExists("Name"));
    EXPECT_EQ(document->Outline()[1], "P земельного участка 50:20:0030405:123");
    const struct {
        const char* first_point;
        const char* area;
    } groups[] = {{"н1", "1401"}, {"н5", "845"}, {"н9", "376"}};
    // For g = 2 the record table is 9 and the value table 10. Row 2 is the first record under the
    // header, and column 5 is the last one typed.
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(document->CellText(3 + 3 * g, 2, 1), groups[g].first_point);
        EXPECT_EQ(document->CellText(3 + 3 * g, 2, 5), "Металлический штырь") << groups[g].first_point;
        EXPECT_EQ(document->CellText(4 + 3 * g, 1, 2), groups[g].area) << groups[g].first_point;
    }
}

} // namespace
