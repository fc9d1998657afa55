#pragma once
#include "runtime/recipe.h"

namespace fill::lot_area {

// fill-area-accuracy: a lot's area and accuracy values at bookmarks, the records of section "7"
// as rows of table 6, and a formula row inserted into the table that holds bookmark "Mp".
// A failure among the records ends that step only; a bad line before section "7", a formula
// line that is empty or an end marker, or a missing "Mp" ends the recipe; the end of the data
// ends the job.
extern const Recipe kRecipe;

} // namespace fill::lot_area
