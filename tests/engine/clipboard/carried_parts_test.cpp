// A lot template pasted whole, once and again, as fill-refined-lots pastes it: every reference
// in the relationships namespace (section headers and footers, VML pictures, embedded objects,
// external links) names a relationship of the target whose part came with its bytes and its
// content type; what cannot be carried is not pasted.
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
                                R"(" xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office")";
const std::string kRelsOpen = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
const std::string kHeaderType = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
const std::string kFooterType = "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
const std::string kOleType = "application/vnd.openxmlformats-officedocument.oleObject";
const std::string kPrinterType = "application/vnd.openxmlformats-officedocument.wordprocessingml.printerSettings";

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

class CarriedParts : public ::testing::TestWithParam<Case> {
protected:
    // The lot template pasted `times` times at the end of the target, as fill-refined-lots
    // pastes it; the saved package.
    Entries PastedInto(const Entries& target_entries, int times) {
        WriteZip(dir_ / "lot.docx", GetParam().lot);
        WriteZip(dir_ / "target.docx", target_entries);
        auto lot = Document::Load(dir_ / "lot.docx");
        auto target = Document::Load(dir_ / "target.docx");
        for (int i = 0; i < times; ++i) {
            lot->Selection().WholeStory();
            lot->Selection().Copy();
            target->Selection().EndKey(Unit::Story);
            target->Selection().TypeText("\r");
            target->Selection().PasteAndFormat(0);
        }
        target->Save(dir_ / "filled.docx");
        return ReadZip(dir_ / "filled.docx");
    }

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

INSTANTIATE_TEST_SUITE_P(LotTemplates, CarriedParts, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

} // namespace
