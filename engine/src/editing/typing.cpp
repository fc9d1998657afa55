/*
 * Carries out typing, symbol insertion, deletion and sub- or superscript changes on the current
 * selection. Typing and symbols share one path: ReplaceSelection empties what is selected and
 * returns a point with run properties, the content goes in there, and the selection collapses
 * behind it. Pending formatting is read before that and put back afterwards, because setting the
 * new selection replaces the whole state. InsertAfterMarker stands apart: it adds text at a marker
 * and only adjusts the selection where its paragraph is affected.
 */
#include "editing/typing.h"

#include "editing/editing.h"
#include "editing/moves.h"
#include "model/navigation.h"
#include "xml/text.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {

namespace {

struct Insertion {
    Point at;
    RunProps props;
};

// Empties what the selection holds and says where typed text goes and how it looks.
Insertion ReplaceSelection(DocumentImpl& document) {
    SelectionState& s = document.selection_;
    if (s.cells) {
        // A single selected cell is found without listing the block.
        const CellBlock& block = s.block;
        std::vector<Node> cells;
        Node only;
        // A 1 by 1 cell block is looked up directly; only if that finds nothing is the block
        // listed, and a list of one cell counts as single too.
        if (block.kind == CellKind::Cell && block.first_row == block.last_row && block.first_col == block.last_col)
            only = CellAt(block.first_row, block.first_col);
        if (!only && (cells = SelectedCells(block)).size() == 1) only = cells.front();
        // Typing into one empty cell: nothing to clear, and the look is its paragraph mark's.
        if (Node paragraph = only ? EmptyCellParagraph(only) : Node{}) {
            document.Touch();
            // Nothing is removed before the text goes in, so the mark's properties serve as they are.
            return {{paragraph, 0}, RunProps::Borrowing(paragraph.child("w:pPr").child("w:rPr"))};
        }
        // Still empty when the single cell came from the direct lookup but turned out to have
        // content.
        if (cells.empty()) cells = SelectedCells(block);
        // The look must be read before the cells are cleared, since clearing removes the runs it
        // comes from. The first cell is cleared last and gives the insertion point.
        Insertion insertion{{}, CellProps(cells.front())};
        for (size_t i = 1; i < cells.size(); ++i) ClearCell(document, cells[i]);
        insertion.at = {ClearCell(document, cells.front()), 0};
        return insertion;
    }
    Point start = EditablePoint(s.text.start);
    if (s.text.IsCollapsed()) return {start, BorrowedPropsAt(start.node, start.offset)};
    // Taken before DeleteRange, so the new text looks like the first text it replaces even when
    // that run is deleted.
    Node first = RunAt(start.node, start.offset);
    RunProps props = first ? RunProps(first.child("w:rPr")) : PropsAt(start.node, start.offset);
    Point at = DeleteRange(document, s.text.start, s.text.end);
    return {at, std::move(props)};
}

void ApplyToRunsOf(Node p, int from, int to, const VertOverride& override) {
    if (to <= from) return;
    // Called for their effect on the runs, not for the location: they make run boundaries at both
    // offsets. The loop changes only runs wholly inside the range, so for 2 to 5 a run still
    // spanning 0 to 8 would be passed over.
    LocateForInsert(p, to);
    LocateForInsert(p, from);
    for (const RunSpan& span : Runs(p)) {
        if (span.length > 0 && span.start >= from && span.start + span.length <= to) ApplyVertOverride(span.run, override);
    }
}

} // namespace

// Columns count from 1 in each row and both bounds are included: 2 to 3 takes the second and third
// cell, or fewer in a shorter row. Other kinds of block take each row's cells whole.
std::vector<Node> SelectedCells(const CellBlock& block) {
    std::vector<Node> cells;
    for (Node row = block.first_row; row; row = row.next_sibling("w:tr")) {
        int index = 0;
        for (Node cell = row.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) {
            ++index;
            if (block.kind != CellKind::Cell || (index >= block.first_col && index <= block.last_col)) cells.push_back(cell);
        }
        if (row == block.last_row) break;
    }
    return cells;
}

