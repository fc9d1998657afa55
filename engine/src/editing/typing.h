#pragma once
// Typing over the selection, symbols, deletion and the font switches.
#include "model/document_impl.h"

#include <engine/units.h>

#include <string_view>

namespace engine {

// Selection.TypeText: replaces the selection; text that cleans to nothing types nothing.
void TypeText(DocumentImpl& document, std::string_view utf8);
// Selection.InsertSymbol: a w:sym run; with an empty font the character is typed as text.
void InsertSymbol(DocumentImpl& document, int character_number, std::string_view font);
// Selection.Delete by character; throws Error for another unit or a count below 1.
void Delete(DocumentImpl& document, Unit unit, int count);
// Subscript / superscript on or off: pending at an insertion point, else applied to the selection.
void SetVertAlign(DocumentImpl& document, bool subscript, bool on);
// Inserts text right after a bookmark's end marker; the selection keeps its place in the text.
void InsertAfterMarker(DocumentImpl& document, Node end_marker, std::string_view utf8);
// The cells a cell selection covers, row by row.
std::vector<Node> SelectedCells(const CellBlock& block);

} // namespace engine
