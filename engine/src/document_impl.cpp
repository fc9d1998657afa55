/*
 * Opens a package, finds and parses its main part, and writes changed parts back on saving.
 * Without a well-formed main part that has a w:body the constructor throws LoadError; body_ then
 * points into main_, and the table and bookmark caches are reset to it. Relationships and content
 * types are parsed only when asked for. Save serializes just what is marked changed, so an edit of
 * main_ has to be followed by Touch, and one of another part by setting its modified flag.
 */
#include "document_impl.h"

#include "navigation.h"

#include <engine/errors.h>

#include <atomic>
#include <cstdlib>
#include <map>

namespace engine {

namespace {

std::atomic<std::uint64_t> next_document_id{1};

constexpr const char* kPackageRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The main part named by the package relationships, or the usual name.
std::string MainPartName(const Package& package) {
    if (const PackageEntry* rels = package.Find("_rels/.rels")) {
        pugi::xml_document xml;
        if (xml.load_buffer(rels->data->data(), rels->data->size())) {
            for (Node r : xml.child("Relationships").children("Relationship")) {
                // Only the tail of the type is compared, so any namespace before it is accepted.
                if (!EndsWith(r.attribute("Type").value(), "/officeDocument")) continue;
                std::string target = r.attribute("Target").value();
                while (!target.empty() && target.front() == '/') target.erase(0, 1);
                if (package.Find(target)) return package.Find(target)->name;
            }
        }
    }
    return "word/document.xml";
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; a name without a folder gets "_rels/"
// at the root.
std::string RelationshipsPartOf(const std::string& part) {
    size_t slash = part.rfind('/');
    std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

} // namespace

DocumentImpl::DocumentImpl(Package package, std::string display_name)
    : package_(std::move(package)), name_(std::move(display_name)), id_(next_document_id++) {
    main_part_ = MainPartName(package_);
    const PackageEntry* main = package_.Find(main_part_);
    if (!main) throw LoadError(name_ + ": has no word/document.xml");
    std::string error;
    if (!ParseXml(main_, *main->data, error)) {
        throw LoadError(name_ + ": " + main_part_ + " is not well-formed XML: " + error);
    }
    body_ = main_.document_element().child("w:body");
    if (!body_) throw LoadError(name_ + ": " + main_part_ + " has no document body");
    tables_.Reset(body_);
    bookmarks_.Reset(body_);
    relationships_.name = RelationshipsPartOf(main_part_);
    content_types_.name = "[Content_Types].xml";
    // The selection needs a paragraph to stand in. When the first block offers none, as in an
    // empty body, LastBodyParagraph supplies one; if it has to add it, the main part counts as
    // changed from the start.
    Node first = FirstParagraphOf(FirstBlockIn(body_));
    selection_ = SelectionState::At({first ? first : LastBodyParagraph(), 0});
}

void DocumentImpl::Save(const std::filesystem::path& file) {
    std::map<std::string, std::string> replaced;
    if (main_modified_) replaced[package_.Find(main_part_)->name] = Serialize(main_);
    for (XmlPart* part : {&relationships_, &content_types_}) {
        if (!part->modified) continue;
        std::string bytes = Serialize(part->xml);
        // An entry already in the package is overridden for this write; a part the package lacked
        // is put into it, and the next save finds it there.
        if (const PackageEntry* entry = package_.Find(part->name)) replaced[entry->name] = std::move(bytes);
        else package_.Put(part->name, std::move(bytes));
    }
    package_.Write(file, replaced);
}

// A part absent from the package starts as a declaration and an empty root. loaded is set last, so
// a part that failed to parse is tried again, and throws again, at the next call.
XmlPart& DocumentImpl::LoadPart(XmlPart& part, const char* root, const char* ns) {
    if (part.loaded) return part;
    std::string error;
    const PackageEntry* entry = package_.Find(part.name);
    if (entry && !(ParseXml(part.xml, *entry->data, error) && part.xml.child(root))) {
        // Replacing a damaged part with a blank one would lose what it holds when it is written back.
        part.xml.reset();
        throw Error(part.name + " cannot be read" + (error.empty() ? std::string() : ": " + error));
    }
    if (!entry) {
        Node declaration = part.xml.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        declaration.append_attribute("standalone") = "yes";
        part.xml.append_child(root).append_attribute("xmlns") = ns;
    }
    part.loaded = true;
    return part;
}

XmlPart& DocumentImpl::Relationships() { return LoadPart(relationships_, "Relationships", kPackageRelationshipsNs); }

XmlPart& DocumentImpl::ContentTypes() { return LoadPart(content_types_, "Types", kContentTypesNs); }

// The main part is scanned once, at the first call; later calls just count up. With ids 3 and 7
// present the calls give 8, then 9. An id that is missing or not a number counts as 0.
unsigned DocumentImpl::FreshDrawingId() {
    if (!next_drawing_id_) {
        unsigned highest = 0;
        struct Walker : pugi::xml_tree_walker {
            unsigned* highest;
            bool for_each(pugi::xml_node& n) override {
                if (IsElement(n) && LocalNameOf(n.name()) == "docPr") {
                    *highest = std::max(*highest, static_cast<unsigned>(std::strtoul(n.attribute("id").value(), nullptr, 10)));
                }
                return true;
            }
        } walker;
        walker.highest = &highest;
        main_.traverse(walker);
        next_drawing_id_ = highest + 1;
    }
    return (*next_drawing_id_)++;
}

Node DocumentImpl::LastBodyParagraph() {
    Node last = LastBlockIn(body_);
    if (Is(last, "w:p")) return last;
    if (Is(last, "w:tbl")) return ParagraphAfter(last);
    // The new paragraph goes before w:sectPr, which the file format wants as the body's last
    // child.
    Node section = body_.child("w:sectPr");
    Touch();
    return InsertElement(body_, section, "w:p");
}

// A paragraph is also inserted when another table follows directly, so the two end up separated.
Node DocumentImpl::ParagraphAfter(Node table) {
    if (Node next = NextBlock(table); Is(next, "w:p")) return next;
    Touch();
    return table.parent().insert_child_after("w:p", table);
}

} // namespace engine
