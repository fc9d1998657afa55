#pragma once
// Templates as Word writes them when a user has annotated them: a footnote, an endnote, a
// comment, a picture and a hyperlink, each in its own part or relationship, placed by the
// tests inside the tables the programs copy.
#include "support/body_xml.h"
#include "support/package_writing.h"
#include "support/test_support.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// A paragraph holding `text` under a comment, then a footnote and an endnote reference, a
// picture and a hyperlink; the ids are those AnnotatedPackage gives its parts.
inline std::string AnnotatedPara(std::string_view text)
{
    return R"(<w:p><w:commentRangeStart w:id="0"/><w:r><w:t xml:space="preserve">)" + Escaped(text) +
           R"(</w:t></w:r><w:commentRangeEnd w:id="0"/><w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="0"/></w:r>)"
           R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference w:id="1"/></w:r>)"
           R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:endnoteReference w:id="1"/></w:r>)"
           R"(<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="95250" cy="95250"/>)"
           R"(<wp:docPr id="1" name="Picture 1"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
           R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="0" name="dot.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rId90"/>)"
           R"(<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="95250" cy="95250"/></a:xfrm>)"
           R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>)"
           R"(<w:hyperlink r:id="rId91"><w:r><w:t>rosreestr.gov.ru</w:t></w:r></w:hyperlink></w:p>)";
}

// A table with one row per entry whose first cell holds AnnotatedPara of its text and whose
// other cells hold plain paragraphs (the package has one note and one comment to refer to).
inline std::string AnnotatedTableXml(const std::vector<std::vector<std::string>>& rows)
{
    std::string xml = R"(<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid/>)";
    bool first = true;
    for (const auto& row : rows) {
        xml += "<w:tr>";
        for (const auto& cell : row) {
            xml += R"(<w:tc><w:tcPr><w:tcW w:w="1000" w:type="dxa"/></w:tcPr>)" + (first ? AnnotatedPara(cell) : Para(cell)) + "</w:tc>";
            first = false;
        }
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

// Writes a package whose body is body_xml, with the footnote, endnote, comment, picture and
// hyperlink that AnnotatedPara refers to; `note` is the text of the notes and the comment.
inline void WriteAnnotatedDocument(const fs::path& file, std::string_view body_xml, std::string_view note = "Примечание")
{
    const std::string ns =
        R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
        R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
        R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
        R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";
    const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    auto notes = [&](const std::string& kind) {
        const std::string sep = R"(<w:p><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr><w:r>)";
        return declaration + "<w:" + kind + "s " + ns + "><w:" + kind + R"( w:type="separator" w:id="-1">)" + sep +
               "<w:separator/></w:r></w:p></w:" + kind + "><w:" + kind + R"( w:type="continuationSeparator" w:id="0">)" + sep +
               "<w:continuationSeparator/></w:r></w:p></w:" + kind + "><w:" + kind + R"( w:id="1"><w:p><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:)" +
               kind + R"(Ref/></w:r><w:r><w:t xml:space="preserve"> )" + Escaped(note) + "</w:t></w:r></w:p></w:" + kind + "></w:" + kind + "s>";
    };
    // A 1×1 PNG.
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
        "\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4"
        "\x89\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x04\x00"
        "\x09\xfb\x03\xfd\xfb\x5e\x6b\x2b\x00\x00\x00\x00\x49\x45\x4e\x44"
        "\xae\x42\x60\x82",
        68);
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"[Content_Types].xml",
         declaration + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                       R"(<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>)"
                       R"(<Override PartName="/word/document.xml" ContentType=")" + wml + R"(document.main+xml"/>)"
                       R"(<Override PartName="/word/footnotes.xml" ContentType=")" + wml + R"(footnotes+xml"/>)"
                       R"(<Override PartName="/word/endnotes.xml" ContentType=")" + wml + R"(endnotes+xml"/>)"
                       R"(<Override PartName="/word/comments.xml" ContentType=")" + wml + R"(comments+xml"/></Types>)"},
        {"_rels/.rels", declaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                                      R"(<Relationship Id="rId1" Type=")" + rel + R"(officeDocument" Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml", declaration + "<w:document " + ns + "><w:body>" + std::string(body_xml) +
                                  R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)"},
        {"word/_rels/document.xml.rels",
         declaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                       R"(<Relationship Id="rId1" Type=")" + rel + R"(footnotes" Target="footnotes.xml"/>)"
                       R"(<Relationship Id="rId2" Type=")" + rel + R"(endnotes" Target="endnotes.xml"/>)"
                       R"(<Relationship Id="rId3" Type=")" + rel + R"(comments" Target="comments.xml"/>)"
                       R"(<Relationship Id="rId90" Type=")" + rel + R"(image" Target="media/dot.png"/>)"
                       R"(<Relationship Id="rId91" Type=")" + rel + R"(hyperlink" Target="https://rosreestr.gov.ru/" TargetMode="External"/></Relationships>)"},
        {"word/footnotes.xml", notes("footnote")},
        {"word/endnotes.xml", notes("endnote")},
        {"word/comments.xml", declaration + "<w:comments " + ns + R"(><w:comment w:id="0" w:author="Инженер" w:date="2024-01-01T00:00:00Z" w:initials="И">)"
                                  R"(<w:p><w:r><w:t>)" + Escaped(note) + "</w:t></w:r></w:p></w:comment></w:comments>"},
        {"word/media/dot.png", png},
    };

    WritePackage(file, entries);
}

} // namespace testing_support
