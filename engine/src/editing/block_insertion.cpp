/*
 * Moves pasted blocks into the story at a point and returns where they end. A paragraph is split
 * when the point is past its start, the first and last pasted paragraphs join the halves where
 * they can, and the other blocks go between. Nodes are moved, not copied, so lengths are taken
 * before a paragraph is emptied.
 */
#include "editing/block_insertion.h"

#include "model/navigation.h"
#include "model/story.h"
#include "xml/text.h"

namespace engine {

namespace {

// Moves a paragraph's content (not its properties) to `location`.
void MoveInline(Node from, InlineLocation location) {
    for (Node c = from.first_child(); c;) {
        const Node next = c.next_sibling();
        if (!Is(c, "w:pPr")) {
            if (location.before) location.parent.insert_move_before(c, location.before);
            else location.parent.append_move(c);
        }
        c = next;
    }
}

// Appends the rows of a pasted table to the table just before it, as Word merges them.
void MergeInto(Node previous, Node table) {
    // The earlier table keeps its own properties and grid; those of the pasted one are removed
    // with it.
    Node last_row;
    for (Node row = previous.child("w:tr"); row; row = row.next_sibling("w:tr")) last_row = row;
    for (Node c = FirstElement(table); c;) {
        Node next = NextElement(c);
        if (Is(c, "w:tr")) {
            last_row ? previous.insert_move_after(c, last_row) : previous.append_move(c);
            last_row = c;
        } else if (!Is(c, "w:tblPr") && !Is(c, "w:tblGrid")) {
            previous.append_move(c);
        }
        c = next;
    }
    table.parent().remove_child(table);
}

} // namespace

Point MoveBlocksTo(Point at, const std::vector<Node>& blocks, bool last_open) {
    Node p = at.node;
    int offset = at.offset;
    if (blocks.size() == 1 && Is(blocks[0], "w:p") && last_open) {
        const int length = ParagraphLength(blocks[0]);
        MoveInline(blocks[0], LocateForInsert(p, offset));
        return {p, offset + length};
    }
    Node head;
    Node target = p;
    if (offset > 0) {
        head = p;
        target = SplitParagraph(p, offset);
    }
    size_t i = 0;
    // The head now ends in the first pasted paragraph's mark, so it takes that paragraph's
    // properties. Pasting "A" and an open "B" at offset 2 of "abcd" gives "abA" and "Bcd", and the
    // point returned is offset 1 of the second.
    if (head && Is(blocks[0], "w:p")) {
        MoveInline(blocks[0], {head, {}});
        if (Node old = head.child("w:pPr")) head.remove_child(old);
        if (Node properties = blocks[0].child("w:pPr")) head.prepend_move(properties);
        i = 1;
    }
    Node first_inserted;
    int joined = 0;
    for (; i < blocks.size(); ++i) {
        if (i + 1 == blocks.size() && last_open && Is(blocks[i], "w:p")) {
            joined = ParagraphLength(blocks[i]);
            MoveInline(blocks[i], LocateForInsert(target, 0));
            break;
        }
        Node inserted = target.parent().insert_move_before(blocks[i], target);
        if (!first_inserted) first_inserted = inserted;
    }
    // After a split the head stands before the table, so a merge comes about only for a point at a
    // paragraph's start.
    if (Is(first_inserted, "w:tbl")) {
        if (Node previous = PrevBlock(first_inserted); Is(previous, "w:tbl")) MergeInto(previous, first_inserted);
    }
    return {target, joined};
}

} // namespace engine
