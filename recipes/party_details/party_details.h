#pragma once
#include "runtime/recipe.h"

namespace fill::party_details {

// fill-party-details-lot: the party, the cadastral engineer and three record tables, with the
// lot lines (the lot's number near the top, its area after the coordinate system). A party kind
// line that is not a decimal integer, an empty line where a marker is tested, or a missing table
// ends the recipe; a missing section header ends the job at the end of the data.
extern const Recipe kLotRecipe;
// fill-party-details: the same document without the lot lines; fails as kLotRecipe does.
extern const Recipe kRecipe;

} // namespace fill::party_details
