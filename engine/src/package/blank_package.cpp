/*
 * Builds a small Office Open XML package in memory from fixed XML strings, with the caller's body
 * markup spliced into the main part. The strings depend on each other: the package relationships
 * lead to the main part, its own relationships lead to the styles, and the content types name
 * both, so renaming a part means changing each string that mentions it.
 */
#include "package/blank_package.h"

#include <string>

namespace engine {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The xml default alone would type both parts as plain XML; the overrides, matched by absolute
// part name, give them their real types.
constexpr const char* kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

constexpr const char* kPackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

// The target is relative to the folder of the main part, so styles.xml means word/styles.xml. Ids
// are scoped to one relationships part, so rId1 here does not clash with the package's rId1.
constexpr const char* kDocumentRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>";

// Sizes are in half-points: 24 is 12 pt.
constexpr const char* kStyles =
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/><w:lang w:val=\"ru-RU\"/></w:rPr></w:rPrDefault>"
    "</w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/></w:style>"
    "</w:styles>";

// The body may use these five prefixes undeclared; any other must be declared inside it.
constexpr const char* kDocumentOpen =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";

// The section properties must be the body's last child. Lengths are twentieths of a point: 11906
// less margins 1701 and 850 leaves 9355 for text.
constexpr const char* kDocumentClose =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" w:left=\"1701\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
    "</w:sectPr></w:body></w:document>";

} // namespace

Package BlankPackage(std::string_view body_xml) {
    // Put appends new names, so these calls set the entry order.
    Package package;
    package.Put("[Content_Types].xml", std::string(kDeclaration) + kContentTypes);
    package.Put("_rels/.rels", std::string(kDeclaration) + kPackageRelationships);
    package.Put("word/document.xml", std::string(kDeclaration) + kDocumentOpen + std::string(body_xml) + kDocumentClose);
    package.Put("word/_rels/document.xml.rels", std::string(kDeclaration) + kDocumentRelationships);
    package.Put("word/styles.xml", std::string(kDeclaration) + kStyles);
    return package;
}

} // namespace engine
