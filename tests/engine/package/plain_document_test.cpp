// Macro-enabled documents and templates become plain documents at load, as Word makes them when
// it saves them as .docx: the saved copy has the document's main content type and no VBA
// project, data, key map or toolbars, and nothing that named them. A plain document is written
// back as it was, its key map and toolbars included; only a VBA project beside it goes.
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

// The macro parts a package may hold.
enum MacroParts { kNoMacroParts = 0, kVbaProject = 1, kKeyMap = 2, kToolbars = 4, kAllMacroParts = 7 };

// A package whose main part has `main_type`, with the VBA project (and its data part), the
// key-map customizations and the attached toolbars `parts` names.
Entries Package(const std::string& main_type, int parts) {
    std::string types = kDeclaration +
                        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>)";
    if (parts & kVbaProject) types += R"(<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>)";
    types += R"(<Override PartName="/word/document.xml" ContentType=")" + main_type + R"("/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)";
    if (parts & kVbaProject) types += R"(<Override PartName="/word/vbaData.xml" ContentType="application/vnd.ms-word.vbaData+xml"/>)";
    if (parts & kKeyMap) types += R"(<Override PartName="/word/customizations.xml" ContentType="application/vnd.ms-word.keyMapCustomizations+xml"/>)";
    if (parts & kToolbars) types += R"(<Override PartName="/word/attachedToolbars.bin" ContentType="application/vnd.ms-word.attachedToolbars"/>)";
    types += "</Types>";
    std::string rels = kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                       kRelationships + R"(styles" Target="styles.xml"/>)";
    if (parts & kVbaProject) rels += R"(<Relationship Id="rId2" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" Target="vbaProject.bin"/>)";
    if (parts & kKeyMap) rels += R"(<Relationship Id="rId3" Type="http://schemas.microsoft.com/office/2006/relationships/keyMapCustomizations" Target="customizations.xml"/>)";
    if (parts & kToolbars) rels += R"(<Relationship Id="rId4" Type="http://schemas.microsoft.com/office/2006/relationships/attachedToolbars" Target="attachedToolbars.bin"/>)";
    rels += "</Relationships>";
    Entries entries{
        {"[Content_Types].xml", types},
        {"_rels/.rels", kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                            kRelationships + R"(officeDocument" Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml", kDeclaration + R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:bookmarkStart w:id="0" w:name="Номер"/><w:bookmarkEnd w:id="0"/></w:p><w:sectPr/></w:body></w:document>)"},
        {"word/_rels/document.xml.rels", rels},
        {"word/styles.xml", kDeclaration + R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)"},
    };
    if (parts & kVbaProject) {
        entries.push_back({"word/vbaProject.bin", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 VBA", 12)});
        entries.push_back({"word/_rels/vbaProject.bin.rels",
                           kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.microsoft.com/office/2006/relationships/wordVbaData" Target="vbaData.xml"/></Relationships>)"});
        entries.push_back({"word/vbaData.xml", kDeclaration + R"(<wne:vbaSuppData xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml"/>)"});
    }
    // Word's key map: Alt+Ctrl+N bound to a built-in command.
    if (parts & kKeyMap)
        entries.push_back({"word/customizations.xml",
                           kDeclaration + R"(<wne:tcg xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml"><wne:keymaps><wne:keymap wne:kcmPrimary="064E"><wne:wch wne:val="0000004E"/></wne:keymap></wne:keymaps></wne:tcg>)"});
    if (parts & kToolbars) entries.push_back({"word/attachedToolbars.bin", "toolbars"});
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
        int parts;
    } cases[] = {
        {"application/vnd.ms-word.document.macroEnabled.main+xml", kAllMacroParts},
        {"application/vnd.ms-word.template.macroEnabledTemplate.main+xml", kAllMacroParts},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml", kNoMacroParts},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml", kKeyMap | kToolbars},
    };
    for (const auto& c : cases) {
        const Entries saved = Resaved(Package(c.main_type, c.parts));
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

TEST_F(PlainDocumentTest, APlainDocumentIsWrittenBackAsItWas) {
    for (int parts : {int(kNoMacroParts), int(kKeyMap), int(kToolbars), kKeyMap | kToolbars}) {
        const Entries plain = Package(kDocumentType, parts);
        EXPECT_EQ(Resaved(plain), plain) << "macro parts " << parts;
    }
}

// A plain document's type with a VBA project beside it, as a renamed .docm may be: the VBA
// project goes with its data part, the document's own key map and toolbars stay.
TEST_F(PlainDocumentTest, APlainDocumentLosesOnlyAVbaProject) {
    const Entries plain = Package(kDocumentType, kAllMacroParts);
    const Entries saved = Resaved(plain);
    const std::string types = EntryOf(saved, "[Content_Types].xml"), rels = EntryOf(saved, "word/_rels/document.xml.rels");
    for (const char* gone : {"vbaProject", "vbaData"}) {
        EXPECT_THAT(types, Not(HasSubstr(gone)));
        EXPECT_THAT(rels, Not(HasSubstr(gone)));
    }
    for (const auto& [name, bytes] : saved) EXPECT_THAT(name, Not(HasSubstr("vba")));
    EXPECT_THAT(types, HasSubstr(R"(<Override PartName="/word/customizations.xml" ContentType="application/vnd.ms-word.keyMapCustomizations+xml"/>)"));
    EXPECT_THAT(types, HasSubstr(R"(<Override PartName="/word/attachedToolbars.bin" ContentType="application/vnd.ms-word.attachedToolbars"/>)"));
    EXPECT_THAT(rels, HasSubstr(R"(relationships/keyMapCustomizations" Target="customizations.xml"/>)"));
    EXPECT_THAT(rels, HasSubstr(R"(relationships/attachedToolbars" Target="attachedToolbars.bin"/>)"));
    for (const char* kept : {"word/customizations.xml", "word/attachedToolbars.bin"}) EXPECT_EQ(EntryOf(saved, kept), EntryOf(plain, kept)) << kept;
}

} // namespace
