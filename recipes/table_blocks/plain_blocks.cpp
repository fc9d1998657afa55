// fill-plain-blocks. The data file, each section opened by "#" and its kind digit:
//   #1  line a, line b, 8-field records     tables T, T + 1 (T from 2); may repeat, each
//                                           further block copied from tables 2 and 3
//   #2  line a, 4-field records             tables T + 2, T + 3
//   #3  any lines                           read and dropped (the document has no tables for it)
//   #4  line a, seven values, one more line tables T + 2 (line a) and T + 3 (values, column 3),
//                                           T being section 2's header table
#include "recipes/table_blocks/block_sections.h"
#include "recipes/table_blocks/table_blocks.h"
#include "messages/translation.h"

namespace fill::table_blocks {

namespace {

// Value line i of section 4 goes into this row of column 3.
constexpr int kValueRows[] = {2, 4, 5, 6, 7, 8, 3};

void Run(FillJob& job)
{
    TableNumbers numbers{.table = 2, .template_table = 3};
    RunSection(job, 1, [&] { FillHeaderBlocks(job, numbers, 8, 8); });
    RunSection(job, 2, [&] { FillHeaderAndRowsSection(job, numbers, 2); });
    ReadKind(job);
    numbers.table += 1;
    RunSection(job, 3, [&] { SkipSection(job); });
    ReadKind(job);
    RunSection(job, 4, [&] { FillValueSection(job, numbers, 1, kValueRows); });
}

} // namespace

const Recipe kPlainBlocks{
    .program = "fill-plain-blocks",
    .summary = messages::TrNoop("Fills table blocks by table number: repeated eight-column blocks, a rows section and a value section."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::PerSection,
    .field_capacity = 8,
    .run = Run,
};

} // namespace fill::table_blocks
