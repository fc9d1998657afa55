#pragma once
// The namespaces and relationship types of Strict Open XML documents, and the Transitional ones
// Word reads them as.
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kStrictWordNs = "http://purl.oclc.org/ooxml/wordprocessingml/main";
inline constexpr std::string_view kStrictOfficeDocumentType = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

// The Transitional namespace a Strict one stands for; empty when `uri` is no Strict namespace.
std::string_view TransitionalNamespace(std::string_view uri);
// The Transitional relationship type a Strict one stands for; empty when `type` is no Strict type.
std::string TransitionalRelationshipType(std::string_view type);

} // namespace engine
