#include "clipboard/parts.h"

#include "package/part_names.h"

#include <engine/errors.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace engine {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The package's entry a target resolved to names: as written, else with its escapes decoded.
const PackageEntry* EntryNamed(const DocumentImpl& document, const std::string& part) {
    if (const PackageEntry* entry = document.package_.Find(part)) return entry;
    const std::string unescaped = Unescaped(part);
    return unescaped == part ? nullptr : document.package_.Find(unescaped);
}

// The dsp:dataModelExt element of a diagram's data part (where the part names its drawing);
// null when it has none.
Node DataModelExtension(const XmlDocument& data) {
    Node found;
    ForEachElementIn(data.document_element(), [&](Node n) {
        if (!found && LocalNameOf(n.name()) == "dataModelExt") found = n;
    });
    return found;
}

// The relationship id a diagram's data part names its drawing by; empty when it names none or
// does not parse.
std::string DrawingIdOf(const std::string& data_bytes) {
    XmlDocument data;
    std::string error;
    if (!ParseXml(data, data_bytes, error)) return {};
    Node extension = DataModelExtension(data);
    return extension ? extension.attribute("relId").value() : "";
}

} // namespace

std::string UnusedPartName(const DocumentImpl& document, const std::string& wanted) {
    if (!document.package_.Find(wanted)) return wanted;
    std::string extension = ExtensionOf(wanted);
    std::string stem = extension.empty() ? wanted : wanted.substr(0, wanted.size() - extension.size() - 1);
    for (int n = 1;; ++n) {
        std::string candidate = stem + "_" + std::to_string(n) + (extension.empty() ? "" : "." + extension);
        if (!document.package_.Find(candidate)) return candidate;
    }
}

namespace {

std::string FreshRelationshipId(Node relationships) {
    std::set<std::string> used;
    for (Node r : relationships.children("Relationship")) used.insert(r.attribute("Id").value());
    for (size_t n = used.size() + 1;; ++n) {
        std::string id = "rId" + std::to_string(n);
        if (!used.count(id)) return id;
    }
}

void DeclareOverride(XmlPart& types, const std::string& part, const std::string& content_type) {
    Node entry = types.xml.child("Types").append_child("Override");
    entry.append_attribute("PartName") = ("/" + part).c_str();
    entry.append_attribute("ContentType") = content_type.c_str();
    types.modified = true;
}

// Declares the part's content type: an Override where the source had one, or where the
// target's Default for the extension is another type (a printer settings .bin beside an
// embedded object's); else the extension's Default, added when the target lacks it.
void DeclareContentType(DocumentImpl& document, const std::string& part, const CopiedRelationship& relationship) {
    XmlPart& types = document.ContentTypes();
    if (relationship.content_type_override) {
        DeclareOverride(types, part, relationship.content_type);
        return;
    }
    const std::string type = relationship.content_type.empty() ? "application/octet-stream" : relationship.content_type;
    const std::string extension = Lower(ExtensionOf(part));
    if (extension.empty()) {
        DeclareOverride(types, part, type);
        return;
    }
    Node root = types.xml.child("Types");
    for (Node d : root.children("Default")) {
        if (Lower(d.attribute("Extension").value()) != extension) continue;
        // A part whose type the source did not know takes the target's.
        if (!relationship.content_type.empty() && Lower(d.attribute("ContentType").value()) != Lower(type)) DeclareOverride(types, part, type);
        return;
    }
    Node entry = root.prepend_child("Default");
    entry.append_attribute("Extension") = extension.c_str();
    entry.append_attribute("ContentType") = type.c_str();
    types.modified = true;
}

} // namespace

