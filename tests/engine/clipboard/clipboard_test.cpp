// Copy and paste through the engine's clipboard: where pasted tables go, merging, snapshots,
// bookmarks and drawing ids in pasted content.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

using namespace engine_test;
using engine::Document;
using engine::Unit;
using ::testing::HasSubstr;

namespace {

using Outline = std::vector<std::string>;

// The typed bar in the last step shows where the insertion point ends up: at the start of the
// paragraph that follows the pasted table, whichever way the table went in.
TEST(PasteTable, GoesBeforeAnEmptyOrStartedParagraphAndSplitsOneInTheMiddle) {
    // right is how many characters the insertion point moves into target before the paste. outline
    // is the expected result without the original table at the top of the document.
    struct Case {
        const char* name;
        std::string target;
        int right;
        Outline outline;
    };
    // With "abc", offset 0 leaves the paragraph whole below the table, offset 1 splits it into "a"
    // and "bc", and offset 3 keeps "abc" above and leaves an empty paragraph below.
    const std::vector<Case> cases = {
        {"empty paragraph", P(""), 0, {"P source", "T 1 x 2", "P "}},
        {"start of a paragraph", P("abc"), 0, {"P source", "T 1 x 2", "P abc"}},
        {"middle of a paragraph", P("abc"), 1, {"P source", "P a", "T 1 x 2", "P bc"}},
        {"end of a paragraph", P("abc"), 3, {"P source", "P abc", "T 1 x 2", "P "}},
    };
    for (const Case& c : cases) {
        auto document = Body(T({{"x", "y"}}) + P("source") + c.target);
        document->SelectTable(1);
        document->Selection().Copy();
        // Two lines down from the table passes "source" and reaches the start of the target
        // paragraph. "source" also keeps the pasted table apart from the original, so their rows
        // can't join.
        document->Selection().MoveDown(Unit::Line, 2, false);
        document->Selection().MoveRight(Unit::Character, c.right, false);
        document->Selection().Paste();
        Outline outline = document->Outline();
        // The first entry is the copied table itself, which is the same in each case and is left
        // out of the expected outlines.
        outline.erase(outline.begin());
        EXPECT_EQ(outline, c.outline) << c.name;
        document->Selection().TypeText("|");
        // Each outline entry starts with a two-character tag, so the bar is expected right after
        // it: "P bc" becomes "P |bc".
        EXPECT_EQ(document->Outline().back(), c.outline.back().substr(0, 2) + "|" + c.outline.back().substr(2)) << c.name;
    }
}

// The paste point is the empty last paragraph. A table goes in before such a paragraph, which here
// puts it right against table 2, so the two become one table of 2 + 2 rows.
TEST(PasteTable, DirectlyAfterATableItsRowsJoinThatTable) {
    auto document = Body(T({{"a", "b"}}) + P("") + T({{"c", "d"}, {"e", "f"}}) + P(""));
    document->SelectTable(2);
    document->Selection().Copy();
    document->Selection().EndKey(Unit::Story);
    document->Selection().Paste();
    EXPECT_EQ(document->Outline(), (Outline{"T 1 x 2", "P ", "T 4 x 2", "P "}));
    // Row 3 is the first pasted row, so "c" there shows that the pasted rows follow the existing
    // ones in order.
    EXPECT_EQ(document->CellText(2, 3, 1), "c");
    EXPECT_EQ(document->TableRowCount(2), 4);
}

TEST(Copy, TakesASnapshot) {
    // Two empty paragraphs are needed: the paste goes in before the last one, and the first keeps
    // the two tables from merging, which would make the table count 1.
    auto document = Body(T({{"before"}}) + P("") + P(""));
    document->SelectTable(1);
    document->Selection().Copy();
    document->SelectCell(1, 1, 1);
    // The source cell changes between copy and paste, so a clipboard that only referred to the
    // live table would paste "after".
    document->Selection().TypeText("after");
    document->Selection().EndKey(Unit::Story);
    document->Selection().Paste();
    EXPECT_EQ(document->TableCount(), 2);
    EXPECT_EQ(document->CellText(2, 1, 1), "before");
}

TEST(Copy, RowsCarryTheirTablesProperties) {
    auto document = Body(R"(<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/></w:tblPr><w:tblGrid><w:gridCol w:w="500"/></w:tblGrid>)"
                         R"(<w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr>)"
                         R"(<w:tr><w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/><w:p/>)");
    document->SelectCell(1, 2, 1);
    document->Selection().SelectRow();
    // Extending the row selection by one line takes in rows 2 and 3, so the pasted table has two
    // rows and begins with "2".
    document->Selection().MoveDown(Unit::Line, 1, true);
    document->Selection().Copy();
    document->Selection().EndKey(Unit::Story);
    document->Selection().Paste();
    EXPECT_EQ(document->Outline(), (Outline{"T 3 x 1", "P ", "T 2 x 1", "P "}));
    EXPECT_EQ(document->CellText(2, 1, 1), "2");
    // The original table opens the body with no paragraph before it, so text starting with an
    // empty paragraph can match only the pasted table. Its style and grid must come along although
    // just some of the rows were copied.
    EXPECT_THAT(document->MainPartXml(),
                HasSubstr(R"(<w:p/><w:tbl><w:tblPr><w:tblStyle w:val="Grid"/></w:tblPr><w:tblGrid><w:gridCol w:w="500"/></w:tblGrid><w:tr>)"));
}

TEST(Copy, AnInsertionPointHasNothingToCopy) {
    auto document = Body(P("abc"));
    // Copying at a bare insertion point must throw instead of quietly doing nothing. An exception
    // of another type isn't caught here and fails the test as well.
    try {
        document->Selection().Copy();
        ADD_FAILURE() << "copied";
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "Copy: the selection is empty");
    }
}

