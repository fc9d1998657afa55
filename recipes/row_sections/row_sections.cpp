// fill-row-sections and fill-row-sections-bare. The data file, each section opened by "#" and
// its kind digit:
//   #1  5-field records                     table T + 1 (T from 1; table T is not written);
//                                           may repeat, each further block copied from tables
//                                           1 and 2
//   #2  line a, 4-field records             tables T + 2 (line a), T + 3
//   #3  line a (fill-row-sections only),    tables T + 2 (line a), T + 3; the end of the file
//       4-field records                     after a record ends the job
#include "recipes/row_sections/row_sections.h"
#include "recipes/table_blocks/block_sections.h"

#include "runtime/loop_progress.h"
#include "messages/translation.h"

namespace fill::row_sections {

namespace {

using table_blocks::TableNumbers;

// One block of section 1, when K = 1: its records into table T + 1 from row 2. Then the kind
// is read; when it is 1 again the next block is copied from tables S - 1 and S in front of
// table T + 2 and T moves on by 2. Returns whether another block follows.
bool FillRowsBlock(FillJob& job, TableNumbers& numbers)
{
    if (job.kind == 1) {
        job.Data().ReadCurrent();
        FillCountedRows(job, numbers.table + 1, 2, 5, 7);
    }
    table_blocks::ReadKind(job);
    if (job.kind != 1)
        return false;
    table_blocks::InsertBlockCopy(job, numbers.template_table - 1, numbers.template_table, numbers.table + 2);
    numbers.table += 2;
    return true;
}

// Section 3 without a header value, when K = 3: T moves on by 2, the records go into table
// T + 1 from row 2, and table T is left as it is.
void FillBareRowsSection(FillJob& job, TableNumbers& numbers)
{
    if (job.kind != 3)
        return;
    numbers.table += 2;
    job.Data().ReadCurrent();
    FillCountedRows(job, numbers.table + 1, 2, 4, 7, {.end_of_data_check = true});
}

// The sections of both deliverables; `section_3` fills the third.
template <class Section3>
void RunRowSections(FillJob& job, Section3&& section_3)
{
    TableNumbers numbers{.table = 1, .template_table = 2};
    table_blocks::RunSection(job, 1, [&] {
        LoopProgress blocks(job.Data(), messages::TrContext("loop over the data file", "section 1 block"));
        do {
            blocks.BeginTurn(numbers.table + 1);
        } while (FillRowsBlock(job, numbers));
    });
    table_blocks::RunSection(job, 2,
                             [&] { table_blocks::FillHeaderAndRowsSection(job, numbers, 2); });
    table_blocks::ReadKind(job);
    table_blocks::RunSection(job, 3, [&] { section_3(numbers); });
}

void RunWithHeaderValue(FillJob& job)
{
    RunRowSections(job, [&](TableNumbers& numbers) {
        table_blocks::FillHeaderAndRowsSection(job, numbers, 3, {.end_of_data_check = true});
    });
}

void RunBare(FillJob& job)
{
    RunRowSections(job, [&](TableNumbers& numbers) { FillBareRowsSection(job, numbers); });
}

} // namespace

const Recipe kRowSections{
    .program = "fill-row-sections",
    .summary = messages::TrNoop("Fills record tables by table number from row sections, copying the first block for every further block."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::PerSection,
    .field_capacity = 7,
    .run = RunWithHeaderValue,
};

const Recipe kRowSectionsBare{
    .program = "fill-row-sections-bare",
    .summary = messages::TrNoop("Fills record tables by table number from row sections whose headers have no third value, copying the first block for every further block."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::PerSection,
    .field_capacity = 7,
    .run = RunBare,
};

} // namespace fill::row_sections
