/*
 * Moves the selection through the document tree, one step at a time. The step functions map one
 * point to the next, and the commands repeat them and store the outcome in document.selection_. A
 * point is either a paragraph with an offset or a row with offset 0, which stands for the row's
 * end mark, so IsRowEnd has to be tested before the node is measured as a paragraph. An offset
 * equal to ParagraphLength lies just before the paragraph mark, and one more takes the mark in.
 * Without extend, a command first collapses the selection to one edge; with it, one edge or the
 * cell block's bounds move in place.
 */
#include "editing/moves.h"

#include "model/navigation.h"
#include "model/story.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

[[noreturn]] void Unsupported(const char* call, Unit unit) {
    throw Error(messages::Tr("{1}: unit {2} is not supported", call, static_cast<int>(unit)));
}

Point StartOf(Node p) { return {p, 0}; }

// Clamps the offset to the paragraph: a goal of 12 in a paragraph of length 5 gives 5, and a
// negative one gives 0.
Point Keeping(Node p, int offset) { return {p, std::min(std::max(offset, 0), ParagraphLength(p))}; }

// A cell without a paragraph is given one here, so asking for this point can change the tree.
Point StartOfCell(Node cell) {
    Node p = FirstParagraphInCell(cell);
    if (!p) p = cell.append_child("w:p");
    return {p, 0};
}

Node LastCell(Node row) {
    Node last;
    for (Node cell = row.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) last = cell;
    return last;
}

bool EndsItsCell(Node p) { return Is(ContainerOf(p), "w:tc") && !NextBlock(p); }

bool StartsItsCell(Node p) { return Is(ContainerOf(p), "w:tc") && !PrevBlock(p); }

// From the last paragraph there is no next start, so the point goes to that paragraph's end
// instead.
Point ParagraphDown(DocumentImpl& document, Point point) {
    if (point.IsRowEnd()) return CharRight(document, point);
    if (Node next = NextParagraph(point.node)) return StartOf(next);
    return {point.node, ParagraphLength(point.node)};
}

// Inside a paragraph the first step only reaches its own start; the next one goes to the paragraph
// before. From a row's end mark it goes to the start of the last paragraph in the row's last cell.
Point ParagraphUp(Point point) {
    if (point.IsRowEnd()) {
        Node last = LastParagraphInCell(LastCell(point.node));
        return StartOf(last);
    }
    if (point.offset > 0) return StartOf(point.node);
    if (Node previous = PrevParagraph(point.node)) return StartOf(previous);
    return point;
}

// A table entered from below: the start of its last row's first cell.
Point IntoLastRow(Node table) {
    Node last_row;
    for (Node row = table.child("w:tr"); row; row = row.next_sibling("w:tr")) last_row = row;
    Node cell = last_row ? last_row.child("w:tc") : Node{};
    // In a cell with several paragraphs this is the last one, the nearest when coming from below.
    // A row with no direct cell child falls back to the table's last paragraph.
    Node p = cell ? LastParagraphInCell(cell) : LastParagraphOf(table);
    return StartOf(p);
}

// Replaces the whole selection state, so a cell block is gone afterwards; the point must be
// computed before this call.
void SetPoint(DocumentImpl& document, Point point) { document.selection_ = SelectionState::At(point); }

// The rows a selection covers, or null when it is not in a table.
std::pair<Node, Node> SelectedRows(DocumentImpl& document) {
    const SelectionState& s = document.selection_;
    if (s.cells) return {s.block.first_row, s.block.last_row};
    // A row-end point already holds the row, while a paragraph point has to climb to its nearest
    // enclosing row.
    auto row_of = [](Point p) { return p.IsRowEnd() ? p.node : Ancestor(p.node, "w:tr"); };
    Node first = row_of(s.text.start);
    Node last = row_of(s.text.end);
    if (!first) return {};
    // A selection that starts in one table and ends outside it, or in another table, covers just
    // the row it starts in, so both rows returned share one table.
    if (!last || Ancestor(last, "w:tbl") != Ancestor(first, "w:tbl")) last = first;
    return {first, last};
}

} // namespace

Point BelowTable(DocumentImpl& document, Node table) {
    if (Node next = NextBlock(table)) return StartOf(FirstParagraphOf(next) ? FirstParagraphOf(next) : next);
    // With no block after a table in the body, the document supplies the paragraph to land in. A
    // table nested elsewhere has no such way out and keeps the point at the end of its own last
    // paragraph.
    if (Is(ContainerOf(table), "w:body")) return StartOf(document.ParagraphAfter(table));
    Node last = LastParagraphOf(table);
    return {last, ParagraphLength(last)};
}

Point AboveTable(Node table) {
    if (Node previous = PrevBlock(table)) return Is(previous, "w:p") ? StartOf(previous) : IntoLastRow(previous);
    return StartOf(FirstParagraphOf(table));
}

