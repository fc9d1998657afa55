// Notes and comments in pasted content: every pasted reference gets a note or comment of its
// own under a fresh id, in the same document and across documents, as Word does on paste.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

using namespace engine_test;
using engine::Document;
using engine::Unit;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

const std::string kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string kNamespaces =
    R"(xmlns:w=")" + kW + R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml" )"
    R"(xmlns:w16cid="http://schemas.microsoft.com/office/word/2016/wordml/cid" xmlns:w16cex="http://schemas.microsoft.com/office/word/2018/wordml/cex" )"
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";

// A cell paragraph holding a comment around "noted", a footnote and an endnote reference.
const std::string kAnnotatedCell =
    R"(<w:p><w:commentRangeStart w:id="0"/><w:r><w:t>noted</w:t></w:r><w:commentRangeEnd w:id="0"/>)"
    R"(<w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="0"/></w:r>)"
    R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference w:id="1"/></w:r>)"
    R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:endnoteReference w:id="1"/></w:r></w:p>)";

std::string Note(const std::string& kind, const std::string& id, const std::string& content) {
    return "<w:" + kind + " w:id=\"" + id + "\"><w:p w14:paraId=\"1000000" + id + "\"><w:r><w:" + kind +
           "Ref/></w:r><w:r><w:t>" + content + "</w:t></w:r></w:p></w:" + kind + ">";
}

std::string Separators(const std::string& kind) {
    return "<w:" + kind + R"( w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:)" + kind + ">" + "<w:" + kind +
           R"( w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:)" + kind + ">";
}

struct Parts {
    std::string body;
    bool notes = true;    // footnotes, endnotes and comments parts
    bool extras = false;  // commentsExtended, commentsIds and commentsExtensible
    std::string footnote = "the footnote";
    std::string footnote_rels = {};  // the footnotes part's relationships, when it has any
};

// A package with the body and, as asked, the parts notes and comments live in.
Entries Package(const Parts& parts) {
    std::string types = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                        R"(<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>)"
                        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)";
    std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    Entries entries = {{"_rels/.rels",
                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                            kRel + R"(officeDocument" Target="word/document.xml"/></Relationships>)"},
                       {"word/document.xml", "<w:document " + kNamespaces + "><w:body>" + parts.body + "<w:sectPr/></w:body></w:document>"}};
    auto add = [&](const std::string& name, const std::string& type, const std::string& content_type, const std::string& xml) {
        entries.emplace_back("word/" + name, xml);
        rels += R"(<Relationship Id="rId)" + std::to_string(entries.size()) + R"(" Type=")" + type + R"(" Target=")" + name + R"("/>)";
        types += R"(<Override PartName="/word/)" + name + R"(" ContentType=")" + content_type + R"("/>)";
    };
    const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    if (parts.notes) {
        add("footnotes.xml", kRel + "footnotes", wml + "footnotes+xml",
            "<w:footnotes " + kNamespaces + ">" + Separators("footnote") + Note("footnote", "1", parts.footnote) + "</w:footnotes>");
        add("endnotes.xml", kRel + "endnotes", wml + "endnotes+xml",
            "<w:endnotes " + kNamespaces + ">" + Separators("endnote") + Note("endnote", "1", "the endnote") + "</w:endnotes>");
        add("comments.xml", kRel + "comments", wml + "comments+xml",
            "<w:comments " + kNamespaces + R"(><w:comment w:id="0" w:author="A" w:initials="A"><w:p w14:paraId="20000000"><w:r><w:t>the comment</w:t></w:r></w:p></w:comment></w:comments>)");
        if (!parts.footnote_rels.empty()) entries.emplace_back("word/_rels/footnotes.xml.rels", parts.footnote_rels);
    }
    if (parts.extras) {
        add("commentsExtended.xml", "http://schemas.microsoft.com/office/2011/relationships/commentsExtended", wml + "commentsExtended+xml",
            "<w15:commentsEx " + kNamespaces + R"(><w15:commentEx w15:paraId="20000000" w15:done="1"/></w15:commentsEx>)");
        add("commentsIds.xml", "http://schemas.microsoft.com/office/2016/09/relationships/commentsIds", wml + "commentsIds+xml",
            "<w16cid:commentsIds " + kNamespaces + R"(><w16cid:commentId w16cid:paraId="20000000" w16cid:durableId="3A000001"/></w16cid:commentsIds>)");
        add("commentsExtensible.xml", "http://schemas.microsoft.com/office/2018/08/relationships/commentsExtensible", wml + "commentsExtensible+xml",
            "<w16cex:commentsExtensible " + kNamespaces +
                R"(><w16cex:commentExtensible w16cex:durableId="3A000001" w16cex:dateUtc="2024-01-02T03:04:00Z"/></w16cex:commentsExtensible>)");
    }
    entries.insert(entries.begin(), {"[Content_Types].xml", types + "</Types>"});
    entries.emplace_back("word/_rels/document.xml.rels", rels + "</Relationships>");
    return entries;
}

