// Subscript and superscript switches, Symbol-font characters, and the formula sequences
// built from them.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

using namespace engine_test;
using engine::Document;
using engine::RunView;
using engine::Unit;
using ::testing::HasSubstr;

namespace {

// A compact picture of runs: text, with "_" before subscript, "^" before superscript and
// "sym:F044" for a symbol.
std::vector<std::string> Pictures(const std::vector<RunView>& runs) {
    // One entry is made for each run, and neighbours with equal formatting are not merged, so a
    // test that compares pictures checks the run boundaries as well as the text. Subscript is
    // looked at first: a run with both flags set would show "_".
    std::vector<std::string> out;
    for (const RunView& run : runs) {
        std::string picture = run.subscript ? "_" : run.superscript ? "^" : "";
        if (!run.symbol_font.empty()) {
            // The number is written in uppercase hex with no prefix or padding and follows the
            // font name, so character 0xF044 of the Symbol font gives "sym:Symbol:F044".
            char code[16];
            std::snprintf(code, sizeof code, "%X", run.symbol_char);
            picture += "sym:" + run.symbol_font + ":" + code;
        }
        out.push_back(picture + run.text);
    }
    return out;
}

// A switch with nothing selected changes no text by itself; it holds for what is typed until it is
// switched again. Each TypeText call leaves a run of its own, which is why "t" and "x" are
// expected as "_t" and "_x", not as "_tx".
TEST(VertAlign, SwitchesAtAPointApplyToTheTextTypedNext) {
    auto document = Body(T({{""}}) + P(""));
    document->SelectCell(1, 1, 1);
    auto& s = document->Selection();
    s.TypeText("M");
    s.SetSubscript(true);
    s.TypeText("t");
    s.TypeText("x");
    // Subscript is still on here, and superscript has to replace it. The expected "^2" proves
    // that, because Pictures would show "_2" if both flags were set.
    s.SetSuperscript(true);
    s.TypeText("2");
    // Switching superscript off returns to the base line and does not bring back the earlier
    // subscript, so "a" has no prefix.
    s.SetSuperscript(false);
    s.TypeText("a");
    s.SetSubscript(true);
    s.TypeText("b");
    s.SetSubscript(false);
    s.TypeText(" = ");
    s.TypeText("c");
    EXPECT_EQ(Pictures(document->CellRuns(1, 1, 1)), (std::vector<std::string>{"M", "_t", "_x", "^2", "a", "_b", " = ", "c"}));
    EXPECT_EQ(document->CellText(1, 1, 1), "Mtx2ab = c");
}

// The switch is pending only while the point stays where it was set. After the move "X" is typed
// plain, and searching the whole part for the element name also catches an empty or stray switch
// left behind.
TEST(VertAlign, MovingForgetsAPendingSwitch) {
    auto document = Body(P("ab"));
    document->Selection().SetSubscript(true);
    document->Selection().MoveRight(Unit::Character, 1, false);
    document->Selection().TypeText("X");
    EXPECT_THAT(document->MainPartXml(), ::testing::Not(HasSubstr("vertAlign")));
}

TEST(VertAlign, ASelectionHasItsRunsSplitAndSwitched) {
    // The run has a property on each side of the place where w:vertAlign belongs. The schema fixes
    // the order of elements in w:rPr, so the new element must go between w:b and w:lang and not
    // simply at the end.
    auto document = Body(R"(<w:p><w:r><w:rPr><w:b/><w:lang w:val="ru-RU"/></w:rPr><w:t>H2O</w:t></w:r></w:p>)");
    document->Selection().MoveRight(Unit::Character, 1, false);
    document->Selection().MoveRight(Unit::Character, 1, true);
    document->Selection().SetSubscript(true);
    EXPECT_THAT(document->MainPartXml(),
                HasSubstr(R"(<w:t>H</w:t></w:r><w:r><w:rPr><w:b/><w:vertAlign w:val="subscript"/><w:lang w:val="ru-RU"/></w:rPr><w:t>2</w:t></w:r><w:r><w:rPr><w:b/><w:lang w:val="ru-RU"/></w:rPr><w:t>O</w:t></w:r>)"));
    // The selection must still cover the "2" after the run was split in three. Switching off
    // removes the element; writing it with a base-line value would fail the check below.
    document->Selection().SetSubscript(false);
    EXPECT_THAT(document->MainPartXml(), ::testing::Not(HasSubstr("vertAlign")));
}

TEST(InsertSymbol, StoresTheLowSixteenBitsAsASymbolRun) {
    // Negative numbers are the signed 16-bit form of the character code: -4028 + 65536 = 61508 =
    // 0xF044, and -3882 + 65536 = 61654 = 0xF0D6. The third case gives 61508 directly and must
    // store the same element as the first.
    const std::vector<std::pair<int, std::string>> cases = {
        {-4028, R"(<w:sym w:font="Symbol" w:char="F044"/>)"},
        {-3882, R"(<w:sym w:font="Symbol" w:char="F0D6"/>)"},
        {61508, R"(<w:sym w:font="Symbol" w:char="F044"/>)"},
    };
    for (const auto& [number, element] : cases) {
        auto document = Body(R"(<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>a</w:t></w:r></w:p>)");
        // The point goes after the italic "a", so both the symbol and the later "b" have italic
        // text before them to take their formatting from.
        document->Selection().EndKey(Unit::Line);
        document->Selection().InsertSymbol(number, "Symbol", true);
        document->Selection().TypeText("b");
        // The symbol stands alone in its run, and "b" starts another one that has the italic but
        // nothing of the symbol's font.
        EXPECT_THAT(document->MainPartXml(), HasSubstr("<w:r><w:rPr><w:i/></w:rPr>" + element + "</w:r><w:r><w:rPr><w:i/></w:rPr><w:t>b</w:t>")) << number;
    }
}

TEST(CellFormula, SymbolsAndSubscriptGoBeforeTheValueWhichKeepsItsFormatting) {
    auto document = Body(R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    document->SelectCell(1, 1, 1);
    auto& s = document->Selection();
    // SelectCell selects the cell's content, so this replaces "old" and takes over its bold, which
    // everything typed later inherits in turn.
    s.TypeText("12");
    // The point is after "12". Moving up by a paragraph from inside one goes to its start, so all
    // that follows is typed before the value.
    s.MoveUp(Unit::Paragraph, 1, false);
    s.InsertSymbol(-4028, "Symbol", true);
    s.TypeText("P=3.5m");
    s.SetSubscript(true);
    s.TypeText("t");
    s.SetSubscript(false);
    s.InsertSymbol(-3882, "Symbol", true);
    s.TypeText(" P ");
    auto runs = document->CellRuns(1, 1, 1);
    EXPECT_EQ(Pictures(runs), (std::vector<std::string>{"sym:Symbol:F044", "P=3.5m", "_t", "sym:Symbol:F0D6", " P ", "12"}));
    // Bold has to reach the symbols and the subscript as well as the plain text, so each run is
    // checked.
    for (const RunView& run : runs) EXPECT_TRUE(run.bold);
}

// A bookmark's row gets a formula row above it: cells f1, f2 and "M" subscript "t" " = " f3.
void FormulaRow(Document& document, const std::string& bookmark) {
    // The order of calls matters: the row is inserted while the point is in the bookmark's row,
    // and the cells are then filled from left to right by stepping over each cell's end.
    document.SelectBookmark(bookmark);
    auto& s = document.Selection();
    s.EndKey(Unit::Line);
    // From the end of the cell's text one character right leaves the cell. A middle cell leads to
    // the next cell, the last cell to the end-of-row mark. InsertRows must take both as still
    // being in the bookmark's row.
    s.MoveRight(Unit::Character, 1, false);
    s.InsertRows(1);
    // InsertRows leaves the new row selected; collapsing to its start puts the point in the first
    // cell.
    s.Collapse(true);
    s.TypeText("f1");
    // The point is right after "f1", so a single step crosses the end of the cell into the second
    // one.
    s.MoveRight(Unit::Character, 1, false);
    s.TypeText("f2");
    s.MoveRight(Unit::Character, 1, false);
    s.TypeText("M");
    s.SetSubscript(true);
    s.TypeText("t");
    s.SetSubscript(false);
    s.TypeText(" = ");
    s.TypeText("f3");
}

TEST(FormulaRow, IsInsertedAboveTheBookmarksRowFromALastOrAMiddleCell) {
    const std::string header = R"(<w:tbl><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>)";
    // Both rows hold a, b and c. They differ in where the bookmark is: empty at the end of the
    // last cell, or around the "b" of the middle one.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"last cell",
         R"(<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>)"
         R"(<w:tc><w:p><w:r><w:t>c</w:t></w:r><w:bookmarkStart w:id="5" w:name="Formula"/><w:bookmarkEnd w:id="5"/></w:p></w:tc></w:tr>)"},
        {"middle cell",
         R"(<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:bookmarkStart w:id="5" w:name="Formula"/><w:r><w:t>b</w:t></w:r><w:bookmarkEnd w:id="5"/></w:p></w:tc>)"
         R"(<w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr>)"},
    };
    for (const auto& [name, row] : cases) {
        auto document = Body(header + row + "</w:tbl><w:p/>");
        FormulaRow(*document, "Formula");
        // Header, formula row and the bookmark's own row make three. The new row takes number 2
        // and pushes the old one, with its text, down to 3.
        EXPECT_EQ(document->TableRowCount(1), 3) << name;
        EXPECT_EQ(document->CellText(1, 2, 1), "f1") << name;
        EXPECT_EQ(document->CellText(1, 2, 2), "f2") << name;
        EXPECT_EQ(Pictures(document->CellRuns(1, 2, 3)), (std::vector<std::string>{"M", "_t", " = ", "f3"})) << name;
        EXPECT_EQ(document->CellText(1, 3, 1), "a") << name;
        EXPECT_EQ(document->CellText(1, 3, 3), "c") << name;
        EXPECT_TRUE(document->BookmarkExists("Formula")) << name;
    }
}

} // namespace
