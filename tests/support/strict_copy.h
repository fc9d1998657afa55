#pragma once
// Packages in Strict Open XML form made from Transitional ones, as Word writes a document saved
// as "Strict Open XML Document": Strict namespaces and relationship types, the conformance mark
// on w:document, lengths with units, sides named start and end.
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

namespace strict_detail {

inline void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A length in `per_point` units written in points, as Strict may write it ("11906" twips is "595.3pt").
inline std::string InPoints(const std::string& units, int per_point)
{
    const long value = std::strtol(units.c_str(), nullptr, 10);
    std::string text = std::to_string(value / per_point);
    if (const long rest = std::labs(value % per_point)) {
        std::string fraction = std::to_string(rest * 1000 / per_point + 1000).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text = (value < 0 && value / per_point == 0 ? "-" : "") + text + "." + fraction;
    }
    return text + "pt";
}

// Every listed attribute of every `element` start tag holding a whole number, written in points.
inline std::string PointsIn(const std::string& xml, const std::string& element, const std::string& attributes, int per_point)
{
    const std::regex tag("<w:" + element + "\\b[^>]*>");
    const std::regex attribute("( w:(?:" + attributes + ")=\")(-?[0-9]+)\"");
    std::string out;
    auto from = xml.cbegin();
    for (std::sregex_iterator it(xml.begin(), xml.end(), tag), end; it != end; ++it) {
        out.append(from, (*it)[0].first);
        const std::string text = it->str();
        std::string converted;
        auto at = text.cbegin();
        for (std::sregex_iterator a(text.begin(), text.end(), attribute); a != std::sregex_iterator(); ++a) {
            converted.append(at, (*a)[0].first);
            converted += (*a)[1].str() + InPoints((*a)[2].str(), per_point) + "\"";
            at = (*a)[0].second;
        }
        out += converted.append(at, text.cend());
        from = (*it)[0].second;
    }
    return out.append(from, xml.cend());
}

} // namespace strict_detail

// Transitional namespaces and relationship-type prefixes with their Strict counterparts, the
// longest first where one begins another.
inline const std::vector<std::pair<std::string, std::string>>& StrictNames()
{
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties",
         "http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties"},
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties",
         "http://purl.oclc.org/ooxml/officeDocument/relationships/customProperties"},
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", "http://purl.oclc.org/ooxml/officeDocument/relationships"},
        {"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties", "http://purl.oclc.org/ooxml/officeDocument/extendedProperties"},
        {"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties", "http://purl.oclc.org/ooxml/officeDocument/customProperties"},
        {"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes", "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"},
        {"http://schemas.openxmlformats.org/officeDocument/2006/math", "http://purl.oclc.org/ooxml/officeDocument/math"},
        {"http://schemas.openxmlformats.org/wordprocessingml/2006/main", "http://purl.oclc.org/ooxml/wordprocessingml/main"},
        {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
        {"http://schemas.openxmlformats.org/drawingml/2006/picture", "http://purl.oclc.org/ooxml/drawingml/picture"},
        {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"},
    };
    return names;
}

// The entries of a Transitional package in Strict form; other entries stay as they are.
inline std::vector<std::pair<std::string, std::string>> StrictEntries(std::vector<std::pair<std::string, std::string>> entries)
{
    using namespace strict_detail;
    for (auto& [name, bytes] : entries) {
        const bool xml = name.ends_with(".xml") || name.ends_with(".rels");
        if (!xml)
            continue;
        for (const auto& [transitional, strict] : StrictNames())
            ReplaceAll(bytes, transitional, strict);
        if (name != "word/document.xml" && name != "word/styles.xml")
            continue;
        ReplaceAll(bytes, "<w:document ", "<w:document w:conformance=\"strict\" ");
        ReplaceAll(bytes, "<w:jc w:val=\"left\"", "<w:jc w:val=\"start\"");
        ReplaceAll(bytes, "<w:jc w:val=\"right\"", "<w:jc w:val=\"end\"");
        ReplaceAll(bytes, "<w:left ", "<w:start ");    // borders and cell margins
        ReplaceAll(bytes, "<w:right ", "<w:end ");
        bytes = std::regex_replace(bytes, std::regex("(<w:ind\\b[^>]*) w:left="), "$1 w:start=");
        bytes = std::regex_replace(bytes, std::regex("(<w:ind\\b[^>]*) w:right="), "$1 w:end=");
        bytes = PointsIn(bytes, "pgSz", "w|h", 20);
        bytes = PointsIn(bytes, "pgMar", "top|right|bottom|left|header|footer|gutter", 20);
        bytes = PointsIn(bytes, "ind", "start|end|hanging|firstLine", 20);
        bytes = PointsIn(bytes, "spacing", "before|after", 20);
        bytes = PointsIn(bytes, "gridCol", "w", 20);
        bytes = PointsIn(bytes, "sz", "val", 2);
        bytes = PointsIn(bytes, "szCs", "val", 2);
    }
    return entries;
}

} // namespace testing_support