void TypeText(DocumentImpl& document, std::string_view utf8) {
    std::string text = CleanTypedText(utf8);
    // Text that cleans down to nothing leaves the selection and its content alone.
    if (text.empty()) return;
    VertOverride pending = document.selection_.pending;
    Insertion insertion = ReplaceSelection(document);
    Point end = InsertText(document, insertion.at, text, insertion.props, pending);
    document.selection_ = SelectionState::At(end);
    document.selection_.pending = pending;
}

// Without a font the character is typed as ordinary text; with one it becomes a symbol element in
// a run of its own.
void InsertSymbol(DocumentImpl& document, int character_number, std::string_view font) {
    // Keeps the low 16 bits, so a negative number maps to the upper half: -3913 becomes F0B7. The
    // result has at most four hex digits, which fit the buffer below.
    unsigned code = static_cast<unsigned>(character_number) & 0xFFFFu;
    std::string font_name = CleanTypedText(font);
    // Cleaning keeps breaks and tabs because they mean something in text, but they have no place
    // in a font name.
    font_name.erase(std::remove_if(font_name.begin(), font_name.end(), [](char c) { return c == '\r' || c == '\t' || c == '\v' || c == '\f'; }), font_name.end());
    if (font_name.empty()) {
        std::string text;
        AppendUtf8(text, code);
        return TypeText(document, text);
    }
    VertOverride pending = document.selection_.pending;
    Insertion insertion = ReplaceSelection(document);
    Point at = EditablePoint(insertion.at);
    InlineLocation location = LocateForInsert(at.node, at.offset);
    Node run = InsertElement(location.parent, location.before, "w:r");
    insertion.props.ApplyTo(run, pending);
    Node symbol = run.append_child("w:sym");
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", code);
    symbol.append_attribute("w:font") = font_name.c_str();
    symbol.append_attribute("w:char") = hex;
    document.Touch();
    // The symbol counts as one character in the paragraph's offsets.
    document.selection_ = SelectionState::At({at.node, at.offset + 1});
    document.selection_.pending = pending;
}

// With cells or a range selected, the content goes in one step whatever the count; the count
// matters only at an insertion point. Cleared cells stay selected.
void Delete(DocumentImpl& document, Unit unit, int count) {
    if (unit != Unit::Character) throw Error(messages::Tr("{1}: unit {2} is not supported", "Delete", static_cast<int>(unit)));
    if (count < 1) throw Error(messages::Tr("{1}: the count must be positive", "Delete"));
    SelectionState& s = document.selection_;
    s.pending = {};
    if (s.cells) {
        for (Node cell : SelectedCells(s.block)) ClearCell(document, cell);
        return;
    }
    if (!s.text.IsCollapsed()) {
        document.selection_ = SelectionState::At(DeleteRange(document, s.text.start, s.text.end));
        return;
    }
    Point at = s.text.start;
    if (at.IsRowEnd()) return;
    // The point stays fixed while later text moves up to it. In "ab" at offset 1, a count of 3
    // removes b, joins the next paragraph and removes that one's first character.
    for (int i = 0; i < count; ++i) {
        int length = ParagraphLength(at.node);
        if (at.offset < length) {
            DeleteRange(document, at, {at.node, at.offset + 1});
        } else if (Is(ContainerOf(at.node), "w:tc") && !NextBlock(at.node)) {
            break;
        } else if (!JoinNextParagraph(document, at.node)) {
            break;
        }
    }
    document.selection_ = SelectionState::At(EditablePoint(at));
}

