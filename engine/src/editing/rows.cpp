/*
 * Makes new table rows in the likeness of an existing one and selects them. InsertRows picks the
 * model row from the selection, and the helpers rebuild its properties and cells without content.
 * The table list is then told of the new rows and the document is marked as touched before the
 * selection moves to them.
 */
#include "editing/rows.h"

#include "model/navigation.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <string>
#include <vector>

namespace engine {

namespace {

Node RowOf(Point point) { return point.IsRowEnd() ? point.node : Ancestor(point.node, "w:tr"); }

// The paragraph properties carry the paragraph mark's run properties, so text typed into the new
// cell later keeps the model's look.
void CopyCellShape(Node cell, Node into) {
    Node copy = into.append_child("w:tc");
    if (Node properties = cell.child("w:tcPr")) copy.append_copy(properties);
    Node p = copy.append_child("w:p");
    Node source = FirstDirectParagraph(cell);
    if (Node properties = source.child("w:pPr")) p.append_copy(properties);
}

// Cells inside content controls or custom XML are found by recursion but appended straight to the
// new row, so the wrappers are not repeated.
void CopyCells(Node parent, Node into) {
    for (Node c = FirstElement(parent); c; c = NextElement(c)) {
        if (Is(c, "w:tc")) CopyCellShape(c, into);
        else if (Is(c, "w:sdt")) CopyCells(c.child("w:sdtContent"), into);
        else if (Is(c, "w:customXml")) CopyCells(c, into);
    }
}

// A row with the template's row properties and cells, each holding one empty paragraph.
Node BuildRowLike(Node model, Node where, bool after) {
    Node parent = where.parent();
    Node row = after ? parent.insert_child_after("w:tr", where) : parent.insert_child_before("w:tr", where);
    for (Attribute a : model.attributes()) {
        std::string_view name = a.name();
        // These ids identify one particular row, so a copy must not carry them.
        if (name != "w14:paraId" && name != "w14:textId") row.append_copy(a);
    }
    // The order matters: the file format wants table property exceptions first, then row
    // properties, then cells.
    if (Node exceptions = model.child("w:tblPrEx")) row.append_copy(exceptions);
    if (Node properties = model.child("w:trPr")) row.append_copy(properties);
    CopyCells(model, row);
    return row;
}

} // namespace

void InsertRows(DocumentImpl& document, bool below, int count, const char* call) {
    SelectionState& s = document.selection_;
    Node model;
    if (s.cells) model = below ? s.block.last_row : s.block.first_row;
    else model = RowOf(below ? s.text.end : s.text.start);
    // When the preferred edge is outside a table, the other edge may still give a row. All checks
    // throw before anything is changed.
    if (!model) model = RowOf(below ? s.text.start : s.text.end);
    if (!model) throw Error(messages::Tr("{1}: the selection is not in a table", call));
    if (count < 1) throw Error(messages::Tr("{1}: the number of rows must be positive", call));
    Node table = Ancestor(model, "w:tbl");
    // Taken before the insertion, which would shift the index of a model row when inserting above.
    int position = document.tables_.RowIndex(table, model);

    std::vector<Node> rows;
    Node where = model;
    for (int i = 0; i < count; ++i) {
        // Below, each row follows the one just made; above, each goes right before the model.
        // Either way the vector is in document order, so front and back bound the selection.
        Node row = below ? BuildRowLike(model, where, true) : BuildRowLike(model, model, false);
        rows.push_back(row);
        where = row;
    }
    // With the model at index 3, new rows start at 4 below it or at 3 above it.
    if (position > 0) document.tables_.RowsInserted(table, below ? position + 1 : position, rows);
    document.Touch();
    CellBlock block{table, rows.front(), rows.back(), 1, std::max(1, CellCount(rows.back())), CellKind::Rows};
    document.selection_ = SelectionState::Cells(block);
}

} // namespace engine
