// Strict Open XML packages read as Word reads them: converted to Transitional at load, so that
// tables and bookmarks are found and the saved package is Transitional throughout.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine_test;
using engine::Document;
using engine::LoadError;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const std::string kStrictWord = "http://purl.oclc.org/ooxml/wordprocessingml/main";
const std::string kStrictTypes = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
const std::string kTransitionalTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A package as Word saves it as "Strict Open XML Document", its body `body`; `office_document`
// is the type of the package's relationship to the main part and `word` the main part's
// WordprocessingML namespace.
Entries StrictPackage(const std::string& body, const std::string& office_document = kStrictTypes + "officeDocument",
                      const std::string& word = kStrictWord) {
    return {
        {"[Content_Types].xml",
         kDeclaration +
             R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/><Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/></Types>)"},
        {"_rels/.rels",
         kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
             office_document + R"(" Target="word/document.xml"/><Relationship Id="rId2" Type=")" + kStrictTypes +
             R"(extendedProperties" Target="docProps/app.xml"/></Relationships>)"},
        {"word/document.xml",
         kDeclaration + R"(<w:document xmlns:w=")" + word +
             R"(" xmlns:r="http://purl.oclc.org/ooxml/officeDocument/relationships" xmlns:wp="http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing" xmlns:a="http://purl.oclc.org/ooxml/drawingml/main" w:conformance="strict"><w:body>)" +
             body + R"(<w:sectPr><w:pgSz w:w="595.3pt" w:h="841.9pt"/></w:sectPr></w:body></w:document>)"},
        {"word/_rels/document.xml.rels",
         kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
             kStrictTypes + R"(styles" Target="styles.xml"/></Relationships>)"},
        {"word/styles.xml", kDeclaration + R"(<w:styles xmlns:w=")" + kStrictWord +
                                R"("><w:style w:type="paragraph" w:styleId="Normal"><w:pPr><w:jc w:val="both"/><w:ind w:firstLine="1cm"/></w:pPr></w:style></w:styles>)"},
        {"docProps/app.xml", kDeclaration + R"(<Properties xmlns="http://purl.oclc.org/ooxml/officeDocument/extendedProperties" xmlns:vt="http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"><Application>Microsoft Office Word</Application></Properties>)"},
    };
}

const std::string kTableAndBookmark =
    R"(<w:p><w:bookmarkStart w:id="0" w:name="Номер"/><w:r><w:t>Участок</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>)"
    R"(<w:tbl><w:tblPr><w:tblW w:w="100%" w:type="pct"/></w:tblPr><w:tblGrid><w:gridCol w:w="1in"/></w:tblGrid>)"
    R"(<w:tr><w:tc><w:p><w:r><w:t>Площадь</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)";

class StrictPackageTest : public ::testing::Test {
protected:
    std::unique_ptr<Document> Loaded(const Entries& entries) {
        WriteZip(dir_ / "strict.docx", entries);
        return Document::Load(dir_ / "strict.docx");
    }
    TempDir dir_;
};

