#pragma once
// The engine's document: the package's entries, the parsed main part, caches over it and
// the one selection.
#include "bookmarks.h"
#include "formatting.h"
#include "package.h"
#include "positions.h"
#include "tables.h"
#include "xml.h"

#include <cstdint>
#include <optional>
#include <string>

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
    pugi::xml_document xml;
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
    std::string MainXml() const { return Serialize(main_); }

    // The main part's relationships and the package's content types, parsed on first use.
    XmlPart& Relationships();
    XmlPart& ContentTypes();
    // A wp:docPr id not used yet in the main part.
    unsigned FreshDrawingId();

    // The body's last paragraph; one is added when the body ends with a table or is empty.
    Node LastBodyParagraph();
    // The paragraph after a body-level table, added when the table ends the body.
    Node ParagraphAfter(Node table);

    Package package_;
    std::string name_;
    std::string main_part_;
    pugi::xml_document main_;
    Node body_;
    bool main_modified_ = false;
    std::uint64_t id_;

    TableCache tables_;
    BookmarkIndex bookmarks_;
    SelectionState selection_;

private:
    XmlPart& LoadPart(XmlPart& part, const char* root, const char* ns);

    XmlPart relationships_;
    XmlPart content_types_;
    std::optional<unsigned> next_drawing_id_;
};

} // namespace engine
