// Loading and saving packages: byte-identical round trips, refusals, valid XML from any text.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>

using namespace engine_test;
using engine::Document;
using engine::LoadError;

namespace {

const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// A package as Word writes it, with parts the engine never parses, one named beyond ASCII.
Entries WordLikePackage() {
    // The length is given because the data holds zero bytes: built from the literal alone, the
    // string would end at the first of them, after 8 of its 16 bytes.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Tests reach into this list by position: [1] is the package relationships and [2] the main
    // part. New entries belong after these, or those tests would edit the wrong part.
    return {
        {"[Content_Types].xml",
         std::string(kDeclaration) +
             R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="png" ContentType="image/png"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/><Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/></Types>)"},
        {"_rels/.rels",
         std::string(kDeclaration) +
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/word/document.xml"/></Relationships>)"},
        {"word/document.xml",
         std::string(kDeclaration) +
             R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
  <w:body>
    <w:p><w:r><w:t>Акт </w:t></w:r><w:r><w:t xml:space="preserve"> </w:t></w:r></w:p>
    <w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>
    <w:p/>
    <w:sectPr><w:headerReference w:type="default" r:id="rId3"/></w:sectPr>
  </w:body>
</w:document>)"},
        {"word/_rels/document.xml.rels",
         std::string(kDeclaration) +
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/></Relationships>)"},
        {"word/styles.xml", std::string(kDeclaration) + R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)"},
        {"word/header1.xml", std::string(kDeclaration) + R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:p/></w:hdr>)"},
        {"word/media/image1.png", png},
        {"customXml/item1.xml", "<root>  spaces kept\t</root>"},
        // A name beyond ASCII, in UTF-8 as zips write names.
        {"customXml/\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5.xml", "<root/>"},
    };
}

class PackageTest : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(PackageTest, UneditedDocumentSavesEveryEntryByteForByte) {
    Entries original = WordLikePackage();
    WriteZip(dir_ / "in.docx", original);
    Document::Load(dir_ / "in.docx")->Save(dir_ / "out.docx");
    // Names, order and contents are all compared, including the tab and double spaces in
    // customXml/item1.xml and the line breaks between the main part's elements.
    EXPECT_EQ(ReadZip(dir_ / "out.docx"), original);
}

// Moving the selection to where Word always shows a paragraph (after a body's last table, into
// an empty body) is no edit: nothing is written differently.
TEST_F(PackageTest, SelectionAtAParagraphWordAlwaysShowsChangesNothing) {
    // The first body ends in a table with no paragraph after it, the second has no paragraph at
    // all. In both, the end of the story is a place with no paragraph element in the XML to hold
    // the selection.
    for (const char* body : {"<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:sectPr/>", "<w:sectPr/>"}) {
        Entries original = WordLikePackage();
        original[2].second = std::string(kDeclaration) +
                             R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" + body +
                             "</w:body></w:document>";
        WriteZip(dir_ / "in.docx", original);
        auto document = Document::Load(dir_ / "in.docx");
        document->Select();
        // The selection moves to the end but nothing is typed, so a paragraph added to the tree
        // merely to hold the selection would show up in the comparison below.
        document->Selection().EndKey(engine::Unit::Story);
        document->Save(dir_ / "out.docx");
        EXPECT_EQ(ReadZip(dir_ / "out.docx"), original) << body;
    }
}

TEST_F(PackageTest, FilledDocumentChangesOnlyTheMainPartAndReloads) {
    Entries original = WordLikePackage();
    WriteZip(dir_ / "in.docx", original);
    auto document = Document::Load(dir_ / "in.docx");
    // This cell holds just an empty paragraph, so the typed text has no existing run to go into.
    document->SelectCell(1, 1, 2);
    document->Selection().TypeText("new value");
    document->Save(dir_ / "in.docx");  // over the loaded file

    Entries saved = ReadZip(dir_ / "in.docx");
    // An assertion that stops the test, since the loop below indexes both lists by the same i and
    // would run past the end of a shorter one.
    ASSERT_EQ(saved.size(), original.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].first, original[i].first);
        // The main part is left out because it holds the edit; its contents are checked through
        // the reload below.
        if (saved[i].first != "word/document.xml") {
            EXPECT_EQ(saved[i].second, original[i].second) << saved[i].first;
        }
    }
    EXPECT_THAT(EntryOf(saved, "word/document.xml"), ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    auto reloaded = Document::Load(dir_ / "in.docx");
    EXPECT_EQ(reloaded->CellText(1, 1, 2), "new value");
    EXPECT_EQ(reloaded->CellText(1, 1, 1), "old");
    // The two spaces after "Акт" come from two runs: the trailing one of the first, kept though
    // that run has no xml:space attribute, and the preserved one of the second. The line breaks
    // and indents between elements add no paragraphs, and the last "P " is the empty paragraph
    // after the table.
    EXPECT_EQ(reloaded->Outline(), (std::vector<std::string>{"P Акт  ", "T 1 x 2", "P "}));
    // No temporary file may stay beside the document once the save is done.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "in.docx.tmp"));
}

