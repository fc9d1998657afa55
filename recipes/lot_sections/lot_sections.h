#pragma once
#include "runtime/recipe.h"

namespace fill::lot_sections {

// fill-lot-sections: a lot's name, address and values at bookmarks, then sections "7" to "10"
// into tables 7/9, 12, 13/15 and 18. Data ending within the value lines, or a missing section
// header, ends the job at the end of the data; an empty line where a marker is tested, or a
// missing table or cell, ends the recipe.
extern const Recipe kRecipe;
// fill-lot-sections-short: the same data file; sections "7", "9" and "10" into tables 3/5,
// 7/9 and 10, section "8" read and discarded. Fails as kRecipe does.
extern const Recipe kShortRecipe;

} // namespace fill::lot_sections
