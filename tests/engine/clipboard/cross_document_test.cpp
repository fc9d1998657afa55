// Pasting into another document: the parts pasted content refers to come along under fresh
// names and relationship ids, and every namespace prefix it uses stays declared.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace engine_test;
using engine::Document;
using engine::Unit;
using ::testing::HasSubstr;

namespace {

const std::string kTypes =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="png" ContentType="image/png"/>)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)";
const std::string kPackageRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
const std::string kImageType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

std::string DocumentXml(const std::string& extra_namespaces, const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )" +
           extra_namespaces + "><w:body>" + body + "<w:sectPr/></w:body></w:document>";
}

class CrossDocumentPaste : public ::testing::Test {
protected:
    void SetUp() override {
        WriteZip(dir_ / "a.docx",
                 {{"[Content_Types].xml", kTypes + "</Types>"},
                  {"_rels/.rels", kPackageRels},
                  {"word/document.xml", DocumentXml(R"(xmlns:x="urn:a")", P("A") + T({{"a"}}) + P("") + P(""))},
                  {"word/_rels/document.xml.rels",
                   R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                       kImageType + R"(" Target="media/image1.png"/></Relationships>)"},
                  {"word/media/image1.png", "A's picture"}});
        const std::string drawing =
            R"(<w:r><w:drawing><wp:inline><wp:docPr id="1" name="Picture 1"/><a:graphic><a:graphicData><a:blip r:embed="rId7"/><a:blip r:link="rId9"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>)";
        WriteZip(dir_ / "b.docx",
                 {{"[Content_Types].xml", kTypes + R"(<Default Extension="emf" ContentType="image/x-emf"/></Types>)"},
                  {"_rels/.rels", kPackageRels},
                  {"word/document.xml",
                   DocumentXml(R"(xmlns:x="urn:b" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")",
                               R"(<w:tbl><w:tr><w:tc><w:p x:tag="b"><w:r><w:rPr><w14:ligatures w14:val="all"/></w:rPr><w:t>B</w:t></w:r>)" + drawing +
                                   R"(<w:hyperlink r:id="rId8"><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p></w:tc></w:tr></w:tbl><w:p/>)")},
                  {"word/_rels/document.xml.rels",
                   R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId7" Type=")" + kImageType + R"(" Target="media/image1.png"/>)"
                   R"(<Relationship Id="rId9" Type=")" + kImageType + R"(" Target="/word/media/chart.emf"/>)"
                   R"(<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.org/" TargetMode="External"/></Relationships>)"},
                  {"word/media/image1.png", "B's picture"},
                  {"word/media/chart.emf", "B's chart"}});
    }

    TempDir dir_;
};

TEST_F(CrossDocumentPaste, CarriesReferencedPartsUnderFreshNamesAndIds) {
    auto a = Document::Load(dir_ / "a.docx");
    auto b = Document::Load(dir_ / "b.docx");
    b->SelectTable(1);
    b->Selection().Copy();
    a->Selection().EndKey(Unit::Story);
    a->Selection().PasteAndFormat(0);
    a->Save(dir_ / "filled.docx");

    Entries saved = ReadZip(dir_ / "filled.docx");
    EXPECT_EQ(EntryOf(saved, "word/media/image1.png"), "A's picture");
    EXPECT_EQ(EntryOf(saved, "word/media/image1_1.png"), "B's picture");
    EXPECT_EQ(EntryOf(saved, "word/media/chart.emf"), "B's chart");
    EXPECT_THAT(EntryOf(saved, "[Content_Types].xml"), HasSubstr(R"(<Default Extension="emf" ContentType="image/x-emf"/>)"));

    pugi::xml_document rels, main;
    ASSERT_TRUE(rels.load_string(EntryOf(saved, "word/_rels/document.xml.rels").c_str()));
    ASSERT_TRUE(main.load_string(EntryOf(saved, "word/document.xml").c_str()));
    auto target_of = [&](const char* id) {
        return std::string(rels.child("Relationships").find_child_by_attribute("Relationship", "Id", id).attribute("Target").value());
    };
    auto blips = main.select_nodes("//a:blip");
    ASSERT_EQ(blips.size(), 2u);
    std::string embed = blips[0].node().attribute("r:embed").value();
    std::string link = blips[1].node().attribute("r:link").value();
    EXPECT_EQ(target_of(embed.c_str()), "media/image1_1.png");
    EXPECT_EQ(target_of(link.c_str()), "media/chart.emf");
    EXPECT_EQ(target_of("rId1"), "media/image1.png");
    std::string hyperlink = main.select_node("//w:hyperlink").node().attribute("r:id").value();
    EXPECT_EQ(target_of(hyperlink.c_str()), "https://example.org/");
    EXPECT_NE(embed, "rId1");
    EXPECT_NE(link, embed);

    // Prefixes: w14 is declared at the root; B's "x" means another URI in A, so it is renamed.
    pugi::xml_node root = main.document_element();
    EXPECT_STREQ(root.attribute("xmlns:w14").value(), "http://schemas.microsoft.com/office/word/2010/wordml");
    EXPECT_STREQ(root.attribute("xmlns:x").value(), "urn:a");
    EXPECT_STREQ(root.attribute("xmlns:x1").value(), "urn:b");
    EXPECT_STREQ(main.select_node("//w:tbl[2]//w:p").node().attribute("x1:tag").value(), "b");

    auto reloaded = Document::Load(dir_ / "filled.docx");
    EXPECT_EQ(reloaded->TableCount(), 2);
    EXPECT_EQ(reloaded->CellText(2, 1, 1), "B\x01site");
}

