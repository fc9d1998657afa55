// Typing at an insertion point: where the new run goes, what formatting it takes, how
// control characters become elements, paragraph breaks and deletion.
#include "editing/editing.h"
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine_test;
using engine::Unit;
using ::testing::HasSubstr;

namespace {

// A bookmark with nothing between its start and end selects as a point. It also marks the exact
// place among the runs, and the expected XML can check that the typed run comes right after it.
constexpr const char* kHere = R"(<w:bookmarkStart w:id="9" w:name="here"/><w:bookmarkEnd w:id="9"/>)";

// Types at the collapsed bookmark "here" and returns the main part.
std::string TypeAtHere(const std::string& body, const std::string& text) {
    auto document = Body(body);
    document->SelectBookmark("here");
    document->Selection().TypeText(text);
    return document->MainPartXml();
}

// The cases go down the order of choice. Between an italic and a bold run the text takes the
// italic one before it. At the start of a paragraph it takes the bold one after it, although the
// mark is underlined. With no runs at all it takes the mark's underline, but not its revision
// mark. When the mark has no properties either, the run is written without any.
TEST(TypeAtPoint, NewRunTakesTheFormattingOfTheTextBeforeElseAfterElseTheMark) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(R"(<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>ab</w:t></w:r>)") + kHere + R"(<w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r></w:p>)",
         R"(<w:bookmarkEnd w:id="9"/><w:r><w:rPr><w:i/></w:rPr><w:t>X</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r>)"},
        {std::string(R"(<w:p><w:pPr><w:rPr><w:u w:val="single"/></w:rPr></w:pPr>)") + kHere + R"(<w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r></w:p>)",
         R"(<w:bookmarkEnd w:id="9"/><w:r><w:rPr><w:b/></w:rPr><w:t>X</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r>)"},
        {std::string(R"(<w:p><w:pPr><w:rPr><w:ins w:id="1" w:author="a"/><w:u w:val="single"/></w:rPr></w:pPr>)") + kHere + "</w:p>",
         // the mark keeps its own revision mark
         std::string(R"(<w:p><w:pPr><w:rPr><w:ins w:id="1" w:author="a"/><w:u w:val="single"/></w:rPr></w:pPr>)") + kHere +
             R"(<w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t>X</w:t></w:r></w:p>)"},
        {std::string("<w:p>") + kHere + "</w:p>", R"(<w:bookmarkEnd w:id="9"/><w:r><w:t>X</w:t></w:r></w:p>)"},
    };
    for (const auto& [body, expected] : cases) EXPECT_THAT(TypeAtHere(body, "X"), HasSubstr(expected)) << body;
}

// An empty cell: its paragraph mark's properties, less revision marks, go to every typed run,
// on every line, and the mark itself keeps them all.
TEST(TypeIntoEmptyCell, RunsTakeTheMarksPropertiesAndTheMarkKeepsThem) {
    // The mark is the whole w:pPr element of the cell's paragraph, or nothing, and the expected
    // text is a fragment of the resulting part.
    struct Case {
        const char* mark;
        const char* text;
        const char* expected;
    };
    // A tracked insertion beside an underline: the first says something about the mark alone, so
    // only the underline may pass to the typed runs.
    constexpr const char* kMark = R"(<w:pPr><w:rPr><w:ins w:id="1" w:author="a"/><w:u w:val="single"/></w:rPr></w:pPr>)";
    // In "X\rY" the carriage return splits the paragraph, and the second one must get the full
    // mark properties while its run gets just the underline. With only a deletion mark there is
    // nothing left to pass on, so the run has no w:rPr at all, not an empty one.
    for (const Case c : {
             Case{kMark, "X", R"(<w:p><w:pPr><w:rPr><w:ins w:id="1" w:author="a"/><w:u w:val="single"/></w:rPr></w:pPr><w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t>X</w:t></w:r></w:p>)"},
             Case{kMark, "X\rY", R"(<w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t>X</w:t></w:r></w:p><w:p><w:pPr><w:rPr><w:ins w:id="1" w:author="a"/><w:u w:val="single"/></w:rPr></w:pPr><w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t>Y</w:t></w:r></w:p>)"},
             Case{R"(<w:pPr><w:rPr><w:del w:id="2" w:author="a"/></w:rPr></w:pPr>)", "X", R"(<w:rPr><w:del w:id="2" w:author="a"/></w:rPr></w:pPr><w:r><w:t>X</w:t></w:r></w:p>)"},
             Case{"", "X", R"(<w:tc><w:p><w:r><w:t>X</w:t></w:r></w:p></w:tc>)"},
         }) {
        auto document = Body(std::string("<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p>") + c.mark + "</w:p></w:tc></w:tr></w:tbl><w:p/>");
        document->SelectCell(1, 1, 1);
        document->Selection().TypeText(c.text);
        EXPECT_THAT(document->MainPartXml(), HasSubstr(c.expected)) << c.mark << " " << c.text;
    }
}

