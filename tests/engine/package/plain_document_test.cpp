// Macro-enabled documents and templates become plain documents at load, as Word makes them when
// it saves them as .docx: the saved copy has the document's main content type and no VBA
// project, data, key map or toolbars, and nothing that named them; a plain document's content
// types and relationships are written back as they were.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine_test;
using engine::Document;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const std::string kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A package whose main part has `main_type`, with a VBA project (and its data part), key-map
// customizations and attached toolbars when `macros`.
Entries Package(const std::string& main_type, bool macros) {
    std::string types = kDeclaration +
                        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>)";
    if (macros) types += R"(<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>)";
    types += R"(<Override PartName="/word/document.xml" ContentType=")" + main_type + R"("/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)";
    if (macros)
        types += R"(<Override PartName="/word/vbaData.xml" ContentType="application/vnd.ms-word.vbaData+xml"/><Override PartName="/word/customizations.xml" ContentType="application/vnd.ms-word.keyMapCustomizations+xml"/><Override PartName="/word/attachedToolbars.bin" ContentType="application/vnd.ms-word.attachedToolbars"/>)";
    types += "</Types>";
    std::string rels = kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                       kRelationships + R"(styles" Target="styles.xml"/>)";
    if (macros)
        rels += R"(<Relationship Id="rId2" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" Target="vbaProject.bin"/><Relationship Id="rId3" Type="http://schemas.microsoft.com/office/2006/relationships/keyMapCustomizations" Target="customizations.xml"/><Relationship Id="rId4" Type="http://schemas.microsoft.com/office/2006/relationships/attachedToolbars" Target="attachedToolbars.bin"/>)";
    rels += "</Relationships>";
    Entries entries{
        {"[Content_Types].xml", types},
        {"_rels/.rels", kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                            kRelationships + R"(officeDocument" Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml", kDeclaration + R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:bookmarkStart w:id="0" w:name="Номер"/><w:bookmarkEnd w:id="0"/></w:p><w:sectPr/></w:body></w:document>)"},
        {"word/_rels/document.xml.rels", rels},
        {"word/styles.xml", kDeclaration + R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)"},
    };
    if (macros) {
        entries.push_back({"word/vbaProject.bin", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 VBA", 12)});
        entries.push_back({"word/_rels/vbaProject.bin.rels",
                           kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.microsoft.com/office/2006/relationships/wordVbaData" Target="vbaData.xml"/></Relationships>)"});
        entries.push_back({"word/vbaData.xml", kDeclaration + R"(<wne:vbaSuppData xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml"/>)"});
        entries.push_back({"word/customizations.xml", kDeclaration + R"(<wne:tcg xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml"/>)"});
        entries.push_back({"word/attachedToolbars.bin", "toolbars"});
    }
    return entries;
}

class PlainDocumentTest : public ::testing::Test {
protected:
    Entries Resaved(const Entries& entries) {
        WriteZip(dir_ / "in.docx", entries);
        auto document = Document::Load(dir_ / "in.docx");
        EXPECT_EQ(document->BookmarkNames(), std::vector<std::string>{"Номер"});
        document->Save(dir_ / "out.docx");
        return ReadZip(dir_ / "out.docx");
    }
    TempDir dir_;
};

TEST_F(PlainDocumentTest, MacroEnabledAndTemplatePackagesBecomeDocuments) {
    const struct {
        const char* main_type;
        bool macros;
    } cases[] = {
        {"application/vnd.ms-word.document.macroEnabled.main+xml", true},
        {"application/vnd.ms-word.template.macroEnabledTemplate.main+xml", true},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml", false},
        // A plain document's type with a VBA project beside it, as a renamed .docm may be.
        {kDocumentType.c_str(), true},
    };
    for (const auto& c : cases) {
        const Entries saved = Resaved(Package(c.main_type, c.macros));
        const std::string types = EntryOf(saved, "[Content_Types].xml");
        EXPECT_THAT(types, HasSubstr(R"(<Override PartName="/word/document.xml" ContentType=")" + kDocumentType + R"("/>)")) << c.main_type;
        for (const char* gone : {"vbaProject", "vbaData", "customizations", "attachedToolbars", "macroEnabled", "template.main"})
            EXPECT_THAT(types, Not(HasSubstr(gone))) << c.main_type;
        EXPECT_THAT(EntryOf(saved, "word/_rels/document.xml.rels"), Not(HasSubstr("microsoft.com/office/2006/relationships"))) << c.main_type;
        EXPECT_THAT(EntryOf(saved, "word/_rels/document.xml.rels"), HasSubstr(R"(Target="styles.xml")")) << c.main_type;
        for (const auto& [name, bytes] : saved)
            EXPECT_THAT(name, Not(testing::AnyOf(HasSubstr("vba"), HasSubstr("customizations"), HasSubstr("Toolbars")))) << c.main_type;
    }
}

TEST_F(PlainDocumentTest, APlainDocumentKeepsItsContentTypesAndRelationships) {
    const Entries plain = Package(kDocumentType, false);
    const Entries saved = Resaved(plain);
    EXPECT_EQ(EntryOf(saved, "[Content_Types].xml"), EntryOf(plain, "[Content_Types].xml"));
    EXPECT_EQ(EntryOf(saved, "word/_rels/document.xml.rels"), EntryOf(plain, "word/_rels/document.xml.rels"));
}

} // namespace
