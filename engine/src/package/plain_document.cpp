#include "package/plain_document.h"

#include "package/part_names.h"
#include "xml/text.h"
#include "xml/xml.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

using messages::Tr;

namespace {

constexpr std::string_view kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr std::string_view kOtherMainTypes[] = {
    "application/vnd.ms-word.document.macroEnabled.main+xml",
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
};
constexpr std::string_view kVbaProjectType = "application/vnd.ms-office.vbaProject";
// The last steps of the relationship types of what only macros use: all of them go from a
// macro-enabled document or a template made plain. A plain document's key map and toolbars are
// its own and stay; only a VBA project, which Word refuses in one, goes from it.
constexpr std::string_view kMacroRelationships[] = {"/vbaProject", "/keyMapCustomizations", "/attachedToolbars"};
constexpr std::string_view kVbaRelationships[] = {"/vbaProject"};

// Part names compare without regard to case.
bool SamePart(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

// The part an Override names, without the leading slash.
std::string_view OverriddenPart(Node o) {
    const std::string_view name = o.attribute("PartName").value();
    return name.empty() || name.front() != '/' ? name : name.substr(1);
}

// The bytes of a part, empty when the package has none.
std::string BytesOf(const Package& package, const std::string& name) {
    const PackageEntry* entry = package.Find(name);
    return !entry ? std::string() : entry->data ? *entry->data : package.BytesAgain(name);
}

// A part of the package parsed for editing; false when the package has none.
bool Parsed(const Package& package, const std::string& name, const std::string& display_name, XmlDocument& xml) {
    if (!package.Find(name)) return false;
    const std::string bytes = BytesOf(package, name);
    std::string error;
    if (!ParseXml(xml, bytes, error)) throw LoadError(Tr("{1}: {2} is not well-formed XML: {3}", display_name, name, error));
    return true;
}

// Whether a relationship type ends in one of `tails`.
bool TypeEndsIn(std::string_view type, std::span<const std::string_view> tails) {
    return std::any_of(tails.begin(), tails.end(), [&](std::string_view tail) { return type.ends_with(tail); });
}

// Removes the relationships of `rels` whose type ends in one of `tails`, or every one when
// `all`; gives the internal parts they named, resolved against `folder`.
std::vector<std::string> RemoveRelationships(XmlDocument& rels, const std::string& folder, std::span<const std::string_view> tails,
                                             bool all) {
    std::vector<std::string> parts;
    std::vector<Node> removed;
    for (Node r : rels.child("Relationships").children("Relationship")) {
        if (!all && !TypeEndsIn(r.attribute("Type").value(), tails)) continue;
        removed.push_back(r);
        if (std::string_view(r.attribute("TargetMode").value()) != "External")
            parts.push_back(Unescaped(ResolveTarget(folder, r.attribute("Target").value())));
    }
    RemoveAll(removed);
    return parts;
}

} // namespace

void MakePlainDocument(Package& package, std::string_view main_part, const std::string& display_name) {
    const std::string types_name = "[Content_Types].xml";
    const std::string main_rels_name = RelationshipsPartOf(std::string(main_part));
    // Most packages are plain documents, told so without parsing anything.
    const std::string types_bytes = BytesOf(package, types_name), rels_bytes = BytesOf(package, main_rels_name);
    if (types_bytes.find("macroEnabled") == std::string::npos && types_bytes.find("template.main") == std::string::npos &&
        rels_bytes.find(kVbaRelationships[0]) == std::string::npos)
        return;
    XmlDocument types;
    if (!Parsed(package, types_name, display_name, types)) return;
    Node main_override;
    for (Node o : types.child("Types").children("Override"))
        if (SamePart(OverriddenPart(o), main_part)) main_override = o;
    const std::string_view main_type = main_override ? main_override.attribute("ContentType").value() : "";
    const bool other_type = std::find(std::begin(kOtherMainTypes), std::end(kOtherMainTypes), main_type) != std::end(kOtherMainTypes);

    XmlDocument main_rels;
    std::vector<std::string> dropped;
    if (Parsed(package, main_rels_name, display_name, main_rels))
        dropped = RemoveRelationships(main_rels, FolderOf(std::string(main_part)),
                                      other_type ? std::span<const std::string_view>(kMacroRelationships) : kVbaRelationships, false);
    if (!other_type && dropped.empty()) return;

    // What the dropped parts alone reach (the VBA project's data part), and their relationships.
    for (size_t i = 0; i < dropped.size(); ++i) {
        const std::string rels_name = RelationshipsPartOf(dropped[i]);
        XmlDocument rels;
        if (!Parsed(package, rels_name, display_name, rels)) continue;
        for (std::string& reached : RemoveRelationships(rels, FolderOf(dropped[i]), {}, true)) dropped.push_back(std::move(reached));
        package.Remove(rels_name);
    }
    for (const std::string& part : dropped) package.Remove(part);

    if (other_type) main_override.attribute("ContentType").set_value(kDocumentType);
    std::vector<Node> stale;
    for (Node n : types.child("Types").children("Override")) {
        if (std::any_of(dropped.begin(), dropped.end(), [&](const std::string& part) { return SamePart(OverriddenPart(n), part); }))
            stale.push_back(n);
    }
    RemoveAll(stale);
    stale.clear();
    // The VBA project's Default for .bin stays only for a part left that takes its type from it
    // (a part with an Override of its own, as attached toolbars have, does not).
    auto overridden = [&](const std::string& name) {
        for (Node o : types.child("Types").children("Override"))
            if (SamePart(OverriddenPart(o), name)) return true;
        return false;
    };
    bool bin_left = false;
    for (const PackageEntry& entry : package.Entries()) bin_left = bin_left || (entry.name.ends_with(".bin") && !overridden(entry.name));
    for (Node n : types.child("Types").children("Default")) {
        if (!bin_left && std::string_view(n.attribute("ContentType").value()) == kVbaProjectType) stale.push_back(n);
    }
    RemoveAll(stale);
    package.Put(types_name, Serialize(types));
    if (!dropped.empty()) package.Put(main_rels_name, Serialize(main_rels));
}

} // namespace engine
