#pragma once
// The engine's document: loading a package, the automation calls a fill makes on it, saving.
#include <engine/errors.h>
#include <engine/selection.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One run of text as the tests read it back.
struct RunView {
    std::string text;          // UTF-8; a tab is '\t'; empty for a symbol
    bool subscript = false;
    bool superscript = false;
    bool bold = false;
    std::string symbol_font;   // set for a w:sym run
    unsigned symbol_char = 0;  // its w:char, for example 0xF044
};

// An Office Open XML word-processing document held in memory, with one selection.
class Document {
public:
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Loads a package; throws LoadError naming the file and what it is when it is not one
    // (missing, unreadable, legacy binary Word document, not a zip, no main document part).
    static std::unique_ptr<Document> Load(const std::filesystem::path& file);
    // Loads a package from its bytes in memory, as Load loads a file; `name` stands for the file
    // in messages. Throws LoadError as Load does (empty bytes are no package).
    static std::unique_ptr<Document> FromBytes(std::string bytes, std::string_view name);
    // Builds a document whose w:body holds body_xml (w: and r: prefixes declared); throws LoadError on bad XML.
    static std::unique_ptr<Document> FromBodyXml(std::string_view body_xml);

    // Writes the package through a temporary file and a rename; every part the fills did not
    // touch is written back byte for byte. Throws Error when the file cannot be written.
    void Save(const std::filesystem::path& file) const;
    // The package Save writes, as bytes in memory; throws Error when it cannot be built.
    std::string SaveToBytes() const;
    // An independent document with this one's contents as they stand, changes included, and
    // the selection at the start of the main story, as after loading; throws only bad_alloc.
    std::unique_ptr<Document> Clone() const;

    // Makes the main story's bookmarks what Word keeps of them when it opens the file: a start
    // or an end without its partner goes, and of bookmarks sharing a name only the first stays.
    // Gives how many markers went (0 leaves the document unchanged); never fails.
    int MendBookmarks();

    // Document.Select: the selection takes the whole main story.
    void Select();
    // Bookmarks.Exists, case-insensitive as in Word; false for an empty name.
    bool BookmarkExists(std::string_view name) const;
    // Bookmarks.Item(name).Range.InsertAfter(text); throws for an absent bookmark.
    void BookmarkInsertAfter(std::string_view name, std::string_view text);
    // Bookmarks.Item(name).Select; throws for an absent bookmark.
    void SelectBookmark(std::string_view name);
    // Tables.Item(table).Select; throws "table N does not exist".
    void SelectTable(int table);
    // Tables.Item(table).Cell(row, column).Select; throws "table T has no cell (R, C)".
    void SelectCell(int table, int row, int column);
    // Tables.Item(table).Rows.Count; throws for a missing table.
    int TableRowCount(int table) const;

    engine::Selection& Selection();

    // Inspection for tests and tools; each throws Error for a missing table, row or cell.
    int TableCount() const;
    int CellCount(int table, int row) const;
    // The cell's text, paragraphs joined with '\n', a symbol as its private-use character.
    std::string CellText(int table, int row, int column) const;
    std::vector<RunView> CellRuns(int table, int row, int column) const;
    // One line per top-level block: "P text" for a paragraph, "T rows x cells-of-row-1" for a table.
    std::vector<std::string> Outline() const;
    // The text a bookmark encloses, or nullopt when it does not exist.
    std::optional<std::string> BookmarkText(std::string_view name) const;
    // Text of the paragraph holding the bookmark's start, or nullopt when it does not exist.
    std::optional<std::string> BookmarkParagraphText(std::string_view name) const;
    std::vector<std::string> BookmarkNames() const;
    // The main document part as it would be saved.
    std::string MainPartXml() const;

    DocumentImpl& Impl() { return *impl_; }

private:
    explicit Document(std::unique_ptr<DocumentImpl> impl);
    std::unique_ptr<DocumentImpl> impl_;
    std::unique_ptr<engine::Selection> selection_;
};

} // namespace engine
