#pragma once
// Text edits at points and over ranges: inserting typed text, deleting, clearing cells,
// joining paragraphs. Each keeps the bookmark index and the table list in step.
#include "model/document_impl.h"
#include "model/story.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Typed text as the engine inserts it: '\r', '\n' and "\r\n" become one '\r' (a paragraph
// break); tab, '\v', '\f' and the special hyphens stay; other characters XML cannot hold go.
std::string CleanTypedText(std::string_view utf8);
// Where text goes for a point: a row's end-of-row mark stands for the end of its last cell.
Point EditablePoint(Point point);

// Inserts cleaned UTF-8 text at `at`, in runs with these properties; '\r' splits the paragraph.
// `first` overrides where the first run goes. Returns the point after the text.
Point InsertText(DocumentImpl& document, Point at, std::string_view text, const RunProps& props,
                 const VertOverride& override, std::optional<InlineLocation> first = std::nullopt);
// Deletes [start, end]: the text, the blocks between, and the bookmarks wholly inside (a
// collapsed one at either edge stays). Returns where the range was. Nothing for an empty range.
Point DeleteRange(DocumentImpl& document, Point start, Point end);
// Empties a cell down to one empty paragraph (keeping its properties and the markers of
// bookmarks that survive); returns that paragraph.
Node ClearCell(DocumentImpl& document, Node cell);
// The paragraph of an empty cell: its only block, holding at most its properties, with no
// bookmark marker anywhere in the cell. Null for any other cell.
Node EmptyCellParagraph(Node cell);
// Joins the next paragraph into p (its runs move over); false when the next block is not a
// paragraph or p ends its cell or story.
bool JoinNextParagraph(DocumentImpl& document, Node p);
// The run properties of a cell's text: its first run's, else its first paragraph mark's.
RunProps CellProps(Node cell);

} // namespace engine
