#include "package/strict_package.h"

#include "xml/parsed_part_checks.h"
#include "xml/strict_conversion.h"
#include "xml/strict_names.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <cctype>
#include <vector>

namespace engine {

using messages::Tr;

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    text = text.substr(text.size() - tail.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != tail[i]) return false;
    }
    return true;
}

// The start tag of the part's root element: from the first '<' opening an element to its '>'.
std::string_view RootTag(std::string_view xml) {
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        if (at + 1 < xml.size() && xml[at + 1] != '?' && xml[at + 1] != '!') {
            const size_t end = xml.find('>', at);
            return xml.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        }
    }
    return {};
}

} // namespace

bool IsStrictPackage(const Package& package, std::string_view main_part) {
    if (const PackageEntry* rels = package.Find("_rels/.rels"); rels && rels->data) {
        if (rels->data->find(kStrictOfficeDocumentType) != std::string::npos) return true;
    }
    const PackageEntry* main = package.Find(main_part);
    return main && main->data && RootTag(*main->data).find(kStrictWordNs) != std::string_view::npos;
}

void ConvertStrictPackage(Package& package, const std::string& display_name) {
    std::vector<std::string> parts;
    for (const PackageEntry& entry : package.Entries()) {
        if (!entry.directory && entry.data && (EndsWithNoCase(entry.name, ".xml") || EndsWithNoCase(entry.name, ".rels")))
            parts.push_back(entry.name);
    }
    for (const std::string& name : parts) {
        XmlDocument xml;
        std::string error;
        if (!ParseXml(xml, *package.Find(name)->data, error))
            throw LoadError(Tr("{1}: {2} is not well-formed XML: {3}", display_name, name, error));
        if (ParsedPartProblem(xml) == PartFault::TooDeep)
            throw LoadError(Tr("{1}: refused: {2} nests elements more than {3} deep", display_name, name, kMaxNesting));
        if (ConvertStrictPart(xml)) package.Put(name, Serialize(xml));
    }
}

} // namespace engine
