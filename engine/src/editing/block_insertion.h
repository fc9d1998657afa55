#pragma once
// Putting pasted blocks into the story: a lone open paragraph joins the text at the point,
// a point inside a paragraph splits it, and a table right after a table merges into it.
#include "model/positions.h"

#include <vector>

namespace engine {

// Moves `blocks` (paragraphs and tables of the same document, outside the story) to `at`;
// `last_open` says the last paragraph's mark was not copied, so its text joins the paragraph
// at the point. What the blocks leave behind (paragraph properties of joined paragraphs,
// emptied paragraphs) stays where they were. Returns the point just after the blocks;
// `blocks` must not be empty.
Point MoveBlocksTo(Point at, const std::vector<Node>& blocks, bool last_open);

} // namespace engine
