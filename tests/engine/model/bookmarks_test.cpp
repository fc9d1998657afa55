// Bookmarks: case-insensitive lookup, in clones too, typing over one, typing at a collapsed one,
// InsertAfter.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine_test;
using engine::Error;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Mp encloses the run "old" between "Lot " and " m2"; Владелец is collapsed, its start and end
// markers side by side after "Owner:". The expected strings in the tests below rest on these exact
// spaces and marker ids.
constexpr const char* kBody =
    R"(<w:p><w:r><w:t xml:space="preserve">Lot </w:t></w:r><w:bookmarkStart w:id="1" w:name="Mp"/><w:r><w:t>old</w:t></w:r><w:bookmarkEnd w:id="1"/><w:r><w:t xml:space="preserve"> m2</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>Owner:</w:t></w:r><w:bookmarkStart w:id="2" w:name="Владелец"/><w:bookmarkEnd w:id="2"/></w:p>)";

// Case is ignored for Cyrillic letters as well as Latin ones, so folding ASCII alone would fail
// the "владелец" rows. A mere prefix ("M") and the empty name match nothing.
TEST(Bookmarks, ExistsComparesNamesAsWordDoes) {
    auto document = Body(kBody);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Mp", true}, {"mP", true}, {"MP", true}, {"владелец", true}, {"ВЛАДЕЛЕЦ", true}, {"M", false}, {"", false},
    };
    for (const auto& [name, exists] : cases) EXPECT_EQ(document->BookmarkExists(name), exists) << name;
    // Names come back in document order and in the spelling the markers carry, whatever case a
    // lookup used.
    EXPECT_EQ(document->BookmarkNames(), (std::vector<std::string>{"Mp", "Владелец"}));
}

// A clone takes the index of a document as loaded: its bookmarks are found in its own tree, and
// the original's in the original's.
TEST(Bookmarks, ACloneFindsItsBookmarksInItsOwnTree) {
    auto original = Body(kBody);
    auto clone = original->Clone();
    // The two documents get different suffixes, so an index pointing into the wrong tree would
    // show as "+1" in the original or "+2" in the clone.
    clone->BookmarkInsertAfter("Mp", "+1");
    clone->SelectBookmark("Владелец");
    clone->Selection().TypeText(" Иванов");
    original->BookmarkInsertAfter("mp", "+2");
    EXPECT_EQ(clone->Outline(), (std::vector<std::string>{"P Lot old+1 m2", "P Owner: Иванов"}));
    EXPECT_EQ(original->Outline(), (std::vector<std::string>{"P Lot old+2 m2", "P Owner:"}));
}

// Typed over, the first of two bookmarks of one name is gone; a clone then indexes the second,
// as the document saved and loaded again does.
TEST(Bookmarks, ACloneOfAnEditedDocumentIndexesItsBookmarksAsLoadingDoes) {
    auto original = Body(R"(<w:p><w:bookmarkStart w:id="1" w:name="dup"/><w:r><w:t>first</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p>)"
                         R"(<w:p><w:bookmarkStart w:id="2" w:name="dup"/><w:r><w:t>second</w:t></w:r><w:bookmarkEnd w:id="2"/></w:p>)");
    original->SelectBookmark("dup");
    original->Selection().TypeText("typed");
    auto clone = original->Clone();
    // Going through bytes builds the index afresh from the saved markup, which gives the result
    // the clone has to match.
    auto reloaded = engine::Document::FromBytes(original->SaveToBytes(), "reloaded");
    for (engine::Document* document : {clone.get(), reloaded.get()}) {
        ASSERT_TRUE(document->BookmarkExists("dup"));
        document->BookmarkInsertAfter("dup", "+");
    }
    // The "+" lands after "second": an index still holding the bookmark that was typed over could
    // not put it there.
    EXPECT_EQ(clone->Outline(), (std::vector<std::string>{"P typed", "P second+"}));
    EXPECT_EQ(reloaded->Outline(), clone->Outline());
}

TEST(Bookmarks, MissingBookmarkIsNamedInTheError) {
    auto document = Body(kBody);
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two closures have different types and the braced list has no common element type to loop
    // over.
    for (auto call : {+[](engine::Document& d) { d.SelectBookmark("Nope"); },
                      +[](engine::Document& d) { d.BookmarkInsertAfter("Nope", "x"); }}) {
        try {
            call(*document);
            // Reached only when the call returns without throwing. The failure is not fatal, so
            // the loop still goes on to the other call.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "bookmark \"Nope\" does not exist");
        }
    }
    // Reading does not throw as the two calls above do: a missing name gives nullopt, which stays
    // distinct from the empty string of a collapsed bookmark.
    EXPECT_EQ(document->BookmarkText("Nope"), std::nullopt);
}

