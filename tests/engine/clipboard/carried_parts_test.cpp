// A lot template pasted whole, once and again, as fill-refined-lots pastes it: every reference
// in the relationships namespace names a relationship of the target whose part came with its
// bytes and its content type; what cannot be carried is not pasted. The places references stand
// in, one case or more each:
//   WordprocessingML  section properties in a paragraph (headers and footers of every type,
//                     printer settings), hyperlinks, an alternative format chunk in a cell,
//                     an ActiveX control, an embedded or linked object (o:OLEObject)
//   DrawingML         a picture's blip and its SVG extension, a shape's picture fill, a
//                     hyperlink on a drawing, a chart (which declares r: itself, as Word writes
//                     one), a picture in a text box, a diagram's parts and its drawing
//   VML               v:imagedata (r:id, o:relid) and v:fill in a shape, in a group, in a text box
//   markup compatibility  the choice and the fallback of mc:AlternateContent
// A chart anywhere in the content, its r: declared on itself, must not hide the references
// outside it.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <set>

using namespace engine_test;
using engine::Document;
using engine::Unit;

namespace {

const std::string kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kNamespaces = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r=")" + kRelationshipsNs +
                                R"(" xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office")"
                                R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
                                R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
                                R"( xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup")"
                                R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")";
const std::string kRelsOpen = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
const std::string kHeaderType = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
const std::string kFooterType = "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
const std::string kOleType = "application/vnd.openxmlformats-officedocument.oleObject";
const std::string kPrinterType = "application/vnd.openxmlformats-officedocument.wordprocessingml.printerSettings";
const std::string kChartType = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
const std::string kActiveXType = "application/vnd.ms-office.activeX+xml";

std::string Relationship(const std::string& id, const std::string& type, const std::string& target, bool external = false) {
    return R"(<Relationship Id=")" + id + R"(" Type=")" + kRelationshipsNs + "/" + type + R"(" Target=")" + target + "\"" +
           (external ? R"( TargetMode="External")" : "") + "/>";
}

std::string Override(const std::string& part, const std::string& type) {
    return R"(<Override PartName="/)" + part + R"(" ContentType=")" + type + R"("/>)";
}

std::string Story(const std::string& root, const std::string& content) {
    return "<w:" + root + " " + kNamespaces + ">" + content + "</w:" + root + ">";
}

// A package whose body is `body` and then `final_section`, and whose main part has
// `relationships`; `types` are its content types beyond the usual ones.
Entries Package(const std::string& body, const std::string& relationships, const std::string& types, const Entries& parts,
                const std::string& final_section = "<w:sectPr/>") {
    Entries entries = {
        {"[Content_Types].xml",
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>)" +
             Override("word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml") + types + "</Types>"},
        {"_rels/.rels", kRelsOpen + R"(<Relationship Id="rId1" Type=")" + kRelationshipsNs + R"(/officeDocument" Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml", Story("document", "<w:body>" + body + final_section + "</w:body>")},
        {"word/_rels/document.xml.rels", kRelsOpen + relationships + "</Relationships>"}};
    entries.insert(entries.end(), parts.begin(), parts.end());
    return entries;
}

// The target: parts of the lot template's names are taken, and its Default for .bin is the
// printer settings' type.
Entries Target() {
    return Package(P("Lots"),
                   Relationship("rId1", "header", "header1.xml") + Relationship("rId2", "image", "media/image1.emf") +
                       Relationship("rId3", "printerSettings", "printerSettings/printerSettings1.bin"),
                   R"(<Default Extension="emf" ContentType="image/x-emf"/><Default Extension="bin" ContentType=")" + kPrinterType + R"("/>)" +
                       Override("word/header1.xml", kHeaderType),
                   {{"word/header1.xml", Story("hdr", P("target's header"))},
                    {"word/media/image1.emf", "target's EMF"},
                    {"word/printerSettings/printerSettings1.bin", "printer"}},
                   R"(<w:sectPr><w:headerReference w:type="first" r:id="rId1"/></w:sectPr>)");
}

// What one reference of the pasted lot must lead to: the reference (an XPath to the attribute
// in the main part; one found for each paste, or just one when it starts with "("), the bytes of
// its part and the part's content type, or the external target; neither bytes nor target: an
// element that must not be pasted.
struct Reference {
    std::string xpath;
    std::string bytes;
    std::string content_type;
    std::string external;
};

