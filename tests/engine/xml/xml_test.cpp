// Comparing subtrees: what makes two of them the same, at any depth.
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whether the first elements of a and b, parsed as the engine parses parts, are the same tree.
bool Same(const std::string& a, const std::string& b) {
    // Parse failures are reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value. Just the root elements are compared, so a declaration or comment outside
    // them has no say.
    engine::XmlDocument x, y;
    std::string error;
    EXPECT_TRUE(engine::ParseXml(x, a, error)) << error;
    EXPECT_TRUE(engine::ParseXml(y, b, error)) << error;
    return engine::SameTree(x.document_element(), y.document_element());
}

TEST(SameTree, ComparesNamesAttributesTextAndShape) {
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"identical", R"(<w:tc><w:p w:a="1"><w:r><w:t>x</w:t></w:r></w:p></w:tc>)", R"(<w:tc><w:p w:a="1"><w:r><w:t>x</w:t></w:r></w:p></w:tc>)", true},
        {"text differs", "<a><b>x</b></a>", "<a><b>y</b></a>", false},
        {"text is a prefix", "<a>xy</a>", "<a>x</a>", false},
        {"attribute value", R"(<a k="1"/>)", R"(<a k="2"/>)", false},
        {"attribute order", R"(<a k="1" l="2"/>)", R"(<a l="2" k="1"/>)", false},
        {"attribute more", R"(<a k="1"/>)", R"(<a k="1" l="2"/>)", false},
        {"child more", "<a><b/></a>", "<a><b/><c/></a>", false},
        {"child fewer", "<a><b/><c/></a>", "<a><b/></a>", false},
        {"child deeper", "<a><b/></a>", "<a><b><c/></b></a>", false},
        {"name", "<a><b/></a>", "<a><c/></a>", false},
        {"whitespace text", "<a> <b/></a>", "<a><b/></a>", false},
        {"comment", "<a><!--x--></a>", "<a><!--y--></a>", false},
        {"siblings after the compared element", "<r><a/><b/></r>", "<r><a/><c/></r>", false},
    };
    // "child more" and "child fewer" are one pair in both orders, so a comparison that notices the
    // end of the children on one side alone fails one of them.
    for (const Case& c : cases) EXPECT_EQ(Same(c.a, c.b), c.same) << c.what;
    // Only the subtrees count: what follows the compared nodes is not theirs.
    engine::XmlDocument x, y;
    std::string error;
    ASSERT_TRUE(engine::ParseXml(x, "<r><a/><b/></r>", error));
    ASSERT_TRUE(engine::ParseXml(y, "<r><a/><c/></r>", error));
    // The same two roots are unequal in the table above; their first children are equal although b
    // follows one and c the other.
    EXPECT_TRUE(engine::SameTree(x.document_element().first_child(), y.document_element().first_child()));
}

TEST(SameTree, WalksAnyDepthWithoutRecursion) {
    // Both texts share 100,000 start tags and differ in one letter at the bottom, so the walk has
    // to go all the way down. A function calling itself once per level would need as many stack
    // frames.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<d>";
    // The copy is taken before y is added, so it has x in that place.
    std::string other = deep + "x";
    deep += "y";
    for (int i = 0; i < 100000; ++i) {
        deep += "</d>";
        other += "</d>";
    }
    EXPECT_TRUE(Same(deep, deep));
    EXPECT_FALSE(Same(deep, other));
}

} // namespace