TEST_F(PackageTest, ContentTypesEntryIsWrittenFirst) {
    Entries entries = WordLikePackage();
    // Rotating by one moves [Content_Types].xml from the front to the very end, so the order read
    // cannot give the expected result by itself.
    std::rotate(entries.begin(), entries.begin() + 1, entries.end());
    WriteZip(dir_ / "in.docx", entries);
    Document::Load(dir_ / "in.docx")->Save(dir_ / "out.docx");
    EXPECT_EQ(ReadZip(dir_ / "out.docx").front().first, "[Content_Types].xml");
}

TEST_F(PackageTest, MainPartIsFoundThroughThePackageRelationships) {
    Entries entries = WordLikePackage();
    // This target is relative, while the one in WordLikePackage starts with a slash; both forms
    // have to lead to an entry name without a leading slash.
    entries[1].second = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/main.xml"/></Relationships>)";
    // Just the entry is renamed: the content types still name /word/document.xml, and the load has
    // to succeed all the same. The .dat extension must not matter either.
    entries[2].first = "word/main.xml";
    WriteZip(dir_ / "renamed.dat", entries);
    EXPECT_EQ(Document::Load(dir_ / "renamed.dat")->TableCount(), 1);
}

TEST_F(PackageTest, RefusesWhatIsNotAWordPackage) {
    std::ofstream(dir_ / "legacy.doc", std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13);
    std::ofstream(dir_ / "text.docx") << "just some text";
    std::ofstream(dir_ / "zero.docx") << "";
    // A readable zip that lacks both relationships and a main part, so it gets past the checks on
    // the leading bytes and is refused for its contents.
    WriteZip(dir_ / "empty.docx", {{"[Content_Types].xml", "<Types/>"}});
    // missing.docx is deliberately never created. Its message ends in a colon because the reason
    // that follows is left open.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"legacy.doc", ": a legacy binary Word document (OLE compound file), not Office Open XML"},
        {"text.docx", ": not a Word document package"},
        {"zero.docx", ": an empty file, not a Word document package"},
        {"empty.docx", ": has no word/document.xml"},
        {"missing.docx", ": cannot be read: "},
    };
    for (const auto& [name, message] : cases) {
        std::string file = (dir_ / name).string();
        try {
            Document::Load(file);
            ADD_FAILURE() << name << " loaded";
        } catch (const LoadError& error) {
            // Just the start is compared, which is what lets the reason after "cannot be read: "
            // vary. The path must come first, exactly as it was passed to Load.
            EXPECT_THAT(error.what(), ::testing::StartsWith(file + message)) << name;
        }
    }
}

TEST(FromBodyXml, RejectsMalformedBodyWithLoadError) {
    // The run is still open when the paragraph closes, so the XML does not parse; the failure must
    // surface as LoadError, as it does for a bad file.
    EXPECT_THROW(Body("<w:p><w:r></w:p>"), LoadError);
}

TEST(FromBodyXml, BuildsAPackageThatSavesAndReloads) {
    TempDir dir;
    Body(P("x") + T({{"a"}}) + "<w:p/>")->Save(dir / "built.docx");
    Entries saved = ReadZip(dir / "built.docx");
    EXPECT_EQ(saved.front().first, "[Content_Types].xml");
    // The body mentions no styles, so a non-empty styles part shows that the package built around
    // it supplies one.
    EXPECT_NE(EntryOf(saved, "word/styles.xml"), "");
    EXPECT_EQ(Document::Load(dir / "built.docx")->Outline(), (std::vector<std::string>{"P x", "T 1 x 1", "P "}));
}

TEST(TypedText, AnyCharactersGiveWellFormedXmlThatReloads) {
    // Each pair is the text typed and the text expected back. Control characters that XML 1.0
    // cannot hold are dropped, as is U+FFFE, the lone character of the last case. Each byte that
    // is not valid UTF-8 becomes one U+FFFD, so two bad bytes give two. The literal after \x01 is
    // split because "\x01b" would be read as a single longer escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<&>\"'", "<&>\"'"},
        {"a\x01" "b\x02\x1b" "c", "abc"},
        {"  padded  ", "  padded  "},
        {"tab\there", "tab\there"},
        {"bad \xff\xfe utf", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf"},
        {"\xEF\xBF\xBE", ""},
    };
    TempDir dir;
    for (const auto& [typed, expected] : cases) {
        auto document = Body(T({{"old"}}) + "<w:p/>");
        document->SelectCell(1, 1, 1);
        document->Selection().TypeText(typed);
        pugi::xml_document xml;
        // The serialized part goes through a separate parse here, so malformed output is reported
        // as such and not just as a failed reload.
        EXPECT_TRUE(xml.load_string(document->MainPartXml().c_str())) << typed;
        document->Save(dir / "typed.docx");
        // When nothing is left of the typed text, the cell keeps "old": the selected content is
        // replaced only if there is something to put in its place.
        std::string want = expected.empty() ? "old" : expected;
        EXPECT_EQ(Document::Load(dir / "typed.docx")->CellText(1, 1, 1), want) << typed;
    }
}

} // namespace