void SetVertAlign(DocumentImpl& document, bool subscript, bool on) {
    SelectionState& s = document.selection_;
    VertOverride change;
    if (subscript) {
        change.subscript = on;
        // Switching one on switches the other off, as text cannot be both; switching one off
        // leaves the other unset and so untouched.
        if (on) change.superscript = false;
    } else {
        change.superscript = on;
        if (on) change.subscript = false;
    }
    if (!s.cells && s.text.IsCollapsed()) {
        // At an insertion point there is no text to change, so the choice waits in pending for the
        // next typing. Only the fields that were set are merged, keeping an earlier choice for the
        // other.
        if (change.subscript) s.pending.subscript = change.subscript;
        if (change.superscript) s.pending.superscript = change.superscript;
        return;
    }
    document.Touch();
    if (s.cells) {
        for (Node cell : SelectedCells(s.block)) {
            // The walk follows document order and would run on into the next cell, so Contains
            // ends it at this one.
            for (Node p = FirstParagraphInCell(cell); p && Contains(cell, p); p = NextParagraph(p)) {
                ApplyToRunsOf(p, 0, ParagraphLength(p), change);
            }
        }
        return;
    }
    Point start = EditablePoint(s.text.start);
    Point end = EditablePoint(s.text.end);
    for (Node p = start.node; p; p = NextParagraph(p)) {
        int from = p == start.node ? start.offset : 0;
        int to = p == end.node ? end.offset : ParagraphLength(p);
        ApplyToRunsOf(p, from, to, change);
        if (p == end.node) break;
    }
}

void InsertAfterMarker(DocumentImpl& document, Node end_marker, std::string_view utf8) {
    std::string text = CleanTypedText(utf8);
    if (text.empty()) return;
    Node p = Ancestor(end_marker, "w:p");
    if (!p) {
        // A marker between blocks has no paragraph of its own, so the text goes to the point the
        // marker stands for.
        Point at = MarkerPoint(end_marker);
        InsertText(document, at, text, PropsAt(at.node, at.offset), {});
        return;
    }
    // Only the selection needs the marker's offset; the formatting comes from the run just
    // before the marker when there is one, so appending stays cheap in a long paragraph.
    SelectionState& s = document.selection_;
    bool selection_here = !s.cells && (s.text.start.node == p || s.text.end.node == p);
    // The offset is worked out only when a selection point may have to shift or a '\r' will split
    // the paragraph. Otherwise 0 will do, since the explicit location below decides where the run
    // goes.
    Point at{p, selection_here || text.find('\r') != std::string::npos ? OffsetOf(p, end_marker) : 0};
    auto neighbour = [](Node n, Node (*step)(Node)) {
        while (n && !(IsRun(n) && RunLength(n) > 0) && !IsInlineContainer(n)) n = step(n);
        return n;
    };
    Node source = neighbour(PrevElement(end_marker), PrevElement);
    // Looking ahead is limited to a marker directly in the paragraph; inside a container, the
    // formatting is looked up by offset instead.
    if (!source && end_marker.parent() == p) source = neighbour(NextElement(end_marker), NextElement);
    // A run found lends its own properties, a container or a nested marker needs the lookup by
    // offset, and a paragraph with no text around the marker uses its mark's properties.
    RunProps props = IsRun(source) ? RunProps(source.child("w:rPr"))
                     : source || end_marker.parent() != p ? PropsAt(p, OffsetOf(p, end_marker))
                                   : RunProps(p.child("w:pPr").child("w:rPr"));
    Point end = InsertText(document, at, text, props, {}, InlineLocation{end_marker.parent(), end_marker.next_sibling()});
    if (!selection_here) return;
    // The selection's points after the insertion move with the text they were in.
    for (Point* point : {&s.text.start, &s.text.end}) {
        // A point exactly at the marker stays before the new text. With the marker at 4 and a
        // point at 7, inserting "abc" ends at 7 and moves the point to 10; after a split the same
        // sum counts in the new paragraph.
        if (point->node == at.node && point->offset > at.offset) {
            *point = {end.node, end.offset + (point->offset - at.offset)};
        }
    }
}

} // namespace engine
