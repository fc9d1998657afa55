/*
 * Inserts and deletes text in the story's XML. CleanTypedText turns line ends into carriage
 * returns, at which InsertText starts a new paragraph. DeleteRange chooses by where its two ends
 * lie: in one paragraph, in different cells of a table, or in different blocks; the cell case
 * calls back into DeleteRange and ClearCell. Bookmarks wholly inside what is deleted go with it,
 * while markers of the others are moved to a place that stays. Changes are marked with Touch so
 * that saving writes them.
 */
#include "editing/editing.h"

#include "model/navigation.h"
#include "xml/text.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

namespace {

bool IsMarker(Node n) { return Is(n, "w:bookmarkStart") || Is(n, "w:bookmarkEnd"); }

// The element after n's subtree in document order (null at the end of the document).
Node AfterSubtree(Node n) {
    for (Node at = n; at; at = at.parent()) {
        if (Node next = NextElement(at)) return next;
    }
    return {};
}

// Visits every element from `first` through the end of `last`'s subtree in document order.
template <typename Visit>
void ForEachElementThrough(Node first, Node last, Visit&& visit) {
    // The stopping node is found before the walk and a node's children after its visit, so visit
    // must not move or remove nodes; the callers here gather them and act afterwards.
    Node stop = AfterSubtree(last);
    for (Node n = first; n && n != stop; ) {
        visit(n);
        Node child = FirstElement(n);
        n = child ? child : AfterSubtree(n);
    }
}

std::vector<Node> MarkersIn(Node block) {
    std::vector<Node> markers;
    ForEachElementThrough(block, block, [&](Node n) {
        if (IsMarker(n)) markers.push_back(n);
    });
    return markers;
}

// Removes the bookmarks whose both markers lie in [start, end], except collapsed ones at an
// edge. Candidates are the bookmark starts from `first` through `last`.
void RemoveEnclosedBookmarks(DocumentImpl& document, Point start, Point end, Node first, Node last) {
    // Numbers the paragraphs from start through end, so that places compare as pairs of paragraph
    // number and offset. From offset 2 of one paragraph to offset 4 of the next, low is (0, 2) and
    // high (1, 4): a bookmark from (0, 5) to (1, 1) goes, one starting at (0, 1) stays.
    std::unordered_map<Node, int> order;
    int index = 0;
    for (Node p = start.node; p; p = NextParagraph(p)) {
        order[p] = index++;
        if (p == end.node) break;
    }
    using Key = std::pair<int, int>;
    auto key_of = [&](Node marker) -> std::optional<Key> {
        Point point = MarkerPoint(marker);
        auto it = order.find(point.node);
        if (it == order.end()) return std::nullopt;
        return Key{it->second, point.offset};
    };
    const Key low{0, start.offset};
    const Key high{order.count(end.node) ? order[end.node] : index, end.offset};
    std::vector<Node> doomed;
    ForEachElementThrough(first, last, [&](Node n) {
        if (!Is(n, "w:bookmarkStart")) return;
        const Bookmark* bookmark = document.bookmarks_.Find(n.attribute("w:name").value());
        // Only the start marker the index holds for the name counts; a second start with the same
        // name is passed over, as is a bookmark without an end.
        if (!bookmark || bookmark->start != n || !bookmark->end) return;
        auto from = key_of(n);
        auto to = key_of(bookmark->end);
        if (!from || !to || *from < low || high < *to) return;
        if (*from == *to && (*from == low || *from == high)) return;
        doomed.push_back(n);
    });
    for (Node start_marker : doomed) document.bookmarks_.Remove(start_marker);
}

// Climbs past cells of nested tables until it meets one whose nearest table is the given one.
Node CellOfTable(Node n, Node table) {
    for (Node a = n; a; a = a.parent()) {
        if (Is(a, "w:tc") && Ancestor(a, "w:tbl") == table) return a;
    }
    return {};
}

Node NextCellInTable(Node cell) {
    if (Node next = cell.next_sibling("w:tc")) return next;
    for (Node row = Ancestor(cell, "w:tr").next_sibling("w:tr"); row; row = row.next_sibling("w:tr")) {
        if (Node first = row.child("w:tc")) return first;
    }
    return {};
}

// No cell is removed, so the table keeps its shape: the first cell loses what follows start, the
// cells between are cleared, and the last loses what precedes end.
Point DeleteAcrossCells(DocumentImpl& document, Node table, Point start, Point end) {
    Node first = CellOfTable(start.node, table);
    Node last = CellOfTable(end.node, table);
    Node first_end = LastParagraphInCell(first);
    DeleteRange(document, start, {first_end, ParagraphLength(first_end)});
    for (Node cell = NextCellInTable(first); cell && cell != last; cell = NextCellInTable(cell)) ClearCell(document, cell);
    DeleteRange(document, {FirstParagraphInCell(last), 0}, end);
    return start;
}

Point DeleteAcrossBlocks(DocumentImpl& document, Node container, Node first, Node last, Point start, Point end) {
    RemoveEnclosedBookmarks(document, start, end, first, last);
    // An end is partial when the point's paragraph is the block itself; it then keeps its text
    // outside the range. A block that merely contains the point, such as a table, is removed
    // whole.
    const bool first_partial = first == start.node;
    const bool last_partial = last == end.node;
    std::vector<Node> removed;
    for (Node b = first_partial ? NextBlock(first) : first; b && b != last; b = NextBlock(b)) removed.push_back(b);
    if (!last_partial) removed.push_back(last);
    Node after = NextBlock(last);

    // Markers still left in these blocks are saved in document order; otherwise a bookmark
    // reaching beyond the range would lose one of its ends with them.
    std::vector<Node> kept;
    for (Node block : removed) {
        for (Node marker : MarkersIn(block)) kept.push_back(marker);
    }
    if (first_partial) RemoveChars(start.node, start.offset, ParagraphLength(start.node));
    if (last_partial) RemoveChars(end.node, 0, end.offset);

    Point result = start;
    if (first_partial) {
        for (Node marker : kept) start.node.append_move(marker);
    } else if (last_partial) {
        Node before = FirstElement(end.node);
        if (Is(before, "w:pPr")) before = NextElement(before);
        for (Node marker : kept) before ? end.node.insert_move_before(marker, before) : end.node.append_move(marker);
        result = {end.node, 0};
    } else {
        for (Node marker : kept) removed.front().parent().insert_move_before(marker, removed.front());
    }
    for (Node block : removed) block.parent().remove_child(block);
    // With both ends partial the rest of the last paragraph joins the first: deleting from offset
    // 2 of "abc" to offset 1 of "def" leaves "abef" with the point at 2.
    if (first_partial && last_partial) {
        MoveInlineContent(end.node, start.node);
        end.node.parent().remove_child(end.node);
    }
    // Neither end is left to hold the point, so it goes to the paragraph after the gap, else to
    // one in the cell or at the body's end, and as a last resort to a new one.
    if (!first_partial && !last_partial) {
        Node next = after ? FirstParagraphOf(after) : Node{};
        if (!next) next = Is(container, "w:tc") ? FirstParagraphInCell(container) : document.LastBodyParagraph();
        if (!next) next = container.append_child("w:p");
        result = {next, 0};
    }
    if (Is(container, "w:tc") && !FirstParagraphInCell(container)) container.append_child("w:p");
    document.tables_.Invalidate();
    return result;
}

void AppendRunContent(Node run, std::string_view piece) {
    size_t text_start = 0;
    // Writes the text gathered since the last mark, if any, and steps over the mark's one byte:
    // "a\tb" becomes w:t, w:tab, w:t.
    auto flush = [&](size_t end) {
        if (end > text_start) SetText(run.append_child("w:t"), piece.substr(text_start, end - text_start));
        text_start = end + 1;
    };
    // The marks that stand for elements are single bytes, never part of a longer character.
    for (size_t i = 0; i < piece.size(); ++i) {
        switch (piece[i]) {
        case '\t': flush(i); run.append_child("w:tab"); break;
        case '\v': flush(i); run.append_child("w:br"); break;
        case '\f': flush(i); run.append_child("w:br").append_attribute("w:type") = "page"; break;
        case 0x1E: flush(i); run.append_child("w:noBreakHyphen"); break;
        case 0x1F: flush(i); run.append_child("w:softHyphen"); break;
        default: break;
        }
    }
    flush(piece.size());
}

// Bytes from `at` up to the first that is not part of a character kept as written: printable
// ASCII, and the two-byte characters (U+0080 to U+07FF, Cyrillic among them) that need no check.
size_t KeptAsWrittenFrom(const unsigned char* bytes, size_t at, size_t size) {
    size_t i = at;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c >= 0x20 && c < 0x80) ++i;
        else if (c >= 0xC2 && c <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) i += 2;
        else break;
    }
    return i;
}

} // namespace

