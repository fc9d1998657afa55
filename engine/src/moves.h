#pragma once
// Moving and extending the selection. The engine has no page layout: a line is a paragraph,
// or a table row when moving between rows.
#include "document_impl.h"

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
Point CharLeft(Point point);
// Where the selection collapses to at its start / end.
Point CollapsedStart(DocumentImpl& document);
Point CollapsedEnd(DocumentImpl& document);
// The whole main story as a text range.
TextRange StoryRange(DocumentImpl& document);

void MoveDown(DocumentImpl& document, Unit unit, int count, bool extend);
void MoveUp(DocumentImpl& document, Unit unit, int count, bool extend);
void MoveRight(DocumentImpl& document, Unit unit, int count, bool extend);
void MoveEnd(DocumentImpl& document, Unit unit, int count);
void EndKey(DocumentImpl& document, Unit unit);
void Collapse(DocumentImpl& document, bool to_start);
void SelectRow(DocumentImpl& document);

} // namespace engine
