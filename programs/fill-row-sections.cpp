#include "recipes/row_sections/row_sections.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::row_sections::kRowSections)