// A \r\n pair, a lone \r and a lone \n each become one \r, so "a\r\nb\nc" gives "a\rb\rc". Of the
// other control characters below 0x20, the five that AppendRunContent turns into elements pass and
// the rest are dropped.
std::string CleanTypedText(std::string_view utf8) {
    // What is kept is copied as it was written; only a malformed byte grows, to U+FFFD's three.
    std::string text;
    text.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
        const size_t plain = i;
        i = KeptAsWrittenFrom(bytes, i, utf8.size());
        text.append(utf8.data() + plain, i - plain);
        if (i == utf8.size()) break;
        const unsigned char c = bytes[i];
        if (c == '\r' || c == '\n') {
            text += '\r';
            i += c == '\r' && i + 1 < utf8.size() && bytes[i + 1] == '\n' ? 2 : 1;
        } else if (c < 0x20) {
            if (c == '\t' || c == '\v' || c == '\f' || c == 0x1E || c == 0x1F) text += static_cast<char>(c);
            ++i;
        } else {
            const DecodedChar decoded = DecodeUtf8At(utf8, i);
            // A decoded U+FFFD of length 1 stands for a malformed byte; one really present in the
            // text takes three bytes and is copied as it is.
            if (decoded.value == 0xFFFD && decoded.length == 1) AppendUtf8(text, 0xFFFD);
            else if (IsXmlChar(decoded.value)) text.append(utf8.data() + i, decoded.length);
            i += decoded.length;
        }
    }
    return text;
}

