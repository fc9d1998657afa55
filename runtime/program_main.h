#pragma once
// The program's edge: runs the fill job of a recipe and maps its outcome to an exit status.
//   0  the job ran to its end (or to the end of the data)
//   1  a guard swallowed an error; what was filled stays
//   2  the target document could not be opened, or an error escaped the job
#include "runtime/recipe.h"

namespace fill {

// Runs one fill job for the recipe with the command line; never throws.
int RunProgram(int argc, char** argv, const Recipe& recipe);

} // namespace fill

// A deliverable's whole main: FILL_PROGRAM(recipe)
#define FILL_PROGRAM(recipe) \
    int main(int argc, char** argv) { return ::fill::RunProgram(argc, argv, recipe); }
