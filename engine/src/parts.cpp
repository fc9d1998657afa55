#include "parts.h"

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

std::optional<CopiedRelationship> FindRelationship(DocumentImpl& document, const std::string& from, const std::string& id) {
    Node relationships = document.RelationshipsOf(from).xml.child("Relationships");
    for (Node r : relationships.children("Relationship")) {
        if (id != r.attribute("Id").value()) continue;
        CopiedRelationship copied;
        copied.type = r.attribute("Type").value();
        copied.target = r.attribute("Target").value();
        copied.external = std::string(r.attribute("TargetMode").value()) == "External";
        if (copied.external) return copied;
        copied.part = ResolveTarget(FolderOf(from), copied.target);
        const PackageEntry* entry = document.package_.Find(copied.part);
        if (!entry) return std::nullopt;
        copied.part = entry->name;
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
        return copied;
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
        std::string part = UnusedPartName(document, relationship.part);
        document.package_.Put(part, *relationship.bytes);
        std::string folder = FolderOf(from);
        std::string target = part.rfind(folder, 0) == 0 ? part.substr(folder.size()) : "/" + part;
        entry.append_attribute("Target") = target.c_str();
        DeclareContentType(document, part, relationship);
    }
    rels.modified = true;
    return id;
}

void CarryRelationships(DocumentImpl& document, const std::string& to, Node content, const Namespaces& namespaces,
                        const std::map<std::string, CopiedRelationship>& relationships) {
    std::map<std::string, std::string> mapped;
    for (Node n : ElementsIn(content)) {
        std::vector<pugi::xml_attribute> dangling;
        for (pugi::xml_attribute a : n.attributes()) {
            if (!IsRelationshipAttribute(a.name(), namespaces)) continue;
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
        for (pugi::xml_attribute a : dangling) n.remove_attribute(a);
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
