#pragma once
#include "runtime/recipe.h"

namespace fill::lot_bookmarks {

// fill-lot-bookmarks: a lot's description filled through bookmarks only.
extern const Recipe kRecipe;

} // namespace fill::lot_bookmarks