// A cell whose only paragraph is empty but whose properties hold bookmark markers is cleared as
// any other: the markers come out into the paragraph, before the typed text.
TEST(TypeIntoEmptyCell, MarkersInThePropertiesComeOutFirst) {
    // The bookmark starts in the cell's properties and ends in the paragraph's. Both markers move
    // in that order in front of the typed run, and the emptied property elements stay in place.
    auto document = Body(R"(<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:tcPr><w:bookmarkStart w:id="3" w:name="m"/></w:tcPr>)"
                         R"(<w:p><w:pPr><w:bookmarkEnd w:id="3"/></w:pPr></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    document->SelectCell(1, 1, 1);
    document->Selection().TypeText("X");
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:tc><w:tcPr/><w:p><w:pPr/><w:bookmarkStart w:id="3" w:name="m"/>)"
                                                   R"(<w:bookmarkEnd w:id="3"/><w:r><w:t>X</w:t></w:r></w:p></w:tc>)"));
}

TEST(TypeAtPoint, TextInsideARunSplitsIt) {
    auto document = Body(R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>abcd</w:t></w:r></w:p>)");
    // Two characters right is the middle of "abcd". The run is cut there, and each of the three
    // pieces needs its own copy of the bold.
    document->Selection().MoveRight(Unit::Character, 2, false);
    document->Selection().TypeText("X");
    EXPECT_THAT(document->MainPartXml(),
                HasSubstr(R"(<w:r><w:rPr><w:b/></w:rPr><w:t>ab</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>X</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r>)"));
}

TEST(TypeAtPoint, RunsInsideHyperlinksAndFieldsCount) {
    auto document = Body(R"(<w:p><w:hyperlink r:id="rId5"><w:r><w:t>link</w:t></w:r></w:hyperlink><w:fldSimple w:instr="PAGE"><w:r><w:t>7</w:t></w:r></w:fldSimple><w:r><w:tab/><w:t>end</w:t></w:r></w:p>)");
    // Text inside the link and the field counts like any other, so this point is between "li" and
    // "nk", and the typed run has to stay inside the link element.
    document->Selection().MoveRight(Unit::Character, 2, false);
    document->Selection().TypeText("X");
    // The point is after the typed "X". The four steps are "n", "k", the field's "7" and the tab
    // element, which counts as one character, so "Y" splits the last run between its tab and
    // "end".
    document->Selection().MoveRight(Unit::Character, 4, false);
    document->Selection().TypeText("Y");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P liXnk7\tYend"}));
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:hyperlink r:id="rId5"><w:r><w:t>li</w:t></w:r><w:r><w:t>X</w:t></w:r><w:r><w:t>nk</w:t></w:r></w:hyperlink>)"));
}

TEST(TypeAtPoint, ControlCharactersBecomeElementsOrBreaks) {
    auto document = Body("<w:p/>");
    // The carriage return and line feed pair makes one paragraph break, and the lone line feed
    // makes another. The bell character is dropped. The literal is cut in two after it because the
    // "f" that follows would otherwise be read as part of the hex escape.
    document->Selection().TypeText("a\tb\vc\r\nd\ne\x07" "f\fg");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P a\tb\vc", "P d", "P ef\fg"}));
    std::string xml = document->MainPartXml();
    // Tab and line break are elements between text pieces of the same run; they do not start a new
    // run.
    EXPECT_THAT(xml, HasSubstr(R"(<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t></w:r>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<w:t>ef</w:t><w:br w:type="page"/><w:t>g</w:t>)"));
}

