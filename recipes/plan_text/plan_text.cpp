#include "recipes/plan_text/plan_text.h"

#include "recipes/plan_text/plan_text_steps.h"
#include "runtime/fill_operations.h"
#include "runtime/loop_progress.h"
#include "messages/translation.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace fill::plan_text {

namespace {

// A cell that receives a preamble line.
struct PreambleCell {
    int table;
    int row;
    int column;
};

// Sections "4" to "10": record lines into their tables, ΔP after the records of "6" and "8".
void RecordSections(FillJob& job)
{
    RecordSection(job, "4", 5, 3);
    RecordSection(job, "5", 6, 3);
    DeltaPSection(job, "6", 8, 4, DeltaP::Always);
    RecordSection(job, "7", 7, 4);
    DeltaPSection(job, "8", 9, 5, DeltaP::UnlessDash);
    RecordSection(job, "9", 36, 3);
    RecordSection(job, "10", 3, 3);
}

// The section's preamble lines, one per cell, taken by position: the first is the current line,
// the others are read. A line beginning with "#" is typed as text.
void PreambleLines(FillJob& job, std::initializer_list<PreambleCell> cells)
{
    DataFile& data = job.Data();
    bool first = true;
    for (const PreambleCell& cell : cells) {
        if (!first)
            data.ReadCurrent();
        first = false;
        TypeIntoCell(job, cell.table, cell.row, cell.column, data.Current());
        job.Pump();
    }
}

// Reads the line after the preamble: the body's first line.
void StartBody(FillJob& job) { job.Data().ReadCurrent(); }

// Blocks of `size` lines, up to the end marker after a block: line k of every block into cell
// (k + 1, 3), each block over the one before. The lines of a block are taken by position, an end
// marker among them too.
void FillCellBlock(FillJob& job, int table, int size)
{
    DataFile& data = job.Data();
    LoopProgress blocks(data, messages::TrContext("loop over the data file", "line block"));
    while (!data.IsEndMarker()) {
        blocks.BeginTurn(table);
        std::vector<std::string> block{data.Current()};
        for (int k = 2; k <= size; ++k)
            block.push_back(data.ReadValue());
        data.ReadCurrent();
        for (int k = 1; k <= size; ++k)
            TypeIntoCell(job, table, k + 1, 3, block[static_cast<std::size_t>(k - 1)]);
        job.Pump();
    }
}

// A section of preamble lines and then record lines, fields 1..columns into the body table.
void RecordsAfterPreamble(FillJob& job, std::string_view code, std::initializer_list<PreambleCell> preamble,
                          int table, int columns)
{
    FindSection(job, code);
    PreambleLines(job, preamble);
    StartBody(job);
    FillRecordRows(job, table, columns, kFieldCount);
}

// A section of one preamble line and then blocks of `size` lines into column 3 of the body table.
void BlocksAfterPreamble(FillJob& job, std::string_view code, PreambleCell preamble, int table, int size)
{
    FindSection(job, code);
    PreambleLines(job, {preamble});
    StartBody(job);
    FillCellBlock(job, table, size);
}

// Section "36": the existing lot's cadastral number into table 34 and after KadNumberLotExist,
// then its records into table 35.
void ExistingLotSection(FillJob& job)
{
    FindSection(job, "36");
    const std::string number = job.Data().Current();
    const int number_line = job.Data().LineNumber();
    PreambleLines(job, {{34, 2, 2}});
    job.InsertIntoBookmarkName("KadNumberLotExist", number, number_line);
    StartBody(job);
    FillRecordRows(job, 35, 3, kFieldCount);
}

// The two lines after section "36": the existing lot's address and the conclusion. A file that
// ends before them gives both bookmarks empty text.
void ClosingLines(FillJob& job)
{
    ValueLine(job, {"AddressLotExist"});
    ValueLine(job, {"Conclusion"});
}

// Sections "11" to "15" and "31" to "36", then the closing lines.
void CellSections(FillJob& job)
{
    RecordsAfterPreamble(job, "11", {{11, 1, 2}}, 12, 5);
    RecordsAfterPreamble(job, "12", {{13, 2, 2}}, 14, 4);
    RecordsAfterPreamble(job, "13", {{15, 2, 2}, {16, 1, 2}}, 17, 4);
    BlocksAfterPreamble(job, "14", {18, 2, 2}, 19, 7);
    RecordsAfterPreamble(job, "15", {{20, 2, 2}}, 21, 4);
    RecordsAfterPreamble(job, "31", {{23, 1, 2}}, 24, 7);
    RecordsAfterPreamble(job, "32", {{25, 2, 2}}, 26, 4);
    RecordsAfterPreamble(job, "33", {{27, 2, 2}, {28, 1, 2}}, 29, 5);
    BlocksAfterPreamble(job, "34", {30, 2, 2}, 31, 6);
    RecordsAfterPreamble(job, "35", {{32, 2, 2}}, 33, 5);
    ExistingLotSection(job);
    ClosingLines(job);
}

void Run(FillJob& job)
{
    GeneralInformation(job);
    RecordSections(job);
    CellSections(job);
}

} // namespace

const Recipe kRecipe{
    .program = "fill-plan-text",
    .summary = messages::TrNoop("Fills the text part of a boundary plan: general information, the section tables with the delta-P accuracy formula, line blocks and the conclusion."),
    .open_form = OpenForm::TwelveArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::NothingRead,
    .guard = RecipeGuard::WholeRecipe,
    .field_capacity = kFieldCount,
    .run = Run,
};

} // namespace fill::plan_text
