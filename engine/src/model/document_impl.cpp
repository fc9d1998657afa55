#include "model/document_impl.h"

#include "model/id_pool.h"
#include "model/navigation.h"
#include "package/plain_document.h"
#include "package/strict_package.h"
#include "xml/parsed_part_checks.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <atomic>
#include <cstdlib>
#include <map>

namespace engine {

using messages::Tr;

namespace {

std::atomic<std::uint64_t> next_document_id{1};

constexpr const char* kPackageRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The main part named by the package relationships, or the usual name.
std::string MainPartName(const Package& package) {
    if (const PackageEntry* rels = package.Find("_rels/.rels")) {
        XmlDocument xml;
        if (ParseInto(xml, *rels->data)) {
            for (Node r : xml.child("Relationships").children("Relationship")) {
                if (!std::string_view(r.attribute("Type").value()).ends_with("/officeDocument")) continue;
                std::string target = r.attribute("Target").value();
                while (!target.empty() && target.front() == '/') target.erase(0, 1);
                if (package.Find(target)) return package.Find(target)->name;
            }
        }
    }
    return "word/document.xml";
}

} // namespace

DocumentImpl::DocumentImpl(Package package, std::string display_name)
    : package_(std::move(package)), name_(std::move(display_name)), id_(next_document_id++) {
    main_part_ = MainPartName(package_);
    if (!package_.Find(main_part_)) throw LoadError(Tr("{1}: has no word/document.xml", name_));
    // Word reads a Strict document as Transitional: converted before anything is parsed, it is
    // one to every layer above.
    if (IsStrictPackage(package_, main_part_)) ConvertStrictPackage(package_, name_);
    // Every copy written is a .docx: a macro-enabled or template package becomes a plain
    // document, as Word makes it when it saves one so.
    MakePlainDocument(package_, main_part_, name_);
    // Written back as stored while unchanged, so its text is needed only for the parse.
    std::string error;
    // The scanner gives the part's pages back as it reads them, for the tree to reuse.
    if (!ParseXmlReleasing(main_, package_.TakeBytes(main_part_), [this] { return package_.BytesAgain(main_part_); },
                           error)) {
        throw LoadError(Tr("{1}: {2} is not well-formed XML: {3}", name_, main_part_, error));
    }
    switch (ParsedPartProblem(main_)) {
    case PartFault::None:
        break;
    case PartFault::DocumentType:
        throw LoadError(Tr("{1}: refused: {2} holds a document type declaration (DOCTYPE), which packages must not contain",
                           name_, main_part_));
    case PartFault::TooDeep:
        throw LoadError(Tr("{1}: refused: {2} nests elements more than {3} deep", name_, main_part_, kMaxNesting));
    }
    body_ = main_.document_element().child("w:body");
    if (!body_) throw LoadError(Tr("{1}: {2} has no document body", name_, main_part_));
    StartOver();
}

void DocumentImpl::StartOver() {
    tables_.Reset(body_);
    bookmarks_.Reset(body_);
    Node first = FirstParagraphOf(FirstBlockIn(body_));
    selection_ = SelectionState::At({first ? first : LastBodyParagraph(), 0});
}

DocumentImpl::DocumentImpl(const DocumentImpl& source)
    : package_(source.package_), name_(source.name_), main_part_(source.main_part_),
      main_modified_(source.main_modified_), id_(next_document_id++), id_pools_(source.id_pools_),
      drawing_ids_(source.drawing_ids_) {
    main_ = source.main_.Copy();
    // The fragments kept for pasting belong to the source's pastes; the copy keeps its own.
    for (Node top = main_.first_child(); top;) {
        const Node next = top.next_sibling();
        if (IsKeptFragment(top)) main_.remove_child(top);
        top = next;
    }
    body_ = main_.CopyOf(source.body_);
    for (const auto& [key, part] : source.parts_) {
        XmlPart& copy = parts_[key];
        copy.name = part.name;
        copy.xml = part.xml.Copy();
        copy.loaded = part.loaded;
        copy.modified = part.modified;
    }
    StartOver();
    // A main part as loaded holds the bookmarks its index was scanned from, at the same indices.
    if (!source.main_modified_) bookmarks_ = source.bookmarks_.CopyFor(main_, body_);
}

std::unique_ptr<DocumentImpl> DocumentImpl::Clone() {
    if (!main_modified_) bookmarks_.Build();
    return std::unique_ptr<DocumentImpl>(new DocumentImpl(*this));
}

std::map<std::string, DeflatedBytes> DocumentImpl::ChangedParts() {
    std::map<std::string, DeflatedBytes> replaced;
    if (main_modified_) replaced[package_.Find(main_part_)->name] = DeflateXml(main_);
    for (auto& [key, part] : parts_) {
        if (!part.modified) continue;
        if (const PackageEntry* entry = package_.Find(part.name)) replaced[entry->name] = DeflateXml(part.xml);
        else package_.Put(part.name, Serialize(part.xml));
    }
    return replaced;
}

void DocumentImpl::Save(const std::filesystem::path& file) { package_.Write(file, ChangedParts()); }

std::string DocumentImpl::SaveToBytes() { return package_.ToBytes(ChangedParts(), name_); }

XmlPart& DocumentImpl::PartXml(const std::string& name, const char* root, const char* ns) {
    XmlPart& part = parts_[Lower(name)];
    // Parts written with other prefixes are read as well: the root is matched by local name.
    auto has_root = [&] { return LocalNameOf(part.xml.document_element().name()) == LocalNameOf(root); };
    if (part.loaded) {
        if (!has_root()) throw Error(Tr("{1} cannot be read: its root element is not {2}", name, root));
        return part;
    }
    std::string error;
    const PackageEntry* entry = package_.Find(name);
    part.name = entry ? entry->name : name;
    if (entry && !(ParseXml(part.xml, *entry->data, error) && has_root())) {
        // Replacing a damaged part with a blank one would lose what it holds when it is written back.
        part.xml.reset();
        throw Error(error.empty() ? Tr("{1} cannot be read", name) : Tr("{1} cannot be read: {2}", name, error));
    }
    switch (entry ? ParsedPartProblem(part.xml) : PartFault::None) {
    case PartFault::None:
        break;
    case PartFault::DocumentType:
        part.xml.reset();
        throw Error(Tr("{1} cannot be read: it holds a document type declaration (DOCTYPE), which packages must not contain", name));
    case PartFault::TooDeep:
        part.xml.reset();
        throw Error(Tr("{1} cannot be read: it nests elements more than {2} deep", name, kMaxNesting));
    }
    if (!entry) {
        Node declaration = part.xml.append_child(NodeType::declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        declaration.append_attribute("standalone") = "yes";
        const std::string_view prefix = PrefixOf(root);
        part.xml.append_child(root).append_attribute(prefix.empty() ? "xmlns" : ("xmlns:" + std::string(prefix)).c_str()) = ns;
    }
    part.loaded = true;
    return part;
}

bool DocumentImpl::HasPart(const std::string& name) const {
    if (package_.Find(name)) return true;
    auto it = parts_.find(Lower(name));
    return it != parts_.end() && it->second.loaded;
}

XmlPart& DocumentImpl::RelationshipsOf(const std::string& part) {
    return PartXml(RelationshipsPartOf(part), "Relationships", kPackageRelationshipsNs);
}

XmlPart& DocumentImpl::ContentTypes() { return PartXml("[Content_Types].xml", "Types", kContentTypesNs); }

unsigned DocumentImpl::FreshDrawingId() {
    if (!drawing_ids_) {
        drawing_ids_.emplace(1, 0xFFFFFFFF);
        ForEachMainElement([&](Node n) {
            if (LocalNameOf(n.name()) == "docPr") drawing_ids_->Use(n.attribute("id").value());
        });
        // Drawings in headers, notes and comments share the numbering; their parts are only
        // scanned, not parsed.
        for (const PackageEntry& entry : package_.Entries()) {
            if (entry.name == main_part_ || !entry.data || !entry.name.ends_with(".xml")) continue;
            const std::string& xml = *entry.data;
            for (size_t at = xml.find(":docPr "); at != std::string::npos; at = xml.find(":docPr ", at + 1)) {
                const size_t end = xml.find('>', at);
                const size_t id = xml.find(" id=\"", at);
                if (id < end) drawing_ids_->Use(std::string_view(xml).substr(id + 5, xml.find('"', id + 5) - id - 5));
            }
        }
    }
    return static_cast<unsigned>(drawing_ids_->Fresh());
}

Node DocumentImpl::LastBodyParagraph() {
    Node last = LastBlockIn(body_);
    if (Is(last, "w:p")) return last;
    if (Is(last, "w:tbl")) return ParagraphAfter(last);
    // Only an anchor for the selection until something is typed there (which marks the
    // document changed): an unedited document is still written back byte for byte.
    Node section = body_.child("w:sectPr");
    return InsertElement(body_, section, "w:p");
}

Node DocumentImpl::ParagraphAfter(Node table) {
    if (Node next = NextBlock(table); Is(next, "w:p")) return next;
    return table.parent().insert_child_after("w:p", table);
}

} // namespace engine
