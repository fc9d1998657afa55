/*
 * Applies FILL_PROGRAM to fill::plan_text::kRecipe, which makes up this program.
 */
#include "recipes/plan_text/plan_text.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::plan_text::kRecipe)
