// Bookmarks mended into what Word keeps of them: unpaired markers go, and of bookmarks sharing a
// name only the first stays.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

std::string Start(int id, const char* name)
{
    return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>";
}
std::string End(int id) { return "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>"; }
std::string Para(const std::string& inside) { return "<w:p>" + inside + "<w:r><w:t>x</w:t></w:r></w:p>"; }

TEST(BookmarkMending, UnpairedMarkersAndRepeatedNamesGo)
{
    struct Case {
        const char* what;
        std::string body;
        int removed;
        std::vector<std::string> names;  // what stays, in order
        std::string mended;              // the body expected after, or "" for the body unchanged
    };
    const Case cases[] = {
        {"sound", Para(Start(1, "Mp") + End(1)) + Para(Start(2, "Kad") + End(2)), 0, {"Mp", "Kad"}, ""},
        {"a start never ended", Para(Start(1, "Mp") + End(1) + Start(2, "Kad")), 1, {"Mp"}, Para(Start(1, "Mp") + End(1))},
        {"an end never started", Para(End(7) + Start(1, "Mp") + End(1)), 1, {"Mp"}, Para(Start(1, "Mp") + End(1))},
        // LibreOffice's import: a second start of a name, never ended.
        {"a name started again", Para(Start(0, "__Fieldmark__0_1") + End(0)) + Para(Start(1, "__Fieldmark__0_1")), 1,
         {"__Fieldmark__0_1"}, Para(Start(0, "__Fieldmark__0_1") + End(0)) + Para("")},
        {"a name used twice, either case", Para(Start(1, "Mp") + End(1)) + Para(Start(2, "MP") + "<w:r><w:t>y</w:t></w:r>" + End(2)),
         2, {"Mp"}, Para(Start(1, "Mp") + End(1)) + "<w:p><w:r><w:t>y</w:t></w:r><w:r><w:t>x</w:t></w:r></w:p>"},
        {"two starts of one id", Para(Start(1, "A") + Start(1, "B") + End(1)), 1, {"A"}, Para(Start(1, "A") + End(1))},
    };
    for (const auto& c : cases) {
        auto document = Body(c.body);
        const std::string before = document->MainPartXml();
        EXPECT_EQ(document->MendBookmarks(), c.removed) << c.what;
        EXPECT_EQ(document->BookmarkNames(), c.names) << c.what;
        if (c.mended.empty())
            EXPECT_EQ(document->MainPartXml(), before) << c.what;
        else
            EXPECT_EQ(document->MainPartXml(), Body(c.mended)->MainPartXml()) << c.what;
        EXPECT_EQ(document->MendBookmarks(), 0) << c.what << ": mended twice";
    }
}

// The bookmark that stays is the one the lookups find, and it still works.
TEST(BookmarkMending, TheBookmarkThatStaysIsFilled)
{
    auto document = Body(Para(Start(1, "Mp") + "<w:r><w:t>old</w:t></w:r>" + End(1)) + Para(Start(2, "Mp")));
    ASSERT_EQ(document->MendBookmarks(), 1);
    document->BookmarkInsertAfter("Mp", " new");
    EXPECT_EQ(document->BookmarkText("Mp"), "old");
    EXPECT_EQ(document->BookmarkParagraphText("Mp"), "old newx");
}

} // namespace
