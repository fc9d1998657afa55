#include "runtime/office/package_checks.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace fill {

namespace {

constexpr std::string_view kMainPartType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kRelationshipUris[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsFolder(const std::string& name) { return name.empty() || name.back() == '/'; }

// The package's parts by lower-case name (part names compare case-insensitively).
class Parts {
public:
    explicit Parts(const PackageEntries& package)
    {
        for (const auto& [name, bytes] : package)
            if (!IsFolder(name))
                by_name_[Lower(name)] = {name, &bytes};
    }
    bool Has(std::string_view name) const { return by_name_.count(Lower(name)) != 0; }
    const std::string* Bytes(std::string_view name) const
    {
        auto it = by_name_.find(Lower(name));
        return it == by_name_.end() ? nullptr : it->second.second;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& [key, part] : by_name_)
            names.push_back(part.first);
        return names;
    }

private:
    std::map<std::string, std::pair<std::string, const std::string*>> by_name_;
};

// Parses a part; a part that does not parse adds a finding and gives nullopt.
std::optional<pugi::xml_document> ParsePart(const Parts& parts, const std::string& name, std::vector<std::string>& findings)
{
    const std::string* bytes = parts.Bytes(name);
    if (!bytes)
        return std::nullopt;
    std::optional<pugi::xml_document> xml(std::in_place);
    const pugi::xml_parse_result parsed = xml->load_buffer(bytes->data(), bytes->size());
    if (!parsed) {
        findings.push_back(name + ": not well-formed XML (" + parsed.description() + ")");
        return std::nullopt;
    }
    return xml;
}

std::string FolderOf(std::string_view part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string PercentDecoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The part a relationship target names, resolved against the folder of its source part.
std::string ResolvedTarget(std::string_view source_part, std::string_view target)
{
    std::string decoded = PercentDecoded(target.substr(0, target.find('#')));
    std::string joined = !decoded.empty() && decoded.front() == '/' ? decoded.substr(1) : FolderOf(source_part) + decoded;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= joined.size()) {
        const size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string segment = joined.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string resolved;
    for (const auto& segment : segments)
        resolved += (resolved.empty() ? "" : "/") + segment;
    return resolved;
}

// The relationships part of a part: word/document.xml -> word/_rels/document.xml.rels.
std::string RelationshipsPartOf(std::string_view part)
{
    const std::string folder = FolderOf(part);
    return folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

// The source part a relationships part belongs to ("" for the package's own _rels/.rels).
std::string SourceOfRelationships(std::string_view rels_part)
{
    const size_t marker = rels_part.rfind("_rels/");
    std::string name(rels_part.substr(marker + 6));
    name.resize(name.size() - 5);  // ".rels"
    return std::string(rels_part.substr(0, marker)) + name;
}

struct Relationship {
    std::string type;
    std::string target;
    bool external = false;
};

std::map<std::string, Relationship> RelationshipsOf(const pugi::xml_document& rels)
{
    std::map<std::string, Relationship> relationships;
    for (pugi::xml_node r : rels.document_element().children("Relationship"))
        relationships[r.attribute("Id").value()] = {r.attribute("Type").value(), r.attribute("Target").value(),
                                                    std::string_view(r.attribute("TargetMode").value()) == "External"};
    return relationships;
}

void CheckContentTypes(const PackageEntries& package, const Parts& parts, std::vector<std::string>& findings)
{
    auto types = ParsePart(parts, "[Content_Types].xml", findings);
    if (!types) {
        if (!parts.Has("[Content_Types].xml"))
            findings.push_back("[Content_Types].xml: missing");
        return;
    }
    std::set<std::string> defaults, overrides;
    for (pugi::xml_node type : types->document_element().children()) {
        if (std::string_view(type.name()) == "Default")
            defaults.insert(Lower(type.attribute("Extension").value()));
        else if (std::string_view(type.name()) == "Override")
            overrides.insert(Lower(type.attribute("PartName").value()));
    }
    for (const auto& [name, bytes] : package) {
        if (IsFolder(name) || name == "[Content_Types].xml")
            continue;
        const size_t dot = name.rfind('.');
        const bool has_default = dot != std::string::npos && name.find('/', dot) == std::string::npos &&
                                 defaults.count(Lower(name.substr(dot + 1)));
        if (!has_default && !overrides.count(Lower("/" + name)))
            findings.push_back("[Content_Types].xml: no content type for " + name);
    }
}

void CheckRelationshipTargets(const Parts& parts, std::vector<std::string>& findings)
{
    for (const std::string& name : parts.Names()) {
        if (!EndsWith(Lower(name), ".rels") || name.find("_rels/") == std::string::npos)
            continue;
        auto rels = ParsePart(parts, name, findings);
        if (!rels)
            continue;
        const std::string source = SourceOfRelationships(name);
        for (const auto& [id, relationship] : RelationshipsOf(*rels)) {
            if (relationship.external)
                continue;
            const std::string target = ResolvedTarget(source, relationship.target);
            if (!parts.Has(target))
                findings.push_back(name + ": relationship " + id + " names the missing part " + target);
        }
    }
}

// Counts of each value, for the "used n times" findings.
using Counts = std::map<std::string, int>;

void ReportRepeats(const Counts& counts, const std::string& part, const std::string& what, std::vector<std::string>& findings)
{
    for (const auto& [value, count] : counts)
        if (count > 1)
            findings.push_back(part + ": " + what + " " + value + " used " + std::to_string(count) + " times");
}

// What the main part holds that must be unique, paired or backed by another part.
struct MainPartIndex {
    std::map<std::string, Counts> references;  // "footnote" -> id -> uses
    Counts comment_starts, comment_ends;
    Counts drawing_ids, paragraph_ids, bookmark_starts, bookmark_ends, bookmark_names;
    std::vector<std::pair<std::string, std::string>> relationship_uses;  // (attribute, id)
};

// Prefixes bound to the relationships namespace where a node stands.
using Prefixes = std::set<std::string, std::less<>>;

// The prefixes bound to the relationships namespace within `node`: those it inherits, changed by
// its own declarations, kept in `scopes` when it declares any.
const Prefixes& PrefixesWithin(pugi::xml_node node, const Prefixes& inherited, std::deque<Prefixes>& scopes)
{
    Prefixes* declared = nullptr;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const std::string_view name = attribute.name();
        if (name.rfind("xmlns:", 0) != 0)
            continue;
        if (!declared)
            declared = &scopes.emplace_back(inherited);
        const std::string prefix(name.substr(6));
        const bool is_relationships = std::find(std::begin(kRelationshipUris), std::end(kRelationshipUris),
                                                attribute.value()) != std::end(kRelationshipUris);
        if (is_relationships)
            declared->insert(prefix);
        else
            declared->erase(prefix);
    }
    return declared ? *declared : inherited;
}

void IndexElement(pugi::xml_node node, const Prefixes& relationship_prefixes, MainPartIndex& index)
{
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const std::string_view name = attribute.name();
        const size_t colon = name.find(':');
        if (colon != std::string_view::npos && !relationship_prefixes.empty() &&
            relationship_prefixes.count(name.substr(0, colon)))
            index.relationship_uses.emplace_back(name, attribute.value());
        if (EndsWith(name, ":paraId"))
            ++index.paragraph_ids[attribute.value()];
    }
    const std::string_view element = node.name();
    const auto id = [&node] { return std::string(node.attribute("w:id").value()); };
    if (element == "w:footnoteReference")
        ++index.references["footnote"][id()];
    else if (element == "w:endnoteReference")
        ++index.references["endnote"][id()];
    else if (element == "w:commentReference")
        ++index.references["comment"][id()];
    else if (element == "w:commentRangeStart")
        ++index.comment_starts[id()];
    else if (element == "w:commentRangeEnd")
        ++index.comment_ends[id()];
    else if (element == "w:bookmarkStart") {
        ++index.bookmark_starts[id()];
        ++index.bookmark_names[node.attribute("w:name").value()];
    } else if (element == "w:bookmarkEnd")
        ++index.bookmark_ends[id()];
    else if (EndsWith(element, ":docPr"))
        ++index.drawing_ids[node.attribute("id").value()];
}

// Indexes `root` and every element within it, in document order; iterative, so that any depth
// is walked.
void IndexElements(pugi::xml_node root, MainPartIndex& index)
{
    // Few elements declare namespaces: prefixes are copied only at those that do.
    std::deque<Prefixes> scopes(1);
    std::vector<std::pair<pugi::xml_node, const Prefixes*>> stack{{root, &scopes.front()}};
    while (!stack.empty()) {
        const auto [node, inherited] = stack.back();
        stack.pop_back();
        const Prefixes& prefixes = PrefixesWithin(node, *inherited, scopes);
        IndexElement(node, prefixes, index);
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element)
                stack.emplace_back(child, &prefixes);
    }
}

