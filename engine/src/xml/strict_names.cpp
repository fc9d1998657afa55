#include "xml/strict_names.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kStrictRoot = "http://purl.oclc.org/ooxml/";
constexpr std::string_view kStrictTypes = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
constexpr std::string_view kTransitionalTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Strict namespaces after "http://purl.oclc.org/ooxml/", and the Transitional names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNamespaces{{
    {"wordprocessingml/main", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"officeDocument/relationships", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"officeDocument/math", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"officeDocument/sharedTypes", "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes"},
    {"officeDocument/customXml", "http://schemas.openxmlformats.org/officeDocument/2006/customXml"},
    {"officeDocument/bibliography", "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"},
    {"officeDocument/characteristics", "http://schemas.openxmlformats.org/officeDocument/2006/characteristics"},
    {"officeDocument/docPropsVTypes", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
    {"officeDocument/extendedProperties", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"officeDocument/customProperties", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
    {"schemaLibrary/main", "http://schemas.openxmlformats.org/schemaLibrary/2006/main"},
    {"drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"drawingml/picture", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"drawingml/wordprocessingDrawing", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"drawingml/chart", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"drawingml/chartDrawing", "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing"},
    {"drawingml/diagram", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"drawingml/lockedCanvas", "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas"},
    {"drawingml/compatibility", "http://schemas.openxmlformats.org/drawingml/2006/compatibility"},
    {"drawingml/spreadsheetDrawing", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"spreadsheetml/main", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"presentationml/main", "http://schemas.openxmlformats.org/presentationml/2006/main"},
}};

// Relationship types whose last step is spelled otherwise in Transitional documents; every other
// keeps its step under the Transitional prefix.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kRenamedTypes{{
    {"extendedProperties", "extended-properties"},
    {"customProperties", "custom-properties"},
}};

} // namespace

std::string_view TransitionalNamespace(std::string_view uri) {
    if (!uri.starts_with(kStrictRoot)) return {};
    const std::string_view rest = uri.substr(kStrictRoot.size());
    for (const auto& [strict, transitional] : kNamespaces) {
        if (rest == strict) return transitional;
    }
    return {};
}

std::string TransitionalRelationshipType(std::string_view type) {
    if (!type.starts_with(kStrictTypes) || type.size() == kStrictTypes.size()) return {};
    std::string_view step = type.substr(kStrictTypes.size());
    for (const auto& [strict, transitional] : kRenamedTypes) {
        if (step == strict) step = transitional;
    }
    return std::string(kTransitionalTypes) + std::string(step);
}

} // namespace engine
