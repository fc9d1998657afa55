// The structural checks' walk over the main part: a namespace declared within an element binds
// only there, uses are reported in document order, and any depth is walked.
#include "runtime/office/package_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package whose main part's body holds `body`, its own relationships part holding none.
fill::PackageEntries Package(const std::string& body)
{
    return {
        {"[Content_Types].xml",
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>)"},
        {"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                            kRelationships + R"(/officeDocument" Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml", R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r=")" +
                                  kRelationships + R"("><w:body>)" + body + "</w:body></w:document>"},
        {"word/_rels/document.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)"},
    };
}

std::string Unknown(const std::string& attribute, const std::string& id)
{
    return "word/document.xml: " + attribute + " \"" + id + "\" names no relationship in word/_rels/document.xml.rels";
}

TEST(MainPartWalk, ANamespaceDeclaredWithinAnElementBindsOnlyThere)
{
    const std::string body = R"(<w:p><w:r xmlns:r="other" r:id="rId1"><w:t r:id="rId2"/></w:r><w:r r:id="rId3"/></w:p>)"
                             R"(<w:p xmlns:q=")" + kRelationships + R"("><w:r q:id="rId4"/></w:p><w:p q:id="rId5"/>)";
    EXPECT_EQ(fill::StructuralFindings(Package(body)), (std::vector<std::string>{Unknown("r:id", "rId3"), Unknown("q:id", "rId4")}));
}

TEST(MainPartWalk, UsesAreReportedInDocumentOrder)
{
    const std::string body = R"(<w:p r:id="rId1"><w:r r:id="rId2"><w:t r:id="rId3"/></w:r><w:r r:id="rId4"/></w:p><w:p r:id="rId5"/>)";
    std::vector<std::string> expected;
    for (const char* id : {"rId1", "rId2", "rId3", "rId4", "rId5"})
        expected.push_back(Unknown("r:id", id));
    EXPECT_EQ(fill::StructuralFindings(Package(body)), expected);
}

TEST(MainPartWalk, AnyDepthIsWalked)
{
    constexpr int kDepth = 200000;
    std::string body;
    for (int i = 0; i < kDepth; ++i)
        body += "<w:sdt>";
    body += R"(<w:bookmarkStart w:id="9" w:name="deep"/>)";
    for (int i = 0; i < kDepth; ++i)
        body += "</w:sdt>";
    EXPECT_EQ(fill::StructuralFindings(Package(body)), std::vector<std::string>{"word/document.xml: bookmark 9 starts and never ends"});
}

} // namespace
