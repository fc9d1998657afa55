#include "recipes/plan_text/plan_text.h"

#include "recipes/plan_text/plan_text_steps.h"
#include "messages/translation.h"

namespace fill::plan_text {

namespace {

// Sections "4" to "10" without "9", ΔP only in section "8"; the recipe stops after "10".
void Run(FillJob& job)
{
    GeneralInformation(job);
    RecordSection(job, "4", 5, 3);
    RecordSection(job, "5", 6, 3);
    RecordSection(job, "6", 8, 4);
    RecordSection(job, "7", 7, 4);
    DeltaPSection(job, "8", 9, 5, DeltaP::UnlessDash);
    RecordSection(job, "10", 3, 3);
}

} // namespace

const Recipe kShortRecipe{
    .program = "fill-plan-text-short",
    .summary = messages::TrNoop("Fills the shortened text part of a boundary plan: general information and the section tables with the delta-P accuracy formula."),
    .open_form = OpenForm::TwelveArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::NothingRead,
    .guard = RecipeGuard::WholeRecipe,
    .field_capacity = kFieldCount,
    .run = Run,
};

} // namespace fill::plan_text
