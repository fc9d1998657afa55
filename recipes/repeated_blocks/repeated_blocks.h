#pragma once
#include "runtime/recipe.h"

namespace fill::repeated_blocks {

// fill-repeated-blocks: one block of a title table, a nine-column record table and a two-value
// table per group of the data file; the template's block (tables 2 to 4) is appended at the end
// of the document for every further group.
extern const Recipe kRecipe;
// fill-repeated-blocks-named: the same blocks with five-column records; each group's title goes
// at the bookmark "Name" (select and type) instead of into the title table.
extern const Recipe kNamedRecipe;
// fill-repeated-blocks-narrow: blocks with a three-column record table, the title in cell (1, 1),
// and a regular end at any line after a group whose kind digit is not 1.
extern const Recipe kNarrowRecipe;

} // namespace fill::repeated_blocks
