#include "recipes/table_blocks/block_sections.h"

#include "runtime/loop_progress.h"
#include "runtime/text_encoding.h"
#include "messages/translation.h"

#include <string>
#include <vector>

namespace fill::table_blocks {

void ReadKind(FillJob& job)
{
    if (!job.Data().Current().empty())
        job.kind = job.Data().KindDigit();
}

void InsertBlockCopy(FillJob& job, int header_template, int rows_template, int next_table)
{
    WordDocument& document = job.Document();
    WordSelection& selection = job.Selection();

    // The header table, pasted between two fresh empty paragraphs above table N; deleting the
    // mark of the lower one joins it with what stood above N, so the copy is N's neighbour
    // without touching it.
    document.TableSelect(header_template);
    selection.Copy();
    document.TableSelect(next_table);
    selection.MoveUp(WdUnit::Line, 1, WdExtend::Omitted);
    selection.TypeParagraph();
    selection.TypeParagraph();
    selection.MoveUp(WdUnit::Line, 1, WdExtend::Omitted);
    selection.Paste();
    selection.Delete(WdUnit::Character, 1);

    // The heading row and first record row of the rows table, the same way below the copy.
    document.TableCellSelect(rows_template, 1, 1);
    selection.SelectRow();
    selection.MoveDown(WdUnit::Line, 1, WdExtend::Extend);
    selection.Copy();
    document.TableSelect(next_table);
    selection.MoveDown(WdUnit::Line, 1, WdExtend::Omitted);
    selection.TypeParagraph();
    selection.TypeParagraph();
    selection.MoveUp(WdUnit::Line, 1, WdExtend::Omitted);
    selection.Paste();
    selection.Delete(WdUnit::Character, 1);
}

bool FillHeaderBlock(FillJob& job, TableNumbers& numbers, int columns, int count)
{
    DataFile& data = job.Data();
    if (job.kind == 1) {
        const int table = numbers.table;
        TypeIntoCell(job, table, 1, 2, data.ReadValue());
        TypeIntoCell(job, table, 2, 2, data.ReadValue());
        data.ReadCurrent();
        FillCountedRows(job, table + 1, 2, columns, count);
    }
    ReadKind(job);
    if (job.kind != 1)
        return false;
    InsertBlockCopy(job, numbers.template_table - 1, numbers.template_table, numbers.table + 2);
    numbers.table += 2;
    return true;
}

void FillHeaderBlocks(FillJob& job, TableNumbers& numbers, int columns, int count)
{
    LoopProgress blocks(job.Data(), messages::TrContext("loop over the data file", "section 1 block"));
    do {
        blocks.BeginTurn(numbers.table);
    } while (FillHeaderBlock(job, numbers, columns, count));
}

void FillHeaderAndRowsSection(FillJob& job, TableNumbers& numbers, int kind, CountedRowsOptions options)
{
    if (job.kind != kind)
        return;
    DataFile& data = job.Data();
    numbers.table += 2;
    const std::string line_a = data.ReadValue();
    data.ReadCurrent();
    TypeIntoCell(job, numbers.table, 2, 2, line_a);
    FillCountedRows(job, numbers.table + 1, 2, 4, 7, options);
}

void FillGroupedSection(FillJob& job, TableNumbers& numbers, int line_a_row)
{
    if (job.kind != 3)
        return;
    DataFile& data = job.Data();
    numbers.template_table = numbers.table;
    TypeIntoCell(job, numbers.table - 2, line_a_row, 2, data.ReadValue());
    data.ReadCurrent();
    // The first group header is taken whatever its first character; "$" starts every later one.
    LoopProgress groups(data, messages::TrContext("loop over the data file", "group"));
    while (!data.StartsWith('#')) {
        groups.BeginTurn(numbers.table);
        const std::string group_header(WithoutFirstCharacter(data.Current()));
        TypeIntoCell(job, numbers.table - 1, 1, 2, group_header);
        data.ReadCurrent();
        FillCountedRows(job, numbers.table, 2, 5, 7, {.further_end_marker = '$'});
        if (data.StartsWith('$')) {
            InsertBlockCopy(job, numbers.template_table - 1, numbers.template_table, numbers.table + 1);
            numbers.table += 2;
        }
    }
}

void SkipSection(FillJob& job)
{
    if (job.kind != 3)
        return;
    DataFile& data = job.Data();
    data.ReadValue();
    data.ReadCurrent();
    LoopProgress lines(data, messages::TrContext("loop over the data file", "skipped line"));
    while (!data.StartsWith('#')) {
        lines.BeginTurn();
        data.ReadCurrent();
    }
}

void FillValueSection(FillJob& job, TableNumbers& numbers, int first_move, std::span<const int> rows)
{
    if (job.kind != 4)
        return;
    DataFile& data = job.Data();
    const std::string line_a = data.ReadValue();
    std::vector<std::string> values{data.ReadValue()};
    numbers.table += first_move;
    TypeIntoCell(job, numbers.table, 2, 2, line_a);
    numbers.table += 1;
    while (values.size() < rows.size())
        values.push_back(data.ReadValue());
    data.ReadCurrent();
    for (std::size_t i = 0; i < rows.size(); ++i)
        TypeIntoCell(job, numbers.table, rows[i], 3, values[i]);
}

std::string_view WithoutFirstCharacter(std::string_view line)
{
    if (line.empty())
        return line;
    std::size_t length = 1;
    while (length < line.size() && IsUtf8Continuation(line[length]))
        ++length;
    return line.substr(length);
}

} // namespace fill::table_blocks
