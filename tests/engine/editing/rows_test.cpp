// Inserting rows next to the selection: structure and formatting copied, text not.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace engine_test;
using engine::Error;
using engine::Unit;
using ::testing::HasSubstr;

namespace {

// The second row is the model for copying. It has what a new row must keep (row properties,
// shading, alignment, the bold of the paragraph mark) and what it must lose (text, a bookmark, a
// second paragraph in the first cell). Its second cell is plain, so that cell's copy must come out
// as a bare paragraph.
constexpr const char* kFormattedTable =
    R"(<w:tbl><w:tblPr/><w:tblGrid/>)"
    R"(<w:tr><w:tc><w:p><w:r><w:t>head</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>er</w:t></w:r></w:p></w:tc></w:tr>)"
    R"(<w:tr w14:paraId="1A2B3C4D" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"><w:trPr><w:cantSplit/></w:trPr>)"
    R"(<w:tc><w:tcPr><w:shd w:val="clear" w:fill="EEEEEE"/></w:tcPr><w:p><w:pPr><w:jc w:val="center"/><w:rPr><w:b/></w:rPr></w:pPr><w:bookmarkStart w:id="4" w:name="Cell"/><w:r><w:rPr><w:b/></w:rPr><w:t>value</w:t></w:r><w:bookmarkEnd w:id="4"/></w:p><w:p><w:r><w:t>more</w:t></w:r></w:p></w:tc>)"
    R"(<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)";

// The new row keeps the model row's attributes but its paragraph id, which must stay unique.
const char* kCopiedRow =
    R"(<w:tr xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"><w:trPr><w:cantSplit/></w:trPr><w:tc><w:tcPr><w:shd w:val="clear" w:fill="EEEEEE"/></w:tcPr><w:p><w:pPr><w:jc w:val="center"/><w:rPr><w:b/></w:rPr></w:pPr></w:p></w:tc><w:tc><w:p/></w:tc></w:tr>)";

TEST(InsertRows, BelowCopiesTheRowsShapeWithoutTextAndSelectsTheNewRow) {
    auto document = Body(kFormattedTable);
    document->SelectCell(1, 2, 2);
    document->Selection().InsertRowsBelow(1);
    EXPECT_EQ(document->TableRowCount(1), 3);
    EXPECT_EQ(document->CellText(1, 3, 1), "");
    // The model row itself stays as it was, both paragraphs included.
    EXPECT_EQ(document->CellText(1, 2, 1), "value\nmore");
    // The closing tags on either side pin the place: the copy comes right after a row and is the
    // last one in the table.
    EXPECT_THAT(document->MainPartXml(), HasSubstr(std::string("</w:tr>") + kCopiedRow + "</w:tbl>"));
    // Bookmark names are unique in a document, so the copied cell must not carry a second "Cell".
    EXPECT_EQ(document->BookmarkNames(), std::vector<std::string>{"Cell"});
    auto cell = document->Selection().StartCell();
    EXPECT_EQ(cell.row, 3);
    // The whole new row is selected, not just a point in it.
    EXPECT_FALSE(document->Selection().IsCollapsed());
}

TEST(InsertRows, AboveTakesTheFirstSelectedRowAndInsertsTheCountGiven) {
    auto document = Body(kFormattedTable);
    document->SelectCell(1, 2, 1);
    // The count is the number of copies, all made from row 2. They go above it, so the model ends
    // up as row 4.
    document->Selection().InsertRows(2);
    EXPECT_EQ(document->TableRowCount(1), 4);
    EXPECT_EQ(document->CellText(1, 4, 1), "value\nmore");
    EXPECT_EQ(document->Selection().StartCell().row, 2);
    // An empty row of two cells reads as a single tab, and a line feed separates the rows, so this
    // text means that both new rows are selected.
    EXPECT_EQ(document->Selection().Text(), "\t\n\t");
    // The paragraph id is still on the model row, after the two copies that go without it.
    EXPECT_THAT(document->MainPartXml(), HasSubstr(std::string(kCopiedRow) + kCopiedRow + R"(<w:tr w14:paraId=)"));
}

// Row 1 is the header, so record i belongs in row i + 1. The first record fills the blank row
// already there; each later one adds a row below row i, which holds the record before it. For i =
// 2 that is below row 2, and the record goes into row 3. Row numbers are looked up between
// insertions, so a row list that went stale would put text in the wrong row.
TEST(InsertRows, RowListStaysRightWhileFillingRowAfterRow) {
    auto document = Body(T({{"N", "Name"}, {"", ""}, {"total", ""}}) + "<w:p/>");
    const int records = 300;
    for (int i = 1; i <= records; ++i) {
        if (i > 1) {
            document->SelectCell(1, i, 1);
            document->Selection().InsertRowsBelow(1);
        }
        document->SelectCell(1, i + 1, 1);
        document->Selection().TypeText(std::to_string(i));
        document->SelectCell(1, i + 1, 2);
        document->Selection().TypeText("name " + std::to_string(i));
    }
    // The 300 records stand between the header and the total, 302 rows in all.
    EXPECT_EQ(document->TableRowCount(1), records + 2);
    for (int i : {1, 2, 150, records}) {
        EXPECT_EQ(document->CellText(1, i + 1, 1), std::to_string(i));
        EXPECT_EQ(document->CellText(1, i + 1, 2), "name " + std::to_string(i));
    }
    EXPECT_EQ(document->CellText(1, records + 2, 1), "total");
}

TEST(TableOperations, OutsideATableAreRefusedByName) {
    // The point starts in the paragraph before the table, so a table exists but the selection is
    // outside it.
    auto document = Body(P("text") + T({{"a"}}) + "<w:p/>");
    const std::vector<std::pair<std::function<void(engine::Selection&)>, std::string>> cases = {
        {[](engine::Selection& s) { s.InsertRowsBelow(1); }, "InsertRowsBelow: the selection is not in a table"},
        {[](engine::Selection& s) { s.InsertRows(1); }, "InsertRows: the selection is not in a table"},
        {[](engine::Selection& s) { s.SelectRow(); }, "SelectRow: the selection is not in a table"},
    };
    for (const auto& [call, message] : cases) {
        try {
            call(document->Selection());
            // Reached only if the call did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << message;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(SelectRow, SelectsTheRowsOfTheSelectionAndExtendsDownByLine) {
    auto document = Body(T({{"a", "b"}, {"c", "d"}, {"e", "f"}}) + "<w:p/>");
    document->SelectCell(1, 1, 2);
    // A single selected cell widens to its whole row. In the text a tab separates cells and a line
    // feed separates rows, with neither after the last.
    document->Selection().SelectRow();
    EXPECT_EQ(document->Selection().Text(), "a\tb");
    document->Selection().MoveDown(Unit::Line, 1, true);
    EXPECT_EQ(document->Selection().Text(), "a\tb\nc\td");
    // Two rows are selected but one is inserted, as the count says, and it goes below the last of
    // them. Row 3 is therefore empty and "e" moves to row 4.
    document->Selection().InsertRowsBelow(1);
    EXPECT_EQ(document->CellText(1, 4, 1), "e");
    EXPECT_EQ(document->CellText(1, 3, 1), "");
}

} // namespace
