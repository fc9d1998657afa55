// fill-group-value-rows. The data file, each section opened by "#" and its kind digit:
//   #3  line a; per group "$" + text and    table 2, cell (1, 2); then tables T - 1 and T per
//       5-field records                     group (T from 4), each further group copied from
//                                           tables 3 and 4 in front of table T + 1
//   #4  line a, seven values, one more line tables T + 1 (line a) and T + 2 (values, column 3,
//                                           rows 2 to 8); the line after them is the next header
//   #5  line a (not used), 5-field records  table T + 2 from row 2, T being the value table;
//       to the end of the file              a last "#" line, or none
#include "recipes/row_sections/row_sections.h"
#include "recipes/table_blocks/block_sections.h"

#include "runtime/loop_progress.h"
#include "messages/translation.h"

namespace fill::row_sections {

namespace {

using table_blocks::TableNumbers;

// Value line i of section 4 goes into row i + 1 of column 3.
constexpr int kValueRows[] = {2, 3, 4, 5, 6, 7, 8};

// Section 5, when K = 5: line a dropped, then T moves on by 2 and the records go into table T
// from row 2, a row appended before each further record. It runs to the end of the file: a
// "#" line ends it only as the file's last line (one elsewhere is typed as a record), and the
// end of the file after a record ends the job.
void FillTrailingRows(FillJob& job, TableNumbers& numbers)
{
    if (job.kind != 5)
        return;
    DataFile& data = job.Data();
    FieldList& fields = job.Fields();
    data.ReadValue();
    data.ReadCurrent();
    numbers.table += 2;
    int row = 2;
    LoopProgress records(data, messages::TrContext("loop over the data file", "record"));
    while (!data.AtEnd() || !data.StartsWith('#')) {
        records.BeginTurn(numbers.table);
        SplitFields(data.Current(), 7, fields);
        for (int column = 1; column <= 5; ++column)
            TypeIntoCell(job, numbers.table, row, column, fields[column]);
        ++row;
        data.ReadCurrent(EndCheck::Apply);
        if (!data.StartsWith('#'))
            AppendRowBelow(job);
    }
}

void Run(FillJob& job)
{
    TableNumbers numbers{.table = 4};
    table_blocks::RunSection(job, 3, [&] { table_blocks::FillGroupedSection(job, numbers, 1); });
    table_blocks::ReadKind(job);
    table_blocks::RunSection(job, 4,
                             [&] { table_blocks::FillValueSection(job, numbers, 1, kValueRows); });
    table_blocks::ReadKind(job);
    table_blocks::RunSection(job, 5, [&] { FillTrailingRows(job, numbers); });
}

} // namespace

const Recipe kGroupValueRows{
    .program = "fill-group-value-rows",
    .summary = messages::TrNoop("Fills grouped rows, a value column and trailing rows by table number."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::PerSection,
    .field_capacity = 7,
    .run = Run,
};

} // namespace fill::row_sections