// What typing keeps of its text, byte for byte: line ends become one '\r', the controls that
// stand for elements stay, characters XML cannot hold go, and a malformed byte is U+FFFD.
TEST(TypedText, IsCleanedByteForByte) {
    // U+FFFD in UTF-8, three bytes.
    const std::string kReplacement = "\xEF\xBF\xBD";
    // A "\r\n" pair becomes one break, while a further "\n" after it is a break of its own.
    // Malformed input is replaced byte by byte, not once per sequence, so the three bytes of an
    // encoded surrogate give three replacements. The case with a zero byte passes its length of 6
    // because the string would otherwise end at that byte.
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\xD0\xBA\xD0\xB0\xD0\xB4", "\xD0\xBA\xD0\xB0\xD0\xB4"},  // Cyrillic
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},  // outside the BMP
        {"a\r\nb\nc\rd\r\n\n", "a\rb\rc\rd\r\r"},
        {"\t\v\f\x1E\x1F\x7F", "\t\v\f\x1E\x1F\x7F"},
        {std::string("a\x01\x07\x1B\0b", 6), "ab"},
        {"\xC2\x85", "\xC2\x85"},  // a C1 control XML allows
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "xyz"},  // U+FFFE and U+FFFF go
        {"\xEF\xBF\xBD", kReplacement},  // U+FFFD itself stays
        {"a\xFF" "b", "a" + kReplacement + "b"},
        {"a\xC3", "a" + kReplacement},  // cut short at the end
        {"\xE2\x82(", kReplacement + kReplacement + "("},
        {"\xC0\xAF", kReplacement + kReplacement},  // overlong
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // a surrogate
        {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // past U+10FFFF
    };
    // The cleaning is called directly here, because in a document the line ends and tabs would
    // already have become paragraphs and elements.
    for (const auto& c : cases) EXPECT_EQ(engine::CleanTypedText(c.typed), c.kept) << c.typed;
}

// The point after typed text counts characters, not bytes.
TEST(TypeAtPoint, ThePointAfterTextCountsCharacters) {
    auto document = Body("<w:p><w:r><w:t>tail</w:t></w:r></w:p>");
    // Two Cyrillic letters and one character outside the BMP: 3 characters, but 8 bytes and 4
    // UTF-16 units. Counted in units the point would be one too far, and "X" would land after the
    // "t" of "tail".
    document->Selection().TypeText("\xD0\xB0\xD0\xB1\xF0\x9F\x98\x80");
    document->Selection().TypeText("X");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P \xD0\xB0\xD0\xB1\xF0\x9F\x98\x80Xtail"}));
}

TEST(TypeAtPoint, SpacesAtEitherEndArePreserved) {
    auto document = Body("<w:p/>");
    document->Selection().TypeText(" a b ");
    // Without the attribute Word drops spaces at the ends of a text element when it opens the
    // file.
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:t xml:space="preserve"> a b </w:t>)"));
}

TEST(TypeParagraph, SplitsAtThePointAndCopiesTheParagraphProperties) {
    auto document = Body(R"(<w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:t>abcd</w:t></w:r></w:p><w:p><w:r><w:t>next</w:t></w:r></w:p>)");
    document->Selection().MoveRight(Unit::Character, 1, false);
    // The point after the break is at the start of the new paragraph, so "|" comes before "bcd".
    document->Selection().TypeParagraph();
    document->Selection().TypeText("|");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P a", "P |bcd", "P next"}));
    std::string xml = document->MainPartXml();
    // Counting the letter works because nothing else in this part contains a "j". The count of 2
    // also shows that the paragraph "next", which had no alignment, did not get one.
    EXPECT_EQ(std::count(xml.begin(), xml.end(), 'j'), 2) << xml;  // two w:jc
}

// Each case places the point with MoveRight from the document's start, then deletes one character.
TEST(DeleteCharacter, RemovesTheNextCharacterOrJoinsTheNextParagraph) {
    struct Case {
        std::string body;
        int right;
        std::vector<std::string> outline;
    };
    // At the end of a paragraph the next one is joined on, even to an empty paragraph. Nothing
    // happens at the end of the last paragraph, before a table or at the end of a cell, as text
    // cannot be merged across those borders. The last case can only show that the table kept its
    // shape, since the outline leaves out cell text.
    const std::vector<Case> cases = {
        {P("abc"), 1, {"P ac"}},
        {P("ab") + P("cd"), 2, {"P abcd"}},
        {R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr></w:p>)" + P("cd"), 0, {"P cd"}},
        {P("ab"), 2, {"P ab"}},
        {P("ab") + T({{"x"}}) + P(""), 2, {"P ab", "T 1 x 1", "P "}},
        {T({{"x", "y"}}) + P(""), 1, {"T 1 x 2", "P "}},
    };
    for (const Case& c : cases) {
        auto document = Body(c.body);
        document->Selection().MoveRight(Unit::Character, c.right, false);
        document->Selection().Delete(Unit::Character, 1);
        EXPECT_EQ(document->Outline(), c.outline) << c.body;
    }
}

