// Structures Word writes that the Word-made corpus lacks, in documents of our own: a lot
// template whose section breaks have even and first page headers, beside a chart that declares
// the relationships prefix itself, alternate content whose fallback draws a VML group and embeds
// an Excel chart, and a diagram; and a plain document with a key map and toolbars. The lot
// template pasted whole by fill-refined-lots must leave no fault its inputs lacked (no reference
// naming nothing, no new kind of validator error); the plain document, filled by a program that
// finds none of its bookmarks, must be written back entry for entry.
#include "corpus/lot_template_paste.h"
#include "corpus/output_faults.h"
#include "support/bounded_run.h"
#include "support/package_writing.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::PackageEntries;
using testing_support::TempDir;

constexpr int kProgramLimitSeconds = 60;
const std::string kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kNamespaces =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r=")" + kR +
    R"(" xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")";
const std::string kA = R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";
const std::string kDiagram = R"(xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram")";
const std::string kWordTypes = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
const std::string kDrawingTypes = "application/vnd.openxmlformats-officedocument.drawingml.";
const std::string kPage = R"(<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1134" w:right="850" w:bottom="1134" w:left="1701" w:header="709" w:footer="709" w:gutter="0"/>)";

std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
    return R"(<Relationship Id=")" + id + R"(" Type=")" + type + R"(" Target=")" + target + R"("/>)";
}

std::string Override(const std::string& part, const std::string& type) {
    return R"(<Override PartName="/)" + part + R"(" ContentType=")" + type + R"("/>)";
}

std::string Types(const std::string& more) {
    return R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)" +
           Override("word/document.xml", kWordTypes + "document.main+xml") + more + "</Types>";
}

std::string Relationships(const std::string& relationships) {
    return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + relationships + "</Relationships>";
}

// A package of the document's body and its parts, related from the main part by `relationships`.
PackageEntries Package(const std::string& body, const std::string& types, const std::string& relationships, const PackageEntries& parts) {
    PackageEntries entries{{"[Content_Types].xml", Types(types)},
                           {"_rels/.rels", Relationships(Relationship("rId1", kR + "/officeDocument", "word/document.xml"))},
                           {"word/document.xml", "<w:document " + kNamespaces + "><w:body>" + body + "<w:sectPr>" + kPage + "</w:sectPr></w:body></w:document>"},
                           {"word/_rels/document.xml.rels", Relationships(relationships)}};
    entries.insert(entries.end(), parts.begin(), parts.end());
    return entries;
}

std::string Inline(int id, const std::string& graphic_data_uri, const std::string& graphic_data) {
    return R"(<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="1270000" cy="635000"/><wp:docPr id=")" +
           std::to_string(id) + R"(" name="Drawing"/><a:graphic )" + kA + R"(><a:graphicData uri=")" + graphic_data_uri + R"(">)" + graphic_data +
           "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

std::string SectionBreak(const std::string& even, const std::string& first) {
    return R"(<w:p><w:pPr><w:sectPr><w:headerReference w:type="even" r:id=")" + even + R"("/><w:headerReference w:type="first" r:id=")" + first +
           R"("/>)" + kPage + R"(<w:titlePg/></w:sectPr></w:pPr><w:r><w:t>Section</w:t></w:r></w:p>)";
}

