// fill-grouped-blocks. The data file, each section opened by "#" and its kind digit:
//   #1  line a, line b, 6-field records     tables T, T + 1 (T from 2); may repeat, each
//                                           further block copied from tables 2 and 3
//   #2  line a, 4-field records             tables T + 2, T + 3
//   #3  line a; per group "$" + text and    tables T - 2, then T - 1 and T per group (T four
//       5-field records                     on from section 2), each further group copied
//                                           from the first group's tables
//   #4  line a, seven values, one more line tables T + 3 (line a) and T + 4 (values, column 3)
#include "recipes/table_blocks/block_sections.h"
#include "recipes/table_blocks/table_blocks.h"
#include "messages/translation.h"

namespace fill::table_blocks {

namespace {

// Value line i of section 4 goes into this row of column 3.
constexpr int kValueRows[] = {2, 3, 5, 6, 9, 11, 10};

void Run(FillJob& job)
{
    TableNumbers numbers{.table = 2, .template_table = 3};
    RunSection(job, 1, [&] { FillHeaderBlocks(job, numbers, 6, 7); });
    RunSection(job, 2, [&] { FillHeaderAndRowsSection(job, numbers, 2); });
    ReadKind(job);
    numbers.table += 4;
    RunSection(job, 3, [&] { FillGroupedSection(job, numbers, 2); });
    ReadKind(job);
    RunSection(job, 4, [&] { FillValueSection(job, numbers, 3, kValueRows); });
}

} // namespace

const Recipe kGroupedBlocks{
    .program = "fill-grouped-blocks",
    .summary = messages::TrNoop("Fills table blocks by table number: repeated blocks and groups of rows copied from template tables."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::PerSection,
    .field_capacity = 7,
    .run = Run,
};

} // namespace fill::table_blocks
