// One harness per recipe fuzzed whole, each over its example's templates (fuzz/templates/).
#include "fuzz/harnesses.h"
#include "fuzz/recipe_run.h"

#include "recipes/party_details/party_details.h"
#include "recipes/plan_text/plan_text.h"
#include "recipes/repeated_blocks/repeated_blocks.h"
#include "recipes/row_sections/row_sections.h"
#include "recipes/table_blocks/table_blocks.h"

namespace fuzzing {

void plan_text::FuzzOne(const std::uint8_t* data, std::size_t size)
{
    RunRecipe({fill::plan_text::kRecipe, "plan_text"}, data, size);
}

void repeated_blocks::FuzzOne(const std::uint8_t* data, std::size_t size)
{
    RunRecipe({fill::repeated_blocks::kRecipe, "repeated_blocks"}, data, size);
}

void refined_lots::FuzzOne(const std::uint8_t* data, std::size_t size)
{
    RunRecipe({fill::table_blocks::kRefinedLots, "refined_lots"}, data, size);
}

void party_details_lot::FuzzOne(const std::uint8_t* data, std::size_t size)
{
    RunRecipe({fill::party_details::kLotRecipe, "party_details_lot"}, data, size);
}

void row_sections::FuzzOne(const std::uint8_t* data, std::size_t size)
{
    RunRecipe({fill::row_sections::kRowSections, "row_sections"}, data, size);
}

} // namespace fuzzing
