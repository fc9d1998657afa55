#pragma once
// The selection of a document, as Word's Selection object behaves for the calls a fill makes.
#include <engine/units.h>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class DocumentImpl;

// A document's selection, behaving as Word's Selection object does for these calls.
// Every member throws engine::Error where Word would fail (a table operation outside a table).
class Selection {
public:
    explicit Selection(DocumentImpl& document);
    ~Selection();
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // Text replaces the selection; '\r' (and '\n') breaks the paragraph, '\t' is a tab,
    // '\v' a line break, other control characters are dropped; empty text types nothing.
    void TypeText(std::string_view utf8);
    void TypeParagraph();
    void InsertRowsBelow(int count);
    void InsertRows(int count);
    void SelectRow();
    void MoveDown(Unit unit, int count, bool extend);
    void MoveUp(Unit unit, int count, bool extend);
    void MoveRight(Unit unit, int count, bool extend);
    void MoveEnd(Unit unit, int count);
    void EndKey(Unit unit);
    void Collapse(bool to_start);
    void Delete(Unit unit, int count);
    void Copy();
    void Paste();
    void PasteAndFormat(int type);
    void WholeStory();
    void SetSubscript(bool on);
    void SetSuperscript(bool on);
    // character_number is Word's (code - 4096 for a Symbol-font code); its low 16 bits are the character.
    void InsertSymbol(int character_number, std::string_view font, bool unicode);

    // Inspection for tests: the selected text (paragraph marks as '\n'), empty for an insertion point.
    std::string Text() const;
    // Inspection for tests: true when the selection is an insertion point.
    bool IsCollapsed() const;
    // Inspection for tests: (table, row, column) of the cell holding the selection's start, or zeros outside tables.
    struct CellAddress { int table = 0, row = 0, column = 0; };
    CellAddress StartCell() const;

private:
    DocumentImpl& document_;
};

} // namespace engine
