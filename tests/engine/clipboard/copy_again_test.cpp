// Copying a selection of a document that is still unedited takes the snapshot it took before,
// even with other copies in between: what is pasted must not tell the two apart.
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
using ::testing::Not;

namespace {

// Copies the whole story of `source` and pastes it at the end of `target`.
void CopyWholeStoryTo(Document& source, Document& target) {
    source.Selection().WholeStory();
    source.Selection().Copy();
    target.Selection().EndKey(Unit::Story);
    target.Selection().TypeParagraph();
    target.Selection().Paste();
}

// Some other copy, so that the next copy of the source cannot simply keep the clipboard.
void CopySomethingElse(Document& other) {
    other.Selection().WholeStory();
    other.Selection().Copy();
}

std::string WholeText(Document& document) {
    document.Selection().WholeStory();
    return document.Selection().Text();
}

TEST(CopyAgain, TakesWhatTheSourceHoldsNow) {
    struct Case {
        const char* name;
        std::function<void(Document&)> between;      // what happens to the source between the copies
        std::function<void(Document&)> select;       // the selection copied the second time
        std::string pasted;                          // in the target after the second paste
        std::string gone;                            // no longer in it
    };
    auto whole_story = [](Document& d) { d.Selection().WholeStory(); };
    const std::vector<Case> cases = {
        {"typing into the copied text",
         [](Document& d) {
             d.Selection().WholeStory();
             d.Selection().Collapse(true);
             d.Selection().TypeText("new ");
         },
         whole_story, "new alpha", "\ralpha"},
        {"typing into a copied cell",
         [](Document& d) {
             d.SelectCell(1, 1, 1);
             d.Selection().TypeText("changed");
         },
         whole_story, "changed", "cell"},
        {"pasting into the source itself",
         [](Document& d) {
             d.Selection().WholeStory();
             d.Selection().Collapse(true);
             d.Selection().MoveRight(Unit::Character, 5, true);
             d.Selection().Copy();
             d.Selection().Collapse(false);
             d.Selection().Paste();
         },
         whole_story, "alphaalpha", "\ralpha\r"},
        {"nothing, but another selection", [](Document&) {}, [](Document& d) { d.SelectTable(1); }, "cell", "alpha"},
    };
    for (const Case& c : cases) {
        auto source = Body(P("alpha") + T({{"cell"}}) + P("omega"));
        auto target = Body(P(""));
        auto other = Body(P("other"));
        CopyWholeStoryTo(*source, *target);
        c.between(*source);
        CopySomethingElse(*other);
        c.select(*source);
        source->Selection().Copy();
        auto second = Body(P(""));
        second->Selection().Paste();
        const std::string text = WholeText(*second);
        EXPECT_THAT(text, HasSubstr(c.pasted)) << c.name;
        if (!c.gone.empty()) {
            EXPECT_THAT("\r" + text, Not(HasSubstr(c.gone))) << c.name;
        }
    }
}

// Once the source is edited, whole tables and rows copied again may take an earlier snapshot
// only while they hold what it holds: an edit inside them, a row more or cleared cells are
// what the next paste shows.
TEST(CopyAgain, TablesAndRowsOfAnEditedDocumentTakeWhatTheyHoldNow) {
    struct Case {
        const char* name;
        std::function<void(Document&)> select;   // the copied table or rows
        std::function<void(Document&)> between;  // what happens to the source between the copies
        std::vector<std::string> cells;          // the cells of the second paste's table
    };
    auto table = [](Document& d) { d.SelectTable(1); };
    auto two_rows = [](Document& d) {
        d.SelectCell(1, 1, 1);
        d.Selection().SelectRow();
        d.Selection().MoveDown(Unit::Line, 1, true);
    };
    auto type_into = [](int row, int column, const char* text) {
        return [=](Document& d) {
            d.SelectCell(1, row, column);
            d.Selection().TypeText(text);
        };
    };
    auto type_after_table = [](Document& d) {
        d.Selection().EndKey(Unit::Story);
        d.Selection().TypeText(" more");
    };
    const std::vector<Case> cases = {
        {"table, a cell of it typed into", table, type_into(2, 2, "new"), {"a1", "b1", "a2", "new", "a3", "b3"}},
        {"table, typed after it", table, type_after_table, {"a1", "b1", "a2", "b2", "a3", "b3"}},
        {"table, a row added to it",
         table,
         [](Document& d) {
             d.SelectCell(1, 3, 1);
             d.Selection().InsertRowsBelow(1);
         },
         {"a1", "b1", "a2", "b2", "a3", "b3", "", ""}},
        {"table, its cells cleared",
         table,
         [](Document& d) {
             d.SelectTable(1);
             d.Selection().Delete(Unit::Character, 1);
         },
         {"", "", "", "", "", ""}},
        {"rows, a cell of them typed into", two_rows, type_into(2, 1, "new"), {"a1", "b1", "new", "b2"}},
        {"rows, a cell below them typed into", two_rows, type_into(3, 1, "new"), {"a1", "b1", "a2", "b2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = Body(P("alpha") + T({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}}) + P("omega"));
        auto first = Body(P(""));
        auto second = Body(P(""));
        source->Selection().EndKey(Unit::Story);
        source->Selection().TypeText(" edited");
        c.select(*source);
        source->Selection().Copy();
        first->Selection().Paste();
        c.between(*source);
        c.select(*source);
        source->Selection().Copy();
        second->Selection().Paste();
        ASSERT_EQ(second->TableCount(), 1);
        std::vector<std::string> cells;
        for (int row = 1; row <= second->TableRowCount(1); ++row) {
            for (int column = 1; column <= second->CellCount(1, row); ++column) cells.push_back(second->CellText(1, row, column));
        }
        EXPECT_EQ(cells, c.cells);
    }
}

// Each paste of a snapshot taken again renumbers what it holds afresh: a drawing gets an id the
// target does not use (never counting the copied ones), a bookmark a fresh id or, when the
// target has its name already, nothing.
TEST(CopyAgain, EveryPasteGetsFreshBookmarksAndDrawingIds) {
    auto source = Body(R"(<w:p><w:bookmarkStart w:id="0" w:name="Mark"/><w:r><w:t>m</w:t></w:r><w:bookmarkEnd w:id="0"/>)"
                       R"(<w:r><w:drawing><wp:inline><wp:docPr id="7" name="Picture 7"/></wp:inline></w:drawing></w:r></w:p><w:p/>)");
    auto target = Body(R"(<w:p><w:r><w:drawing><wp:inline><wp:docPr id="1" name="Picture 1"/></wp:inline></w:drawing></w:r></w:p><w:p/>)");
    auto other = Body(P("other"));
    for (int i = 0; i < 2; ++i) {
        CopyWholeStoryTo(*source, *target);
        CopySomethingElse(*other);
    }
    EXPECT_EQ(AttributeValues(*target, "wp:docPr", "id"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(target->BookmarkNames(), (std::vector<std::string>{"Mark"}));
    EXPECT_EQ(AttributeValues(*target, "w:bookmarkStart", "w:id").size(), 1u);
    EXPECT_EQ(AttributeValues(*target, "w:bookmarkEnd", "w:id"), AttributeValues(*target, "w:bookmarkStart", "w:id"));
    // The source's own ids stay as they were.
    EXPECT_EQ(AttributeValues(*source, "wp:docPr", "id"), (std::vector<std::string>{"7"}));
}

// The text of every w:t of the main part, in order.
std::vector<std::string> Texts(const Document& document) {
    const std::string xml = document.MainPartXml();
    const std::regex pattern("<w:t(?: [^>]*)?>([^<]*)</w:t>");
    std::vector<std::string> texts;
    for (std::sregex_iterator it(xml.begin(), xml.end(), pattern), end; it != end; ++it) texts.push_back((*it)[1]);
    return texts;
}

void PasteAtEnd(Document& target) {
    target.Selection().EndKey(Unit::Story);
    target.Selection().TypeParagraph();
    target.Selection().Paste();
}

// A snapshot pasted again into a document is copied from a fragment kept in it: every paste
// gives what the first gave, whatever the text holds, and what is kept is never written.
TEST(PasteAgain, EveryPasteGivesWhatTheFirstGave) {
    struct Case {
        const char* body;
        std::string text;  // the w:t as the main part writes it
    };
    const std::vector<Case> cases = {
        {R"(<w:p w:rsidR="00A1"><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t xml:space="preserve"> spaced &amp; &lt;escaped&gt; </w:t></w:r></w:p>)",
         " spaced &amp; &lt;escaped&gt; "},
        // A carriage return in text is written as it is and would come back as a line feed.
        {"<w:p><w:r><w:t>carriage&#13;return</w:t></w:r></w:p>", "carriage\rreturn"},
        // Line breaks and tabs in an attribute are written as references.
        {R"(<w:p><w:r><w:rPr><w:rFonts w:ascii="a&#13;&#10;&#9;b"/></w:rPr><w:t>tab&#9;inside</w:t></w:r></w:p>)", "tab\tinside"},
    };
    for (const Case& c : cases) {
        auto source = Body(c.body);
        auto target = Body(P("start"));
        source->Selection().WholeStory();
        source->Selection().Copy();
        for (int i = 0; i < 4; ++i) PasteAtEnd(*target);
        EXPECT_EQ(Texts(*target), (std::vector<std::string>{"start", c.text, c.text, c.text, c.text})) << c.body;
        const std::string xml = target->MainPartXml();
        EXPECT_THAT(xml, Not(HasSubstr("kept-fragment"))) << c.body;
        EXPECT_EQ(xml.rfind("</w:document>"), xml.size() - 13) << c.body;
    }
}

// Snapshots pasted in turn, more of them than the target keeps, each pasted again later.
TEST(PasteAgain, SnapshotsPastedInTurnKeepTheirOwnBlocks) {
    std::vector<std::unique_ptr<Document>> sources;
    for (int i = 0; i < 6; ++i) sources.push_back(Body(P("source " + std::to_string(i))));
    auto target = Body(P("start"));
    std::vector<std::string> expected{"start"};
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 6; ++i) {
            const int which = round == 1 ? 5 - i : i;
            sources[which]->Selection().WholeStory();
            sources[which]->Selection().Copy();
            PasteAtEnd(*target);
            PasteAtEnd(*target);
            expected.insert(expected.end(), 2, "source " + std::to_string(which));
        }
    }
    EXPECT_EQ(Texts(*target), expected);
    EXPECT_THAT(target->MainPartXml(), Not(HasSubstr("kept-fragment")));
}

} // namespace
