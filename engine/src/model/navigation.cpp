#include "model/navigation.h"

namespace engine {

namespace {

bool IsWrapper(Node n) { return Is(n, "w:sdt") || Is(n, "w:customXml"); }

Node WrapperContent(Node n) { return Is(n, "w:sdt") ? n.child("w:sdtContent") : n; }

// The wrapper a block sits in, when its parent is one.
Node EnclosingWrapper(Node block) {
    Node parent = block.parent();
    if (Is(parent, "w:sdtContent")) return parent.parent();
    if (Is(parent, "w:customXml")) return parent;
    return {};
}

bool Descends(Node n) {
    return Is(n, "w:tbl") || Is(n, "w:tr") || Is(n, "w:tc") || Is(n, "w:sdt") || Is(n, "w:sdtContent") ||
           Is(n, "w:customXml");
}

Node FirstParagraphDown(Node n) {
    if (Is(n, "w:p")) return n;
    if (!Descends(n)) return {};
    for (Node c = FirstElement(n); c; c = NextElement(c)) {
        if (Node found = FirstParagraphDown(c)) return found;
    }
    return {};
}

Node LastParagraphDown(Node n) {
    if (Is(n, "w:p")) return n;
    if (!Descends(n)) return {};
    for (Node c = LastElement(n); c; c = PrevElement(c)) {
        if (Node found = LastParagraphDown(c)) return found;
    }
    return {};
}

} // namespace

bool IsBlock(Node n) { return Is(n, "w:p") || Is(n, "w:tbl"); }

Node ContainerOf(Node n) {
    for (Node a = n.parent(); a; a = a.parent()) {
        if (Is(a, "w:body") || Is(a, "w:tc")) return a;
    }
    return {};
}

Node FirstBlockIn(Node parent) {
    for (Node c = FirstElement(parent); c; c = NextElement(c)) {
        if (IsBlock(c)) return c;
        if (IsWrapper(c)) {
            if (Node found = FirstBlockIn(WrapperContent(c))) return found;
        }
    }
    return {};
}

Node LastBlockIn(Node parent) {
    for (Node c = LastElement(parent); c; c = PrevElement(c)) {
        if (IsBlock(c)) return c;
        if (IsWrapper(c)) {
            if (Node found = LastBlockIn(WrapperContent(c))) return found;
        }
    }
    return {};
}

Node NextBlock(Node block) {
    for (Node n = block; n; n = EnclosingWrapper(n)) {
        for (Node s = NextElement(n); s; s = NextElement(s)) {
            if (IsBlock(s)) return s;
            if (IsWrapper(s)) {
                if (Node found = FirstBlockIn(WrapperContent(s))) return found;
            }
        }
    }
    return {};
}

Node PrevBlock(Node block) {
    for (Node n = block; n; n = EnclosingWrapper(n)) {
        for (Node s = PrevElement(n); s; s = PrevElement(s)) {
            if (IsBlock(s)) return s;
            if (IsWrapper(s)) {
                if (Node found = LastBlockIn(WrapperContent(s))) return found;
            }
        }
    }
    return {};
}

Node FirstParagraphOf(Node block) { return FirstParagraphDown(block); }

Node LastParagraphOf(Node block) { return LastParagraphDown(block); }

Node NextParagraph(Node n) {
    for (Node at = n; at && !Is(at, "w:body"); at = at.parent()) {
        for (Node s = NextElement(at); s; s = NextElement(s)) {
            if (Node found = FirstParagraphDown(s)) return found;
        }
    }
    return {};
}

Node PrevParagraph(Node n) {
    for (Node at = n; at && !Is(at, "w:body"); at = at.parent()) {
        for (Node s = PrevElement(at); s; s = PrevElement(s)) {
            if (Node found = LastParagraphDown(s)) return found;
        }
    }
    return {};
}

Node BlockOf(Node n, Node container) {
    Node block;
    for (Node a = n; a && a != container; a = a.parent()) {
        if (IsBlock(a)) block = a;
    }
    return block;
}

Node CommonContainer(Node a, Node b) {
    for (Node c = ContainerOf(a); c; c = ContainerOf(c)) {
        if (Contains(c, b)) return c;
    }
    return {};
}

int CellCount(Node row) {
    int count = 0;
    for (Node cell = row.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) ++count;
    return count;
}

Node CellAt(Node row, int index) {
    if (index < 1) return {};
    int i = 0;
    for (Node cell = row.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) {
        if (++i == index) return cell;
    }
    return {};
}

int CellIndex(Node cell) {
    int index = 1;
    for (Node c = cell.previous_sibling("w:tc"); c; c = c.previous_sibling("w:tc")) ++index;
    return index;
}

Node FirstParagraphInCell(Node cell) {
    Node block = FirstBlockIn(cell);
    return block ? FirstParagraphOf(block) : Node{};
}

Node LastParagraphInCell(Node cell) {
    Node block = LastBlockIn(cell);
    return block ? LastParagraphOf(block) : Node{};
}

Node FirstDirectParagraph(Node cell) {
    for (Node block = FirstBlockIn(cell); block; block = NextBlock(block)) {
        if (Is(block, "w:p")) return block;
    }
    return {};
}

} // namespace engine
