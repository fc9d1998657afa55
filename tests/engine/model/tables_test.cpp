// Tables as Word's Tables.Item counts them, cells addressed by (row, column), and typing
// into a selected cell.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <functional>
#include <gtest/gtest.h>

using namespace engine_test;
using engine::Error;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Turns the outcome of a call into a string, so that a table of cases can compare messages. Only
// engine::Error is caught: any other exception reaches the test framework and fails the test
// there.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

// The four counted are the plain table, the one in the content control, the one in the custom XML
// element and the outer table around "nested". Counting the nested one too would give five.
TEST(Tables, CountsTopLevelTablesThroughContentControlsButNotNestedOnes) {
    auto document = Body(
        T({{"one"}}) +
        R"(<w:sdt><w:sdtPr/><w:sdtContent>)" + T({{"two", "x"}}) + R"(</w:sdtContent></w:sdt>)"
        R"(<w:customXml w:element="c">)" + T({{"three"}}) + R"(</w:customXml>)"
        R"(<w:tbl><w:tr><w:tc>)" + T({{"nested"}}) + R"(<w:p/></w:tc></w:tr></w:tbl><w:p/>)");
    EXPECT_EQ(document->TableCount(), 4);
    EXPECT_EQ(document->CellText(2, 1, 2), "x");
    EXPECT_EQ(document->CellText(3, 1, 1), "three");
    // The nested table's text comes first, then a line break, then the empty paragraph that closes
    // the outer cell.
    EXPECT_EQ(document->CellText(4, 1, 1), "nested\n");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"T 1 x 1", "T 1 x 2", "T 1 x 1", "T 1 x 1", "P "}));
}

// The first cell spans three grid columns but counts as one, so "second" is cell 2, not 4. The
// rows hold two and four cells, so a column number is valid only for its own row.
TEST(Tables, CellsAreCountedWhateverTheirWidth) {
    auto document = Body(R"(<w:tbl><w:tr>
        <w:tc><w:tcPr><w:gridSpan w:val="3"/></w:tcPr><w:p><w:r><w:t>wide</w:t></w:r></w:p></w:tc>
        <w:tc><w:p><w:r><w:t>second</w:t></w:r></w:p></w:tc></w:tr>
        <w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p><w:r><w:t>fourth</w:t></w:r></w:p></w:tc></w:tr>
        </w:tbl><w:p/>)");
    EXPECT_EQ(document->CellCount(1, 1), 2);
    EXPECT_EQ(document->CellText(1, 1, 2), "second");
    EXPECT_EQ(document->CellText(1, 2, 4), "fourth");
    EXPECT_EQ(document->TableRowCount(1), 2);
}

// Tables, rows and columns count from 1, so 0 is refused just like a number past the end. A
// missing table is reported before its cells are looked at, as SelectCell(5, 1, 1) shows.
TEST(Tables, MissingTablesAndCellsAreNamedInTheError) {
    auto document = Body(T({{"a", "b"}, {"c", "d"}}) + "<w:p/>");
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { document->SelectTable(36); }, "table 36 does not exist"},
        {[&] { document->SelectTable(0); }, "table 0 does not exist"},
        {[&] { document->SelectCell(5, 1, 1); }, "table 5 does not exist"},
        {[&] { document->SelectCell(1, 2, 4); }, "table 1 has no cell (2, 4)"},
        {[&] { document->SelectCell(1, 3, 1); }, "table 1 has no cell (3, 1)"},
        {[&] { document->TableRowCount(2); }, "table 2 does not exist"},
        {[&] { document->CellText(1, 0, 1); }, "table 1 has no cell (0, 1)"},
        {[&] { document->CellCount(1, 7); }, "table 1 has no row 7"},
    };
    for (const auto& [call, message] : cases) EXPECT_EQ(ErrorOf(call), message);
}

TEST(SelectedCell, TypingReplacesTheContentAndKeepsItsFormatting) {
    // The cell holds two runs, a second paragraph, a nested table and a closing empty paragraph,
    // so replacing its content means dropping whole blocks as well as text.
    auto document = Body(R"(<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w="900" w:type="dxa"/></w:tcPr>
        <w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r><w:r><w:t> text</w:t></w:r></w:p>
        <w:p><w:r><w:t>second paragraph</w:t></w:r></w:p>
        <w:tbl><w:tr><w:tc><w:p><w:r><w:t>nested</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>
        </w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>)");
    document->SelectCell(1, 1, 1);
    document->Selection().TypeText("new");
    EXPECT_EQ(document->CellText(1, 1, 1), "new");
    auto runs = document->CellRuns(1, 1, 1);
    ASSERT_EQ(runs.size(), 1u);
    // Of the old runs only the first was bold; the typed text takes its formatting from that one.
    EXPECT_TRUE(runs[0].bold);
    std::string xml = document->MainPartXml();
    // The cell's width and the first paragraph's centring outlive the replacement, and exactly one
    // paragraph is left in the cell.
    EXPECT_THAT(xml, HasSubstr(R"(<w:tc><w:tcPr><w:tcW w:w="900" w:type="dxa"/></w:tcPr><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>new</w:t></w:r></w:p></w:tc>)"));
    // The insertion point stays after the text, inside the cell.
    EXPECT_TRUE(document->Selection().IsCollapsed());
    EXPECT_EQ(document->Selection().StartCell().column, 1);
    // With the selection collapsed, the second typing inserts instead of replacing: "new" and "er"
    // make "newer".
    document->Selection().TypeText("er");
    EXPECT_EQ(document->CellText(1, 1, 1), "newer");
}

// There is no run to copy formatting from, so the italics and size come from the run properties
// inside the paragraph's own properties.
TEST(SelectedCell, AnEmptyCellGivesTheFormattingOfItsParagraphMark) {
    auto document = Body(R"(<w:tbl><w:tr><w:tc><w:p><w:pPr><w:rPr><w:i/><w:sz w:val="20"/></w:rPr></w:pPr></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    document->SelectCell(1, 1, 1);
    document->Selection().TypeText("v");
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:r><w:rPr><w:i/><w:sz w:val="20"/></w:rPr><w:t>v</w:t></w:r>)"));
}

TEST(SelectedCell, EmptyTextLeavesTheCellUnchanged) {
    auto document = Body(T({{"keep", "b"}}) + "<w:p/>");
    // Taken before the cell is selected, so the comparison also shows that selecting does not
    // alter the markup.
    std::string before = document->MainPartXml();
    document->SelectCell(1, 1, 1);
    document->Selection().TypeText("");
    EXPECT_EQ(document->MainPartXml(), before);
    // Typing nothing does not delete what is selected, nor does it collapse the selection.
    EXPECT_EQ(document->Selection().Text(), "keep");
}

TEST(SelectedCell, ParagraphBreaksInTypedTextStayInTheCell) {
    auto document = Body(T({{"a", "b"}}) + "<w:p/>");
    document->SelectCell(1, 1, 2);
    document->Selection().TypeText("line 1\r\nline 2\rline 3");
    EXPECT_EQ(document->CellText(1, 1, 2), "line 1\nline 2\nline 3");
    EXPECT_EQ(document->CellText(1, 1, 1), "a");
    // The breaks have become paragraphs; no carriage return is left behind in the text of a run.
    EXPECT_THAT(document->MainPartXml(), Not(HasSubstr("\r")));
}

} // namespace
