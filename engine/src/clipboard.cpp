#include "clipboard.h"

#include "annotations.h"
#include "editing.h"
#include "moves.h"
#include "namespaces.h"
#include "navigation.h"
#include "parts.h"
#include "story.h"
#include "text.h"
#include "typing.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

struct Clipboard {
    pugi::xml_document fragment;  // <fragment> holding the copied blocks
    bool last_open = false;       // the last paragraph's mark was not copied: it joins the target's
    std::uint64_t source = 0;
    Namespaces namespaces;        // prefixes the blocks use, with their URIs
    std::map<std::string, CopiedRelationship> relationships;  // by the source's relationship id
    CopiedAnnotations annotations;  // the notes and comments the blocks refer to
};

std::optional<Clipboard>& TheClipboard() {
    static std::optional<Clipboard> clipboard;
    return clipboard;
}

void CopyCells(const CellBlock& block, Node root) {
    if (block.kind == CellKind::Table) {
        root.append_copy(block.table);
        return;
    }
    Node table = root.append_child("w:tbl");
    for (pugi::xml_attribute a : block.table.attributes()) table.append_attribute(a.name()) = a.value();
    for (Node c = FirstElement(block.table); c; c = NextElement(c)) {
        if (Is(c, "w:tblPr") || Is(c, "w:tblGrid")) table.append_copy(c);
    }
    for (Node row = block.first_row; row; row = row.next_sibling("w:tr")) {
        Node copy = table.append_copy(row);
        if (block.kind == CellKind::Cell) {
            std::vector<Node> outside;
            int index = 0;
            for (Node cell = copy.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) {
                ++index;
                if (index < block.first_col || index > block.last_col) outside.push_back(cell);
            }
            RemoveAll(outside);
        }
        if (row == block.last_row) break;
    }
}

// Copies the blocks a text range covers: partial first and last paragraphs, whole tables.
bool CopyText(const TextRange& range, Node root) {
    Point start = EditablePoint(range.start);
    bool after_mark = !range.end.IsRowEnd() && range.end.offset > ParagraphLength(range.end.node);
    Point end = EditablePoint(range.end);
    Node first = start.node;
    Node last = end.node;
    if (first == last) {
        Node copy = root.append_copy(first);
        RemoveChars(copy, end.offset, ParagraphLength(copy));
        RemoveChars(copy, 0, start.offset);
        return !after_mark || !NextBlock(last);
    }
    Node container = CommonContainer(first, last);
    Node first_block = BlockOf(first, container);
    Node last_block = BlockOf(last, container);
    if (first_block == last_block) {
        root.append_copy(first_block);
        return false;
    }
    for (Node b = first_block; b; b = NextBlock(b)) {
        Node copy = root.append_copy(b);
        if (b == last) RemoveChars(copy, end.offset, ParagraphLength(copy));
        if (b == first) RemoveChars(copy, 0, start.offset);
        if (b == last_block) break;
    }
    return last_block == last && (!after_mark || !NextBlock(last));
}

// Bookmark markers whose partner was left behind are not copied.
void DropOrphanMarkers(Node root) {
    std::set<std::string> starts, ends;
    std::vector<Node> markers;
    ForEachElementIn(root, [&](Node n) {
        if (Is(n, "w:bookmarkStart")) starts.insert(n.attribute("w:id").value());
        else if (Is(n, "w:bookmarkEnd")) ends.insert(n.attribute("w:id").value());
        else return;
        markers.push_back(n);
    });
    std::vector<Node> orphans;
    for (Node n : markers) {
        const std::set<std::string>& partners = Is(n, "w:bookmarkStart") ? ends : starts;
        if (!partners.count(n.attribute("w:id").value())) orphans.push_back(n);
    }
    RemoveAll(orphans);
}

// Gives pasted bookmarks fresh ids, dropping those whose names the target already has.
void RenumberBookmarks(DocumentImpl& document, Node root) {
    std::map<std::string, std::string> ids;
    std::set<std::string> names;
    std::vector<Node> dropped;
    for (Node n : ElementsIn(root)) {
        if (Is(n, "w:bookmarkStart")) {
            std::string name = n.attribute("w:name").value();
            if (document.bookmarks_.Find(name) || !names.insert(FoldCase(name)).second) {
                dropped.push_back(n);
                continue;
            }
            std::string fresh = std::to_string(document.bookmarks_.FreshId());
            ids[n.attribute("w:id").value()] = fresh;
            n.attribute("w:id").set_value(fresh.c_str());
        } else if (Is(n, "w:bookmarkEnd")) {
            auto it = ids.find(n.attribute("w:id").value());
            if (it == ids.end()) dropped.push_back(n);
            else n.attribute("w:id").set_value(it->second.c_str());
        }
    }
    RemoveAll(dropped);
}

