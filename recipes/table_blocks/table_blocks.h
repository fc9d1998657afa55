#pragma once
#include "runtime/recipe.h"

#include <string_view>

namespace fill::table_blocks {

// fill-grouped-blocks: repeatable two-table blocks, a header-and-rows block, groups copied from
// the first group's tables, and a value column, all by table number.
extern const Recipe kGroupedBlocks;
// fill-plain-blocks: blocks with eight-column records, a header-and-rows block, a section read
// and dropped, and a value column, all by table number.
extern const Recipe kPlainBlocks;
// fill-refined-lots: one set of tables per lot being refined, every lot after the first
// appended from the lot template document beside the program.
extern const Recipe kRefinedLots;

// The lot template document that fill-refined-lots opens from its own folder.
inline constexpr std::string_view kLotTemplateDocument = "КПТ_Уточняемые_участки2.doc";

} // namespace fill::table_blocks
