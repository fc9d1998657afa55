#pragma once
// Value types for places in a document, in the manner of editor coordinates.
#include "xml/xml.h"

namespace engine {

// A text point: a paragraph and an offset in code points. Offset == length is the paragraph
// mark, length + 1 is just after it. A point at a row's end-of-row mark holds the w:tr.
struct Point {
    Node node;
    int offset = 0;

    bool IsRowEnd() const { return Is(node, "w:tr"); }
    friend bool operator==(const Point& a, const Point& b) { return a.node == b.node && a.offset == b.offset; }
};

// A text range from start to end in document order.
struct TextRange {
    Point start;
    Point end;

    bool IsCollapsed() const { return start == end; }
};

enum class CellKind { Cell, Rows, Table };

// Cells, rows or a whole table: rows first_row..last_row, cells first_col..last_col (from 1).
struct CellBlock {
    Node table;
    Node first_row;
    Node last_row;
    int first_col = 1;
    int last_col = 1;
    CellKind kind = CellKind::Cell;
};

} // namespace engine
