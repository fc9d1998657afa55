#include "recipes/repeated_blocks/repeated_blocks.h"

#include "recipes/repeated_blocks/block_steps.h"
#include "runtime/loop_progress.h"
#include "messages/translation.h"

#include <string>

namespace fill::repeated_blocks {

namespace {

// Record lines are split into ten fields, all cleared first.
constexpr int kFieldCount = 10;

// How a deliverable writes a group's title: into the title table, or at a bookmark.
// `title_line` is the title's line in the data file.
using TitleWriter = void (*)(FillJob& job, int title_table, const std::string& title, int title_line);

struct BlockLayout {
    TitleWriter write_title;
    GroupCells cells;
};

// The title into cell (1, 2) of the title table; throws for a missing cell.
void TitleIntoCell(FillJob& job, int title_table, const std::string& title, int)
{
    TypeIntoCell(job, title_table, 1, 2, title);
}

// The title at the bookmark "Name", typed over it; an absent bookmark skips the title. Every
// group's title goes to the same bookmark: typing over one that encloses text removes it, so
// the later titles are skipped; a collapsed one stays and takes every title.
void TitleAtBookmark(FillJob& job, int, const std::string& title, int title_line)
{
    job.Pump();
    job.InsertIntoBookmarkName("Name", title, title_line);
}

// Kind 1: the title line, then the record lines into the record table from row 2, each under
// the record guard, up to the end marker that closes them, left as the current line. The end of
// the data among the records ends the job; an empty line there is a DataError.
void TitleAndRecords(FillJob& job, int title_table, const BlockLayout& layout)
{
    DataFile& data = job.Data();
    const std::string title = data.ReadValue();
    const int title_line = data.LineNumber();
    data.ReadCurrent();
    layout.write_title(job, title_table, title, title_line);
    FillCountedRows(job, title_table + 1, kFirstRecordRow, layout.cells.record_columns, kFieldCount,
                    {.end_of_data_check = true, .record_guard = true});
}

// Kind 2: value A and value B into column 2 of the two-value table; the next line, read with the
// end-of-data check, gives the next kind when it is an end marker. Throws DataError when that
// line is empty but the data goes on.
void TwoValues(FillJob& job, int value_table)
{
    DataFile& data = job.Data();
    const std::string value_a = data.ReadValue();
    const std::string value_b = data.ReadCurrent();
    job.Pump();
    TypeIntoCell(job, value_table, 1, 2, value_a);
    TypeIntoCell(job, value_table, 2, 2, value_b);
    job.Pump();
    data.ReadCurrent(EndCheck::Apply);
    if (data.IsEndMarker())
        job.kind = data.KindDigit();
}

// The groups, kind by kind, until the end of the data. T is the title table of the group being
// filled; the kind-2 part moves it on by one and writes into the table after it.
void FillGroups(FillJob& job, const BlockLayout& layout)
{
    DataFile& data = job.Data();
    int table = TitleTableOfBlock(0);
    int block = 0;
    LoopProgress groups(data, messages::TrContext("loop over the data file", "group"));
    // A kind other than 1 or 2 reads nothing more: it ends the fill as the end of the data
    // would, rather than going round without reading.
    while (job.kind == 1 || job.kind == 2) {
        groups.BeginTurn(table);
        if (job.kind == 1)
            TitleAndRecords(job, table, layout);
        if (!data.Current().empty())
            job.kind = data.KindDigit();
        if (job.kind == 2) {
            ++table;
            TwoValues(job, table + 1);
        }
        if (job.kind == 1) {
            ++block;
            AppendBlockCopy(job, block, BlockExtent::FirstTwoRows, layout.cells);
            // T goes to the copy's title table, also after a group whose records ended with
            // "#1" (no values), so that the next group fills the copy made for it.
            table = TitleTableOfBlock(block);
        }
    }
}

const BlockLayout kTitledBlocks{
    .write_title = TitleIntoCell,
    .cells = {.title_column = 2, .record_columns = 9, .record_guard = true},
};

const BlockLayout kNamedBlocks{
    .write_title = TitleAtBookmark,
    .cells = {.title_column = 0, .record_columns = 5, .record_guard = true},
};

} // namespace

const Recipe kRecipe{
    .program = "fill-repeated-blocks",
    .summary = messages::TrNoop("Fills repeated blocks of a title table, a record table and a two-value table, appending a copy of the block for every further group."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::WholeRecipe,
    .field_capacity = kFieldCount,
    .run = [](FillJob& job) { FillGroups(job, kTitledBlocks); },
};

const Recipe kNamedRecipe{
    .program = "fill-repeated-blocks-named",
    .summary = messages::TrNoop("Fills repeated blocks of a record table and a two-value table, each group's title at the bookmark Name, appending a copy of the block for every further group."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::SelectAndType,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::WholeRecipe,
    .field_capacity = kFieldCount,
    .run = [](FillJob& job) { FillGroups(job, kNamedBlocks); },
};

} // namespace fill::repeated_blocks