struct Case {
    const char* name;
    Entries lot;
    std::vector<Reference> references;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::string kSections =
    R"(<w:p><w:pPr><w:sectPr><w:headerReference w:type="default" r:id="rId1"/><w:headerReference w:type="even" r:id="rId2"/>)"
    R"(<w:headerReference w:type="first" r:id="rId3"/><w:footerReference w:type="even" r:id="rId4"/><w:footerReference w:type="first" r:id="rId5"/>)"
    R"(<w:titlePg/></w:sectPr></w:pPr></w:p>)";
// A sheet made in Excel: its picture (EMF) and its embedding.
const std::string kObject =
    R"(<w:p><w:r><w:object><v:shape id="_x0000_i1025" style="width:100pt;height:50pt"><v:imagedata r:id="rId1" o:title=""/></v:shape>)"
    R"(<o:OLEObject Type="Embed" ProgID="Excel.Sheet.8" ShapeID="_x0000_i1025" DrawAspect="Content" ObjectID="_1" r:id="rId2"/></w:object></w:r></w:p>)";

std::string Pict(const std::string& id) { return R"(<w:p><w:r><w:pict><v:shape><v:imagedata r:id=")" + id + R"("/></v:shape></w:pict></w:r></w:p>)"; }

// DrawingML as Word writes it: a:, pic: and c: declared where they are used, and r: again on a
// chart.
const std::string kA = R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";
const std::string kPic = R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";
// A chart's graphic; `a` declares a: where no graphic around it does.
std::string Chart(const std::string& id, const std::string& a = "") {
    return "<a:graphic" + (a.empty() ? "" : " " + a) +
           R"(><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" xmlns:r=")" +
           kRelationshipsNs + R"(" r:id=")" + id + R"("/></a:graphicData></a:graphic>)";
}
std::string Picture(const std::string& id, const std::string& inside_blip = "") {
    return "<pic:pic " + kPic + R"(><pic:nvPicPr><pic:cNvPr id="0" name="Picture"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=")" + id +
           R"(">)" + inside_blip + "</a:blip></pic:blipFill><pic:spPr/></pic:pic>";
}
std::string Inline(const std::string& graphic, const std::string& in_doc_pr = "") {
    return R"(<w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/><wp:docPr id="1" name="Drawing">)" + in_doc_pr + "</wp:docPr>" +
           graphic + "</wp:inline></w:drawing></w:r>";
}
std::string PictureGraphic(const std::string& id, const std::string& inside_blip = "") {
    return "<a:graphic " + kA + R"(><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)" + Picture(id, inside_blip) +
           "</a:graphicData></a:graphic>";
}
std::string ChartParagraph(const std::string& id) { return "<w:p>" + Inline(Chart(id, kA)) + "</w:p>"; }

// A group drawn in DrawingML (a picture and an Excel chart), and for readers without it the same
// group in VML: the picture, the chart's preview and the embedded chart.
const std::string kAlternateContent =
    R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wpg"><w:drawing><wp:inline><wp:extent cx="1270000" cy="635000"/><wp:docPr id="1" name="Group 1"/>)"
    "<a:graphic " + kA + R"(><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"><wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr/>)" +
    Picture("rId1") + R"(<wpg:graphicFrame><wpg:cNvPr id="2" name="Chart 2"/><wpg:cNvFrPr/><wpg:xfrm/>)" + Chart("rId2") +
    R"(</wpg:graphicFrame></wpg:wgp></a:graphicData></a:graphic></wp:inline></w:drawing></mc:Choice>)"
    R"(<mc:Fallback><w:pict><v:group id="Group 1" style="width:100pt;height:50pt" coordsize="2000,1000">)"
    R"(<v:shape id="_x0000_s1026" style="width:1000;height:1000"><v:imagedata r:id="rId3" o:title=""/></v:shape>)"
    R"(<v:shape id="_x0000_s1027" style="left:1000;width:1000;height:1000" o:ole=""><v:imagedata r:id="rId4" o:title=""/></v:shape></v:group>)"
    R"(<o:OLEObject Type="Embed" ProgID="Excel.Chart.8" ShapeID="_x0000_s1027" DrawAspect="Content" ObjectID="_1" r:id="rId5"/>)"
    R"(</w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)";

