#pragma once
// Small builders of WordprocessingML body content for test documents.
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

inline std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

// A paragraph holding text (none for "").
inline std::string Para(std::string_view text = "")
{
    if (text.empty())
        return "<w:p/>";
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + Escaped(text) + "</w:t></w:r></w:p>";
}

// A paragraph "label" followed by a collapsed bookmark.
inline std::string BookmarkPara(std::string_view label, std::string_view name, int id)
{
    const std::string ids = std::to_string(id);
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + Escaped(label) + "</w:t></w:r><w:bookmarkStart w:id=\"" + ids +
           "\" w:name=\"" + std::string(name) + "\"/><w:bookmarkEnd w:id=\"" + ids + "\"/></w:p>";
}

// A table with one row per entry; each cell holds one paragraph with its text.
inline std::string TableXml(const std::vector<std::vector<std::string>>& rows)
{
    std::string xml = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid/>";
    for (const auto& row : rows) {
        xml += "<w:tr>";
        for (const auto& cell : row)
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr>" + Para(cell) + "</w:tc>";
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

} // namespace testing_support
