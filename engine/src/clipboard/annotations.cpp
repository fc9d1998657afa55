#include "clipboard/annotations.h"

#include "model/id_pool.h"

#include <engine/errors.h>

#include <cstdio>
#include <set>
#include <vector>

namespace engine {

namespace {

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kW14Ns = "http://schemas.microsoft.com/office/word/2010/wordml";
constexpr const char* kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::int64_t kLargestDecimal = 0x7FFFFFFF;  // note and comment ids are 32-bit integers

// One kind of annotation: its mark in the story, its element and its part.
struct KindInfo {
    const char* reference;
    const char* item;
    const char* root;
    const char* type_name;  // the last segment of its relationship type
    const char* file;       // its usual name beside the main part
    const char* content_type;
    std::int64_t lowest_id;  // notes below 1 are the separators
};

constexpr KindInfo kFootnotes{"w:footnoteReference", "w:footnote", "w:footnotes", "footnotes", "footnotes.xml",
                              "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml", 1};
constexpr KindInfo kEndnotes{"w:endnoteReference", "w:endnote", "w:endnotes", "endnotes", "endnotes.xml",
                             "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml", 1};
constexpr KindInfo kComments{"w:commentReference", "w:comment", "w:comments", "comments", "comments.xml",
                             "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml", 0};

bool IsCommentRange(Node n) { return Is(n, "w:commentRangeStart") || Is(n, "w:commentRangeEnd"); }
bool IsCommentMark(Node n) { return IsCommentRange(n) || Is(n, "w:commentReference"); }
bool IsAnnotationMark(Node n) { return IsCommentMark(n) || Is(n, "w:footnoteReference") || Is(n, "w:endnoteReference"); }

std::string IdOf(Node n) { return n.attribute("w:id").value(); }

Attribute AttributeNamed(Node n, std::string_view local_name) {
    for (Attribute a : n.attributes()) {
        if (LocalNameOf(a.name()) == local_name) return a;
    }
    return {};
}

AnnotationMarks FindMarks(Node fragment) {
    AnnotationMarks marks;
    ForEachElementIn(fragment, [&](Node n) { marks.Notice(n); });
    return marks;
}

// Removes marks, and the runs they leave holding nothing but formatting.
void RemoveMarks(const std::vector<Node>& marks) {
    for (Node mark : marks) {
        Node run = mark.parent();
        run.remove_child(mark);
        if (!Is(run, "w:r")) continue;
        bool empty = true;
        for (Node c = FirstElement(run); c && empty; c = NextElement(c)) empty = Is(c, "w:rPr");
        if (empty) run.parent().remove_child(run);
    }
}

// The source part of one kind, parsed; null when the source has none or it does not parse.
Node SourceRoot(DocumentImpl& source, const KindInfo& kind, std::string& part) {
    part = RelatedPart(source, kind.type_name);
    if (part.empty() || !source.HasPart(part)) return {};
    try {
        return source.PartXml(part, kind.root, kWordNs).xml.document_element();
    } catch (const Error&) {
        return {};
    }
}

// Snapshots the items of one kind that `ids` name, with the relationships their content uses.
void CopyKind(DocumentImpl& source, const KindInfo& kind, const std::set<std::string>& ids, Node store,
              CopiedAnnotations::Kind& out) {
    if (ids.empty()) return;
    Node root = SourceRoot(source, kind, out.part);
    if (!root) return;
    Node wrapper = store.append_child(kind.root);
    for (Node item = root.child(kind.item); item; item = item.next_sibling(kind.item)) {
        const std::string id = IdOf(item);
        if (ids.count(id) && !out.items.count(id)) out.items.emplace(id, wrapper.append_copy(item));
    }
    out.namespaces = UsedNamespaces(root, wrapper);
    std::vector<std::string> relationship_ids;
    ForEachElementIn(wrapper, [&](Node n) {
        for (Attribute a : n.attributes()) {
            if (IsRelationshipAttribute(n, a.name(), out.namespaces)) relationship_ids.emplace_back(a.value());
        }
    });
    try {
        out.relationships = FindRelationships(source, out.part, relationship_ids);
    } catch (const Error&) {
        // A damaged relationships part: the references have nothing behind them and are dropped on paste.
    }
}

// An optional part related from the main part, parsed; null when there is none.
XmlPart* OptionalPart(DocumentImpl& document, std::string_view type_name, std::string_view root_name) {
    const std::string part = RelatedPart(document, type_name);
    if (part.empty() || !document.HasPart(part)) return nullptr;
    return &document.PartXml(part, std::string(root_name).c_str(), "");
}

Node RootOf(XmlPart* part) { return part ? part->xml.document_element() : Node(); }

std::string LastParagraphId(Node comment) {
    Node last;
    for (Node p = comment.child("w:p"); p; p = p.next_sibling("w:p")) last = p;
    return last.attribute("w14:paraId").value();
}

// What the copied comments' entries in the extras parts hold: whether each is done, which
// comment it answers, and when it was made.
void CopyCommentExtras(DocumentImpl& source, CopiedAnnotations& copied) {
    if (copied.comments.items.empty()) return;
    try {
        std::map<std::string, std::string> comment_of_paragraph;
        std::string part;
        Node comments = SourceRoot(source, kComments, part);
        for (Node c = comments.child("w:comment"); c; c = c.next_sibling("w:comment")) {
            const std::string paragraph = LastParagraphId(c);
            if (!paragraph.empty()) comment_of_paragraph[paragraph] = IdOf(c);
        }
        std::map<std::string, std::string> durable_of_comment;
        if (Node ids = RootOf(OptionalPart(source, "commentsIds", "commentsIds"))) {
            for (Node e = FirstElement(ids); e; e = NextElement(e)) {
                auto found = comment_of_paragraph.find(AttributeNamed(e, "paraId").value());
                if (found != comment_of_paragraph.end()) durable_of_comment[found->second] = AttributeNamed(e, "durableId").value();
            }
        }
        std::map<std::string, std::string> date_of_durable;
        if (Node extensible = RootOf(OptionalPart(source, "commentsExtensible", "commentsExtensible"))) {
            for (Node e = FirstElement(extensible); e; e = NextElement(e)) {
                date_of_durable[AttributeNamed(e, "durableId").value()] = AttributeNamed(e, "dateUtc").value();
            }
        }
        Node extended = RootOf(OptionalPart(source, "commentsExtended", "commentsEx"));
        for (const auto& [id, item] : copied.comments.items) {
            CopiedAnnotations::CommentExtras& extras = copied.comment_extras[id];
            const std::string paragraph = LastParagraphId(item);
            for (Node e = FirstElement(extended); e && !paragraph.empty(); e = NextElement(e)) {
                if (paragraph != AttributeNamed(e, "paraId").value()) continue;
                extras.done = AttributeNamed(e, "done").value();
                auto parent = comment_of_paragraph.find(AttributeNamed(e, "paraIdParent").value());
                if (parent != comment_of_paragraph.end()) extras.parent = parent->second;
            }
            if (auto durable = durable_of_comment.find(id); durable != durable_of_comment.end()) extras.date_utc = date_of_durable[durable->second];
        }
    } catch (const Error&) {
        // Damaged extras parts: the comments come without them.
    }
}

// --- pasting ---

std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

void AddSeparators(Node root, const char* item) {
    static constexpr const char* kSeparators[][2] = {{"separator", "-1"}, {"continuationSeparator", "0"}};
    for (const auto& [type, id] : kSeparators) {
        Node note = root.append_child(item);
        note.append_attribute("w:type") = type;
        note.append_attribute("w:id") = id;
        Node paragraph = note.append_child("w:p");
        Node spacing = paragraph.append_child("w:pPr").append_child("w:spacing");
        spacing.append_attribute("w:after") = "0";
        spacing.append_attribute("w:line") = "240";
        spacing.append_attribute("w:lineRule") = "auto";
        paragraph.append_child("w:r").append_child((std::string("w:") + type).c_str());
    }
}

// The target's part of one kind, made with its relationship and content type (and, for
// notes, the separators Word expects) when the target has none.
XmlPart& TargetPart(DocumentImpl& target, const KindInfo& kind) {
    std::string name = RelatedPart(target, kind.type_name);
    if (name.empty()) {
        name = UnusedPartName(target, FolderOf(target.main_part_) + kind.file);
        RelateNewPart(target, name, std::string(kRelationshipTypes) + kind.type_name, kind.content_type);
    }
    const bool existed = target.HasPart(name);
    XmlPart& part = target.PartXml(name, kind.root, kWordNs);
    if (!existed) {
        part.modified = true;
        if (kind.lowest_id > 0) AddSeparators(part.xml.document_element(), kind.item);
    }
    return part;
}

// Ids in use for one kind: its items', and those of marks in the story with no item behind them.
IdPool& IdsOf(DocumentImpl& target, const KindInfo& kind, Node part_root) {
    auto found = target.id_pools_.find(kind.item);
    if (found != target.id_pools_.end()) return found->second;
    IdPool ids(kind.lowest_id, kLargestDecimal);
    for (Node item = part_root.child(kind.item); item; item = item.next_sibling(kind.item)) ids.Use(IdOf(item));
    const bool comments = kind.item == kComments.item;
    ForEachElementIn(target.body_, [&](Node n) {
        if (comments ? IsCommentMark(n) : Is(n, kind.reference)) ids.Use(IdOf(n));
    });
    return target.id_pools_.emplace(kind.item, std::move(ids)).first->second;
}

// Hexadecimal ids (w14:paraId, durableId) found in the package's XML parts as text.
IdPool& HexIdsOf(DocumentImpl& target, const char* pool, std::string_view attribute, std::int64_t highest) {
    auto found = target.id_pools_.find(pool);
    if (found != target.id_pools_.end()) return found->second;
    IdPool ids(1, highest);
    const std::string needle = std::string(attribute) + "=\"";
    // The main part is read from its tree, whose bytes the parse has taken.
    target.ForEachMainElement([&](Node n) {
        for (Attribute a : n.attributes()) {
            if (attribute == a.name()) ids.Use(a.value(), 16);
        }
    });
    for (const PackageEntry& entry : target.package_.Entries()) {
        if (!entry.data || entry.name == target.main_part_) continue;
        const std::string& xml = *entry.data;
        for (size_t at = xml.find(needle); at != std::string::npos; at = xml.find(needle, at + 1)) {
            const size_t value = at + needle.size();
            ids.Use(std::string_view(xml).substr(value, xml.find('"', value) - value), 16);
        }
    }
    return target.id_pools_.emplace(pool, std::move(ids)).first->second;
}

std::string Hex(std::int64_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(id));
    return text;
}

// Prepares a copied item for its new place: the ids Word makes anew are dropped, drawings
// renumbered, and bookmarks and the marks of other notes and comments removed, since they
// would stand in two places.
void CleanItem(DocumentImpl& target, Node item) {
    std::vector<Node> dropped;
    ForEachElementIn(item, [&](Node n) {
        n.remove_attribute("w14:paraId");
        n.remove_attribute("w14:textId");
        if (LocalNameOf(n.name()) == "docPr") {
            Attribute id = n.attribute("id");
            if (!id) id = n.append_attribute("id");
            id.set_value(target.FreshDrawingId());
        }
        if (Is(n, "w:bookmarkStart") || Is(n, "w:bookmarkEnd") || IsAnnotationMark(n)) dropped.push_back(n);
    });
    RemoveMarks(dropped);
}

// A pasted comment: the source's id and its new item, in the scratch wrapper until added.
struct NewComment {
    std::string source_id;
    Node item;
};

// Adds the new comments' entries to whichever of commentsExtended, commentsIds and
// commentsExtensible the target has, giving each comment's last paragraph a fresh paraId.
void AddCommentExtras(DocumentImpl& target, Node comments_root, std::vector<NewComment> added,
                      const CopiedAnnotations& copied) {
    XmlPart* const parts[] = {OptionalPart(target, "commentsExtended", "commentsEx"), OptionalPart(target, "commentsIds", "commentsIds"),
                              OptionalPart(target, "commentsExtensible", "commentsExtensible")};
    Node extended = RootOf(parts[0]), ids = RootOf(parts[1]), extensible = RootOf(parts[2]);
    if (!extended && !ids && !extensible) return;
    if (!comments_root.attribute("xmlns:w14")) comments_root.append_attribute("xmlns:w14") = kW14Ns;
    IdPool& paragraphs = HexIdsOf(target, "w14:paraId", "w14:paraId", 0x7FFFFFFF);
    IdPool& durables = HexIdsOf(target, "durableId", "durableId", 0x7FFFFFFE);
    auto name = [](Node root, const char* local) { return std::string(PrefixOf(root.name())) + ":" + local; };
    auto set = [](Node e, const std::string& qualified, const std::string& value) { e.append_attribute(qualified.c_str()) = value.c_str(); };

    std::map<std::string, std::string> paragraph_of;  // source comment id → new paraId
    for (NewComment& comment : added) {
        Node last;
        for (Node p = comment.item.child("w:p"); p; p = p.next_sibling("w:p")) last = p;
        if (!last) last = comment.item.append_child("w:p");
        const std::string paragraph = Hex(paragraphs.Fresh());
        last.append_attribute("w14:paraId") = paragraph.c_str();
        paragraph_of[comment.source_id] = paragraph;
    }
    for (const NewComment& comment : added) {
        auto found = copied.comment_extras.find(comment.source_id);
        const CopiedAnnotations::CommentExtras extras = found != copied.comment_extras.end() ? found->second : CopiedAnnotations::CommentExtras{};
        const std::string& paragraph = paragraph_of[comment.source_id];
        if (extended) {
            Node e = extended.append_child(name(extended, "commentEx").c_str());
            set(e, name(extended, "paraId"), paragraph);
            // A reply keeps its thread only when the comment it answers came along.
            if (auto parent = paragraph_of.find(extras.parent); !extras.parent.empty() && parent != paragraph_of.end())
                set(e, name(extended, "paraIdParent"), parent->second);
            set(e, name(extended, "done"), extras.done == "1" ? "1" : "0");
        }
        const std::string durable = Hex(durables.Fresh());
        if (ids) {
            Node e = ids.append_child(name(ids, "commentId").c_str());
            set(e, name(ids, "paraId"), paragraph);
            set(e, name(ids, "durableId"), durable);
        }
        if (extensible) {
            Node e = extensible.append_child(name(extensible, "commentExtensible").c_str());
            set(e, name(extensible, "durableId"), durable);
            if (!extras.date_utc.empty()) set(e, name(extensible, "dateUtc"), extras.date_utc);
        }
    }
    for (XmlPart* part : parts) {
        if (part) part->modified = true;
    }
}

// Moves the prepared items into the target's part: their namespaces declared there and, from
// another document, their relationships carried along.
void AddItems(DocumentImpl& target, XmlPart& part, Node wrapper, const CopiedAnnotations::Kind& kind, bool same_document,
              std::vector<NewComment>* comments = nullptr) {
    Node root = part.xml.document_element();
    if (!same_document) {
        const Namespaces namespaces = DeclareNamespaces(root, wrapper, kind.namespaces);
        CarryRelationships(target, part.name, wrapper, namespaces, kind.relationships);
    }
    size_t index = 0;
    for (Node item = FirstElement(wrapper); item; item = NextElement(item)) {
        Node added = root.append_copy(item);
        if (comments) (*comments)[index++].item = added;
    }
    part.modified = true;
}

// Each reference gets a note of its own, even two references to one source note.
void PasteNotes(DocumentImpl& target, const KindInfo& info, const std::vector<Node>& marks, const CopiedAnnotations::Kind& kind,
                bool same_document, Node scratch) {
    if (marks.empty()) return;
    XmlPart& part = TargetPart(target, info);
    IdPool& ids = IdsOf(target, info, part.xml.document_element());
    Node wrapper = scratch.append_child(info.root);
    std::vector<Node> dangling;
    for (Node mark : marks) {
        auto found = kind.items.find(IdOf(mark));
        if (found == kind.items.end()) {
            dangling.push_back(mark);
            continue;
        }
        const std::string id = std::to_string(ids.Fresh());
        Node item = wrapper.append_copy(found->second);
        item.attribute("w:id").set_value(id.c_str());
        CleanItem(target, item);
        mark.attribute("w:id").set_value(id.c_str());
    }
    RemoveMarks(dangling);
    AddItems(target, part, wrapper, kind, same_document);
}

// A comment's range start, range end and reference share its one new id.
void PasteComments(DocumentImpl& target, const std::vector<Node>& marks, const CopiedAnnotations& copied, bool same_document,
                   Node scratch) {
    if (marks.empty()) return;
    XmlPart& part = TargetPart(target, kComments);
    IdPool& ids = IdsOf(target, kComments, part.xml.document_element());
    Node wrapper = scratch.append_child(kComments.root);
    std::map<std::string, std::string> new_ids;
    std::vector<NewComment> added;
    std::vector<Node> dangling;
    for (Node mark : marks) {
        const std::string source_id = IdOf(mark);
        auto found = copied.comments.items.find(source_id);
        if (found == copied.comments.items.end()) {
            dangling.push_back(mark);
            continue;
        }
        auto id = new_ids.find(source_id);
        if (id == new_ids.end()) {
            id = new_ids.emplace(source_id, std::to_string(ids.Fresh())).first;
            Node item = wrapper.append_copy(found->second);
            item.attribute("w:id").set_value(id->second.c_str());
            CleanItem(target, item);
            added.push_back({source_id, item});
        }
        mark.attribute("w:id").set_value(id->second.c_str());
    }
    RemoveMarks(dangling);
    AddItems(target, part, wrapper, copied.comments, same_document, &added);
    AddCommentExtras(target, part.xml.document_element(), added, copied);
}

} // namespace