namespace {

// The parts on the way from the copied content to the part being snapshotted, and how many
// more parts one snapshot may take (a package could make the graph of parts explode).
struct SnapshotWalk {
    std::set<std::string> path;
    int budget = 10000;
};

std::optional<CopiedRelationship> Snapshot(DocumentImpl& document, const std::string& from, Node r, SnapshotWalk& walk);

// The relationships of a copied part, snapshotted with it; a part already on the way (a
// cycle) comes without its own.
void SnapshotRelationshipsOf(DocumentImpl& document, CopiedRelationship& copied, SnapshotWalk& walk) {
    const std::string key = Lower(copied.part);
    if (walk.path.count(key) || !document.package_.Find(RelationshipsPartOf(copied.part))) return;
    walk.path.insert(key);
    try {
        Node relationships = document.RelationshipsOf(copied.part).xml.child("Relationships");
        for (Node r : relationships.children("Relationship")) {
            if (--walk.budget < 0) break;
            if (auto child = Snapshot(document, copied.part, r, walk)) copied.relationships.push_back(std::move(*child));
        }
    } catch (const Error&) {
        // A damaged relationships part: the copy comes without the parts it names.
    }
    walk.path.erase(key);
}

std::optional<CopiedRelationship> Snapshot(DocumentImpl& document, const std::string& from, Node r, SnapshotWalk& walk) {
    CopiedRelationship copied;
    copied.id = r.attribute("Id").value();
    copied.type = r.attribute("Type").value();
    copied.target = r.attribute("Target").value();
    copied.external = std::string(r.attribute("TargetMode").value()) == "External";
    if (copied.external) return copied;
    copied.part = ResolveTarget(FolderOf(from), copied.target);
    const PackageEntry* entry = EntryNamed(document, copied.part);
    if (!entry) return std::nullopt;
    copied.part = entry->name;
    if (walk.path.count(Lower(copied.part))) {
        copied.back = true;
        return copied;
    }
    copied.bytes = entry->data;
    Node types = document.ContentTypes().xml.child("Types");
    std::string part_name = Lower("/" + copied.part);
    for (Node o : types.children("Override")) {
        if (Lower(o.attribute("PartName").value()) == part_name) {
            copied.content_type = o.attribute("ContentType").value();
            copied.content_type_override = true;
        }
    }
    if (!copied.content_type_override) {
        std::string extension = Lower(ExtensionOf(copied.part));
        for (Node d : types.children("Default")) {
            if (Lower(d.attribute("Extension").value()) == extension) copied.content_type = d.attribute("ContentType").value();
        }
    }
    SnapshotRelationshipsOf(document, copied, walk);
    return copied;
}

// Source parts (lower case) and the names of their copies, for one paste.
using PartCopies = std::map<std::string, std::string>;

// Copies the relationship's part under a fresh name, with its own relationships and their
// parts; `copies` maps the source parts on the way to their copies, and a cycle back to the
// content's own part leads to `origin`, where the content went. A part `carried` already has
// a copy of is not copied again. Returns the new name.
std::string CopyPart(DocumentImpl& document, const CopiedRelationship& relationship, PartCopies& copies, PartCopies& carried,
                     const std::string& origin) {
    if (relationship.back) {
        auto copy = copies.find(Lower(relationship.part));
        return copy != copies.end() ? copy->second : origin;
    }
    const std::string key = Lower(relationship.part);
    if (auto done = carried.find(key); done != carried.end()) return done->second;
    std::string part = UnusedPartName(document, relationship.part);
    document.package_.Put(part, relationship.bytes ? *relationship.bytes : std::string());
    DeclareContentType(document, part, relationship);
    carried.emplace(key, part);
    if (relationship.relationships.empty()) return part;
    copies[key] = part;
    XmlPart& rels = document.RelationshipsOf(part);
    Node root = rels.xml.child("Relationships");
    for (const CopiedRelationship& child : relationship.relationships) {
        // The part's bytes name its relationships by their ids: those stay.
        Node entry = root.append_child("Relationship");
        entry.append_attribute("Id") = child.id.c_str();
        entry.append_attribute("Type") = child.type.c_str();
        if (child.external) {
            entry.append_attribute("Target") = child.target.c_str();
            entry.append_attribute("TargetMode") = "External";
        } else {
            entry.append_attribute("Target") = TargetFrom(part, CopyPart(document, child, copies, carried, origin)).c_str();
        }
    }
    copies.erase(key);
    rels.modified = true;
    return part;
}

// Adds the relationship to part `from`, copying its part (unless `carried` has it) and
// declaring its content type when needed; returns the fresh relationship id.
std::string AddRelationship(DocumentImpl& document, const std::string& from, const CopiedRelationship& relationship,
                            PartCopies& carried) {
    XmlPart& rels = document.RelationshipsOf(from);
    Node root = rels.xml.child("Relationships");
    std::string id = FreshRelationshipId(root);
    Node entry = root.append_child("Relationship");
    entry.append_attribute("Id") = id.c_str();
    entry.append_attribute("Type") = relationship.type.c_str();
    if (relationship.external) {
        entry.append_attribute("Target") = relationship.target.c_str();
        entry.append_attribute("TargetMode") = "External";
    } else {
        PartCopies copies;
        entry.append_attribute("Target") = TargetFrom(from, CopyPart(document, relationship, copies, carried, from)).c_str();
    }
    rels.modified = true;
    return id;
}

// Removes the elements below `content` that refer to a part the source lacks; the walk is
// made only when some relationship is missing.
void RemoveUncarried(Node content, const Namespaces& namespaces, const std::map<std::string, CopiedRelationship>& relationships) {
    if (std::none_of(relationships.begin(), relationships.end(), [](const auto& r) { return r.second.missing; })) return;
    std::vector<Node> uncarried;
    ForEachElementIn(content, [&](Node n) {
        for (Node above : uncarried) {
            if (Contains(above, n)) return;
        }
        for (Attribute a : n.attributes()) {
            if (!IsRelationshipAttribute(n, a.name(), namespaces)) continue;
            auto found = relationships.find(a.value());
            if (found != relationships.end() && found->second.missing) {
                uncarried.push_back(n);
                return;
            }
        }
    });
    RemoveAll(uncarried);
}

// Gives the copy of each diagram data part carried (`carried`: source parts, lower case, and
// their copies) the drawing its source named: that relationship carried by `carry` (a source id
// and its relationship to the new id), the copy's dsp:dataModelExt naming the new id. A drawing
// that cannot be carried takes its extension out of the copy, which then names nothing.
template <typename Carry>
void CarryDiagramDrawings(DocumentImpl& document, const std::map<std::string, CopiedRelationship>& relationships,
                          const PartCopies& carried, Carry&& carry) {
    for (const auto& [source_id, relationship] : relationships) {
        if (relationship.drawing_id.empty()) continue;
        auto copy = carried.find(Lower(relationship.part));
        if (copy == carried.end()) continue;
        auto drawing = relationships.find(relationship.drawing_id);
        const bool carriable = drawing != relationships.end() && !drawing->second.missing;
        const std::string id = carriable ? carry(drawing->first, drawing->second) : std::string();
        XmlDocument data;
        std::string error;
        const PackageEntry* entry = document.package_.Find(copy->second);
        if (!entry || !entry->data || !ParseXml(data, *entry->data, error)) continue;
        Node extension = DataModelExtension(data);
        if (!extension) continue;
        if (!id.empty()) {
            extension.attribute("relId").set_value(id.c_str());
        } else {
            // The extension (an a:ext of the data's extension list) holds only this.
            Node holder = LocalNameOf(extension.parent().name()) == "ext" ? extension.parent() : extension;
            holder.parent().remove_child(holder);
        }
        document.package_.Put(copy->second, Serialize(data));
    }
}

} // namespace

