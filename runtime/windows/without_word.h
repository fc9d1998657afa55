#pragma once
// The program on a Windows machine where Word cannot be started: it fills through the embedded
// engine as the Linux programs do, writes the filled copy beside the target and opens it with
// the user's application for .docx documents.
#include "runtime/recipe.h"

#include <string>
#include <vector>

namespace fill::windows {

// Runs the program without Word for `arguments` (the program's name first): the paths written
// go to standard output and each message as a line to standard error, or, where the program
// has no standard error, all of them into one error report; the filled copy is then opened,
// unless CADASTRE_FILL_NO_OPEN is set. Gives the Linux programs' exit status; never throws.
int RunWithoutWord(const std::vector<std::string>& arguments, const Recipe& recipe);

} // namespace fill::windows
