/*
 * Uses kNarrowRecipe from fill::repeated_blocks as the argument of FILL_PROGRAM.
 */
#include "recipes/repeated_blocks/repeated_blocks.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::repeated_blocks::kNarrowRecipe)
