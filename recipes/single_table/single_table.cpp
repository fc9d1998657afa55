#include "recipes/single_table/single_table.h"

#include "runtime/fill_operations.h"
#include "messages/translation.h"

namespace fill::single_table {

namespace {

// Line 1 (its kind digit) is read by the job. Lines 2..5: unused, then three cells of table 1.
void Run(FillJob& job)
{
    if (job.kind != 1)
        return;
    DataFile& data = job.Data();
    data.ReadValue();
    TypeIntoCell(job, 1, 1, 2, data.ReadValue());
    TypeIntoCell(job, 1, 4, 3, data.ReadValue());
    TypeIntoCell(job, 1, 5, 3, data.ReadValue());
}

} // namespace

const Recipe kRecipe{
    .program = "fill-single-table",
    .summary = messages::TrNoop("Fills three values into the document's first table."),
    .open_form = OpenForm::TwelveArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::WholeRecipe,
    .field_capacity = 7,
    .run = Run,
};

} // namespace fill::single_table
