#include "clipboard/parts.h"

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

std::string FolderOf(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

std::string ExtensionOf(const std::string& part) {
    size_t dot = part.rfind('.');
    size_t slash = part.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return part.substr(dot + 1);
}

// Resolves a relationship target against the folder of the part that holds it.
std::string ResolveTarget(const std::string& folder, const std::string& target) {
    std::string joined = !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t i = 0;
    while (i <= joined.size()) {
        size_t slash = joined.find('/', i);
        if (slash == std::string::npos) slash = joined.size();
        std::string segment = joined.substr(i, slash - i);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        i = slash + 1;
    }
    std::string out;
    for (const std::string& segment : segments) out += (out.empty() ? "" : "/") + segment;
    return out;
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

void DeclareContentType(DocumentImpl& document, const std::string& part, const CopiedRelationship& relationship) {
    XmlPart& types = document.ContentTypes();
    Node root = types.xml.child("Types");
    if (relationship.content_type_override) {
        Node entry = root.append_child("Override");
        entry.append_attribute("PartName") = ("/" + part).c_str();
        entry.append_attribute("ContentType") = relationship.content_type.c_str();
        types.modified = true;
        return;
    }
    std::string extension = Lower(ExtensionOf(part));
    for (Node d : root.children("Default")) {
        if (Lower(d.attribute("Extension").value()) == extension) return;
    }
    Node entry = root.prepend_child("Default");
    entry.append_attribute("Extension") = extension.c_str();
    entry.append_attribute("ContentType") =
        relationship.content_type.empty() ? "application/octet-stream" : relationship.content_type.c_str();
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
    const PackageEntry* entry = document.package_.Find(copied.part);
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

// The target that names `part` from a relationship of part `from`: relative to from's folder.
std::string TargetFrom(const std::string& from, const std::string& part) {
    std::string folder = FolderOf(from);
    std::string up;
    while (!folder.empty() && part.rfind(folder, 0) != 0) {
        folder.pop_back();
        folder = FolderOf(folder);
        up += "../";
    }
    return up + part.substr(folder.size());
}

// Copies the relationship's part under a fresh name, with its own relationships and their
// parts; `copies` maps the source parts on the way to their copies, and a cycle back to the
// content's own part leads to `origin`, where the content went. Returns the new name.
std::string CopyPart(DocumentImpl& document, const CopiedRelationship& relationship, std::map<std::string, std::string>& copies,
                     const std::string& origin) {
    if (relationship.back) {
        auto copy = copies.find(Lower(relationship.part));
        return copy != copies.end() ? copy->second : origin;
    }
    std::string part = UnusedPartName(document, relationship.part);
    document.package_.Put(part, relationship.bytes ? *relationship.bytes : std::string());
    DeclareContentType(document, part, relationship);
    if (relationship.relationships.empty()) return part;
    const std::string key = Lower(relationship.part);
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
            entry.append_attribute("Target") = TargetFrom(part, CopyPart(document, child, copies, origin)).c_str();
        }
    }
    copies.erase(key);
    rels.modified = true;
    return part;
}

} // namespace

std::optional<CopiedRelationship> FindRelationship(DocumentImpl& document, const std::string& from, const std::string& id) {
    Node relationships = document.RelationshipsOf(from).xml.child("Relationships");
    for (Node r : relationships.children("Relationship")) {
        if (id != r.attribute("Id").value()) continue;
        SnapshotWalk walk;
        walk.path.insert(Lower(from));
        return Snapshot(document, from, r, walk);
    }
    return std::nullopt;
}

std::string AddRelationship(DocumentImpl& document, const std::string& from, const CopiedRelationship& relationship) {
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
        std::map<std::string, std::string> copies;
        entry.append_attribute("Target") = TargetFrom(from, CopyPart(document, relationship, copies, from)).c_str();
    }
    rels.modified = true;
    return id;
}

void CarryRelationships(DocumentImpl& document, const std::string& to, Node content, const Namespaces& namespaces,
                        const std::map<std::string, CopiedRelationship>& relationships) {
    std::map<std::string, std::string> mapped;
    for (Node n : ElementsIn(content)) {
        std::vector<Attribute> dangling;
        for (Attribute a : n.attributes()) {
            if (!IsRelationshipAttribute(n, a.name(), namespaces)) continue;
            auto found = relationships.find(a.value());
            if (found == relationships.end()) {
                // The source had nothing behind this id; here the same id may name another part.
                dangling.push_back(a);
                continue;
            }
            auto done = mapped.find(found->first);
            if (done == mapped.end()) done = mapped.emplace(found->first, AddRelationship(document, to, found->second)).first;
            a.set_value(done->second.c_str());
        }
        for (Attribute a : dangling) n.remove_attribute(a);
    }
}

std::string RelatedPart(DocumentImpl& document, std::string_view type_name) {
    Node relationships = document.Relationships().xml.child("Relationships");
    for (Node r : relationships.children("Relationship")) {
        std::string_view type = r.attribute("Type").value();
        const size_t slash = type.rfind('/');
        if (slash == std::string_view::npos || type.substr(slash + 1) != type_name) continue;
        if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
        const std::string part = ResolveTarget(FolderOf(document.main_part_), r.attribute("Target").value());
        const PackageEntry* entry = document.package_.Find(part);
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