TEST(PasteText, RunsWithinAParagraphGoInline) {
    auto document = Body(R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r><w:r><w:t> plain</w:t></w:r></w:p>)" + P("xy"));
    document->Selection().MoveRight(Unit::Character, 2, false);
    // Five characters from offset 2 cover "ld" of the bold run and " pl" of the plain one, so the
    // copy cuts through both runs.
    document->Selection().MoveRight(Unit::Character, 5, true);
    document->Selection().Copy();
    document->Selection().MoveDown(Unit::Line, 1, false);
    document->Selection().EndKey(Unit::Line);
    document->Selection().Paste();
    document->Selection().TypeText("|");
    EXPECT_EQ(document->Outline(), (Outline{"P bold plain", "P xyld pl|"}));
    // The cut piece "ld" stays a bold run of its own after "xy" and doesn't take on the formatting
    // of the text it lands beside.
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(>xy</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>ld</w:t></w:r>)"));
}

TEST(PasteText, ParagraphsJoinTheTextAroundThePoint) {
    auto document = Body(P("one") + P("two") + P("three") + P("abcd"));
    document->Selection().MoveRight(Unit::Character, 1, false);
    // Moving down keeps column 1, so the selection ends after the "t" of "three".
    document->Selection().MoveDown(Unit::Line, 2, true);
    EXPECT_EQ(document->Selection().Text(), "ne\ntwo\nt");
    document->Selection().Copy();
    document->Selection().MoveDown(Unit::Line, 1, false);  // column 1 of "abcd"
    document->Selection().Paste();
    document->Selection().TypeText("|");
    // The paste splits "abcd" after "a". The first copied piece joins the text before the point,
    // giving "a" + "ne", and the last joins the text after it, giving "t" + "bcd", with the
    // insertion point between those two.
    EXPECT_EQ(document->Outline(), (Outline{"P one", "P two", "P three", "P ane", "P two", "P t|bcd"}));
}

TEST(PasteText, ATablePartlyInsideTheRangeIsTakenWhole) {
    auto document = Body(P("ab") + T({{"x", "y"}, {"z", "w"}}) + P(""));
    document->Selection().MoveRight(Unit::Character, 1, false);
    // The selection ends in the table's first row, yet the copy must hold both rows; the "w"
    // checked below is in the second.
    document->Selection().MoveDown(Unit::Line, 1, true);
    document->Selection().Copy();
    document->Selection().EndKey(Unit::Story);
    document->Selection().Paste();
    // The copied "b" becomes a paragraph of its own between the tables, which also keeps the
    // pasted table from joining the first.
    EXPECT_EQ(document->Outline(), (Outline{"P ab", "T 2 x 2", "P b", "T 2 x 2", "P "}));
    EXPECT_EQ(document->CellText(2, 2, 2), "w");
}