TEST_F(CrossDocumentPaste, CarriedPartBringsThePartsItRefersTo) {
    // A chart whose part names its workbook, whose part names a cycle back to the chart.
    const std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    WriteZip(dir_ / "chart.docx",
             {{"[Content_Types].xml", kTypes + R"(<Default Extension="xlsx" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"/>)"
                                               R"(<Override PartName="/word/charts/chart1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/></Types>)"},
              {"_rels/.rels", kPackageRels},
              {"word/document.xml", DocumentXml(R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart")",
                                                R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:drawing><wp:inline><wp:docPr id="1" name="Chart 1"/><a:graphic><a:graphicData>)"
                                                R"(<c:chart r:id="rId4"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)")},
              {"word/_rels/document.xml.rels", rels + R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart" Target="charts/chart1.xml"/></Relationships>)"},
              {"word/charts/chart1.xml", "<c:chartSpace/>"},
              {"word/charts/_rels/chart1.xml.rels",
               rels + R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/package" Target="../embeddings/Book.xlsx"/>)"
                      R"(<Relationship Id="rId2" Type="urn:loop" Target="chart1.xml"/></Relationships>)"},
              {"word/embeddings/Book.xlsx", "the workbook"}});
    // Pasted twice: the second copy finds the first's names taken.
    auto a = Document::Load(dir_ / "a.docx");
    auto chart = Document::Load(dir_ / "chart.docx");
    chart->SelectTable(1);
    chart->Selection().Copy();
    for (int i = 0; i < 2; ++i) {
        a->Selection().EndKey(Unit::Story);
        a->Selection().TypeParagraph();
        a->Selection().Paste();
    }
    a->Save(dir_ / "out.docx");
    Entries saved = ReadZip(dir_ / "out.docx");
    EXPECT_THAT(EntryOf(saved, "[Content_Types].xml"), HasSubstr(R"(<Default Extension="xlsx")"));
    for (const std::string suffix : {"", "_1"}) {
        EXPECT_EQ(EntryOf(saved, "word/charts/chart1" + suffix + ".xml"), "<c:chartSpace/>") << suffix;
        EXPECT_EQ(EntryOf(saved, "word/embeddings/Book" + suffix + ".xlsx"), "the workbook") << suffix;
        pugi::xml_document chart_rels;
        ASSERT_TRUE(chart_rels.load_string(EntryOf(saved, "word/charts/_rels/chart1" + suffix + ".xml.rels").c_str())) << suffix;
        EXPECT_EQ(std::string(chart_rels.select_node("//Relationship[@Id='rId1']/@Target").attribute().value()), "../embeddings/Book" + suffix + ".xlsx");
        EXPECT_EQ(std::string(chart_rels.select_node("//Relationship[@Id='rId2']/@Target").attribute().value()), "chart1" + suffix + ".xml");
    }
}

