// The structural package checks on small packages written inline: a sound one has no finding,
// and each fault Word would repair gives exactly its finding.
#include "support/ooxml_validator.h"
#include "support/package_checks.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using testing_support::NewFindings;
using testing_support::PackageEntries;
using testing_support::StructuralFindings;

const std::string kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const std::string kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string Relationship(const std::string& id, const std::string& type, const std::string& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipTypes + type + "\" Target=\"" + target + "\"/>";
}

// What a test changes in the sound package.
struct Changes {
    std::string body{};             // the main part's body content
    std::string main_relationships{};  // added to word/_rels/document.xml.rels
    std::string footnotes = "<w:footnote w:id=\"1\"/>";
    std::string comments = "<w:comment w:id=\"0\"/>";
    bool image_content_type = true;
};

// A package Word would open without repair when the changes leave it so.
PackageEntries Package(const Changes& changes)
{
    const std::string image_type = changes.image_content_type ? "<Default Extension=\"png\" ContentType=\"image/png\"/>" : "";
    return {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
             image_type + "</Types>"},
        {"_rels/", ""},
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                            Relationship("rId1", "officeDocument", "word/document.xml") + "</Relationships>"},
        {"word/document.xml", "<w:document xmlns:w=\"" + kW + "\" xmlns:r=\"" + kRelationshipTypes.substr(0, kRelationshipTypes.size() - 1) +
                                  "\" xmlns:wp=\"wp\" xmlns:w14=\"w14\"><w:body>" + changes.body + "</w:body></w:document>"},
        {"word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             Relationship("rId1", "footnotes", "footnotes.xml") + Relationship("rId2", "comments", "comments.xml") +
             Relationship("rId3", "image", "media/image%201.png") +
             Relationship("rId4", "hyperlink", "http://example.com/\" TargetMode=\"External") + changes.main_relationships +
             "</Relationships>"},
        {"word/footnotes.xml", "<w:footnotes xmlns:w=\"" + kW + "\">" + changes.footnotes + "</w:footnotes>"},
        {"word/comments.xml", "<w:comments xmlns:w=\"" + kW + "\">" + changes.comments + "</w:comments>"},
        {"word/media/image 1.png", "png"},
    };
}

const std::string kSoundBody =
    "<w:p w14:paraId=\"1A\"><w:commentRangeStart w:id=\"0\"/><w:bookmarkStart w:id=\"0\" w:name=\"Name\"/>"
    "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:bookmarkEnd w:id=\"0\"/><w:commentRangeEnd w:id=\"0\"/>"
    "<w:r><w:commentReference w:id=\"0\"/></w:r>"
    "<w:r><w:drawing><wp:inline><wp:docPr id=\"1\" name=\"a\"/><a:blip xmlns:a=\"a\" r:embed=\"rId3\"/></wp:inline></w:drawing></w:r>"
    "<w:hyperlink r:id=\"rId4\"/></w:p><w:p w14:paraId=\"2B\"/>";

TEST(StructuralFindings, ASoundPackageHasNone)
{
    EXPECT_EQ(StructuralFindings(Package({.body = kSoundBody})), std::vector<std::string>{});
}

struct FaultCase {
    const char* what;
    Changes changes;
    std::vector<std::string> findings;
};

