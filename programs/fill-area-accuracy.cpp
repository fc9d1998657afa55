/*
 * Gives the recipe fill::lot_area::kRecipe to FILL_PROGRAM to make this program.
 */
#include "recipes/lot_area/lot_area.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::lot_area::kRecipe)
