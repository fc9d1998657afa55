#pragma once
#include "runtime/recipe.h"

namespace fill::single_table {

// fill-single-table: three values into cells of the document's first table.
extern const Recipe kRecipe;

} // namespace fill::single_table
