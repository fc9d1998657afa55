// Moving the selection: a line is a paragraph or a table row. Each case moves, then types
// "|" so that the outline shows where the insertion point went.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace engine_test;
using engine::Document;
using engine::Unit;

namespace {

// The expected outline is the one after "|" has been typed. A table shows there only by its size,
// such as "T 2 x 2", so a case that ends inside a cell cannot show where; the tests for those read
// the cells instead.
struct MoveCase {
    const char* name;
    std::string body;
    std::function<void(Document&)> move;
    std::vector<std::string> outline;
};

// Each case gets a fresh document with the point at its start, so moves that select nothing first
// count from there. The name is printed on failure to tell the cases apart.
void RunCases(const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
        auto document = Body(c.body);
        c.move(*document);
        document->Selection().TypeText("|");
        EXPECT_EQ(document->Outline(), c.outline) << c.name;
    }
}

// Rows of the second table show in the outline through its first cell's text.
std::vector<std::string> CellsOf(Document& document, int table) {
    std::vector<std::string> cells;
    // Tables, rows and cells are numbered from 1. The cell count is asked for row by row, so the
    // list runs through the first row, then the second, and so on.
    for (int r = 1; r <= document.TableRowCount(table); ++r) {
        for (int c = 1; c <= document.CellCount(table, r); ++c) cells.push_back(document.CellText(table, r, c));
    }
    return cells;
}

// Two paragraphs follow the table so that moving one line and moving two lines end in different
// places.
const std::string kCaptioned = P("above") + T({{"a", "b"}, {"c", "d"}}) + P("below") + P("end");

// A selected table is left as a whole, whatever its number of rows: one line down is "below" and
// two are "end". The point lands at the start of the paragraph. With nothing above the table the
// move finds no paragraph to go to, and the outline shows that "x" below it was not touched.
TEST(MoveByLine, LeavingASelectedTableLandsAtTheParagraphBesideIt) {
    RunCases({
        {"down", kCaptioned, [](Document& d) { d.SelectTable(1); d.Selection().MoveDown(Unit::Line, 1, false); },
         {"P above", "T 2 x 2", "P |below", "P end"}},
        {"up", kCaptioned, [](Document& d) { d.SelectTable(1); d.Selection().MoveUp(Unit::Line, 1, false); },
         {"P |above", "T 2 x 2", "P below", "P end"}},
        {"down from the last row's cell", kCaptioned, [](Document& d) { d.SelectCell(1, 2, 2); d.Selection().MoveDown(Unit::Line, 1, false); },
         {"P above", "T 2 x 2", "P |below", "P end"}},
        {"up from the first row's cell", kCaptioned, [](Document& d) { d.SelectCell(1, 1, 2); d.Selection().MoveUp(Unit::Line, 1, false); },
         {"P |above", "T 2 x 2", "P below", "P end"}},
        {"two lines down", kCaptioned, [](Document& d) { d.SelectTable(1); d.Selection().MoveDown(Unit::Line, 2, false); },
         {"P above", "T 2 x 2", "P below", "P |end"}},
        {"nothing above", T({{"a"}}) + P("x"), [](Document& d) { d.SelectTable(1); d.Selection().MoveUp(Unit::Line, 1, false); },
         {"T 1 x 1", "P x"}},
    });
}

// Nearest depends on the direction. Going down it is the first row of the next table, so "|" lands
// before "e"; going up it is the last row of the previous table, so it lands before "c" and not
// before "a". The outline would not show either, hence CellsOf.
TEST(MoveByLine, BetweenAdjacentTablesLandsInTheNearestRowsFirstCell) {
    const std::string body = T({{"a", "b"}, {"c", "d"}}) + T({{"e", "f"}, {"g", "h"}}) + P("");
    auto down = Body(body);
    down->SelectTable(1);
    down->Selection().MoveDown(Unit::Line, 1, false);
    down->Selection().TypeText("|");
    EXPECT_EQ(CellsOf(*down, 2), (std::vector<std::string>{"|e", "f", "g", "h"}));
    auto up = Body(body);
    up->SelectTable(2);
    up->Selection().MoveUp(Unit::Line, 1, false);
    up->Selection().TypeText("|");
    EXPECT_EQ(CellsOf(*up, 1), (std::vector<std::string>{"a", "b", "|c", "d"}));
}

// The offset is that of the starting point, not of the paragraphs passed on the way: 4 characters
// in, two lines down through "xy", still gives "1234|567". Only the landing paragraph clamps it,
// so 5 becomes 2 in "xy". Asking for more lines than there are goes to the very end of the
// document, even from offset 0.
TEST(MoveByLine, FromAPointGoesToTheNeighbouringParagraphOrRow) {
    RunCases({
        {"keeps the offset", P("abcdef") + P("xy") + P("1234567"),
         [](Document& d) { d.Selection().MoveRight(Unit::Character, 4, false); d.Selection().MoveDown(Unit::Line, 2, false); },
         {"P abcdef", "P xy", "P 1234|567"}},
        {"clamps to a short paragraph", P("abcdef") + P("xy"),
         [](Document& d) { d.Selection().MoveRight(Unit::Character, 5, false); d.Selection().MoveDown(Unit::Line, 1, false); },
         {"P abcdef", "P xy|"}},
        {"end of document", P("abc") + P("xy"),
         [](Document& d) { d.Selection().MoveDown(Unit::Line, 5, false); },
         {"P abc", "P xy|"}},
        {"up a paragraph", P("abc") + P("xyz"),
         [](Document& d) { d.Selection().MoveDown(Unit::Line, 1, false); d.Selection().MoveRight(Unit::Character, 2, false); d.Selection().MoveUp(Unit::Line, 1, false); },
         {"P ab|c", "P xyz"}},
    });
    // Inside a table a line is a row. The move from the cell "b" stays in the second column and
    // lands after "d", unlike a move between tables, which goes to a first cell.
    auto document = Body(T({{"a", "b"}, {"c", "d"}}) + P("after"));
    document->SelectCell(1, 1, 2);
    document->Selection().MoveDown(Unit::Line, 1, false);
    document->Selection().TypeText("|");
    EXPECT_EQ(document->CellText(1, 2, 2), "d|");
}