// When paragraphs are joined, the properties of the one holding the point win: the text "cd"
// becomes centred and its right alignment goes away with its paragraph.
TEST(DeleteCharacter, JoinedParagraphKeepsItsOwnProperties) {
    auto document = Body(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr></w:p><w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p>)");
    document->Selection().Delete(Unit::Character, 1);
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p>)"));
}

TEST(DeleteCharacter, ASelectionIsDeletedWhole) {
    auto document = Body(P("abcdef") + P("ghi"));
    document->Selection().MoveRight(Unit::Character, 2, false);
    // The six characters are "cdef", the paragraph's end and "g", so the end of a paragraph counts
    // as one.
    document->Selection().MoveRight(Unit::Character, 6, true);
    EXPECT_EQ(document->Selection().Text(), "cdef\ng");
    // The count does not apply to a selection: all six characters go, and since a paragraph's end
    // is among them, "ab" and "hi" are joined.
    document->Selection().Delete(Unit::Character, 1);
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P abhi"}));
}

TEST(DeleteCharacter, ASelectionAcrossATableRemovesItAndKeepsBookmarksReachingOutside) {
    auto document = Body(P("ab") + R"(<w:tbl><w:tr><w:tc><w:p><w:bookmarkStart w:id="1" w:name="Keep"/><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)" +
                         R"(<w:p><w:r><w:t>cd</w:t></w:r><w:bookmarkEnd w:id="1"/><w:r><w:t>ef</w:t></w:r></w:p>)");
    auto& s = document->Selection();
    s.MoveRight(Unit::Character, 1, false);
    // The one-row table is one line, so two lines down reach the start of the paragraph after it,
    // and the step right takes in its "c".
    s.MoveDown(Unit::Line, 2, true);
    s.MoveRight(Unit::Character, 1, true);
    EXPECT_EQ(s.Text(), "b\nx\nc");
    s.Delete(Unit::Character, 1);
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P adef"}));
    // The bookmark began inside the deleted table and ended after "cd". Its start has to survive
    // at the place of the join, so the bookmark now covers just the "d" that is left of its text.
    EXPECT_EQ(document->BookmarkText("Keep"), "d");
    EXPECT_EQ(document->TableCount(), 0);
}

TEST(TypeOverSelection, ReplacesTheTextWithItsFirstCharactersFormatting) {
    auto document = Body(R"(<w:p><w:r><w:t>ab</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r></w:p>)");
    document->Selection().MoveRight(Unit::Character, 2, false);
    document->Selection().MoveRight(Unit::Character, 2, true);
    // The typed text is bold like the "c" it replaces, not plain like the "ab" before it. At a
    // mere point in the same place the text before would have decided.
    document->Selection().TypeText("XY");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P abXY"}));
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:r><w:rPr><w:b/></w:rPr><w:t>XY</w:t></w:r></w:p>)"));
}

TEST(WholeStory, TypingReplacesEverythingButTheSectionProperties) {
    auto document = Body(P("a") + T({{"b"}}) + P("c"));
    // The selection starts inside the table so that Select has to widen it to the whole story and
    // not just keep the cell.
    document->SelectCell(1, 1, 1);
    document->Select();  // Document.Select takes the same range as WholeStory
    EXPECT_EQ(document->Selection().Text(), "a\nb\nc\n");
    document->Selection().TypeText("all");
    EXPECT_EQ(document->Outline(), (std::vector<std::string>{"P all"}));
    // The section properties are a child of the body beside the paragraphs and not part of the
    // text, so replacing all content must leave them.
    EXPECT_THAT(document->MainPartXml(), HasSubstr("<w:sectPr>"));
}

} // namespace
