// The recipe targets' oracle: a run over a template finds nothing, and a fault planted into the
// filled document before it is saved, as a broken operation would leave it, is found and is a
// fault of the harness.
#include "fuzz/recipe_run.h"
#include "fuzz/structural_oracle.h"
#include "support/test_support.h"

#include "model/document_impl.h"
#include "xml/xml.h"

#include "recipes/plan_text/plan_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kExampleData =
    testing_support::ReadBytes(std::filesystem::path(FILL_SOURCE_DIR) / "examples" / "plan_text" / "plan_text.txt");

std::vector<std::string> PlanTextFindings(const fuzzing::OutputEdit& edit = {})
{
    return fuzzing::FilledCopyFindings({fill::plan_text::kRecipe, "plan_text"},
                                       reinterpret_cast<const std::uint8_t*>(kExampleData.data()), kExampleData.size(), edit);
}

// The first element of that name in the main story.
engine::Node FirstOf(engine::DocumentImpl& document, const char* name)
{
    engine::Node found;
    engine::ForEachElementIn(document.body_, [&](engine::Node n) {
        if (!found && engine::Is(n, name))
            found = n;
    });
    return found;
}

TEST(StructuralOracle, AFillOfTheExampleAddsNoFault)
{
    EXPECT_EQ(PlanTextFindings(), std::vector<std::string>{});
}

TEST(StructuralOracle, ABookmarkStartWithoutEndIsFound)
{
    const auto findings = PlanTextFindings([](engine::Document& document) {
        engine::DocumentImpl& impl = document.Impl();
        engine::Node start = impl.body_.prepend_child("w:bookmarkStart");
        start.append_attribute("w:id") = "424242";
        start.append_attribute("w:name") = "planted";
        impl.Touch();
    });
    EXPECT_EQ(findings, std::vector<std::string>{"word/document.xml: bookmark 424242 starts and never ends"});
}

// What a paste that kept the ids and names of the bookmarks it copied would leave.
TEST(StructuralOracle, ABookmarkCopiedWithItsIdAndNameIsFound)
{
    std::string id, name;
    const auto findings = PlanTextFindings([&](engine::Document& document) {
        engine::DocumentImpl& impl = document.Impl();
        const engine::Node start = FirstOf(impl, "w:bookmarkStart");
        id = start.attribute("w:id").value();
        name = start.attribute("w:name").value();
        engine::Node paragraph = impl.LastBodyParagraph();
        paragraph.append_copy(start);
        paragraph.append_copy(FirstOf(impl, "w:bookmarkEnd"));
        impl.Touch();
    });
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(findings, (std::vector<std::string>{"word/document.xml: bookmark id " + id + " used 2 times",
                                                  "word/document.xml: bookmark name " + name + " used 2 times"}));
}

TEST(StructuralOracleDeathTest, AFindingAbortsTheRunNamingIt)
{
    EXPECT_DEATH(fuzzing::FaultOnFindings("planted", {"word/document.xml: bookmark 424242 starts and never ends"}),
                 "structural finding: word/document.xml: bookmark 424242 starts and never ends");
}

} // namespace
