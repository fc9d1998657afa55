#pragma once
// The engine's document: the package's entries, the parsed main part, caches over it and
// the one selection.
#include "model/bookmarks.h"
#include "model/formatting.h"
#include "model/id_pool.h"
#include "model/positions.h"
#include "model/tables.h"
#include "package/package.h"
#include "package/part_names.h"
#include "xml/xml.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The selection: a text range, or cells, rows or a whole table; plus font switches pending
// at an insertion point.
struct SelectionState {
    bool cells = false;
    TextRange text;
    CellBlock block;
    VertOverride pending;

    static SelectionState At(Point point) { return SelectionState{false, {point, point}, {}, {}}; }
    static SelectionState Range(Point start, Point end) { return SelectionState{false, {start, end}, {}, {}}; }
    static SelectionState Cells(const CellBlock& block) { return SelectionState{true, {}, block, {}}; }
};

// An XML part other than the main one, parsed when first needed and written back when changed.
struct XmlPart {
    std::string name;
    XmlDocument xml;
    bool loaded = false;
    bool modified = false;
};

class DocumentImpl {
public:
    // Parses the main part of a package; throws LoadError naming `display_name` when it has none.
    DocumentImpl(Package package, std::string display_name);

    // Marks the main part changed so that saving re-serializes it.
    void Touch() { main_modified_ = true; }
    // Writes the package; throws Error when the file cannot be written.
    void Save(const std::filesystem::path& file);
    // The package Save writes, as bytes; throws Error when it cannot be built.
    std::string SaveToBytes();
    // An independent copy as it stands: the package, the main part and the parsed parts with
    // their changes, the ids handed out; the selection at the story's start and no fragments
    // kept for pasting, as after loading. A document whose main part is as loaded has its
    // bookmarks indexed first, the index the copies take. Throws only std::bad_alloc.
    std::unique_ptr<DocumentImpl> Clone();
    std::string MainXml() const { return Serialize(main_); }

    // The main part's relationships and the package's content types, parsed on first use;
    // blank when the package has none. Throw Error when the part does not parse.
    XmlPart& Relationships() { return RelationshipsOf(main_part_); }
    XmlPart& ContentTypes();
    // The relationships part of `part`, as Relationships() does.
    XmlPart& RelationshipsOf(const std::string& part);
    // An XML part other than the main one, parsed on first use; a blank one with that root
    // element (its prefix declared, or the default namespace) when the package has none.
    // Throws Error when it does not parse or its root element has another local name.
    XmlPart& PartXml(const std::string& name, const char* root, const char* ns);
    // True when the package holds the part or it was added since loading.
    bool HasPart(const std::string& name) const;
    // Visits every element of the main part in document order, and of what is staged beside
    // its root, but not of the fragments kept for pasting.
    template <typename Visit>
    void ForEachMainElement(Visit&& visit) const {
        for (Node top = main_.first_child(); top; top = top.next_sibling()) {
            if (!IsElement(top) || IsKeptFragment(top)) continue;
            visit(top);
            ForEachElementIn(top, visit);
        }
    }
    // Whether a top-level node of the main part is a fragment kept for pasting.
    static bool IsKeptFragment(Node top) { return SameName(top.name(), kKeptFragment); }
    static constexpr const char* kKeptFragment = "kept-fragment";
    // A wp:docPr id used in no part of the package yet.
    unsigned FreshDrawingId();

    // The body's last paragraph; one is added when the body ends with a table or is empty.
    Node LastBodyParagraph();
    // The paragraph after a body-level table, added when the table ends the body.
    Node ParagraphAfter(Node table);

    Package package_;
    std::string name_;
    std::string main_part_;
    XmlDocument main_;
    Node body_;
    bool main_modified_ = false;
    std::uint64_t id_;

    // Ids of notes, comments and their extras handed out so far, by kind; built on first use.
    std::map<std::string, IdPool> id_pools_;

    // Fragments pasted into this document, by the clipboard snapshot they came from, latest
    // first. One pasted again is parsed into the document (a top-level element after the root,
    // never written) so that its copies share their names and values with it.
    struct PasteSource {
        std::weak_ptr<const void> snapshot;
        Node kept;  // the element holding the parsed fragment; null until pasted twice, or when it cannot be kept
        bool kept_tried = false;
    };
    std::vector<PasteSource> paste_sources_;

    TableCache tables_;
    BookmarkIndex bookmarks_;
    SelectionState selection_;

private:
    // The copy Clone makes.
    DocumentImpl(const DocumentImpl& source);
    // Puts the parts never in the package into it; gives the new contents of those changed.
    std::map<std::string, DeflatedBytes> ChangedParts();
    // The body's caches and the selection at the story's start, as after loading.
    void StartOver();

    // Parts by lower-cased name.
    std::map<std::string, XmlPart> parts_;
    std::optional<IdPool> drawing_ids_;
};

} // namespace engine