std::optional<CopiedRelationship> FindRelationship(DocumentImpl& document, const std::string& from, const std::string& id) {
    Node relationships = document.RelationshipsOf(from).xml.child("Relationships");
    for (Node r : relationships.children("Relationship")) {
        if (id != r.attribute("Id").value()) continue;
        SnapshotWalk walk;
        walk.path.insert(Lower(from));
        if (auto copied = Snapshot(document, from, r, walk)) return copied;
        CopiedRelationship missing;
        missing.id = id;
        missing.missing = true;
        return missing;
    }
    return std::nullopt;
}

std::map<std::string, CopiedRelationship> FindRelationships(DocumentImpl& document, const std::string& from,
                                                            const std::vector<std::string>& ids) {
    std::map<std::string, CopiedRelationship> found;
    std::vector<std::string> wanted = ids;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const std::string id = wanted[i];
        if (found.count(id)) continue;
        std::optional<CopiedRelationship> relationship = FindRelationship(document, from, id);
        if (!relationship) continue;
        if (relationship->bytes && !relationship->external && relationship->type.ends_with("/diagramData")) {
            relationship->drawing_id = DrawingIdOf(*relationship->bytes);
            if (!relationship->drawing_id.empty()) wanted.push_back(relationship->drawing_id);
        }
        found.emplace(id, std::move(*relationship));
    }
    return found;
}

void CarryRelationships(DocumentImpl& document, const std::string& to, Node content, const Namespaces& namespaces,
                        const std::map<std::string, CopiedRelationship>& relationships) {
    RemoveUncarried(content, namespaces, relationships);
    std::map<std::string, std::string> mapped;
    PartCopies carried;
    auto carry = [&](const std::string& source_id, const CopiedRelationship& relationship) {
        auto done = mapped.find(source_id);
        if (done == mapped.end()) done = mapped.emplace(source_id, AddRelationship(document, to, relationship, carried)).first;
        return done->second;
    };
    for (Node n : ElementsIn(content)) {
        std::vector<Attribute> dangling;
        for (Attribute a : n.attributes()) {
            if (!IsRelationshipAttribute(n, a.name(), namespaces)) continue;
            auto found = relationships.find(a.value());
            if (found == relationships.end() || found->second.missing) {
                // The source had nothing behind this id; here the same id may name another part.
                dangling.push_back(a);
                continue;
            }
            a.set_value(carry(found->first, found->second).c_str());
        }
        for (Attribute a : dangling) n.remove_attribute(a);
    }
    CarryDiagramDrawings(document, relationships, carried, carry);
}

std::string RelatedPart(DocumentImpl& document, std::string_view type_name) {
    Node relationships = document.Relationships().xml.child("Relationships");
    for (Node r : relationships.children("Relationship")) {
        std::string_view type = r.attribute("Type").value();
        const size_t slash = type.rfind('/');
        if (slash == std::string_view::npos || type.substr(slash + 1) != type_name) continue;
        if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
        const std::string part = ResolveTarget(FolderOf(document.main_part_), r.attribute("Target").value());
        const PackageEntry* entry = EntryNamed(document, part);
        return entry ? entry->name : part;
    }
    return {};
}

void RelateNewPart(DocumentImpl& document, const std::string& part, const std::string& type_uri, const std::string& content_type) {
    XmlPart& rels = document.Relationships();
    Node root = rels.xml.child("Relationships");
    Node entry = root.append_child("Relationship");
    entry.append_attribute("Id") = FreshRelationshipId(root).c_str();
    entry.append_attribute("Type") = type_uri.c_str();
    const std::string folder = FolderOf(document.main_part_);
    entry.append_attribute("Target") = (part.rfind(folder, 0) == 0 ? part.substr(folder.size()) : "/" + part).c_str();
    rels.modified = true;
    CopiedRelationship declared;
    declared.content_type = content_type;
    declared.content_type_override = true;
    DeclareContentType(document, part, declared);
}

} // namespace engine
