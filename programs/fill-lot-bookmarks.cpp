/*
 * Builds this program by passing fill::lot_bookmarks::kRecipe to the FILL_PROGRAM macro.
 */
#include "recipes/lot_bookmarks/lot_bookmarks.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::lot_bookmarks::kRecipe)
