#pragma once
// Reading a document back: text of ranges and cells, and addressing tables as Word does.
#include "model/document_impl.h"

#include <string>

namespace engine {

// Text from start to end, paragraph marks as '\n'; empty for an empty range.
std::string RangeText(Point start, Point end);
// Text of a cell's paragraphs joined with '\n'.
std::string CellTextOf(Node cell);
// Table `table` of the body; throws Error "table N does not exist".
Node TableOrThrow(DocumentImpl& document, int table);
// Cell (row, column) of a body table; throws Error "table T has no cell (R, C)".
Node CellOrThrow(DocumentImpl& document, int table, int row, int column);

} // namespace engine