TEST_F(StrictPackageTest, TablesAndBookmarksAreFoundAndTheSavedPackageIsTransitional) {
    auto document = Loaded(StrictPackage(kTableAndBookmark));
    EXPECT_EQ(document->TableCount(), 1);
    EXPECT_EQ(document->CellText(1, 1, 1), "Площадь");
    EXPECT_EQ(document->BookmarkText("номер"), "Участок");
    document->Save(dir_ / "out.docx");
    const Entries saved = ReadZip(dir_ / "out.docx");
    for (const auto& [name, bytes] : saved) {
        EXPECT_THAT(bytes, Not(HasSubstr("purl.oclc.org"))) << name;
        EXPECT_THAT(bytes, Not(HasSubstr("conformance"))) << name;
    }
    EXPECT_THAT(EntryOf(saved, "_rels/.rels"), HasSubstr(R"(Type=")" + kTransitionalTypes + R"(officeDocument")"));
    EXPECT_THAT(EntryOf(saved, "_rels/.rels"), HasSubstr(R"(Type=")" + kTransitionalTypes + R"(extended-properties")"));
    EXPECT_THAT(EntryOf(saved, "word/_rels/document.xml.rels"), HasSubstr(R"(Type=")" + kTransitionalTypes + R"(styles" Target="styles.xml")"));
    EXPECT_THAT(EntryOf(saved, "docProps/app.xml"), HasSubstr(R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)"));
    EXPECT_THAT(EntryOf(saved, "word/styles.xml"), HasSubstr(R"(<w:jc w:val="both"/><w:ind w:firstLine="567"/>)"));
    EXPECT_EQ(EntryOf(saved, "[Content_Types].xml"), StrictPackage("")[0].second);  // the same in both forms
    EXPECT_THAT(EntryOf(saved, "word/document.xml"),
                HasSubstr(R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"));
    EXPECT_THAT(EntryOf(saved, "word/document.xml"), HasSubstr(R"(<w:pgSz w:w="11906" w:h="16838"/>)"));
}

TEST_F(StrictPackageTest, ValueFormsAreWrittenAsTransitionalOnes) {
    struct Case {
        const char* strict;
        const char* transitional;
    } cases[] = {
        {R"(<w:jc w:val="start"/>)", R"(<w:jc w:val="left"/>)"},
        {R"(<w:jc w:val="end"/>)", R"(<w:jc w:val="right"/>)"},
        {R"(<w:jc w:val="center"/>)", R"(<w:jc w:val="center"/>)"},
        {R"(<w:ind w:start="1in" w:end="10pt" w:hanging="0.5cm" w:startChars="100"/>)", R"(<w:ind w:left="1440" w:right="200" w:hanging="283" w:leftChars="100"/>)"},
        {R"(<w:spacing w:before="6pt" w:after="120"/>)", R"(<w:spacing w:before="120" w:after="120"/>)"},
        {R"(<w:tblW w:w="50%" w:type="pct"/>)", R"(<w:tblW w:w="2500" w:type="pct"/>)"},
        {R"(<w:tcW w:w="2.5in" w:type="dxa"/>)", R"(<w:tcW w:w="3600" w:type="dxa"/>)"},
        {R"(<w:tblCellMar><w:start w:w="5.4pt" w:type="dxa"/><w:end w:w="108" w:type="dxa"/></w:tblCellMar>)",
         R"(<w:tblCellMar><w:left w:w="108" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar>)"},
        {R"(<w:tcBorders><w:start w:val="single" w:sz="4"/><w:end w:val="nil"/></w:tcBorders>)",
         R"(<w:tcBorders><w:left w:val="single" w:sz="4"/><w:right w:val="nil"/></w:tcBorders>)"},
        {R"(<w:sz w:val="14pt"/><w:szCs w:val="28"/>)", R"(<w:sz w:val="28"/><w:szCs w:val="28"/>)"},
        {R"(<w:w w:val="150%"/>)", R"(<w:w w:val="150"/>)"},
        {R"(<w:trHeight w:val="-12.5pt"/>)", R"(<w:trHeight w:val="-250"/>)"},
        // Left as they are: on/off values Strict writes are Transitional ones too, and a text that
        // looks like a length is no length.
        {R"(<w:b w:val="true"/><w:i w:val="0"/>)", R"(<w:b w:val="true"/><w:i w:val="0"/>)"},
        {R"(<w:pStyle w:val="12pt"/>)", R"(<w:pStyle w:val="12pt"/>)"},
        {R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:lvlJc w:val="end"/></w:lvl>)", R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:lvlJc w:val="right"/></w:lvl>)"},
        {R"(<wp:inline><wp:extent cx="1in" cy="36pt"/><wp:docPr id="1" name="75%"/><a:graphic><a:graphicData uri="http://purl.oclc.org/ooxml/drawingml/picture"><a:lumMod val="75%"/></a:graphicData></a:graphic></wp:inline>)",
         R"(<wp:inline><wp:extent cx="914400" cy="457200"/><wp:docPr id="1" name="75%"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><a:lumMod val="75000"/></a:graphicData></a:graphic></wp:inline>)"},
        {R"(<wp:positionH relativeFrom="column"><wp:posOffset>-0.5in</wp:posOffset></wp:positionH>)", R"(<wp:positionH relativeFrom="column"><wp:posOffset>-457200</wp:posOffset></wp:positionH>)"},
    };
    for (const Case& c : cases) {
        auto document = Loaded(StrictPackage(std::string("<w:p><w:pPr>") + c.strict + "</w:pPr></w:p>"));
        EXPECT_THAT(document->MainPartXml(), HasSubstr(std::string("<w:p><w:pPr>") + c.transitional + "</w:pPr></w:p>")) << c.strict;
    }
}

TEST_F(StrictPackageTest, StrictIsKnownByTheMainPartsRelationshipOrItsRootNamespace) {
    const std::string transitional_type = kTransitionalTypes + "officeDocument";
    const std::string transitional_word = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    struct Case {
        std::string office_document;
        std::string word;
        bool converted;
    } cases[] = {
        {kStrictTypes + "officeDocument", kStrictWord, true},
        {transitional_type, kStrictWord, true},
        {kStrictTypes + "officeDocument", transitional_word, true},
        {transitional_type, transitional_word, false},
    };
    for (const Case& c : cases) {
        const Entries original = StrictPackage(kTableAndBookmark, c.office_document, c.word);
        Loaded(original)->Save(dir_ / "out.docx");
        const Entries saved = ReadZip(dir_ / "out.docx");
        EXPECT_EQ(EntryOf(saved, "word/styles.xml") != EntryOf(original, "word/styles.xml"), c.converted) << c.office_document << " " << c.word;
        EXPECT_EQ(EntryOf(saved, "_rels/.rels").find("purl.oclc.org") == std::string::npos, c.converted) << c.office_document << " " << c.word;
    }
}

TEST_F(StrictPackageTest, APartThatIsNotWellFormedIsRefusedByName) {
    Entries entries = StrictPackage(kTableAndBookmark);
    for (auto& [name, bytes] : entries)
        if (name == "word/styles.xml") bytes = "<w:styles xmlns:w=\"" + kStrictWord + "\"><w:style></w:styles>";
    WriteZip(dir_ / "strict.docx", entries);
    try {
        Document::Load(dir_ / "strict.docx");
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& error) {
        EXPECT_THAT(error.what(), HasSubstr("word/styles.xml is not well-formed XML"));
    }
}

} // namespace