std::vector<Case> Cases() {
    const std::string header_picture = R"(<w:p><w:r><w:pict><v:shape><v:imagedata r:id="rId1"/></v:shape></w:pict></w:r></w:p>)";
    return {
        {"section headers and footers",
         Package(P("Lot") + kSections + P("Values"),
                 Relationship("rId1", "header", "header1.xml") + Relationship("rId2", "header", "header2.xml") +
                     Relationship("rId3", "header", "header3.xml") + Relationship("rId4", "footer", "footer1.xml") +
                     Relationship("rId5", "footer", "footer2.xml"),
                 R"(<Default Extension="png" ContentType="image/png"/>)" + Override("word/header1.xml", kHeaderType) +
                     Override("word/header2.xml", kHeaderType) + Override("word/header3.xml", kHeaderType) +
                     Override("word/footer1.xml", kFooterType) + Override("word/footer2.xml", kFooterType),
                 {{"word/header1.xml", Story("hdr", P("default"))},
                  {"word/header2.xml", Story("hdr", P("even"))},
                  {"word/header3.xml", Story("hdr", P("first") + header_picture)},
                  {"word/_rels/header3.xml.rels", kRelsOpen + Relationship("rId1", "image", "media/logo.png") + "</Relationships>"},
                  {"word/media/logo.png", "the logo"},
                  {"word/footer1.xml", Story("ftr", P("even footer"))},
                  {"word/footer2.xml", Story("ftr", P("first footer"))}}),
         {{"//w:pPr/w:sectPr/w:headerReference[@w:type='default']/@r:id", Story("hdr", P("default")), kHeaderType, ""},
          {"//w:pPr/w:sectPr/w:headerReference[@w:type='even']/@r:id", Story("hdr", P("even")), kHeaderType, ""},
          {"//w:pPr/w:sectPr/w:headerReference[@w:type='first']/@r:id", Story("hdr", P("first") + header_picture), kHeaderType, ""},
          {"//w:pPr/w:sectPr/w:footerReference[@w:type='even']/@r:id", Story("ftr", P("even footer")), kFooterType, ""},
          {"//w:pPr/w:sectPr/w:footerReference[@w:type='first']/@r:id", Story("ftr", P("first footer")), kFooterType, ""}}},
        {"embedded sheet and VML picture",
         Package(P("Lot") + kObject + Pict("rId3"),
                 Relationship("rId1", "image", "media/image1.emf") + Relationship("rId2", "oleObject", "embeddings/oleObject1.bin") +
                     Relationship("rId3", "image", "media/image2.png"),
                 R"(<Default Extension="emf" ContentType="image/x-emf"/><Default Extension="png" ContentType="image/png"/>)"
                 R"(<Default Extension="bin" ContentType=")" + kOleType + R"("/>)",
                 {{"word/media/image1.emf", "the sheet's EMF"}, {"word/embeddings/oleObject1.bin", "the sheet"}, {"word/media/image2.png", "a PNG"}}),
         {{"//w:object//v:imagedata/@r:id", "the sheet's EMF", "image/x-emf", ""},
          {"//o:OLEObject/@r:id", "the sheet", kOleType, ""},
          {"//w:pict//v:imagedata/@r:id", "a PNG", "image/png", ""}}},
        {"external targets",
         Package(P("Lot") + R"(<w:p><w:hyperlink r:id="rId1"><w:r><w:t>rosreestr</w:t></w:r></w:hyperlink></w:p>)" + Pict("rId2"),
                 Relationship("rId1", "hyperlink", "https://rosreestr.gov.ru/", true) +
                     Relationship("rId2", "image", "file:///C:/plans/scheme.png", true),
                 "", {}),
         {{"//w:hyperlink/@r:id", "", "", "https://rosreestr.gov.ru/"}, {"//v:imagedata/@r:id", "", "", "file:///C:/plans/scheme.png"}}},
        {"target with escapes",
         Package(P("Lot") + Pict("rId1"), Relationship("rId1", "image", "media/%D1%81%D1%85%D0%B5%D0%BC%D0%B0%201.png"),
                 R"(<Default Extension="png" ContentType="image/png"/>)", {{"word/media/\xD1\x81\xD1\x85\xD0\xB5\xD0\xBC\xD0\xB0 1.png", "the scheme"}}),
         {{"//v:imagedata/@r:id", "the scheme", "image/png", ""}}},
        {"two references to one part",
         Package(P("Lot") + Pict("rId1") + Pict("rId2"), Relationship("rId1", "image", "media/image2.png") + Relationship("rId2", "image", "/word/media/image2.png"),
                 R"(<Default Extension="png" ContentType="image/png"/>)", {{"word/media/image2.png", "a PNG"}}),
         {{"(//v:imagedata)[1]/@r:id", "a PNG", "image/png", ""}, {"(//v:imagedata)[2]/@r:id", "a PNG", "image/png", ""}}},
        {"parts the lot template lacks",
         Package(P("Lot") + R"(<w:p><w:pPr><w:sectPr><w:headerReference w:type="first" r:id="rId3"/></w:sectPr></w:pPr></w:p>)" + kObject,
                 Relationship("rId1", "image", "media/image1.emf") + Relationship("rId2", "oleObject", "embeddings/gone.bin") +
                     Relationship("rId3", "header", "header9.xml"),
                 R"(<Default Extension="emf" ContentType="image/x-emf"/>)", {{"word/media/image1.emf", "the sheet's EMF"}}),
         {{"//w:object//v:imagedata/@r:id", "the sheet's EMF", "image/x-emf", ""},
          {"//o:OLEObject", "", "", ""},
          {"//w:pPr/w:sectPr/w:headerReference", "", "", ""}}},
        {"section breaks beside a chart",
         Package(P("Lot") + kSections + P("Values") + ChartParagraph("rId6"),
                 Relationship("rId1", "header", "header1.xml") + Relationship("rId2", "header", "header2.xml") +
                     Relationship("rId3", "header", "header3.xml") + Relationship("rId4", "footer", "footer1.xml") +
                     Relationship("rId5", "footer", "footer2.xml") + Relationship("rId6", "chart", "charts/chart1.xml"),
                 Override("word/header1.xml", kHeaderType) + Override("word/header2.xml", kHeaderType) + Override("word/header3.xml", kHeaderType) +
                     Override("word/footer1.xml", kFooterType) + Override("word/footer2.xml", kFooterType) + Override("word/charts/chart1.xml", kChartType),
                 {{"word/header1.xml", Story("hdr", P("default"))},
                  {"word/header2.xml", Story("hdr", P("even"))},
                  {"word/header3.xml", Story("hdr", P("first"))},
                  {"word/footer1.xml", Story("ftr", P("even footer"))},
                  {"word/footer2.xml", Story("ftr", P("first footer"))},
                  {"word/charts/chart1.xml", "the chart"}}),
         {{"//w:pPr/w:sectPr/w:headerReference[@w:type='default']/@r:id", Story("hdr", P("default")), kHeaderType, ""},
          {"//w:pPr/w:sectPr/w:headerReference[@w:type='even']/@r:id", Story("hdr", P("even")), kHeaderType, ""},
          {"//w:pPr/w:sectPr/w:headerReference[@w:type='first']/@r:id", Story("hdr", P("first")), kHeaderType, ""},
          {"//w:pPr/w:sectPr/w:footerReference[@w:type='even']/@r:id", Story("ftr", P("even footer")), kFooterType, ""},
          {"//w:pPr/w:sectPr/w:footerReference[@w:type='first']/@r:id", Story("ftr", P("first footer")), kFooterType, ""},
          {"//c:chart/@r:id", "the chart", kChartType, ""}}},
        {"alternate content and its fallback",
         Package(P("Lot") + kAlternateContent + P("Values"),
                 Relationship("rId1", "image", "media/image1.png") + Relationship("rId2", "chart", "charts/chart1.xml") +
                     Relationship("rId3", "image", "media/image2.emf") + Relationship("rId4", "image", "media/image3.emf") +
                     Relationship("rId5", "oleObject", "embeddings/oleObject1.bin"),
                 R"(<Default Extension="png" ContentType="image/png"/><Default Extension="emf" ContentType="image/x-emf"/>)"
                 R"(<Default Extension="bin" ContentType=")" + kOleType + R"("/>)" + Override("word/charts/chart1.xml", kChartType),
                 {{"word/media/image1.png", "the picture"},
                  {"word/charts/chart1.xml", "the chart"},
                  {"word/media/image2.emf", "the picture in VML"},
                  {"word/media/image3.emf", "the chart's preview"},
                  {"word/embeddings/oleObject1.bin", "the Excel chart"}}),
         {{"//mc:Choice//a:blip/@r:embed", "the picture", "image/png", ""},
          {"//mc:Choice//c:chart/@r:id", "the chart", kChartType, ""},
          {"//mc:Fallback//v:shape[@id='_x0000_s1026']/v:imagedata/@r:id", "the picture in VML", "image/x-emf", ""},
          {"//mc:Fallback//v:shape[@id='_x0000_s1027']/v:imagedata/@r:id", "the chart's preview", "image/x-emf", ""},
          {"//mc:Fallback//o:OLEObject/@r:id", "the Excel chart", kOleType, ""}}},
        {"VML in a group and a text box",
         Package(P("Lot") +
                     R"(<w:p><w:r><w:pict><v:group id="g" coordsize="2,1"><v:shape id="s1"><v:fill r:id="rId1" type="tile"/><v:imagedata r:id="rId2"/></v:shape>)"
                     R"(<v:shape id="s2"><v:textbox><w:txbxContent><w:p><w:r><w:pict><v:shape id="s3"><v:imagedata o:relid="rId3"/></v:shape></w:pict></w:r></w:p>)"
                     R"(<w:p><w:hyperlink r:id="rId4"><w:r><w:t>plan</w:t></w:r></w:hyperlink></w:p></w:txbxContent></v:textbox></v:shape></v:group></w:pict></w:r></w:p>)" +
                     ChartParagraph("rId5"),
                 Relationship("rId1", "image", "media/texture.png") + Relationship("rId2", "image", "media/image1.emf") +
                     Relationship("rId3", "image", "media/image2.png") + Relationship("rId4", "hyperlink", "https://rosreestr.gov.ru/", true) +
                     Relationship("rId5", "chart", "charts/chart1.xml"),
                 R"(<Default Extension="png" ContentType="image/png"/><Default Extension="emf" ContentType="image/x-emf"/>)" +
                     Override("word/charts/chart1.xml", kChartType),
                 {{"word/media/texture.png", "the texture"},
                  {"word/media/image1.emf", "the group's picture"},
                  {"word/media/image2.png", "the text box's picture"},
                  {"word/charts/chart1.xml", "the chart"}}),
         {{"//v:group/v:shape/v:fill/@r:id", "the texture", "image/png", ""},
          {"//v:group/v:shape/v:imagedata/@r:id", "the group's picture", "image/x-emf", ""},
          {"//w:txbxContent//v:imagedata/@o:relid", "the text box's picture", "image/png", ""},
          {"//w:txbxContent//w:hyperlink/@r:id", "", "", "https://rosreestr.gov.ru/"},
          {"//c:chart/@r:id", "the chart", kChartType, ""}}},
        {"DrawingML in a shape and a text box",
         Package(P("Lot") + "<w:p>" +
                     Inline("<a:graphic " + kA + R"(><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr txBox="1"/>)"
                            R"(<wps:spPr><a:blipFill><a:blip r:embed="rId2"/></a:blipFill></wps:spPr><wps:txbx><w:txbxContent><w:p>)" +
                                Inline(PictureGraphic("rId3", R"(<a:extLst><a:ext uri="{96DAC541-7B7A-43D3-8B79-37D633B846F1}"><asvg:svgBlip xmlns:asvg="http://schemas.microsoft.com/office/drawing/2016/SVG/main" r:embed="rId4"/></a:ext></a:extLst>)")) +
                                R"(</w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>)",
                            "<a:hlinkClick " + kA + R"( r:id="rId1"/>)") +
                     "</w:p>" + ChartParagraph("rId5"),
                 Relationship("rId1", "hyperlink", "https://rosreestr.gov.ru/", true) + Relationship("rId2", "image", "media/fill.png") +
                     Relationship("rId3", "image", "media/image1.png") + Relationship("rId4", "image", "media/image2.svg") +
                     Relationship("rId5", "chart", "charts/chart1.xml"),
                 R"(<Default Extension="png" ContentType="image/png"/><Default Extension="svg" ContentType="image/svg+xml"/>)" +
                     Override("word/charts/chart1.xml", kChartType),
                 {{"word/media/fill.png", "the shape's fill"},
                  {"word/media/image1.png", "the text box's picture"},
                  {"word/media/image2.svg", "<svg/>"},
                  {"word/charts/chart1.xml", "the chart"}}),
         {{"//wp:docPr/a:hlinkClick/@r:id", "", "", "https://rosreestr.gov.ru/"},
          {"//wps:spPr/a:blipFill/a:blip/@r:embed", "the shape's fill", "image/png", ""},
          {"//w:txbxContent//pic:blipFill/a:blip/@r:embed", "the text box's picture", "image/png", ""},
          {"//asvg:svgBlip/@r:embed", "<svg/>", "image/svg+xml", ""},
          {"//c:chart/@r:id", "the chart", kChartType, ""}}},
        {"WordprocessingML beside a chart",
         Package(P("Lot") + R"(<w:p><w:pPr><w:sectPr><w:printerSettings r:id="rId1"/></w:sectPr></w:pPr></w:p>)" +
                     R"(<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:altChunk r:id="rId2"/><w:p/></w:tc></w:tr></w:tbl>)" +
                     R"(<w:p><w:r><w:object><v:shape id="c1" style="width:50pt;height:20pt"><v:imagedata r:id="rId3"/></v:shape><w:control r:id="rId4" w:name="CheckBox1" w:shapeid="c1"/></w:object></w:r>)"
                     R"(<w:r><w:object><v:shape id="c2" style="width:50pt;height:20pt"><v:imagedata r:id="rId3"/></v:shape>)"
                     R"(<o:OLEObject Type="Link" ProgID="Excel.Sheet.12" ShapeID="c2" DrawAspect="Content" r:id="rId5" UpdateMode="Always"><o:LinkType>EnhancedMetaFile</o:LinkType></o:OLEObject></w:object></w:r></w:p>)" +
                     ChartParagraph("rId6"),
                 Relationship("rId1", "printerSettings", "printerSettings/printerSettings1.bin") + Relationship("rId2", "aFChunk", "afchunk.htm") +
                     Relationship("rId3", "image", "media/image1.emf") + Relationship("rId4", "control", "activeX/activeX1.xml") +
                     Relationship("rId5", "oleObject", "file:///C:/plans/sheet.xlsx", true) + Relationship("rId6", "chart", "charts/chart1.xml"),
                 R"(<Default Extension="emf" ContentType="image/x-emf"/><Default Extension="htm" ContentType="text/html"/>)"
                 R"(<Default Extension="bin" ContentType=")" + kPrinterType + R"("/>)" + Override("word/activeX/activeX1.xml", kActiveXType) +
                     Override("word/activeX/activeX1.bin", "application/vnd.ms-office.activeX") + Override("word/charts/chart1.xml", kChartType),
                 {{"word/printerSettings/printerSettings1.bin", "the lot's printer"},
                  {"word/afchunk.htm", "<html>a chunk</html>"},
                  {"word/media/image1.emf", "the control's picture"},
                  {"word/activeX/activeX1.xml", "the control"},
                  {"word/activeX/_rels/activeX1.xml.rels", kRelsOpen + R"(<Relationship Id="rId1" Type="http://schemas.microsoft.com/office/2006/relationships/activeXControlBinary" Target="activeX1.bin"/></Relationships>)"},
                  {"word/activeX/activeX1.bin", "the control's data"},
                  {"word/charts/chart1.xml", "the chart"}}),
         {{"//w:sectPr/w:printerSettings/@r:id", "the lot's printer", kPrinterType, ""},
          {"//w:altChunk/@r:id", "<html>a chunk</html>", "text/html", ""},
          {"//w:control/@r:id", "the control", kActiveXType, ""},
          {"//o:OLEObject/@r:id", "", "", "file:///C:/plans/sheet.xlsx"},
          {"//c:chart/@r:id", "the chart", kChartType, ""}}},
    };
}

std::string EntryText(const Entries& entries, const std::string& name) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
    return found == entries.end() ? std::string("(missing)") : found->second;
}

std::string FolderOf(const std::string& part) { return part.substr(0, part.rfind('/') + 1); }

std::string RelationshipsPartOf(const std::string& part) {
    return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

// The part a target names from `part`, its escapes decoded.
std::string Resolved(const std::string& part, const std::string& target) {
    std::string decoded;
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%' && i + 2 < target.size()) {
            decoded += static_cast<char>(std::stoi(target.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += target[i];
        }
    }
    std::vector<std::string> segments;
    std::string joined = decoded.front() == '/' ? decoded.substr(1) : FolderOf(part) + decoded;
    for (size_t start = 0; start <= joined.size();) {
        const size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string segment = joined.substr(start, slash - start);
        if (segment == "..") segments.pop_back();
        else if (!segment.empty()) segments.push_back(segment);
        start = slash + 1;
    }
    std::string out;
    for (const std::string& segment : segments) out += (out.empty() ? "" : "/") + segment;
    return out;
}

struct Destination {
    std::string part;  // empty for an external target
    std::string external;
};

// The relationships of a part by id.
std::map<std::string, Destination> RelationshipsOf(const Entries& entries, const std::string& part) {
    std::map<std::string, Destination> out;
    pugi::xml_document rels;
    if (!rels.load_string(EntryText(entries, RelationshipsPartOf(part)).c_str())) return out;
    for (pugi::xml_node r : rels.document_element().children("Relationship")) {
        const std::string target = r.attribute("Target").value();
        if (std::string_view(r.attribute("TargetMode").value()) == "External") out[r.attribute("Id").value()] = {"", target};
        else out[r.attribute("Id").value()] = {Resolved(part, target), ""};
    }
    return out;
}

// The content type the package gives a part: its Override, else its extension's Default.
std::string ContentTypeOf(const Entries& entries, const std::string& part) {
    pugi::xml_document types;
    types.load_string(EntryText(entries, "[Content_Types].xml").c_str());
    std::string by_default;
    for (pugi::xml_node t : types.document_element().children()) {
        if (std::string_view(t.name()) == "Override" && t.attribute("PartName").value() == "/" + part) return t.attribute("ContentType").value();
        if (std::string_view(t.name()) == "Default" && part.substr(part.rfind('.') + 1) == t.attribute("Extension").value())
            by_default = t.attribute("ContentType").value();
    }
    return by_default;
}

// One line for each fault of the package's references: an attribute in the relationships
// namespace, in any XML part, naming no relationship or a missing part; a relationship of any
// part naming a missing part; a part without a content type.
std::set<std::string> ReferenceFaults(const Entries& entries) {
    std::set<std::string> parts, faults;
    for (const auto& [name, bytes] : entries) parts.insert(name);
    for (const auto& [name, bytes] : entries) {
        if (name != "[Content_Types].xml" && ContentTypeOf(entries, name).empty()) faults.insert(name + " has no content type");
        if (name.size() > 5 && name.substr(name.size() - 5) == ".rels") continue;
        pugi::xml_document xml;
        if (name.find(".xml") == std::string::npos || !xml.load_string(bytes.c_str())) continue;
        const auto relationships = RelationshipsOf(entries, name);
        for (const auto& [id, target] : relationships)
            if (target.external.empty() && !parts.count(target.part)) faults.insert(name + ": " + id + " names the missing " + target.part);
        for (const pugi::xpath_node& n : xml.select_nodes("//@*")) {
            const std::string attribute = n.attribute().name();
            const std::string prefix = attribute.substr(0, attribute.find(':'));
            if (attribute.find(':') == std::string::npos || xml.document_element().attribute(("xmlns:" + prefix).c_str()).value() != kRelationshipsNs) continue;
            if (!relationships.count(n.attribute().value())) faults.insert(name + ": " + attribute + "=" + n.attribute().value() + " names nothing");
        }
    }
    return faults;
}

// The lot template pasted `times` times at the end of the target, as fill-refined-lots pastes
// it, in `dir`; the saved package.
Entries Pasted(const TempDir& dir, const Entries& lot_entries, const Entries& target_entries, int times) {
    WriteZip(dir / "lot.docx", lot_entries);
    WriteZip(dir / "target.docx", target_entries);
    auto lot = Document::Load(dir / "lot.docx");
    auto target = Document::Load(dir / "target.docx");
    for (int i = 0; i < times; ++i) {
        lot->Selection().WholeStory();
        lot->Selection().Copy();
        target->Selection().EndKey(Unit::Story);
        target->Selection().TypeText("\r");
        target->Selection().PasteAndFormat(0);
    }
    target->Save(dir / "filled.docx");
    return ReadZip(dir / "filled.docx");
}

class CarriedParts : public ::testing::TestWithParam<Case> {
protected:
    Entries PastedInto(const Entries& target_entries, int times) { return Pasted(dir_, GetParam().lot, target_entries, times); }

    TempDir dir_;
};

TEST_P(CarriedParts, EveryReferenceLeadsToItsPartInTheTarget) {
    for (int times : {1, 2}) {
        SCOPED_TRACE(std::to_string(times) + " paste(s)");
        const Entries filled = PastedInto(Target(), times);
        EXPECT_EQ(ReferenceFaults(filled), std::set<std::string>());
        pugi::xml_document main;
        ASSERT_TRUE(main.load_string(EntryText(filled, "word/document.xml").c_str()));
        const auto relationships = RelationshipsOf(filled, "word/document.xml");
        std::set<std::string> pasted_parts;
        for (const Reference& reference : GetParam().references) {
            SCOPED_TRACE(reference.xpath);
            const pugi::xpath_node_set found = main.select_nodes(reference.xpath.c_str());
            if (reference.bytes.empty() && reference.external.empty()) {
                EXPECT_EQ(found.size(), 0u) << "not pasted: its part is not there to carry";
                continue;
            }
            ASSERT_EQ(found.size(), static_cast<size_t>(reference.xpath.front() == '(' ? 1 : times));
            for (const pugi::xpath_node& n : found) {
                ASSERT_TRUE(relationships.count(n.attribute().value()));
                const Destination& target = relationships.at(n.attribute().value());
                EXPECT_EQ(target.external, reference.external);
                if (!reference.external.empty()) continue;
                EXPECT_EQ(EntryText(filled, target.part), reference.bytes) << target.part;
                EXPECT_EQ(ContentTypeOf(filled, target.part), reference.content_type) << target.part;
                pasted_parts.insert(target.part);
            }
        }
        // The target's own parts keep their bytes; each paste brings one copy of each part the lot
        // template has, however many references name it.
        EXPECT_EQ(EntryText(filled, "word/header1.xml"), Story("hdr", P("target's header")));
        EXPECT_EQ(EntryText(filled, "word/media/image1.emf"), "target's EMF");
        std::multiset<std::string> lot_parts, copies;
        for (const auto& [name, bytes] : GetParam().lot)
            if (name.find("_rels/") == std::string::npos && name != "[Content_Types].xml" && name != "word/document.xml") lot_parts.insert(bytes);
        for (const auto& [name, bytes] : filled)
            if (lot_parts.count(bytes)) copies.insert(bytes);
        for (const std::string& bytes : lot_parts) EXPECT_EQ(copies.count(bytes), static_cast<size_t>(times)) << bytes;
    }
}

TEST_P(CarriedParts, CopiesWithinTheLotTemplateKeepTheirReferences) {
    WriteZip(dir_ / "lot.docx", GetParam().lot);
    const std::set<std::string> before = ReferenceFaults(GetParam().lot);
    auto lot = Document::Load(dir_ / "lot.docx");
    lot->Selection().WholeStory();
    lot->Selection().Copy();
    lot->Selection().EndKey(Unit::Story);
    lot->Selection().TypeText("\r");
    lot->Selection().PasteAndFormat(0);
    lot->Save(dir_ / "twice.docx");
    const Entries saved = ReadZip(dir_ / "twice.docx");
    const std::set<std::string> after = ReferenceFaults(saved);
    EXPECT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()));
    // Every reference is there twice, naming what it named.
    pugi::xml_document original, main;
    ASSERT_TRUE(original.load_string(EntryText(GetParam().lot, "word/document.xml").c_str()));
    ASSERT_TRUE(main.load_string(EntryText(saved, "word/document.xml").c_str()));
    for (const Reference& reference : GetParam().references) {
        if (reference.xpath.front() == '(') continue;
        std::multiset<std::string> once, twice;
        for (const pugi::xpath_node& n : original.select_nodes(reference.xpath.c_str())) once.insert(n.attribute().value());
        for (const pugi::xpath_node& n : main.select_nodes(reference.xpath.c_str())) twice.insert(n.attribute().value());
        for (const std::string& id : std::multiset<std::string>(once)) once.insert(id);
        EXPECT_EQ(twice, once) << reference.xpath;
    }
}

// A diagram's data part names its drawing by the id of a relationship of the part the diagram
// stands in, an id no attribute of the pasted content holds: the drawing comes along and the
// data part's copy names its new relationship. A drawing the lot template lacks is named no
// more, and Word draws the diagram again from its data.
TEST(CarriedDiagram, TheDataPartNamesItsDrawingsCopy) {
    const std::string diagram_type = "application/vnd.openxmlformats-officedocument.drawingml.diagram";
    const std::string relationship_ids =
        R"(<dgm:relIds xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" xmlns:r=")" + kRelationshipsNs +
        R"(" r:dm="rId1" r:lo="rId2" r:qs="rId3" r:cs="rId4"/>)";
    const std::string data =
        R"(<dgm:dataModel xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" )" + kA +
        R"(><dgm:ptLst><dgm:pt modelId="{00000000-0000-0000-0000-000000000001}" type="doc"><dgm:prSet/><dgm:spPr/><dgm:t><a:bodyPr/><a:p><a:r><a:t>Lot</a:t></a:r></a:p></dgm:t></dgm:pt></dgm:ptLst>)"
        R"(<dgm:cxnLst/><dgm:bg/><dgm:whole/><dgm:extLst><a:ext uri="http://schemas.microsoft.com/office/drawing/2008/diagram">)"
        R"(<dsp:dataModelExt xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram" relId="rId5" minVer="http://schemas.openxmlformats.org/drawingml/2006/diagram"/></a:ext></dgm:extLst></dgm:dataModel>)";
    const std::string drawing_type = "application/vnd.ms-office.drawingml.diagramDrawing+xml";
    for (bool with_drawing : {true, false}) {
        SCOPED_TRACE(with_drawing ? "with its drawing" : "its drawing missing");
        Entries parts = {{"word/diagrams/data1.xml", data},
                         {"word/diagrams/layout1.xml", "the layout"},
                         {"word/diagrams/quickStyle1.xml", "the style"},
                         {"word/diagrams/colors1.xml", "the colours"}};
        if (with_drawing) parts.emplace_back("word/diagrams/drawing1.xml", "the drawing");
        const Entries lot = Package(
            P("Lot") + "<w:p>" + Inline("<a:graphic " + kA + R"(><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram">)" + relationship_ids + "</a:graphicData></a:graphic>") + "</w:p>",
            Relationship("rId1", "diagramData", "diagrams/data1.xml") + Relationship("rId2", "diagramLayout", "diagrams/layout1.xml") +
                Relationship("rId3", "diagramQuickStyle", "diagrams/quickStyle1.xml") + Relationship("rId4", "diagramColors", "diagrams/colors1.xml") +
                R"(<Relationship Id="rId5" Type="http://schemas.microsoft.com/office/2007/relationships/diagramDrawing" Target="diagrams/drawing1.xml"/>)",
            Override("word/diagrams/data1.xml", diagram_type + "Data+xml") + Override("word/diagrams/layout1.xml", diagram_type + "Layout+xml") +
                Override("word/diagrams/quickStyle1.xml", diagram_type + "Style+xml") + Override("word/diagrams/colors1.xml", diagram_type + "Colors+xml") +
                (with_drawing ? Override("word/diagrams/drawing1.xml", drawing_type) : ""),
            parts);
        for (int times : {1, 2}) {
            SCOPED_TRACE(std::to_string(times) + " paste(s)");
            TempDir dir;
            const Entries filled = Pasted(dir, lot, Target(), times);
            EXPECT_EQ(ReferenceFaults(filled), std::set<std::string>());
            pugi::xml_document main;
            ASSERT_TRUE(main.load_string(EntryText(filled, "word/document.xml").c_str()));
            const auto relationships = RelationshipsOf(filled, "word/document.xml");
            const pugi::xpath_node_set diagrams = main.select_nodes("//dgm:relIds/@r:dm");
            ASSERT_EQ(diagrams.size(), static_cast<size_t>(times));
            std::set<std::string> drawings;
            for (const pugi::xpath_node& dm : diagrams) {
                ASSERT_TRUE(relationships.count(dm.attribute().value()));
                const std::string data_part = relationships.at(dm.attribute().value()).part;
                pugi::xml_document data_copy;
                ASSERT_TRUE(data_copy.load_string(EntryText(filled, data_part).c_str())) << data_part;
                EXPECT_STREQ(data_copy.select_node("//a:t").node().text().get(), "Lot") << data_part;
                const pugi::xpath_node_set extensions = data_copy.select_nodes("//dsp:dataModelExt");
                if (!with_drawing) {
                    EXPECT_EQ(extensions.size(), 0u) << data_part;
                    continue;
                }
                ASSERT_EQ(extensions.size(), 1u) << data_part;
                const std::string id = extensions[0].node().attribute("relId").value();
                ASSERT_TRUE(relationships.count(id)) << data_part << " names " << id;
                const std::string drawing = relationships.at(id).part;
                EXPECT_EQ(EntryText(filled, drawing), "the drawing");
                EXPECT_EQ(ContentTypeOf(filled, drawing), drawing_type);
                drawings.insert(drawing);
            }
            EXPECT_EQ(drawings.size(), with_drawing ? static_cast<size_t>(times) : 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LotTemplates, CarriedParts, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

} // namespace
