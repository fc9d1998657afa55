#pragma once
// Blocks (paragraphs and tables) of the body and of cells, and document order through them.
// Content controls and custom XML around blocks are looked through.
#include "xml/xml.h"

namespace engine {

// True for a paragraph or a table; false for a null node.
bool IsBlock(Node n);
// The body or table cell holding a block; null outside them.
Node ContainerOf(Node n);
// First / last block of a body, cell or block wrapper; null when it has none.
Node FirstBlockIn(Node parent);
Node LastBlockIn(Node parent);
// The block after / before a block in the same container; null at the container's edge.
Node NextBlock(Node block);
Node PrevBlock(Node block);
// First / last paragraph of a block in document order (into a table's first or last cell).
Node FirstParagraphOf(Node block);
Node LastParagraphOf(Node block);
// The paragraph after / before a node in document order within the story; null at its edge.
Node NextParagraph(Node n);
Node PrevParagraph(Node n);

// The block of `container` (a body or cell) that holds n: a table when n is inside one.
Node BlockOf(Node n, Node container);
// The innermost body or cell holding both nodes.
Node CommonContainer(Node a, Node b);

// The cells of a row are its direct w:tc children, counted from 1. Each gives null (or 0) for an
// index out of range.
int CellCount(Node row);
Node CellAt(Node row, int index);
int CellIndex(Node cell);
// First / last paragraph of a cell; null for a cell without one.
Node FirstParagraphInCell(Node cell);
Node LastParagraphInCell(Node cell);
// The cell's first paragraph that is its own block (not in a nested table); null when none.
Node FirstDirectParagraph(Node cell);

} // namespace engine