PackageEntries LotTemplate() {
    const std::string chart =
        Inline(1, "http://schemas.openxmlformats.org/drawingml/2006/chart",
               R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" xmlns:r=")" + kR + R"(" r:id="rId5"/>)");
    const std::string diagram =
        Inline(2, "http://schemas.openxmlformats.org/drawingml/2006/diagram",
               "<dgm:relIds " + kDiagram + R"( xmlns:r=")" + kR + R"(" r:dm="rId10" r:lo="rId11" r:qs="rId12" r:cs="rId13"/>)");
    const std::string alternate =
        R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="1270000" cy="635000"/><wp:docPr id="3" name="Shape 3"/>)"
        "<a:graphic " + kA + R"(><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr/><wps:spPr>)"
        R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="1270000" cy="635000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:blipFill><a:blip r:embed="rId6"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>)"
        R"(</wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing></mc:Choice>)"
        R"(<mc:Fallback><w:pict><v:group id="Group 3" style="width:100pt;height:50pt" coordsize="2000,1000">)"
        R"(<v:shape id="_x0000_s1026" style="position:absolute;width:1000;height:1000"><v:imagedata r:id="rId7" o:title=""/></v:shape>)"
        R"(<v:shape id="_x0000_s1027" style="position:absolute;left:1000;width:1000;height:1000" o:ole=""><v:imagedata r:id="rId8" o:title=""/></v:shape></v:group>)"
        R"(<o:OLEObject Type="Embed" ProgID="Excel.Chart.8" ShapeID="_x0000_s1027" DrawAspect="Content" ObjectID="_1234567890" r:id="rId9"/>)"
        R"(</w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)";
    const std::string body = R"(<w:p><w:r><w:t>Lot</w:t></w:r></w:p>)" + SectionBreak("rId1", "rId2") + "<w:p>" + chart + "</w:p>" +
                             SectionBreak("rId3", "rId4") + alternate + "<w:p>" + diagram + "</w:p>";
    std::string types = R"(<Default Extension="png" ContentType="image/png"/><Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.oleObject"/>)" +
                        Override("word/charts/chart1.xml", kDrawingTypes + "chart+xml") +
                        Override("word/diagrams/data1.xml", kDrawingTypes + "diagramData+xml") +
                        Override("word/diagrams/layout1.xml", kDrawingTypes + "diagramLayout+xml") +
                        Override("word/diagrams/quickStyle1.xml", kDrawingTypes + "diagramStyle+xml") +
                        Override("word/diagrams/colors1.xml", kDrawingTypes + "diagramColors+xml") +
                        Override("word/diagrams/drawing1.xml", "application/vnd.ms-office.drawingml.diagramDrawing+xml");
    std::string relationships;
    PackageEntries parts;
    for (int k = 1; k <= 4; ++k) {
        const std::string header = "header" + std::to_string(k) + ".xml";
        types += Override("word/" + header, kWordTypes + "header+xml");
        relationships += Relationship("rId" + std::to_string(k), kR + "/header", header);
        parts.emplace_back("word/" + header, "<w:hdr " + kNamespaces + "><w:p><w:r><w:t>Header " + std::to_string(k) + "</w:t></w:r></w:p></w:hdr>");
    }
    relationships += Relationship("rId5", kR + "/chart", "charts/chart1.xml") + Relationship("rId6", kR + "/image", "media/image1.png") +
                     Relationship("rId7", kR + "/image", "media/image2.png") + Relationship("rId8", kR + "/image", "media/image3.png") +
                     Relationship("rId9", kR + "/oleObject", "embeddings/oleObject1.bin") +
                     Relationship("rId10", kR + "/diagramData", "diagrams/data1.xml") + Relationship("rId11", kR + "/diagramLayout", "diagrams/layout1.xml") +
                     Relationship("rId12", kR + "/diagramQuickStyle", "diagrams/quickStyle1.xml") +
                     Relationship("rId13", kR + "/diagramColors", "diagrams/colors1.xml") +
                     Relationship("rId14", "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing", "diagrams/drawing1.xml");
    parts.emplace_back("word/charts/chart1.xml",
                       R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )" + kA +
                           R"(><c:chart><c:plotArea><c:layout/><c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>)"
                           R"(<c:ser><c:idx val="0"/><c:order val="0"/><c:val><c:numLit><c:ptCount val="1"/><c:pt idx="0"><c:v>1</c:v></c:pt></c:numLit></c:val></c:ser>)"
                           R"(<c:axId val="1"/><c:axId val="2"/></c:barChart><c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="b"/><c:crossAx val="2"/></c:catAx>)"
                           R"(<c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/><c:crossAx val="1"/></c:valAx></c:plotArea></c:chart></c:chartSpace>)");
    for (int k = 1; k <= 3; ++k) parts.emplace_back("word/media/image" + std::to_string(k) + ".png", "picture " + std::to_string(k));
    parts.emplace_back("word/embeddings/oleObject1.bin", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    parts.emplace_back("word/diagrams/data1.xml",
                       "<dgm:dataModel " + kDiagram + " " + kA +
                           R"(><dgm:ptLst><dgm:pt modelId="{00000000-0000-0000-0000-000000000001}" type="doc"><dgm:prSet/><dgm:spPr/><dgm:t><a:bodyPr/><a:p><a:r><a:t>Lot</a:t></a:r></a:p></dgm:t></dgm:pt></dgm:ptLst>)"
                           R"(<dgm:cxnLst/><dgm:bg/><dgm:whole/><dgm:extLst><a:ext uri="http://schemas.microsoft.com/office/drawing/2008/diagram">)"
                           R"(<dsp:dataModelExt xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram" relId="rId14" minVer="http://schemas.openxmlformats.org/drawingml/2006/diagram"/></a:ext></dgm:extLst></dgm:dataModel>)");
    parts.emplace_back("word/diagrams/layout1.xml", "<dgm:layoutDef " + kDiagram + R"( uniqueId="urn:lot/layout"><dgm:layoutNode name="diagram"/></dgm:layoutDef>)");
    parts.emplace_back("word/diagrams/quickStyle1.xml", "<dgm:styleDef " + kDiagram + R"( uniqueId="urn:lot/style"><dgm:styleLbl name="node0"/></dgm:styleDef>)");
    parts.emplace_back("word/diagrams/colors1.xml", "<dgm:colorsDef " + kDiagram + R"( uniqueId="urn:lot/colors"/>)");
    parts.emplace_back("word/diagrams/drawing1.xml",
                       R"(<dsp:drawing xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram" )" + kA +
                           R"(><dsp:spTree><dsp:nvGrpSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvGrpSpPr/></dsp:nvGrpSpPr><dsp:grpSpPr/></dsp:spTree></dsp:drawing>)");
    return Package(body, types, relationships, parts);
}

