#pragma once
#include "runtime/recipe.h"

namespace fill::plan_text {

// fill-plan-text: the text part of a boundary plan: general information after bookmarks, record
// sections "4" to "10" (two with the ΔP formula), sections "11" to "36" with preamble cells and
// line blocks, then the existing lot's address and the conclusion.
extern const Recipe kRecipe;

// fill-plan-text-short: the general information and the record sections "4" to "10" without
// section "9" and without the formula in section "6"; nothing after section "10" is read.
extern const Recipe kShortRecipe;

} // namespace fill::plan_text