// Tries the structure from the innermost level outwards: a row mark, the last paragraph of a cell,
// then any other paragraph. Only a paragraph that ends its cell moves by row; earlier ones in the
// cell step to the next block inside it.
Point LineDown(DocumentImpl& document, Point point, int goal) {
    if (point.IsRowEnd()) {
        // From one row mark the move goes to the next row's mark, so goal plays no part.
        if (Node next = point.node.next_sibling("w:tr")) return {next, 0};
        return BelowTable(document, Ancestor(point.node, "w:tbl"));
    }
    Node p = point.node;
    if (EndsItsCell(p)) {
        Node cell = ContainerOf(p);
        Node row = Ancestor(cell, "w:tr");
        if (Node next = row.next_sibling("w:tr"); next && next.child("w:tc")) {
            // Columns count from 1 and are capped by the target row's cell count: from cell 4 into
            // a row of two cells, the point lands in cell 2.
            Node target = CellAt(next, std::min(CellIndex(cell), CellCount(next)));
            Point start = StartOfCell(target);
            return Keeping(start.node, goal);
        }
        return BelowTable(document, Ancestor(row, "w:tbl"));
    }
    if (Node next = NextBlock(p)) {
        // A table entered from above starts at its first paragraph, whatever the goal.
        if (Is(next, "w:tbl")) return StartOf(FirstParagraphOf(next));
        return Keeping(next, goal);
    }
    return {p, ParagraphLength(p)};
}

// Mirror of LineDown: the row changes only from a cell's first paragraph, and the row above is
// entered at its target cell's last paragraph. With nothing above, the point stays put.
Point LineUp(DocumentImpl& document, Point point, int goal) {
    (void)document;
    if (point.IsRowEnd()) {
        if (Node previous = point.node.previous_sibling("w:tr")) return {previous, 0};
        return AboveTable(Ancestor(point.node, "w:tbl"));
    }
    Node p = point.node;
    if (StartsItsCell(p)) {
        Node cell = ContainerOf(p);
        Node row = Ancestor(cell, "w:tr");
        if (Node previous = row.previous_sibling("w:tr"); previous && previous.child("w:tc")) {
            Node target = CellAt(previous, std::min(CellIndex(cell), CellCount(previous)));
            Node last = LastParagraphInCell(target);
            return last ? Keeping(last, goal) : StartOfCell(target);
        }
        return AboveTable(Ancestor(row, "w:tbl"));
    }
    if (Node previous = PrevBlock(p)) {
        if (Is(previous, "w:tbl")) return IntoLastRow(previous);
        return Keeping(previous, goal);
    }
    return point;
}

// Crossing a paragraph mark costs one step, and so does a row's end mark: from the end of a row's
// last cell the point goes to the mark, and from there to the next row's first cell.
Point CharRight(DocumentImpl& document, Point point) {
    if (point.IsRowEnd()) {
        if (Node next = point.node.next_sibling("w:tr"); next && next.child("w:tc")) return StartOfCell(next.child("w:tc"));
        return BelowTable(document, Ancestor(point.node, "w:tbl"));
    }
    Node p = point.node;
    if (point.offset < ParagraphLength(p)) return {p, point.offset + 1};
    if (EndsItsCell(p)) {
        Node cell = ContainerOf(p);
        if (Node next = cell.next_sibling("w:tc")) return StartOfCell(next);
        // The row itself with offset 0 is the end-of-row mark.
        return {Ancestor(cell, "w:tr"), 0};
    }
    if (Node next = NextBlock(p)) return StartOf(FirstParagraphOf(next) ? FirstParagraphOf(next) : p);
    return {p, ParagraphLength(p)};
}

Point CharLeft(Point point) {
    if (point.IsRowEnd()) {
        Node last = LastParagraphInCell(LastCell(point.node));
        return {last, ParagraphLength(last)};
    }
    // The cap matters when the offset is past the paragraph mark: with length 5, offset 7 would
    // otherwise step to 6, but gives 5.
    if (point.offset > 0) return {point.node, std::min(point.offset - 1, ParagraphLength(point.node))};
    if (Node previous = PrevParagraph(point.node)) return {previous, ParagraphLength(previous)};
    return point;
}

// A text selection gives its start unchanged, which may be a row mark. Row and table blocks begin
// at column 1, since only a cell block has a meaningful first column.
Point CollapsedStart(DocumentImpl& document) {
    const SelectionState& s = document.selection_;
    if (!s.cells) return s.text.start;
    int column = s.block.kind == CellKind::Cell ? s.block.first_col : 1;
    Node cell = CellAt(s.block.first_row, column);
    return cell ? StartOfCell(cell) : StartOf(FirstParagraphOf(s.block.table));
}