// Offsets outside the text are clamped. A row-end point, whose node is the row, becomes the end of
// the last cell's last paragraph, which is added if the cell has none; a row without cells gives a
// null node.
Point EditablePoint(Point point) {
    if (!point.IsRowEnd()) {
        int length = ParagraphLength(point.node);
        return {point.node, std::min(std::max(point.offset, 0), length)};
    }
    Node cells = point.node;
    Node last_cell;
    for (Node cell = cells.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) last_cell = cell;
    Node p = last_cell ? LastParagraphInCell(last_cell) : Node{};
    if (!p && last_cell) p = last_cell.append_child("w:p");
    return {p, p ? ParagraphLength(p) : 0};
}

// Offsets count code points, a tab or other mark being one like a letter. Inserting "ab\rcd" at
// offset 3 puts "ab" there, splits the paragraph at 5 and returns offset 2 of the new one. A
// location in first serves the first piece alone.
Point InsertText(DocumentImpl& document, Point at, std::string_view text, const RunProps& props,
                 const VertOverride& override, std::optional<InlineLocation> first) {
    Point point = first ? at : EditablePoint(at);
    Node p = point.node;
    int offset = point.offset;
    size_t i = 0;
    for (;;) {
        size_t brk = text.find('\r', i);
        std::string_view piece = text.substr(i, brk == std::string_view::npos ? std::string_view::npos : brk - i);
        if (!piece.empty()) {
            InlineLocation location = first ? *first : LocateForInsert(p, offset);
            Node run = InsertElement(location.parent, location.before, "w:r");
            props.ApplyTo(run, override);
            AppendRunContent(run, piece);
            offset += CodePoints(piece);
        }
        first.reset();
        if (brk == std::string_view::npos) break;
        p = SplitParagraph(p, offset);
        offset = 0;
        i = brk + 1;
    }
    document.Touch();
    return {p, offset};
}

Point DeleteRange(DocumentImpl& document, Point start, Point end) {
    start = EditablePoint(start);
    // An end past the text takes in the paragraph mark, which must be noted before clamping hides
    // it: for "abc" an end of 4 becomes 3, and the next paragraph is joined after the deletion.
    bool after_mark = !end.IsRowEnd() && end.offset > ParagraphLength(end.node);
    end = EditablePoint(end);
    if (start == end && !after_mark) return start;
    document.Touch();
    Point result = start;
    if (start.node == end.node) {
        RemoveEnclosedBookmarks(document, start, end, start.node, start.node);
        RemoveChars(start.node, start.offset, end.offset);
    } else {
        Node container = CommonContainer(start.node, end.node);
        Node first = BlockOf(start.node, container);
        Node last = BlockOf(end.node, container);
        if (first == last) result = DeleteAcrossCells(document, first, start, end);
        else result = DeleteAcrossBlocks(document, container, first, last, start, end);
    }
    if (after_mark) JoinNextParagraph(document, result.node);
    return result;
}