std::string AnnotatedTable() { return "<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc>" + kAnnotatedCell + "</w:tc></w:tr></w:tbl>"; }

pugi::xml_document Parse(const Entries& entries, std::string_view name) {
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_string(EntryOf(entries, name).c_str())) << name;
    return xml;
}

std::vector<std::string> Values(const pugi::xml_document& xml, const char* xpath) {
    std::vector<std::string> values;
    for (const pugi::xpath_node& n : xml.select_nodes(xpath)) values.emplace_back(n.attribute() ? n.attribute().value() : n.node().text().get());
    return values;
}

// Pastes the document's table at the end of the document `times` times.
void CopyTableToEnd(Document& document, int times) {
    document.SelectTable(1);
    document.Selection().Copy();
    for (int i = 0; i < times; ++i) {
        document.Selection().EndKey(Unit::Story);
        document.Selection().TypeParagraph();
        document.Selection().Paste();
    }
}

TEST(PasteInOneDocument, EveryPastedReferenceHasANoteOrCommentOfItsOwn) {
    TempDir dir;
    WriteZip(dir / "a.docx", Package({.body = AnnotatedTable() + "<w:p/>"}));
    auto document = Document::Load(dir / "a.docx");
    CopyTableToEnd(*document, 3);
    document->Save(dir / "out.docx");

    const Entries out = ReadZip(dir / "out.docx");
    const pugi::xml_document main = Parse(out, "word/document.xml");
    const pugi::xml_document footnotes = Parse(out, "word/footnotes.xml");
    const pugi::xml_document endnotes = Parse(out, "word/endnotes.xml");
    const pugi::xml_document comments = Parse(out, "word/comments.xml");
    EXPECT_THAT(Values(main, "//w:footnoteReference/@w:id"), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(Values(main, "//w:endnoteReference/@w:id"), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(Values(footnotes, "//w:footnote/@w:id"), ElementsAre("-1", "0", "1", "2", "3", "4"));
    EXPECT_THAT(Values(footnotes, "//w:footnote[@w:id='4']//w:t"), ElementsAre("the footnote"));
    EXPECT_THAT(Values(endnotes, "//w:endnote[@w:id='3']//w:t"), ElementsAre("the endnote"));
    EXPECT_EQ(footnotes.select_nodes("//w:footnote[@w:id='4']//w:footnoteRef").size(), 1u);
    // The comment's range start, range end and reference share each new id.
    for (const char* mark : {"commentRangeStart", "commentRangeEnd", "commentReference"})
        EXPECT_THAT(Values(main, (std::string("//w:") + mark + "/@w:id").c_str()), ElementsAre("0", "1", "2", "3")) << mark;
    EXPECT_THAT(Values(comments, "//w:comment/@w:id"), ElementsAre("0", "1", "2", "3"));
    EXPECT_THAT(Values(comments, "//w:comment[@w:id='2']/@w:author"), ElementsAre("A"));
    EXPECT_THAT(Values(comments, "//w:comment[@w:id='2']//w:t"), ElementsAre("the comment"));
    // The copies leave the paragraph ids Word makes anew behind.
    EXPECT_THAT(Values(footnotes, "//@w14:paraId"), ElementsAre("10000001"));
}

TEST(PasteInOneDocument, CommentExtrasStayConsistent) {
    TempDir dir;
    WriteZip(dir / "a.docx", Package({.body = AnnotatedTable() + "<w:p/>", .extras = true}));
    auto document = Document::Load(dir / "a.docx");
    CopyTableToEnd(*document, 2);
    document->Save(dir / "out.docx");

    const Entries out = ReadZip(dir / "out.docx");
    const pugi::xml_document comments = Parse(out, "word/comments.xml");
    const pugi::xml_document extended = Parse(out, "word/commentsExtended.xml");
    const pugi::xml_document ids = Parse(out, "word/commentsIds.xml");
    const pugi::xml_document extensible = Parse(out, "word/commentsExtensible.xml");
    const std::vector<std::string> paragraphs = Values(comments, "//w:comment/w:p[last()]/@w14:paraId");
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(std::set<std::string>(paragraphs.begin(), paragraphs.end()).size(), 3u);
    EXPECT_EQ(Values(extended, "//w15:commentEx/@w15:paraId"), paragraphs);
    EXPECT_THAT(Values(extended, "//w15:commentEx/@w15:done"), ElementsAre("1", "1", "1"));
    EXPECT_EQ(Values(ids, "//w16cid:commentId/@w16cid:paraId"), paragraphs);
    const std::vector<std::string> durable = Values(ids, "//w16cid:commentId/@w16cid:durableId");
    EXPECT_EQ(std::set<std::string>(durable.begin(), durable.end()).size(), 3u);
    EXPECT_EQ(Values(extensible, "//w16cex:commentExtensible/@w16cex:durableId"), durable);
    EXPECT_THAT(Values(extensible, "//w16cex:commentExtensible/@w16cex:dateUtc"),
                ElementsAre("2024-01-02T03:04:00Z", "2024-01-02T03:04:00Z", "2024-01-02T03:04:00Z"));
}

TEST(PasteInOneDocument, RangeCopiedWithoutItsReferenceIsDropped) {
    // The comment spans two rows; copying the first row alone takes only its start.
    TempDir dir;
    const std::string table = R"(<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p><w:commentRangeStart w:id="0"/><w:r><w:t>one</w:t></w:r></w:p></w:tc></w:tr>)"
                              R"(<w:tr><w:tc><w:p><w:r><w:t>two</w:t></w:r><w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)";
    WriteZip(dir / "a.docx", Package({.body = table}));
    auto document = Document::Load(dir / "a.docx");
    document->SelectCell(1, 1, 1);
    document->Selection().SelectRow();
    document->Selection().Copy();
    document->Selection().EndKey(Unit::Story);
    document->Selection().TypeParagraph();
    document->Selection().Paste();
    document->Save(dir / "out.docx");

    const Entries out = ReadZip(dir / "out.docx");
    const pugi::xml_document main = Parse(out, "word/document.xml");
    EXPECT_THAT(Values(main, "//w:commentRangeStart/@w:id"), ElementsAre("0"));
    EXPECT_THAT(Values(Parse(out, "word/comments.xml"), "//w:comment/@w:id"), ElementsAre("0"));
    EXPECT_EQ(Document::Load(dir / "out.docx")->TableCount(), 2);
}

TEST(PasteInOneDocument, ReferenceToAMissingNoteIsDroppedWithItsRun) {
    TempDir dir;
    const std::string table = R"(<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r>)"
                              R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference w:id="7"/></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)";
    WriteZip(dir / "a.docx", Package({.body = table}));
    auto document = Document::Load(dir / "a.docx");
    CopyTableToEnd(*document, 1);
    document->Save(dir / "out.docx");

    const pugi::xml_document main = Parse(ReadZip(dir / "out.docx"), "word/document.xml");
    EXPECT_THAT(Values(main, "//w:footnoteReference/@w:id"), ElementsAre("7"));
    EXPECT_EQ(main.select_nodes("//w:tbl[2]//w:r").size(), 1u);
}

TEST(PasteInOneDocument, LargestIdInUseMakesTheNextTheSmallestFree) {
    TempDir dir;
    Entries entries = Package({.body = AnnotatedTable() + "<w:p/>"});
    for (auto& [name, bytes] : entries) {
        if (name == "word/footnotes.xml") {
            const size_t at = bytes.find("</w:footnotes>");
            bytes.insert(at, Note("footnote", "2147483647", "last") + Note("footnote", "2", "two"));
        }
    }
    WriteZip(dir / "a.docx", entries);
    auto document = Document::Load(dir / "a.docx");
    CopyTableToEnd(*document, 2);
    document->Save(dir / "out.docx");
    EXPECT_THAT(Values(Parse(ReadZip(dir / "out.docx"), "word/document.xml"), "//w:footnoteReference/@w:id"), ElementsAre("1", "3", "4"));
}

class PasteFromAnotherDocument : public ::testing::Test {
protected:
    void Paste(const Parts& source, const Parts& target) {
        WriteZip(dir_ / "source.docx", Package(source));
        WriteZip(dir_ / "target.docx", Package(target));
        auto from = Document::Load(dir_ / "source.docx");
        auto into = Document::Load(dir_ / "target.docx");
        from->Selection().WholeStory();
        from->Selection().Copy();
        for (int i = 0; i < 2; ++i) {
            into->Selection().EndKey(Unit::Story);
            into->Selection().TypeParagraph();
            into->Selection().PasteAndFormat(0);
        }
        into->Save(dir_ / "out.docx");
        out_ = ReadZip(dir_ / "out.docx");
    }

    TempDir dir_;
    Entries out_;
};

TEST_F(PasteFromAnotherDocument, TargetWithoutPartsGetsThemWithSeparators) {
    Paste({.body = AnnotatedTable() + "<w:p/>"}, {.body = "<w:p><w:r><w:t>plan</w:t></w:r></w:p>", .notes = false});

    const pugi::xml_document main = Parse(out_, "word/document.xml");
    EXPECT_THAT(Values(main, "//w:footnoteReference/@w:id"), ElementsAre("1", "2"));
    EXPECT_THAT(Values(main, "//w:commentReference/@w:id"), ElementsAre("0", "1"));
    const pugi::xml_document footnotes = Parse(out_, "word/footnotes.xml");
    EXPECT_THAT(Values(footnotes, "//w:footnote/@w:id"), ElementsAre("-1", "0", "1", "2"));
    EXPECT_EQ(footnotes.select_nodes("//w:footnote[@w:type='separator']//w:separator").size(), 1u);
    EXPECT_THAT(Values(footnotes, "//w:footnote[@w:id='2']//w:t"), ElementsAre("the footnote"));
    EXPECT_THAT(Values(Parse(out_, "word/endnotes.xml"), "//w:endnote/@w:id"), ElementsAre("-1", "0", "1", "2"));
    EXPECT_THAT(Values(Parse(out_, "word/comments.xml"), "//w:comment//w:t"), ElementsAre("the comment", "the comment"));

    const pugi::xml_document rels = Parse(out_, "word/_rels/document.xml.rels");
    for (const char* kind : {"footnotes", "endnotes", "comments"}) {
        EXPECT_THAT(Values(rels, ("//Relationship[@Type='" + kRel + kind + "']/@Target").c_str()), ElementsAre(std::string(kind) + ".xml"));
        EXPECT_THAT(EntryOf(out_, "[Content_Types].xml"),
                    HasSubstr(std::string(R"(<Override PartName="/word/)") + kind + R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.)" + kind + "+xml\"/>"));
    }
    // The references' runs keep their formatting and their marks: no empty runs are left.
    EXPECT_EQ(main.select_nodes("//w:r[not(*[not(self::w:rPr)])]").size(), 0u);
}

TEST_F(PasteFromAnotherDocument, NotesTakeFreshIdsBesideTheTargetsOwn) {
    Paste({.body = AnnotatedTable() + "<w:p/>", .footnote = "from the lot"}, {.body = AnnotatedTable() + "<w:p/>"});

    const pugi::xml_document footnotes = Parse(out_, "word/footnotes.xml");
    EXPECT_THAT(Values(Parse(out_, "word/document.xml"), "//w:footnoteReference/@w:id"), ElementsAre("1", "2", "3"));
    EXPECT_THAT(Values(footnotes, "//w:footnote//w:t"), ElementsAre("the footnote", "from the lot", "from the lot"));
    EXPECT_THAT(Values(Parse(out_, "word/comments.xml"), "//w:comment/@w:id"), ElementsAre("0", "1", "2"));
}

// A copy taken again, with other copies between, pastes as the first did: notes and comments
// made anew under fresh ids every time.
TEST_F(PasteFromAnotherDocument, CopyTakenAgainGivesEveryPasteItsOwnNotes) {
    WriteZip(dir_ / "source.docx", Package({.body = AnnotatedTable() + "<w:p/>"}));
    WriteZip(dir_ / "target.docx", Package({.body = "<w:p/>", .notes = false}));
    auto from = Document::Load(dir_ / "source.docx");
    auto into = Document::Load(dir_ / "target.docx");
    for (int i = 0; i < 2; ++i) {
        from->Selection().WholeStory();
        from->Selection().Copy();
        into->Selection().EndKey(Unit::Story);
        into->Selection().TypeParagraph();
        into->Selection().Paste();
        into->Selection().WholeStory();
        into->Selection().Copy();
    }
    into->Save(dir_ / "out.docx");
    const Entries out = ReadZip(dir_ / "out.docx");

    const pugi::xml_document main = Parse(out, "word/document.xml");
    EXPECT_THAT(Values(main, "//w:footnoteReference/@w:id"), ElementsAre("1", "2"));
    EXPECT_THAT(Values(main, "//w:endnoteReference/@w:id"), ElementsAre("1", "2"));
    EXPECT_THAT(Values(main, "//w:commentReference/@w:id"), ElementsAre("0", "1"));
    EXPECT_THAT(Values(Parse(out, "word/footnotes.xml"), "//w:footnote/@w:id"), ElementsAre("-1", "0", "1", "2"));
    EXPECT_THAT(Values(Parse(out, "word/comments.xml"), "//w:comment//w:t"), ElementsAre("the comment", "the comment"));
}

// A picture in a note comes along, alone or beside a chart, which declares the relationships
// prefix itself as Word writes one and must not hide the picture's reference.
TEST_F(PasteFromAnotherDocument, PictureInANoteComesAlong) {
    const std::string picture = R"(</w:t></w:r><w:r><w:drawing><wp:inline><wp:docPr id="1" name="P"/><a:graphic><a:graphicData>)"
                                R"(<a:blip r:embed="rId1"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r><w:r><w:t>)";
    const std::string chart = R"(</w:t></w:r><w:r><w:drawing><wp:inline><wp:docPr id="2" name="C"/><a:graphic><a:graphicData>)"
                              R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" r:id="rId2"/>)"
                              R"(</a:graphicData></a:graphic></wp:inline></w:drawing></w:r><w:r><w:t>)";
    for (const std::string& beside : {std::string(), chart}) {
        SCOPED_TRACE(beside.empty() ? "alone" : "beside a chart");
        Parts source{.body = AnnotatedTable() + "<w:p/>", .footnote = "pictured" + picture + beside};
        source.footnote_rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                               kRel + R"(image" Target="media/note.png"/><Relationship Id="rId2" Type=")" + kRel + R"(chart" Target="charts/chart1.xml"/></Relationships>)";
        Entries source_entries = Package(source);
        source_entries.emplace_back("word/media/note.png", "the note's picture");
        source_entries.emplace_back("word/charts/chart1.xml", "the note's chart");
        WriteZip(dir_ / "source.docx", source_entries);
        WriteZip(dir_ / "target.docx", Package({.body = "<w:p/>", .notes = false}));
        auto from = Document::Load(dir_ / "source.docx");
        auto into = Document::Load(dir_ / "target.docx");
        from->Selection().WholeStory();
        from->Selection().Copy();
        into->Selection().EndKey(Unit::Story);
        into->Selection().Paste();
        into->Save(dir_ / "out.docx");

        const Entries out = ReadZip(dir_ / "out.docx");
        const pugi::xml_document footnotes = Parse(out, "word/footnotes.xml");
        const std::vector<std::string> embeds = Values(footnotes, "//a:blip/@r:embed");
        ASSERT_EQ(embeds.size(), 1u);
        const pugi::xml_document rels = Parse(out, "word/_rels/footnotes.xml.rels");
        EXPECT_THAT(Values(rels, ("//Relationship[@Id='" + embeds[0] + "']/@Target").c_str()), ElementsAre("media/note.png"));
        EXPECT_EQ(EntryOf(out, "word/media/note.png"), "the note's picture");
        EXPECT_STREQ(footnotes.document_element().attribute("xmlns:a").value(), "http://schemas.openxmlformats.org/drawingml/2006/main");
        if (beside.empty()) continue;
        const std::vector<std::string> charts = Values(footnotes, "//c:chart/@r:id");
        ASSERT_EQ(charts.size(), 1u);
        EXPECT_THAT(Values(rels, ("//Relationship[@Id='" + charts[0] + "']/@Target").c_str()), ElementsAre("charts/chart1.xml"));
    }
}

} // namespace
