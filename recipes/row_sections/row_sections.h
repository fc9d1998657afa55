#pragma once
#include "runtime/recipe.h"

namespace fill::row_sections {

// fill-row-sections: repeatable blocks whose second table takes five-column records, then two
// header-and-rows sections, all by table number.
extern const Recipe kRowSections;
// fill-row-sections-bare: fill-row-sections without the third section's header value.
extern const Recipe kRowSectionsBare;
// fill-group-value-rows: groups copied from the first group's tables, a value column, and
// trailing records up to the end of the file, all by table number.
extern const Recipe kGroupValueRows;

} // namespace fill::row_sections
