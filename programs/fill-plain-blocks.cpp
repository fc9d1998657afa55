/*
 * Supplies FILL_PROGRAM with kPlainBlocks from fill::table_blocks as its recipe.
 */
#include "recipes/table_blocks/table_blocks.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::table_blocks::kPlainBlocks)