void AnnotationMarks::Notice(Node n) {
    if (Is(n, "w:footnoteReference")) footnotes.push_back(n);
    else if (Is(n, "w:endnoteReference")) endnotes.push_back(n);
    else if (IsCommentMark(n)) comments.push_back(n);
}

CopiedAnnotations CopyAnnotations(DocumentImpl& source, Node fragment) { return CopyAnnotations(source, FindMarks(fragment)); }

CopiedAnnotations CopyAnnotations(DocumentImpl& source, const AnnotationMarks& marks) {
    CopiedAnnotations copied;
    if (marks.Empty()) return copied;
    copied.store = std::make_shared<XmlDocument>();
    Node store = copied.store->append_child("annotations");

    std::set<std::string> footnotes, endnotes, comments, starts, ends;
    for (Node n : marks.footnotes) footnotes.insert(IdOf(n));
    for (Node n : marks.endnotes) endnotes.insert(IdOf(n));
    for (Node n : marks.comments) {
        if (Is(n, "w:commentReference")) comments.insert(IdOf(n));
        else (Is(n, "w:commentRangeStart") ? starts : ends).insert(IdOf(n));
    }
    CopyKind(source, kFootnotes, footnotes, store, copied.footnotes);
    CopyKind(source, kEndnotes, endnotes, store, copied.endnotes);
    CopyKind(source, kComments, comments, store, copied.comments);
    CopyCommentExtras(source, copied);

    // Marks with nothing behind them go, and so do comment ranges copied without their
    // comment's reference, or with only one of their two ends.
    std::vector<Node> dropped;
    for (Node n : marks.footnotes) {
        if (!copied.footnotes.items.count(IdOf(n))) dropped.push_back(n);
    }
    for (Node n : marks.endnotes) {
        if (!copied.endnotes.items.count(IdOf(n))) dropped.push_back(n);
    }
    for (Node n : marks.comments) {
        const std::string id = IdOf(n);
        const bool whole_range = starts.count(id) && ends.count(id);
        if (!copied.comments.items.count(id) || (IsCommentRange(n) && !whole_range)) dropped.push_back(n);
    }
    RemoveMarks(dropped);
    return copied;
}

void PasteAnnotations(DocumentImpl& target, Node fragment, const CopiedAnnotations& copied, bool same_document) {
    if (copied.Empty()) return;
    const AnnotationMarks marks = FindMarks(fragment);
    if (marks.Empty()) return;
    XmlDocument scratch;
    Node root = scratch.append_child("scratch");
    PasteNotes(target, kFootnotes, marks.footnotes, copied.footnotes, same_document, root);
    PasteNotes(target, kEndnotes, marks.endnotes, copied.endnotes, same_document, root);
    PasteComments(target, marks.comments, copied, same_document, root);
}

} // namespace engine
