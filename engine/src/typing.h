#pragma once
// Typing over the selection, symbols, deletion and the font switches.
#include "document_impl.h"

#include <engine/units.h>

#include <string_view>

namespace engine {

void TypeText(DocumentImpl& document, std::string_view utf8);
void InsertSymbol(DocumentImpl& document, int character_number, std::string_view font);
void Delete(DocumentImpl& document, Unit unit, int count);
// Subscript / superscript on or off: pending at an insertion point, else applied to the selection.
void SetVertAlign(DocumentImpl& document, bool subscript, bool on);
// Inserts text right after a bookmark's end marker; the selection keeps its place in the text.
void InsertAfterMarker(DocumentImpl& document, Node end_marker, std::string_view utf8);
// The cells a cell selection covers, row by row.
std::vector<Node> SelectedCells(const CellBlock& block);

} // namespace engine
