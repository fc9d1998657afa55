#include "recipes/repeated_blocks/block_steps.h"
#include "recipes/repeated_blocks/repeated_blocks.h"
#include "runtime/loop_progress.h"
#include "messages/translation.h"

#include <string>

namespace fill::repeated_blocks {

namespace {

// A field list of seven; record lines have three fields, and only those are cleared.
constexpr int kFieldCapacity = 7;
constexpr int kFieldCount = 3;

constexpr GroupCells kNarrowCells{.title_column = 1, .record_columns = 3, .record_guard = false};

// Kind 1: the title line into cell (1, 1) of the title table, then the record lines into the
// record table from row 2 up to the end marker that closes them, left as the current line.
// Without a record guard a failing cell ends the recipe.
void TitleAndRecords(FillJob& job, int title_table)
{
    DataFile& data = job.Data();
    const std::string title = data.ReadValue();
    data.ReadCurrent();
    TypeIntoCell(job, title_table, 1, 1, title);
    FillCountedRows(job, title_table + 1, kFirstRecordRow, kNarrowCells.record_columns, kFieldCount,
                    {.end_of_data_check = true});
}

// Kind 2: value A, then value B, each read as the current line, into column 2 of the two-value table.
void TwoValues(FillJob& job, int value_table)
{
    DataFile& data = job.Data();
    TypeIntoCell(job, value_table, 1, 2, data.ReadCurrent());
    TypeIntoCell(job, value_table, 2, 2, data.ReadCurrent());
}

// The line after a group, read with the end-of-data check, gives the next kind unless it is
// empty; throws DataError when its second character is not a digit.
void NextKind(FillJob& job)
{
    DataFile& data = job.Data();
    data.ReadCurrent(EndCheck::Apply);
    if (!data.Current().empty())
        job.kind = data.KindDigit();
}

// The groups until a line after a group whose kind is not 1 (an empty line leaves the kind as
// it was), or the end of the data. T stays on the group's title table; the values go two
// tables further on.
void FillGroups(FillJob& job)
{
    DataFile& data = job.Data();
    int table = TitleTableOfBlock(0);
    LoopProgress groups(data, messages::TrContext("loop over the data file", "group"));
    for (int block = 1;; ++block) {
        groups.BeginTurn(table);
        if (job.kind == 1)
            TitleAndRecords(job, table);
        if (!data.Current().empty())
            job.kind = data.KindDigit();
        if (job.kind == 2)
            TwoValues(job, table + 2);
        NextKind(job);
        if (job.kind != 1)
            return;
        AppendBlockCopy(job, block, BlockExtent::WholeTable, kNarrowCells);
        table = TitleTableOfBlock(block);  // T moves on by three
    }
}

} // namespace

const Recipe kNarrowRecipe{
    .program = "fill-repeated-blocks-narrow",
    .summary = messages::TrNoop("Fills repeated blocks with narrow record tables, appending a copy of the block for every further group."),
    .open_form = OpenForm::TwelveArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::WholeRecipe,
    .field_capacity = kFieldCapacity,
    .run = FillGroups,
};

} // namespace fill::repeated_blocks
