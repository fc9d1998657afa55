#pragma once
// Moving and extending the selection. The engine has no page layout: a line is a paragraph,
// or a table row when moving between rows.
#include "model/document_impl.h"

#include <engine/units.h>

namespace engine {

// The point a table is left at going down / up: the start of the paragraph just below / above
// it, the nearest row's first cell for an adjacent table, else the table's own end / start.
Point BelowTable(DocumentImpl& document, Node table);
Point AboveTable(Node table);
// One line down / up from a point, at offset `goal` where the line is that long (a run of
// line moves keeps aiming at the column it started from).
Point LineDown(DocumentImpl& document, Point point, int goal);
Point LineUp(DocumentImpl& document, Point point, int goal);
// One character right / left from a point.
Point CharRight(DocumentImpl& document, Point point);
Point CharLeft(Point point);  // stays at the story's start
// Where the selection collapses to at its start / end.
Point CollapsedStart(DocumentImpl& document);
Point CollapsedEnd(DocumentImpl& document);
// The whole main story as a text range.
TextRange StoryRange(DocumentImpl& document);

// Selection.MoveDown / MoveUp by line or paragraph (a negative count goes the other way);
// throws Error naming the call for another unit.
void MoveDown(DocumentImpl& document, Unit unit, int count, bool extend);
void MoveUp(DocumentImpl& document, Unit unit, int count, bool extend);
// Selection.MoveRight by character; throws Error for another unit.
void MoveRight(DocumentImpl& document, Unit unit, int count, bool extend);
// Selection.MoveEnd; a count of 0 changes nothing.
void MoveEnd(DocumentImpl& document, Unit unit, int count);
// Selection.EndKey by line or story; throws Error for another unit.
void EndKey(DocumentImpl& document, Unit unit);
// Selection.Collapse; an insertion point stays where it is.
void Collapse(DocumentImpl& document, bool to_start);
// Selection.SelectRow; throws Error when the selection is not in a table.
void SelectRow(DocumentImpl& document);

} // namespace engine
