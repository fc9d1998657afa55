#pragma once
// The Word automation surface the recipes use, and nothing more. Each member maps to one
// late-bound automation call (or one fixed chain of property gets ending in a call), named
// after it; a backend either drives Word through COM or the embedded document engine.
// Every call that Word would reject throws AutomationError naming the call.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace fill {

// WdUnits values the recipes pass.
enum class WdUnit : int { Character = 1, Paragraph = 4, Line = 5, Story = 6 };
// The Extend argument of the move calls: omitted (a plain move) or wdExtend.
enum class WdExtend : int { Omitted = 0, Extend = 1 };
// WdCollapseDirection values.
enum class WdCollapse : int { End = 0, Start = 1 };
// WdRecoveryType value passed to PasteAndFormat.
inline constexpr int wdPasteDefault = 0;

// How an automation component finds its Word: attach to a running one else start one,
// or always start a new instance.
enum class ConnectKind { RunningOrNew, NewInstance };
// Documents.Open's argument list: Word 2000's twelve arguments or Word 2002's fifteen.
// Either way only the file name is passed and every other argument is omitted.
enum class OpenForm { TwelveArguments, FifteenArguments };

// Application.Selection: the selection of the active document.
class WordSelection {
public:
    virtual ~WordSelection() = default;
    // Selection.TypeText(text): text replaces the selection; an empty text types nothing.
    virtual void TypeText(std::string_view text) = 0;
    // Selection.TypeParagraph.
    virtual void TypeParagraph() = 0;
    // Selection.InsertRowsBelow(count); throws outside a table.
    virtual void InsertRowsBelow(int count) = 0;
    // Selection.InsertRows(count): rows above the selection's row; throws outside a table.
    virtual void InsertRows(int count) = 0;
    // Selection.SelectRow; throws outside a table.
    virtual void SelectRow() = 0;
    // Selection.MoveDown(Unit, Count, Extend).
    virtual void MoveDown(WdUnit unit, int count, WdExtend extend) = 0;
    // Selection.MoveUp(Unit, Count, Extend).
    virtual void MoveUp(WdUnit unit, int count, WdExtend extend) = 0;
    // Selection.MoveRight(Unit, Count, Extend).
    virtual void MoveRight(WdUnit unit, int count, WdExtend extend) = 0;
    // Selection.MoveEnd(Unit, Count).
    virtual void MoveEnd(WdUnit unit, int count) = 0;
    // Selection.EndKey(Unit) with Extend omitted.
    virtual void EndKey(WdUnit unit) = 0;
    // Selection.Collapse(Direction).
    virtual void Collapse(WdCollapse direction) = 0;
    // Selection.Delete(Unit, Count).
    virtual void Delete(WdUnit unit, int count) = 0;
    // Selection.Copy; throws on an empty selection.
    virtual void Copy() = 0;
    // Selection.Paste; throws when the clipboard is empty.
    virtual void Paste() = 0;
    // Selection.PasteAndFormat(Type), or Selection.Paste where Word refuses it; throws when the
    // clipboard is empty.
    virtual void PasteAndFormat(int type) = 0;
    // Selection.WholeStory.
    virtual void WholeStory() = 0;
    // Selection.Font.Subscript := value (1 on, 0 off).
    virtual void SetFontSubscript(int value) = 0;
    // Selection.Font.Superscript := value (1 on, 0 off).
    virtual void SetFontSuperscript(int value) = 0;
    // Selection.InsertSymbol(CharacterNumber, Font, Unicode) with Bias omitted.
    virtual void InsertSymbol(int character_number, std::string_view font, bool unicode) = 0;
};

// Application.ActiveDocument.
class WordDocument {
public:
    virtual ~WordDocument() = default;
    // Document.Select.
    virtual void Select() = 0;
    // Bookmarks.Exists(name): false for an absent (or empty) name, never throws for it.
    virtual bool BookmarksExists(std::string_view name) = 0;
    // Bookmarks.Item(name).Range.InsertAfter(text); throws for an absent bookmark.
    virtual void BookmarkRangeInsertAfter(std::string_view name, std::string_view text) = 0;
    // Bookmarks.Item(name).Select; throws for an absent bookmark.
    virtual void BookmarkSelect(std::string_view name) = 0;
    // Tables.Item(table).Select; throws for a table that does not exist.
    virtual void TableSelect(int table) = 0;
    // Tables.Item(table).Cell(row, column).Select; throws for a missing table or cell.
    virtual void TableCellSelect(int table, int row, int column) = 0;
    // Tables.Item(table).Rows.Count; throws for a table that does not exist.
    virtual int TableRowsCount(int table) = 0;
};

// The automation component (TWordApplication) with AutoConnect and AutoQuit false.
class WordApplication {
public:
    virtual ~WordApplication() = default;
    // Connect with the component's connect kind; throws when no Word can be had.
    virtual void Connect() = 0;
    // Disconnect; Word and its documents stay open. Does nothing when not connected.
    virtual void Disconnect() = 0;
    // Documents.Open(FileName, ...): the file becomes the active document, opened with no alert,
    // macro or conversion dialog and kept off the recent files (read-only in a second Word);
    // throws when it cannot be opened.
    virtual void DocumentsOpen(const std::filesystem::path& file, OpenForm form) = 0;
    // ActiveDocument; throws when no document is open.
    virtual WordDocument& ActiveDocument() = 0;
    // Selection; throws when no document is open.
    virtual WordSelection& Selection() = 0;
    // Application.Visible := visible.
    virtual void SetVisible(bool visible) = 0;
    // Application.ShowMe; its own failure passes (it is deprecated), only an unconnected
    // component throws.
    virtual void ShowMe() = 0;
    // Application.Activate.
    virtual void Activate() = 0;
};

} // namespace fill