TEST(PasteBookmarks, ExistingNamesAreDroppedAndOthersGetFreshIds) {
    // Two clashes are set up with the target: "Shared" differs from its "shared" only in case, and
    // "Own" uses id 1, which is already taken there.
    auto source = Body(R"(<w:tbl><w:tr><w:tc><w:p><w:bookmarkStart w:id="0" w:name="Shared"/><w:r><w:t>a</w:t></w:r><w:bookmarkEnd w:id="0"/>)"
                       R"(<w:bookmarkStart w:id="1" w:name="Own"/><w:r><w:t>b</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    auto target = Body(R"(<w:p><w:bookmarkStart w:id="1" w:name="shared"/><w:r><w:t>t</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p><w:p/>)");
    source->SelectTable(1);
    source->Selection().Copy();
    target->Selection().EndKey(Unit::Story);
    target->Selection().Paste();
    EXPECT_EQ(target->BookmarkNames(), (std::vector<std::string>{"shared", "Own"}));
    EXPECT_EQ(target->BookmarkText("Own"), "b");
    // The lookup ignores case too, and "t" shows that the target's own bookmark still covers its
    // text.
    EXPECT_EQ(target->BookmarkText("Shared"), "t");
    std::vector<std::string> ids = AttributeValues(*target, "w:bookmarkStart", "w:id");
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    // Start and end marks are paired by id, so both must be renumbered alike. The lists can be
    // compared in order because no bookmark here overlaps another.
    EXPECT_EQ(AttributeValues(*target, "w:bookmarkEnd", "w:id"), ids);
}

// Ids at or past the largest a format allows must not make the next one overflow.
TEST(PasteBookmarks, IdsAtTheLargestValueGiveTheSmallestFree) {
    // The first two are the largest signed 32-bit and 64-bit values, and the third doesn't fit in
    // 64 bits at all, so adding one to the highest id would fail for each in its own integer
    // width.
    for (const char* largest : {"2147483647", "9223372036854775807", "99999999999999999999"}) {
        auto target = Body(std::string(R"(<w:p><w:bookmarkStart w:id=")") + largest +
                           R"(" w:name="Far"/><w:bookmarkEnd w:id=")" + largest + R"("/><w:bookmarkStart w:id="1" w:name="One"/><w:bookmarkEnd w:id="1"/><w:r><w:t>t</w:t></w:r></w:p><w:p/>)");
        auto source = Body(R"(<w:p><w:bookmarkStart w:id="0" w:name="New"/><w:r><w:t>n</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p><w:p/>)");
        source->Selection().WholeStory();
        source->Selection().Copy();
        target->Selection().EndKey(Unit::Story);
        target->Selection().Paste();
        // Id 1 is taken by "One", so the pasted bookmark gets 2. The existing ids keep their text
        // exactly, even the one too long for an integer.
        EXPECT_EQ(AttributeValues(*target, "w:bookmarkStart", "w:id"), (std::vector<std::string>{largest, "1", "2"})) << largest;
        EXPECT_EQ(target->BookmarkText("New"), "n") << largest;
    }
}

TEST(PasteDrawings, DrawingIdsStayUniqueAtTheLargestValue) {
    auto document = Body(R"(<w:p><w:r><w:drawing><wp:inline><wp:docPr id="4294967295" name="Picture 1"/></wp:inline></w:drawing></w:r></w:p><w:p/>)");
    // A drawing counts as one character, so a single step selects it.
    document->Selection().MoveRight(Unit::Character, 1, true);
    document->Selection().Copy();
    document->Selection().EndKey(Unit::Story);
    document->Selection().Paste();
    // Pasting the same copy again needs another new id, chosen against the document as it stands
    // after the first paste.
    document->Selection().Paste();
    // The existing id is the largest unsigned 32-bit value, so there is no next one to use; the
    // pastes take the smallest free ids, 1 and then 2.
    EXPECT_EQ(AttributeValues(*document, "wp:docPr", "id"), (std::vector<std::string>{"4294967295", "1", "2"}));
}

TEST(PasteDrawings, DrawingIdsStayUnique) {
    auto document = Body(R"(<w:p><w:r><w:drawing><wp:inline><wp:docPr id="1" name="Picture 1"/></wp:inline></w:drawing></w:r></w:p><w:p/>)");
    document->Selection().MoveRight(Unit::Character, 1, true);
    document->Selection().Copy();
    document->Selection().EndKey(Unit::Story);
    document->Selection().Paste();
    document->Selection().Paste();
    // In the ordinary case the original keeps id 1 and the two pastes continue with 2 and 3.
    EXPECT_EQ(AttributeValues(*document, "wp:docPr", "id"), (std::vector<std::string>{"1", "2", "3"}));
}

} // namespace
