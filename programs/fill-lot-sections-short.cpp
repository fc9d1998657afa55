/*
 * Passes kShortRecipe from fill::lot_sections to FILL_PROGRAM for this program.
 */
#include "recipes/lot_sections/lot_sections.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::lot_sections::kShortRecipe)
