#pragma once
// The program's edge: runs the fill job of a recipe and maps its outcome to an exit status.
//   0  the job ran to its end (or to the end of the data)
//   1  a guard swallowed an error; what was filled stays
//   2  the target document could not be opened, or an error escaped the job
#include "runtime/recipe.h"

#include "messages/translation.h"

namespace fill {

#ifdef _WIN32
// Runs the program on Windows: the hidden form and its fill job, then the message loop until
// the program ends; the command line is read as UTF-16. Never throws.
int RunProgram(const Recipe& recipe);
#else
// Runs one fill job for the recipe with the command line; never throws.
int RunProgram(int argc, char** argv, const Recipe& recipe);
#endif

} // namespace fill

// A deliverable's whole main: FILL_PROGRAM(recipe). On Windows the programs are GUI-subsystem
// executables; MinGW's start-up code still enters through main, and the arguments come from
// GetCommandLineW rather than from the narrow argv. Every message follows the user's language
// from the start.
#ifdef _WIN32
#define FILL_PROGRAM(recipe)               \
    int main()                             \
    {                                      \
        ::messages::UseSystemLanguage();   \
        return ::fill::RunProgram(recipe); \
    }
#else
#define FILL_PROGRAM(recipe)                           \
    int main(int argc, char** argv)                    \
    {                                                  \
        ::messages::UseSystemLanguage();               \
        return ::fill::RunProgram(argc, argv, recipe); \
    }
#endif
