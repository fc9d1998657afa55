#include "recipes/single_table/single_table.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::single_table::kRecipe)