TEST_F(CrossDocumentPaste, ReferenceWhosePrefixTheContentDeclaresIsCarried) {
    // As a SmartArt drawing names its parts: the relationships prefix declared on the element.
    WriteZip(dir_ / "smart.docx",
             {{"[Content_Types].xml", kTypes + "</Types>"},
              {"_rels/.rels", kPackageRels},
              {"word/document.xml",
               DocumentXml("", R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:drawing><wp:inline><wp:docPr id="1" name="Diagram"/><a:graphic><a:graphicData>)"
                               R"(<dgm:relIds xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships" rel:dm="rId4"/>)"
                               R"(</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)")},
              {"word/_rels/document.xml.rels",
               R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramData" Target="diagrams/data1.xml"/></Relationships>)"},
              {"word/diagrams/data1.xml", "<dgm:dataModel/>"}});
    auto a = Document::Load(dir_ / "a.docx");
    auto smart = Document::Load(dir_ / "smart.docx");
    smart->SelectTable(1);
    smart->Selection().Copy();
    a->Selection().EndKey(Unit::Story);
    a->Selection().Paste();
    a->Save(dir_ / "out.docx");

    Entries saved = ReadZip(dir_ / "out.docx");
    pugi::xml_document main, rels;
    ASSERT_TRUE(main.load_string(EntryOf(saved, "word/document.xml").c_str()));
    ASSERT_TRUE(rels.load_string(EntryOf(saved, "word/_rels/document.xml.rels").c_str()));
    const std::string id = main.select_node("//dgm:relIds").node().attribute("rel:dm").value();
    ASSERT_FALSE(id.empty());
    EXPECT_NE(id, "rId4");  // A's rId4 would be another part, or none
    EXPECT_STREQ(rels.select_node(("//Relationship[@Id='" + id + "']/@Target").c_str()).attribute().value(), "diagrams/data1.xml");
    EXPECT_EQ(EntryOf(saved, "word/diagrams/data1.xml"), "<dgm:dataModel/>");
}

TEST_F(CrossDocumentPaste, PastingTwiceCopiesThePartsTwice) {
    auto a = Document::Load(dir_ / "a.docx");
    auto b = Document::Load(dir_ / "b.docx");
    b->SelectTable(1);
    b->Selection().Copy();
    for (int i = 0; i < 2; ++i) {
        a->Selection().EndKey(Unit::Story);
        a->Selection().TypeParagraph();
        a->Selection().Paste();
    }
    a->Save(dir_ / "twice.docx");
    Entries saved = ReadZip(dir_ / "twice.docx");
    EXPECT_EQ(EntryOf(saved, "word/media/image1_2.png"), "B's picture");
    EXPECT_EQ(EntryOf(saved, "word/media/chart_1.emf"), "B's chart");
    EXPECT_EQ(Document::Load(dir_ / "twice.docx")->TableCount(), 3);
}

TEST_F(CrossDocumentPaste, DamagedRelationshipsPartIsRefusedNotReplaced) {
    const std::string damaged = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relat";
    Entries entries = ReadZip(dir_ / "a.docx");
    for (auto& [name, bytes] : entries)
        if (name == "word/_rels/document.xml.rels") bytes = damaged;
    WriteZip(dir_ / "damaged.docx", entries);
    auto a = Document::Load(dir_ / "damaged.docx");
    auto b = Document::Load(dir_ / "b.docx");
    b->SelectTable(1);
    b->Selection().Copy();
    a->Selection().EndKey(Unit::Story);
    EXPECT_THROW(a->Selection().PasteAndFormat(0), engine::Error);
    a->Save(dir_ / "saved.docx");
    EXPECT_EQ(EntryOf(ReadZip(dir_ / "saved.docx"), "word/_rels/document.xml.rels"), damaged);
}