// Gives the cell's paragraph when clearing would remove nothing: beside the cell's properties
// there is just one paragraph, empty but for its own properties, with no marker in either.
// Otherwise the result is null and ClearCell does the full work.
Node EmptyCellParagraph(Node cell) {
    Node paragraph;
    for (Node n = cell.first_child(); n; n = n.next_sibling()) {
        if (n.type() != NodeType::element) return {};
        if (Is(n, "w:tcPr")) continue;
        if (paragraph || !Is(n, "w:p")) return {};
        paragraph = n;
    }
    if (!paragraph) return {};
    Node properties = paragraph.first_child();
    if (properties && (properties.next_sibling() || properties.type() != NodeType::element || !Is(properties, "w:pPr"))) return {};
    // A marker inside the cell's or the paragraph's properties would be moved out by a clearing.
    // A few properties are all there is to walk, so the walk is a plain one.
    for (Node n = cell.first_child(); n;) {
        if (IsMarker(n)) return {};
        if (Node child = n.first_child()) {
            n = child;
            continue;
        }
        while (n != cell && !n.next_sibling()) n = n.parent();
        if (n == cell) break;
        n = n.next_sibling();
    }
    return paragraph;
}

Node ClearCell(DocumentImpl& document, Node cell) {
    // An already empty cell stays as it is: clearing it would change nothing but cost a walk.
    if (Node paragraph = EmptyCellParagraph(cell)) {
        document.Touch();
        return paragraph;
    }
    Node first = FirstDirectParagraph(cell);
    if (!first) first = cell.append_child("w:p");
    Node last = LastParagraphInCell(cell);
    Node head = FirstParagraphInCell(cell);
    RemoveEnclosedBookmarks(document, {head, 0}, {last, ParagraphLength(last)}, cell, cell);
    std::vector<Node> markers = MarkersIn(cell);
    // The paragraph may sit in a wrapper inside the cell, which the sweep below removes, so it is
    // moved to the cell itself.
    if (first.parent() != cell) cell.append_move(first);
    // Markers that survive are moved into the kept paragraph before the sweeps, and this set
    // spares them in the second.
    std::unordered_set<Node> keep;
    for (Node marker : markers) {
        first.append_move(marker);
        keep.insert(marker);
    }
    for (Node n = cell.first_child(); n; ) {
        Node next = n.next_sibling();
        if (n != first && !Is(n, "w:tcPr")) cell.remove_child(n);
        n = next;
    }
    for (Node n = first.first_child(); n; ) {
        Node next = n.next_sibling();
        if (!Is(n, "w:pPr") && !keep.count(n)) first.remove_child(n);
        n = next;
    }
    document.Touch();
    return first;
}

// Returns false with nothing changed when the next block is not a paragraph. Otherwise p keeps its
// properties and takes in the next one's content.
bool JoinNextParagraph(DocumentImpl& document, Node p) {
    Node next = NextBlock(p);
    if (!Is(next, "w:p")) return false;
    if (next.parent() == p.parent()) {
        // Loose elements between the two, such as bookmark markers, move into p so that they stay
        // ahead of the joined text.
        for (Node n = NextElement(p); n && n != next; ) {
            Node after = NextElement(n);
            if (!IsBlock(n) && !Is(n, "w:sectPr")) p.append_move(n);
            n = after;
        }
    }
    // A section ends at the paragraph that carries its w:sectPr, so p takes over that of the
    // paragraph it absorbs.
    if (Node section = next.child("w:pPr").child("w:sectPr")) {
        Node properties = p.child("w:pPr");
        if (!properties) properties = p.prepend_child("w:pPr");
        if (Node old = properties.child("w:sectPr")) properties.remove_child(old);
        properties.append_move(section);
    }
    MoveInlineContent(next, p);
    next.parent().remove_child(next);
    document.Touch();
    return true;
}

RunProps CellProps(Node cell) {
    for (Node p = FirstParagraphInCell(cell); p && Contains(cell, p); p = NextParagraph(p)) {
        for (const RunSpan& span : Runs(p)) {
            if (span.length > 0) return RunProps(span.run.child("w:rPr"));
        }
    }
    // With no text in the cell, the properties of the paragraph mark serve. If there is no
    // paragraph either, pugixml's null nodes carry through the chain.
    Node first = FirstDirectParagraph(cell);
    return RunProps(first.child("w:pPr").child("w:rPr"));
}

} // namespace engine
