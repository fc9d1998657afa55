#include <engine/selection.h>

#include "clipboard/clipboard.h"
#include "editing/moves.h"
#include "editing/rows.h"
#include "editing/typing.h"
#include "model/document_impl.h"
#include "model/inspection.h"
#include "model/navigation.h"

namespace engine {

Selection::Selection(DocumentImpl& document) : document_(document) {}

Selection::~Selection() = default;

void Selection::TypeText(std::string_view utf8) { engine::TypeText(document_, utf8); }

void Selection::TypeParagraph() { engine::TypeText(document_, "\r"); }

void Selection::InsertRowsBelow(int count) { engine::InsertRows(document_, true, count, "InsertRowsBelow"); }

void Selection::InsertRows(int count) { engine::InsertRows(document_, false, count, "InsertRows"); }

void Selection::SelectRow() { engine::SelectRow(document_); }

void Selection::MoveDown(Unit unit, int count, bool extend) { engine::MoveDown(document_, unit, count, extend); }

void Selection::MoveUp(Unit unit, int count, bool extend) { engine::MoveUp(document_, unit, count, extend); }

void Selection::MoveRight(Unit unit, int count, bool extend) { engine::MoveRight(document_, unit, count, extend); }

void Selection::MoveEnd(Unit unit, int count) { engine::MoveEnd(document_, unit, count); }

void Selection::EndKey(Unit unit) { engine::EndKey(document_, unit); }

void Selection::Collapse(bool to_start) { engine::Collapse(document_, to_start); }

void Selection::Delete(Unit unit, int count) { engine::Delete(document_, unit, count); }

void Selection::Copy() { engine::Copy(document_); }

void Selection::Paste() { engine::Paste(document_, "Paste"); }

void Selection::PasteAndFormat(int type) {
    (void)type;  // every recovery type pastes as the default does
    engine::Paste(document_, "PasteAndFormat");
}

void Selection::WholeStory() {
    TextRange story = StoryRange(document_);
    document_.selection_ = SelectionState::Range(story.start, story.end);
}

void Selection::SetSubscript(bool on) { SetVertAlign(document_, true, on); }

void Selection::SetSuperscript(bool on) { SetVertAlign(document_, false, on); }

void Selection::InsertSymbol(int character_number, std::string_view font, bool unicode) {
    (void)unicode;  // the symbol is stored as a w:sym either way
    engine::InsertSymbol(document_, character_number, font);
}

std::string Selection::Text() const {
    const SelectionState& s = document_.selection_;
    if (!s.cells) return RangeText(s.text.start, s.text.end);
    std::string text;
    Node row;
    for (Node cell : SelectedCells(s.block)) {
        Node cell_row = cell.parent();
        if (row) text += cell_row == row ? '\t' : '\n';
        row = cell_row;
        text += CellTextOf(cell);
    }
    return text;
}

bool Selection::IsCollapsed() const { return !document_.selection_.cells && document_.selection_.text.IsCollapsed(); }

Selection::CellAddress Selection::StartCell() const {
    const SelectionState& s = document_.selection_;
    Node table, row;
    int column = 0;
    if (s.cells) {
        table = s.block.table;
        row = s.block.first_row;
        column = s.block.kind == CellKind::Cell ? s.block.first_col : 1;
    } else if (s.text.start.IsRowEnd()) {
        row = s.text.start.node;
        table = Ancestor(row, "w:tbl");
        column = CellCount(row) + 1;
    } else if (Node cell = Ancestor(s.text.start.node, "w:tc")) {
        row = Ancestor(cell, "w:tr");
        table = Ancestor(row, "w:tbl");
        column = CellIndex(cell);
    }
    int index = table ? document_.tables_.IndexOf(table) : 0;
    if (index == 0) return {};
    return {index, document_.tables_.RowIndex(table, row), column};
}

} // namespace engine