TEST_F(CrossDocumentPaste, RenamedPrefixIsRenamedInCompatibilityLists) {
    const std::string choice =
        R"(<w:p><mc:AlternateContent><mc:Choice Requires="x"><w:r><w:t>new</w:t></w:r></mc:Choice>)"
        R"(<mc:Fallback><w:r><w:t>old</w:t></w:r></mc:Fallback></mc:AlternateContent></w:p>)";
    WriteZip(dir_ / "c.docx",
             {{"[Content_Types].xml", kTypes + "</Types>"},
              {"_rels/.rels", kPackageRels},
              {"word/document.xml",
               DocumentXml(R"(xmlns:x="urn:b" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")",
                           "<w:tbl><w:tr><w:tc>" + choice + "</w:tc></w:tr></w:tbl><w:p/>")}});
    auto a = Document::Load(dir_ / "a.docx");
    auto c = Document::Load(dir_ / "c.docx");
    c->SelectTable(1);
    c->Selection().Copy();
    a->Selection().EndKey(Unit::Story);
    a->Selection().PasteAndFormat(0);
    pugi::xml_document main;
    ASSERT_TRUE(main.load_string(a->MainPartXml().c_str()));
    EXPECT_STREQ(main.document_element().attribute("xmlns:x1").value(), "urn:b");
    EXPECT_STREQ(main.select_node("//mc:Choice").node().attribute("Requires").value(), "x1");
}

TEST_F(CrossDocumentPaste, PrefixTheContentDeclaresSomewhereIsStillDeclaredForTheRest) {
    // x is B's urn:b and A's urn:a; one element of the content binds x to urn:c for itself.
    WriteZip(dir_ / "e.docx",
             {{"[Content_Types].xml", kTypes + "</Types>"},
              {"_rels/.rels", kPackageRels},
              {"word/document.xml",
               DocumentXml(R"(xmlns:x="urn:b")", R"(<w:tbl><w:tr><w:tc><w:p x:tag="b"><w:r><w:t>B</w:t></w:r>)"
                                                 R"(<w:customXml xmlns:x="urn:c" w:element="mark" x:tag="c"><w:r><w:t>C</w:t></w:r></w:customXml></w:p></w:tc></w:tr></w:tbl><w:p/>)")}});
    auto a = Document::Load(dir_ / "a.docx");
    auto e = Document::Load(dir_ / "e.docx");
    e->SelectTable(1);
    e->Selection().Copy();
    a->Selection().EndKey(Unit::Story);
    a->Selection().PasteAndFormat(0);
    pugi::xml_document main;
    ASSERT_TRUE(main.load_string(a->MainPartXml().c_str()));
    EXPECT_STREQ(main.document_element().attribute("xmlns:x").value(), "urn:a");
    EXPECT_STREQ(main.document_element().attribute("xmlns:x1").value(), "urn:b");
    EXPECT_STREQ(main.select_node("//w:p[w:customXml]").node().attribute("x1:tag").value(), "b");
    const pugi::xml_node custom = main.select_node("//w:customXml").node();
    EXPECT_STREQ(custom.attribute("xmlns:x").value(), "urn:c");
    EXPECT_STREQ(custom.attribute("x:tag").value(), "c");
}

TEST_F(CrossDocumentPaste, ReferenceWithNothingBehindItIsDropped) {
    // B's picture names rId1, which B lacks; in A, rId1 is A's own picture.
    WriteZip(dir_ / "d.docx",
             {{"[Content_Types].xml", kTypes + "</Types>"},
              {"_rels/.rels", kPackageRels},
              {"word/document.xml",
               DocumentXml("", R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:drawing><wp:inline><wp:docPr id="1" name="P"/>)"
                               R"(<a:graphic><a:graphicData><a:blip r:embed="rId1"/></a:graphicData></a:graphic>)"
                               R"(</wp:inline></w:drawing></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)")}});
    auto a = Document::Load(dir_ / "a.docx");
    auto d = Document::Load(dir_ / "d.docx");
    d->SelectTable(1);
    d->Selection().Copy();
    a->Selection().EndKey(Unit::Story);
    a->Selection().PasteAndFormat(0);
    pugi::xml_document main;
    ASSERT_TRUE(main.load_string(a->MainPartXml().c_str()));
    pugi::xml_node blip = main.select_node("//w:tbl[2]//a:blip").node();
    ASSERT_TRUE(blip);
    EXPECT_FALSE(blip.attribute("r:embed"));
}

} // namespace