TEST(WordStructures, LotTemplatePastedWholeAddsNoFault) {
    TempDir dir;
    const fs::path lot = dir / "lot.docx";
    testing_support::WritePackage(lot, LotTemplate());
    TempDir run;
    for (const auto& fault : corpus_testing::PastedAsLotTemplate(lot, run.path(), {corpus_testing::BaselineOf(lot)}, kProgramLimitSeconds))
        ADD_FAILURE() << fault;
}

// Alt+Ctrl+N assigned to a built-in command, and a toolbar.
TEST(WordStructures, PlainDocumentWithAKeyMapIsWrittenBackEntryForEntry) {
    const PackageEntries document = Package(
        R"(<w:p><w:r><w:t>Plan</w:t></w:r></w:p>)",
        Override("word/customizations.xml", "application/vnd.ms-word.keyMapCustomizations+xml") +
            Override("word/attachedToolbars.bin", "application/vnd.ms-word.attachedToolbars"),
        Relationship("rId1", "http://schemas.microsoft.com/office/2006/relationships/keyMapCustomizations", "customizations.xml") +
            Relationship("rId2", "http://schemas.microsoft.com/office/2006/relationships/attachedToolbars", "attachedToolbars.bin"),
        {{"word/customizations.xml",
          R"(<wne:tcg xmlns:r=")" + kR + R"(" xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml"><wne:keymaps><wne:keymap wne:kcmPrimary="064E"><wne:wch wne:val="0000004E"/></wne:keymap></wne:keymaps></wne:tcg>)"},
         {"word/attachedToolbars.bin", std::string("\x01\x02toolbars", 10)}});
    TempDir dir;
    testing_support::WritePackage(dir / "lot.doc", document);
    fs::copy_file(fs::path(FILL_SOURCE_DIR) / "examples" / "lot_bookmarks" / "lot_bookmarks.txt", dir / "lot.txt");
    const auto run = testing_support::RunBounded(fs::path(FILL_BIN_DIR) / "fill-lot-bookmarks", {(dir / "lot.txt").string()}, dir.path(),
                                                 kProgramLimitSeconds);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing_support::ReadPackageEntries(dir / "lot.filled.docx"), document);
}

} // namespace