// The ids of the notes or comments in the part the main part's relationship of that type names.
std::optional<std::set<std::string>> TargetIds(const Parts& parts, const std::string& main_part,
                                               const std::map<std::string, Relationship>& relationships,
                                               const std::string& kind, std::vector<std::string>& findings)
{
    for (const auto& [id, relationship] : relationships) {
        if (relationship.external || !EndsWith(relationship.type, "/" + kind + "s"))
            continue;
        auto xml = ParsePart(parts, ResolvedTarget(main_part, relationship.target), findings);
        if (!xml)
            return std::nullopt;
        std::set<std::string> ids;
        const std::string element = "w:" + kind;  // outlives the loop, which keeps only a pointer
        for (pugi::xml_node note : xml->document_element().children(element.c_str()))
            ids.insert(note.attribute("w:id").value());
        return ids;
    }
    return std::nullopt;
}

void CheckReferences(const Parts& parts, const std::string& main_part, const std::map<std::string, Relationship>& relationships,
                     const MainPartIndex& index, std::vector<std::string>& findings)
{
    for (const auto& [kind, uses] : index.references) {
        ReportRepeats(uses, main_part, kind + " reference", findings);
        const auto ids = TargetIds(parts, main_part, relationships, kind, findings);
        for (const auto& [id, count] : uses)
            if (!ids || !ids->count(id))
                findings.push_back(main_part + ": " + kind + " reference " + id + " has no " + kind + " behind it");
    }
    static const Counts kNone;
    const auto found = index.references.find("comment");
    const Counts& comment_references = found == index.references.end() ? kNone : found->second;
    ReportRepeats(index.comment_starts, main_part, "comment range start", findings);
    ReportRepeats(index.comment_ends, main_part, "comment range end", findings);
    for (const auto& [id, count] : index.comment_starts) {
        if (!index.comment_ends.count(id))
            findings.push_back(main_part + ": comment range " + id + " starts and never ends");
        if (!comment_references.count(id))
            findings.push_back(main_part + ": comment range " + id + " has no comment reference");
    }
    for (const auto& [id, count] : index.comment_ends)
        if (!index.comment_starts.count(id))
            findings.push_back(main_part + ": comment range " + id + " ends and never starts");
}