TEST(MoveRight, WalksThroughCellsAndStopsAtTheEndOfEachRow) {
    auto document = Body(T({{"a", "b"}, {"c", "d"}}) + P(""));
    document->SelectCell(1, 1, 1);
    // Collapsing to the start puts the point before "a", and the steps below are counted from
    // there.
    document->Selection().Collapse(true);
    auto& s = document->Selection();
    // The end of a cell takes one step: the first goes past "a", the second into the next cell.
    s.MoveRight(Unit::Character, 2, false);
    EXPECT_EQ(s.StartCell().column, 2);
    // One step past "b" and one past the cell's end reach the end-of-row mark. It still belongs to
    // row 1 and reports a column one greater than the number of cells.
    s.MoveRight(Unit::Character, 2, false);
    EXPECT_EQ(s.StartCell().row, 1);
    EXPECT_EQ(s.StartCell().column, 3);  // the end-of-row mark
    s.MoveRight(Unit::Character, 1, false);
    EXPECT_EQ(s.StartCell().row, 2);
    EXPECT_EQ(s.StartCell().column, 1);
    // The five steps are past "c", into the next cell, past "d", onto the end-of-row mark and out
    // to the paragraph after the table.
    s.MoveRight(Unit::Character, 5, false);
    s.TypeText("|");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"T 2 x 2", "P |"}));
}

// The cases differ only in the step right. From offset 2 the move uses up its one paragraph in
// reaching the start of "xyz"; from offset 0 it is already there and goes on to the start of
// "abc".
TEST(MoveByParagraph, UpGoesToTheStartThenToThePreviousParagraph) {
    RunCases({
        {"to the start", P("abc") + P("xyz"),
         [](Document& d) { d.Selection().MoveDown(Unit::Line, 1, false); d.Selection().MoveRight(Unit::Character, 2, false); d.Selection().MoveUp(Unit::Paragraph, 1, false); },
         {"P abc", "P |xyz"}},
        {"to the previous", P("abc") + P("xyz"),
         [](Document& d) { d.Selection().MoveDown(Unit::Line, 1, false); d.Selection().MoveUp(Unit::Paragraph, 1, false); },
         {"P |abc", "P xyz"}},
    });
}

// The third body ends with a table, which leaves no place for a point after it, so going to the
// end of the story adds an empty paragraph that then shows in the outline. Collapsing a table to
// its end lands in the paragraph that follows, not in the last cell.
TEST(EndKeyAndCollapse, GoToLineAndStoryEnds) {
    RunCases({
        {"end of line", P("abc") + P("xyz"),
         [](Document& d) { d.Selection().EndKey(Unit::Line); },
         {"P abc|", "P xyz"}},
        {"end of story after a table", P("abc") + T({{"x"}}) + P("last"),
         [](Document& d) { d.Selection().EndKey(Unit::Story); },
         {"P abc", "T 1 x 1", "P last|"}},
        {"story ending with a table gets its paragraph", P("abc") + T({{"x"}}),
         [](Document& d) { d.Selection().EndKey(Unit::Story); },
         {"P abc", "T 1 x 1", "P |"}},
        {"collapse a table to its end", P("abc") + T({{"x", "y"}}) + P("after"),
         [](Document& d) { d.SelectTable(1); d.Selection().Collapse(false); },
         {"P abc", "T 1 x 2", "P |after"}},
    });
}

TEST(EndKeyAndCollapse, ATableCollapsesToItsFirstCell) {
    auto document = Body(P("abc") + T({{"x", "y"}}) + P(""));
    document->SelectTable(1);
    // Once collapsed, the typed text goes before "x" instead of replacing the selected table.
    document->Selection().Collapse(true);
    document->Selection().TypeText("|");
    EXPECT_EQ(CellsOf(*document, 1), (std::vector<std::string>{"|x", "y"}));
}

TEST(MoveEnd, StoryExtendsToTheEndOfTheDocument) {
    auto document = Body(P("abc") + T({{"x"}}) + P("last"));
    document->Selection().MoveRight(Unit::Character, 1, false);
    document->Selection().MoveEnd(Unit::Story, 1);
    // The selected text has a line feed for the end of each paragraph, the last one included, and
    // the table's single cell reads as a line of its own.
    EXPECT_EQ(document->Selection().Text(), "bc\nx\nlast\n");
    // The selection already reaches the end, so there is no line below. The move still has to drop
    // the selection and leave a point after "last"; otherwise the typing would replace the
    // selected text.
    document->Selection().MoveDown(Unit::Line, 1, false);
    document->Selection().TypeText("|");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P abc", "T 1 x 1", "P last|"}));
}

// A unit that a move does not handle throws instead of being ignored or replaced by a similar one,
// so a caller cannot go on typing in the wrong place.
TEST(Moves, UnsupportedUnitsAreRefused) {
    auto document = Body(P("abc"));
    EXPECT_THROW(document->Selection().MoveRight(Unit::Line, 1, false), engine::Error);
    EXPECT_THROW(document->Selection().EndKey(Unit::Paragraph), engine::Error);
    EXPECT_THROW(document->Selection().MoveDown(Unit::Story, 1, false), engine::Error);
}

} // namespace