TEST(Bookmarks, TypingOverAnEnclosingBookmarkReplacesItsTextAndRemovesIt) {
    auto document = Body(kBody);
    document->SelectBookmark("mp");
    EXPECT_EQ(document->Selection().Text(), "old");
    document->Selection().TypeText("12.5");
    EXPECT_EQ(document->Outline()[0], "P Lot 12.5 m2");
    EXPECT_FALSE(document->BookmarkExists("Mp"));
    // The id stands on both the start and the end marker, so its absence shows that the pair went,
    // leaving no orphaned end.
    EXPECT_THAT(document->MainPartXml(), Not(HasSubstr(R"(w:id="1")")));
}

TEST(Bookmarks, TypingAtACollapsedBookmarkGoesRightAfterItAndKeepsIt) {
    auto document = Body(kBody);
    document->SelectBookmark("Владелец");
    document->Selection().TypeText(" Иванов");
    EXPECT_EQ(document->BookmarkParagraphText("Владелец"), "Owner: Иванов");
    EXPECT_EQ(document->BookmarkText("Владелец"), "");
    // The new run stands behind the end marker, which is why the bookmark's own text stays empty
    // while its paragraph's text grows. The leading space in the typed text needs
    // xml:space="preserve" to survive.
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:bookmarkEnd w:id="2"/><w:r><w:t xml:space="preserve"> Иванов</w:t></w:r>)"));
}

TEST(Bookmarks, InsertAfterPutsTextAfterTheContentWithoutExtendingOrMovingTheSelection) {
    auto document = Body(kBody);
    document->SelectBookmark("Mp");
    document->BookmarkInsertAfter("Mp", "+1");
    EXPECT_EQ(document->BookmarkText("Mp"), "old");
    EXPECT_EQ(document->Outline()[0], "P Lot old+1 m2");
    // The insertion point touches the end of the selection, yet the selection must not grow to
    // "old+1".
    EXPECT_EQ(document->Selection().Text(), "old");
    EXPECT_THAT(document->MainPartXml(), HasSubstr(R"(<w:bookmarkEnd w:id="1"/><w:r><w:t>+1</w:t></w:r>)"));
}

TEST(Bookmarks, InsertAfterBeforeTheSelectionShiftsItWithItsText) {
    auto document = Body(kBody);
    document->SelectBookmark("Mp");
    // Collapsing to the end puts the selection right after "old"; one step passes the space, and
    // extending by two characters covers "m2".
    document->Selection().Collapse(false);
    document->Selection().MoveRight(engine::Unit::Character, 1, false);
    document->Selection().MoveRight(engine::Unit::Character, 2, true);
    EXPECT_EQ(document->Selection().Text(), "m2");
    // The "\r" splits the paragraph ahead of the selection, so the selection has to move along
    // with "m2" into the new second paragraph. In "P  m2" one space belongs to the outline's
    // prefix and the other to the text.
    document->BookmarkInsertAfter("Mp", "\r");
    EXPECT_EQ(document->Selection().Text(), "m2");
    EXPECT_EQ(document->Outline()[1], "P  m2");
}

// Both markers are children of the body, outside any paragraph. The start resolves to the
// paragraph of cell "a" and the end to the start of "after", so the text takes in both cells, with
// a line break after each, and nothing of "after".
TEST(Bookmarks, MarkersBetweenBlocksStandAtTheNextParagraph) {
    auto document = Body(R"(<w:bookmarkStart w:id="3" w:name="Whole"/>)" + T({{"a", "b"}}) +
                         R"(<w:bookmarkEnd w:id="3"/><w:p><w:r><w:t>after</w:t></w:r></w:p>)");
    EXPECT_EQ(document->BookmarkText("Whole"), "a\nb\n");
    EXPECT_EQ(document->BookmarkParagraphText("Whole"), "a");
}

TEST(Bookmarks, DeletingTextKeepsBookmarksThatOnlyTouchIt) {
    auto document = Body(R"(<w:p><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id="1" w:name="Edge"/><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="Inner"/><w:r><w:t>cd</w:t></w:r><w:bookmarkEnd w:id="2"/><w:bookmarkStart w:id="3" w:name="Across"/><w:r><w:t>ef</w:t></w:r><w:bookmarkEnd w:id="3"/></w:p>)");
    // Two steps from the start of the document reach the point between "ab" and "cd", and
    // extending by three selects "cde". Edge sits on the selection's boundary, Inner lies wholly
    // inside it, and Across loses its "e" but keeps "f".
    document->Selection().MoveRight(engine::Unit::Character, 2, false);
    document->Selection().MoveRight(engine::Unit::Character, 3, true);
    document->Selection().Delete(engine::Unit::Character, 1);
    EXPECT_EQ(document->BookmarkNames(), (std::vector<std::string>{"Edge", "Across"}));
    EXPECT_EQ(document->BookmarkText("Across"), "f");
    EXPECT_EQ(document->Outline()[0], "P abf");
}

} // namespace