void PrepareFragment(DocumentImpl& document, Node root, const Clipboard& clipboard) {
    RenumberBookmarks(document, root);
    for (Node n : ElementsIn(root)) {
        if (LocalNameOf(n.name()) == "docPr") {
            pugi::xml_attribute id = n.attribute("id");
            if (!id) id = n.append_attribute("id");
            id.set_value(document.FreshDrawingId());
        }
        n.remove_attribute("w14:paraId");
        n.remove_attribute("w14:textId");
    }
    const bool same_document = clipboard.source == document.id_;
    PasteAnnotations(document, root, clipboard.annotations, same_document);
    if (same_document) return;
    Namespaces namespaces = DeclareNamespaces(document.main_.document_element(), root, clipboard.namespaces);
    CarryRelationships(document, document.main_part_, root, namespaces, clipboard.relationships);
}

void CopyInline(Node from, InlineLocation location) {
    for (Node c = from.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "w:pPr")) continue;
        if (location.before) location.parent.insert_copy_before(c, location.before);
        else location.parent.append_copy(c);
    }
}

// Appends the rows of a pasted table to the table just before it, as Word merges them.
void MergeInto(Node previous, Node table) {
    Node last_row;
    for (Node row = previous.child("w:tr"); row; row = row.next_sibling("w:tr")) last_row = row;
    for (Node c = FirstElement(table); c; ) {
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

Point InsertBlocks(Point at, const std::vector<Node>& blocks, bool last_open) {
    Node p = at.node;
    int offset = at.offset;
    if (blocks.size() == 1 && Is(blocks[0], "w:p") && last_open) {
        CopyInline(blocks[0], LocateForInsert(p, offset));
        return {p, offset + ParagraphLength(blocks[0])};
    }
    Node head;
    Node target = p;
    if (offset > 0) {
        head = p;
        target = SplitParagraph(p, offset);
    }
    size_t i = 0;
    if (head && Is(blocks[0], "w:p")) {
        CopyInline(blocks[0], {head, {}});
        if (Node old = head.child("w:pPr")) head.remove_child(old);
        if (Node properties = blocks[0].child("w:pPr")) head.prepend_copy(properties);
        i = 1;
    }
    Node first_inserted;
    int joined = 0;
    for (; i < blocks.size(); ++i) {
        if (i + 1 == blocks.size() && last_open && Is(blocks[i], "w:p")) {
            joined = ParagraphLength(blocks[i]);
            CopyInline(blocks[i], LocateForInsert(target, 0));
            break;
        }
        Node inserted = target.parent().insert_copy_before(blocks[i], target);
        if (!first_inserted) first_inserted = inserted;
    }
    if (Is(first_inserted, "w:tbl")) {
        if (Node previous = PrevBlock(first_inserted); Is(previous, "w:tbl")) MergeInto(previous, first_inserted);
    }
    return {target, joined};
}

} // namespace

void Copy(DocumentImpl& document) {
    const SelectionState& s = document.selection_;
    if (!s.cells && s.text.IsCollapsed()) throw Error(messages::Tr("{1}: the selection is empty", "Copy"));
    Clipboard clipboard;
    Node root = clipboard.fragment.append_child("fragment");
    if (s.cells) CopyCells(s.block, root);
    else clipboard.last_open = CopyText(s.text, root);
    DropOrphanMarkers(root);
    clipboard.annotations = CopyAnnotations(document, root);
    clipboard.source = document.id_;
    clipboard.namespaces = UsedNamespaces(document.main_.document_element(), root);
    for (Node n : ElementsIn(root)) {
        for (pugi::xml_attribute a : n.attributes()) {
            if (!IsRelationshipAttribute(n, a.name(), clipboard.namespaces) || clipboard.relationships.count(a.value())) continue;
            if (auto relationship = FindRelationship(document, document.main_part_, a.value())) clipboard.relationships.emplace(a.value(), std::move(*relationship));
        }
    }
    TheClipboard() = std::move(clipboard);
}

void Paste(DocumentImpl& document, const char* call) {
    const std::optional<Clipboard>& clipboard = TheClipboard();
    if (!clipboard) throw Error(messages::Tr("{1}: the clipboard is empty", call));
    SelectionState& s = document.selection_;
    Point at;
    if (s.cells) at = CollapsedStart(document);
    else if (!s.text.IsCollapsed()) at = DeleteRange(document, s.text.start, s.text.end);
    else at = s.text.start;
    at = EditablePoint(at);

    pugi::xml_document scratch;
    Node root = scratch.append_copy(clipboard->fragment.document_element());
    PrepareFragment(document, root, *clipboard);
    std::vector<Node> blocks;
    for (Node c = FirstElement(root); c; c = NextElement(c)) blocks.push_back(c);
    // What stands just before the pasted blocks: the paragraph split at the point, or the
    // sibling before the paragraph they go in front of.
    const Node before = at.offset > 0 ? at.node : PrevElement(at.node);
    Point end = blocks.empty() ? at : InsertBlocks(at, blocks, clipboard->last_open);
    if (!blocks.empty()) document.tables_.BlocksInserted(before, end.node);
    document.bookmarks_.Invalidate();
    document.Touch();
    document.selection_ = SelectionState::At(end);
}

} // namespace engine