Point CollapsedEnd(DocumentImpl& document) {
    const SelectionState& s = document.selection_;
    if (!s.cells) {
        Point end = s.text.end;
        // An end past the paragraph mark collapses behind that mark. With length 5 and offset 6,
        // stepping right from offset 5 gives the next block's start, the next cell or the row
        // mark.
        if (!end.IsRowEnd() && end.offset > ParagraphLength(end.node)) return CharRight(document, {end.node, ParagraphLength(end.node)});
        return end;
    }
    switch (s.block.kind) {
    case CellKind::Cell: {
        Node p = LastParagraphInCell(CellAt(s.block.last_row, s.block.last_col));
        return {p, ParagraphLength(p)};
    }
    case CellKind::Rows: return {s.block.last_row, 0};
    case CellKind::Table: break;
    }
    // A whole table collapses to the point below it, whereas selected rows collapse to the last
    // row's end mark.
    return BelowTable(document, s.block.table);
}

TextRange StoryRange(DocumentImpl& document) {
    Node last = document.LastBodyParagraph();
    Node first = FirstParagraphOf(FirstBlockIn(document.body_));
    // The extra 1 takes in the last paragraph's mark.
    return {StartOf(first ? first : last), {last, ParagraphLength(last) + 1}};
}

// The unit is checked before a negative count is handed to MoveUp, so the error names the call
// that was made. Extending moves only the end of a text range, or the last row of a block, and
// clears pending formatting.
void MoveDown(DocumentImpl& document, Unit unit, int count, bool extend) {
    if (unit != Unit::Line && unit != Unit::Paragraph) Unsupported("MoveDown", unit);
    if (count < 0) return MoveUp(document, unit, -count, extend);
    SelectionState& s = document.selection_;
    if (extend) {
        if (s.cells) {
            // A block that is already the whole table cannot grow, and at the last row the further
            // steps do nothing.
            for (int i = 0; i < count && s.block.kind != CellKind::Table; ++i) {
                if (Node next = s.block.last_row.next_sibling("w:tr")) s.block.last_row = next;
            }
        } else {
            // Read once before the loop, so a short paragraph on the way does not shorten the
            // later steps. Starting at offset 12 through lengths 5 and 20, the end goes to 5 and
            // then back to 12.
            const int goal = s.text.end.offset;
            for (int i = 0; i < count; ++i) {
                s.text.end = unit == Unit::Line ? LineDown(document, s.text.end, goal) : ParagraphDown(document, s.text.end);
            }
        }
        s.pending = {};
        return;
    }
    Point point;
    // For selected rows or a whole table, leaving the block is itself the first line move, hence
    // the --count. Collapsing first and then stepping would go one line too far from a table, or
    // stop at a row mark instead of a cell.
    if (s.cells && s.block.kind != CellKind::Cell && unit == Unit::Line && count > 0) {
        Node next = s.block.kind == CellKind::Rows ? s.block.last_row.next_sibling("w:tr") : Node{};
        point = next && next.child("w:tc") ? StartOfCell(next.child("w:tc")) : BelowTable(document, s.block.table);
        --count;
    } else {
        point = CollapsedEnd(document);
    }
    const int goal = point.offset;
    for (int i = 0; i < count; ++i) point = unit == Unit::Line ? LineDown(document, point, goal) : ParagraphDown(document, point);
    SetPoint(document, point);
}

// Works as MoveDown does with the edges swapped: the start of the text or the first row moves, and
// the goal comes from the start's offset.
void MoveUp(DocumentImpl& document, Unit unit, int count, bool extend) {
    if (unit != Unit::Line && unit != Unit::Paragraph) Unsupported("MoveUp", unit);
    if (count < 0) return MoveDown(document, unit, -count, extend);
    SelectionState& s = document.selection_;
    if (extend) {
        if (s.cells) {
            for (int i = 0; i < count && s.block.kind != CellKind::Table; ++i) {
                if (Node previous = s.block.first_row.previous_sibling("w:tr")) s.block.first_row = previous;
            }
        } else {
            const int goal = s.text.start.offset;
            for (int i = 0; i < count; ++i) {
                s.text.start = unit == Unit::Line ? LineUp(document, s.text.start, goal) : ParagraphUp(s.text.start);
            }
        }
        s.pending = {};
        return;
    }
    Point point;
    // The first step leaves the block here too, to the first cell of the row above or to the point
    // above the table, and is taken off the count.
    if (s.cells && s.block.kind != CellKind::Cell && unit == Unit::Line && count > 0) {
        Node previous = s.block.kind == CellKind::Rows ? s.block.first_row.previous_sibling("w:tr") : Node{};
        point = previous && previous.child("w:tc") ? StartOfCell(previous.child("w:tc")) : AboveTable(s.block.table);
        --count;
    } else {
        point = CollapsedStart(document);
    }
    const int goal = point.offset;
    for (int i = 0; i < count; ++i) point = unit == Unit::Line ? LineUp(document, point, goal) : ParagraphUp(point);
    SetPoint(document, point);
}