TEST(StructuralFindings, EachFaultIsNamed)
{
    const std::string doc = "word/document.xml: ";
    const std::vector<FaultCase> cases = {
        {"note referenced twice",
         {.body = kSoundBody + "<w:p><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"},
         {doc + "footnote reference 1 used 2 times"}},
        {"note missing", {.body = kSoundBody, .footnotes = ""}, {doc + "footnote reference 1 has no footnote behind it"}},
        {"endnote without an endnotes part",
         {.body = kSoundBody + "<w:p><w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>"},
         {doc + "endnote reference 2 has no endnote behind it"}},
        {"comment missing", {.body = kSoundBody, .comments = ""}, {doc + "comment reference 0 has no comment behind it"}},
        {"comment range unended",
         {.body = kSoundBody + "<w:p><w:commentRangeStart w:id=\"5\"/><w:r><w:commentReference w:id=\"5\"/></w:r></w:p>",
          .comments = "<w:comment w:id=\"0\"/><w:comment w:id=\"5\"/>"},
         {doc + "comment range 5 starts and never ends"}},
        {"comment range without a reference",
         {.body = kSoundBody + "<w:p><w:commentRangeStart w:id=\"6\"/><w:commentRangeEnd w:id=\"6\"/></w:p>"},
         {doc + "comment range 6 has no comment reference"}},
        {"comment range end alone",
         {.body = kSoundBody + "<w:p><w:commentRangeEnd w:id=\"0\"/></w:p>"},
         {doc + "comment range end 0 used 2 times"}},
        {"drawing id twice",
         {.body = kSoundBody + "<w:p><w:r><w:drawing><wp:anchor><wp:docPr id=\"1\" name=\"b\"/></wp:anchor></w:drawing></w:r></w:p>"},
         {doc + "wp:docPr id 1 used 2 times"}},
        {"paragraph id twice", {.body = kSoundBody + "<w:p w14:paraId=\"1A\"/>"}, {doc + "w14:paraId 1A used 2 times"}},
        {"bookmark id and name twice",
         {.body = kSoundBody + "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Name\"/></w:p>"},
         {doc + "bookmark id 0 used 2 times", doc + "bookmark name Name used 2 times"}},
        {"bookmark unended",
         {.body = kSoundBody + "<w:p><w:bookmarkStart w:id=\"7\" w:name=\"Other\"/></w:p>"},
         {doc + "bookmark 7 starts and never ends"}},
        {"bookmark end alone",
         {.body = kSoundBody + "<w:p><w:bookmarkEnd w:id=\"8\"/></w:p>"},
         {doc + "bookmark 8 ends and never starts"}},
        {"relationship id unknown, under another prefix",
         {.body = kSoundBody + "<w:p><w:r><v:imagedata xmlns:v=\"v\" xmlns:rel=\"" +
                  kRelationshipTypes.substr(0, kRelationshipTypes.size() - 1) + "\" rel:id=\"rId9\"/></w:r></w:p>"},
         {doc + "rel:id \"rId9\" names no relationship in word/_rels/document.xml.rels"}},
        {"relationship target missing",
         {.body = kSoundBody, .main_relationships = Relationship("rId5", "image", "../word/media/gone.png")},
         {"word/_rels/document.xml.rels: relationship rId5 names the missing part word/media/gone.png"}},
        {"content type missing",
         {.body = kSoundBody, .image_content_type = false},
         {"[Content_Types].xml: no content type for word/media/image 1.png"}},
        {"main part not XML", {.body = "<w:p>"}, {doc.substr(0, doc.size() - 2) + ": not well-formed XML (Start-end tags mismatch)"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(StructuralFindings(Package(test.changes)), test.findings) << test.what;
}

TEST(StructuralFindings, AnAttributeOutsideTheRelationshipsNamespaceIsNoReference)
{
    const std::string body = kSoundBody + "<w:p><x:thing xmlns:x=\"other\" x:id=\"rId99\"><w:r xmlns:r=\"other\" r:id=\"rId98\"/></x:thing></w:p>";
    EXPECT_EQ(StructuralFindings(Package({.body = body})), std::vector<std::string>{});
}

TEST(NewFindings, OnlyWhatTheInputDidNotHaveCountingRepeats)
{
    EXPECT_EQ(NewFindings({"a", "b"}, {"b", "a", "c", "a"}), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(NewFindings({"a"}, {}), std::vector<std::string>{});
}

TEST(ErrorKind, QuotedValuesAreOneKind)
{
    using testing_support::ErrorKind;
    EXPECT_EQ(ErrorKind("Sem_UniqueAttributeValue", "/word/document.xml",
                        "Attribute 'id' should have unique value. Its current value '5' duplicates with others."),
              "Sem_UniqueAttributeValue in /word/document.xml: Attribute '…' should have unique value. Its current value "
              "'…' duplicates with others.");
    EXPECT_EQ(ErrorKind("Sch_X", "/word/a.xml", "value 'x\ny"), "Sch_X in /word/a.xml: value '…");
}

TEST(ErrorKind, PartCopiedUnderAFreshNameIsThePartsKind)
{
    using testing_support::ErrorKind;
    EXPECT_EQ(ErrorKind("Sch_X", "/word/footer1_12.xml", "d"), "Sch_X in /word/footer1.xml: d");
    EXPECT_EQ(ErrorKind("Sch_X", "/word/my_part.xml", "d"), "Sch_X in /word/my_part.xml: d");
    EXPECT_EQ(ErrorKind("Sch_X", "/word/footer_.xml", "d"), "Sch_X in /word/footer_.xml: d");
}

// The entries zipped into a file, in their order.
void WritePackage(const std::filesystem::path& file, const PackageEntries& entries)
{
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The validator rewrites an empty external relationship target in the file it opens; the
// file it was asked about must stay as it was, since it may be a test's input.
TEST(ValidatorErrorKinds, LeavesTheFileItChecksAsItWas)
{
    const auto validator = testing_support::FindValidator();
    if (!validator)
        GTEST_SKIP() << "no OOXML validator here";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("validated-" + std::to_string(getpid()) + ".docx");
    Changes changes{.body = kSoundBody};
    changes.main_relationships = Relationship("rId9", "hyperlink", "\" TargetMode=\"External");
    WritePackage(file, Package(changes));
    const std::string before = FileBytes(file);
    testing_support::ValidatorErrorKinds(*validator, file);
    const std::string after = FileBytes(file);
    std::filesystem::remove(file);
    EXPECT_EQ(after, before);
}

// Bytes held in memory read as the file holding them does; bytes that are no zip are refused
// under the name given.
TEST(ReadPackageEntries, BytesInMemoryReadAsTheirFile)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("entries-" + std::to_string(getpid()) + ".docx");
    const PackageEntries entries = Package({.body = kSoundBody});
    WritePackage(file, entries);
    const std::string bytes = FileBytes(file);
    const PackageEntries from_file = testing_support::ReadPackageEntries(file);
    std::filesystem::remove(file);
    EXPECT_EQ(testing_support::ReadPackageEntries(bytes, "in memory"), entries);
    EXPECT_EQ(from_file, entries);
    try {
        testing_support::ReadPackageEntries(std::string("not a zip"), "in memory");
        ADD_FAILURE() << "bytes that are no zip were read";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("in memory: cannot be opened as a zip", 0), 0u) << error.what();
    }
}

// A package declaring an entry larger than its compressed bytes can hold (a fuzzer's: 4 GB in a
// 4 KB file) is refused before anything is set aside for it.
TEST(ReadPackageEntries, ADeclaredSizeTheDataCannotHoldIsRefused)
{
    const std::string bytes = FileBytes(std::filesystem::path(FILL_SOURCE_DIR) / "tests" / "fuzz-regressions" / "package" /
                                        "oom-declared-4gb-entry");
    try {
        testing_support::ReadPackageEntries(bytes, "lying.docx");
        ADD_FAILURE() << "the lying package was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("bytes uncompressed, more than the checks read"), std::string::npos)
            << error.what();
    }
}

TEST(NewKinds, KindsNoInputHad)
{
    EXPECT_EQ(testing_support::NewKinds({{"a"}, {"b"}}, {"a", "b", "c"}), std::vector<std::string>{"c"});
}

} // namespace