void CheckMainPart(const Parts& parts, const std::string& main_part, std::vector<std::string>& findings)
{
    auto main = ParsePart(parts, main_part, findings);
    if (!main)
        return;
    MainPartIndex index;
    IndexElements(main->document_element(), index);

    const std::string rels_part = RelationshipsPartOf(main_part);
    std::map<std::string, Relationship> relationships;
    if (auto rels = ParsePart(parts, rels_part, findings))
        relationships = RelationshipsOf(*rels);
    for (const auto& [attribute, id] : index.relationship_uses)
        if (!relationships.count(id))
            findings.push_back(main_part + ": " + attribute + " \"" + id + "\" names no relationship in " + rels_part);

    CheckReferences(parts, main_part, relationships, index, findings);
    ReportRepeats(index.drawing_ids, main_part, "wp:docPr id", findings);
    ReportRepeats(index.paragraph_ids, main_part, "w14:paraId", findings);
    ReportRepeats(index.bookmark_starts, main_part, "bookmark id", findings);
    ReportRepeats(index.bookmark_names, main_part, "bookmark name", findings);
    for (const auto& [id, count] : index.bookmark_starts)
        if (!index.bookmark_ends.count(id))
            findings.push_back(main_part + ": bookmark " + id + " starts and never ends");
    for (const auto& [id, count] : index.bookmark_ends)
        if (!index.bookmark_starts.count(id))
            findings.push_back(main_part + ": bookmark " + id + " ends and never starts");
}

// The main part named by the package relationships, else word/document.xml.
std::string MainPartName(const Parts& parts)
{
    std::vector<std::string> ignored;
    if (auto rels = ParsePart(parts, "_rels/.rels", ignored))
        for (const auto& [id, relationship] : RelationshipsOf(*rels))
            if (relationship.type == kMainPartType)
                return ResolvedTarget("", relationship.target);
    return "word/document.xml";
}

} // namespace

std::vector<std::string> StructuralFindings(const PackageEntries& package)
{
    std::vector<std::string> findings;
    const Parts parts(package);
    CheckContentTypes(package, parts, findings);
    CheckRelationshipTargets(parts, findings);
    const std::string main_part = MainPartName(parts);
    if (parts.Has(main_part))
        CheckMainPart(parts, main_part, findings);
    else
        findings.push_back(main_part + ": missing main part");
    return findings;
}

std::vector<std::string> NewFindings(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::map<std::string, int> had;
    for (const auto& finding : before)
        ++had[finding];
    std::vector<std::string> added;
    for (const auto& finding : after)
        if (had[finding]-- <= 0)
            added.push_back(finding);
    return added;
}

} // namespace fill