// Takes both signs itself: the first loop runs for a positive count, the second for a negative
// one. Without extend, the steps begin from the collapsed end in either direction.
void MoveRight(DocumentImpl& document, Unit unit, int count, bool extend) {
    if (unit != Unit::Character) Unsupported("MoveRight", unit);
    SelectionState& s = document.selection_;
    if (extend) {
        if (s.cells) {
            for (int i = 0; i < count && s.block.kind == CellKind::Cell; ++i) {
                // The right edge stops at the last row's cell count. Row and table blocks skip the
                // loop, as they already span full width.
                if (s.block.last_col < CellCount(s.block.last_row)) ++s.block.last_col;
            }
        } else {
            for (int i = 0; i < count; ++i) s.text.end = CharRight(document, s.text.end);
            for (int i = 0; i > count; --i) s.text.end = CharLeft(s.text.end);
        }
        s.pending = {};
        return;
    }
    Point point = CollapsedEnd(document);
    for (int i = 0; i < count; ++i) point = CharRight(document, point);
    for (int i = 0; i > count; --i) point = CharLeft(point);
    SetPoint(document, point);
}

void MoveEnd(DocumentImpl& document, Unit unit, int count) {
    SelectionState& s = document.selection_;
    if (s.cells) {
        Point start = CollapsedStart(document);
        Node last_cell = s.block.kind == CellKind::Cell ? CellAt(s.block.last_row, s.block.last_col) : LastCell(s.block.last_row);
        Node last = LastParagraphInCell(last_cell);
        // The end can only move through text, so a block of cells first becomes a text range from
        // its start to the end of its last cell. s refers to document.selection_ itself, so this
        // assignment changes the live state.
        s = SelectionState::Range(start, {last, ParagraphLength(last)});
    }
    s.pending = {};
    Point& end = s.text.end;
    switch (unit) {
    case Unit::Story:
        if (count > 0) end = StoryRange(document).end;
        else if (count < 0) s.text.start = end = StoryRange(document).start;
        return;
    case Unit::Character:
        for (int i = 0; i < count; ++i) end = CharRight(document, end);
        for (int i = 0; i > count; --i) end = CharLeft(end);
        return;
    case Unit::Paragraph:
    case Unit::Line:
        for (int i = 0; i < count; ++i) {
            // A row has no paragraph length, so the end steps off the mark into a paragraph before
            // it is measured.
            if (end.IsRowEnd()) end = CharRight(document, end);
            int length = ParagraphLength(end.node);
            // A paragraph move takes in the mark, a line move stops before it. With lengths 5 and
            // 3 and the end at offset 2, two paragraph steps give 6 and then 4 in the next
            // paragraph; two line steps give 5 and then 3.
            int target = unit == Unit::Paragraph ? length + 1 : length;
            if (end.offset >= target) {
                Node next = NextParagraph(end.node);
                if (!next) break;
                end = {next, unit == Unit::Paragraph ? ParagraphLength(next) + 1 : ParagraphLength(next)};
            } else {
                end.offset = target;
            }
        }
        return;
    }
    Unsupported("MoveEnd", unit);
}

void EndKey(DocumentImpl& document, Unit unit) {
    if (unit == Unit::Story) {
        Node last = document.LastBodyParagraph();
        return SetPoint(document, {last, ParagraphLength(last)});
    }
    if (unit != Unit::Line) Unsupported("EndKey", unit);
    Point point = CollapsedEnd(document);
    // A row mark is already the end of its line and keeps its offset of 0.
    if (!point.IsRowEnd()) point.offset = ParagraphLength(point.node);
    SetPoint(document, point);
}

void Collapse(DocumentImpl& document, bool to_start) {
    Point point = to_start ? CollapsedStart(document) : CollapsedEnd(document);
    // A range may start past its paragraph's mark, at length + 1; an insertion point must not, so
    // the offset is cut to the length.
    if (!point.IsRowEnd()) point.offset = std::min(point.offset, ParagraphLength(point.node));
    SetPoint(document, point);
}

void SelectRow(DocumentImpl& document) {
    auto [first, last] = SelectedRows(document);
    if (!first) throw Error(messages::Tr("{1}: the selection is not in a table", "SelectRow"));
    // The columns run from 1 to the last row's cell count, with at least 1 even for a row that has
    // no counted cell.
    CellBlock block{Ancestor(first, "w:tbl"), first, last, 1, std::max(1, CellCount(last)), CellKind::Rows};
    document.selection_ = SelectionState::Cells(block);
}

} // namespace engine
