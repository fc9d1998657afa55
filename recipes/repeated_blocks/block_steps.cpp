#include "recipes/repeated_blocks/block_steps.h"
#include "messages/translation.h"

#include <string>

namespace fill::repeated_blocks {

namespace {

// Cell(row, column).Select, then Selection.Delete: the cell keeps its paragraph, loses its text.
void EmptyCell(FillJob& job, int table, int row, int column)
{
    job.Document().TableCellSelect(table, row, column);
    job.Selection().Delete(WdUnit::Character, 1);
}

} // namespace

void AppendBlockCopy(FillJob& job, int block, BlockExtent value_extent, const GroupCells& cells)
{
    const int template_title_table = TitleTableOfBlock(0);
    job.Pump();
    DuplicateTableBlock(job, template_title_table, BlockExtent::WholeTable);
    DuplicateTableBlock(job, template_title_table + 1, BlockExtent::FirstTwoRows);
    DuplicateTableBlock(job, template_title_table + 2, value_extent);

    // The copies carry what the first group wrote. A later group that leaves a cell empty (no
    // record lines, a short record, an empty value) must not show the first group's value there.
    const int title_table = TitleTableOfBlock(block);
    if (cells.title_column > 0)
        EmptyCell(job, title_table, 1, cells.title_column);
    auto empty_record_row = [&] {
        for (int column = 1; column <= cells.record_columns; ++column)
            EmptyCell(job, title_table + 1, kFirstRecordRow, column);
    };
    if (cells.record_guard)
        job.Guard(messages::TrContext("step of the fill", "copied record row of table {1}", title_table + 1), empty_record_row);
    else
        empty_record_row();
    EmptyCell(job, title_table + 2, 1, 2);
    EmptyCell(job, title_table + 2, 2, 2);
    job.Pump();
}

} // namespace fill::repeated_blocks
