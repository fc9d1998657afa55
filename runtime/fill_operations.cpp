#include "runtime/fill_operations.h"

#include "runtime/loop_progress.h"

#include "messages/translation.h"

#include <string>

namespace fill {

void ValueLine(FillJob& job, std::initializer_list<std::string_view> bookmarks)
{
    const std::string value = job.Data().ReadValue();
    job.Pump();
    for (std::string_view name : bookmarks)
        job.InsertIntoBookmarkName(name, value);
}

void TypeIntoCell(FillJob& job, int table, int row, int column, std::string_view text)
{
    job.Document().TableCellSelect(table, row, column);
    job.Selection().TypeText(text);
    job.ValueWritten();
}

int LastRowIndex(FillJob& job, int table) { return job.Document().TableRowsCount(table); }

void AppendRowBelow(FillJob& job) { job.Selection().InsertRowsBelow(1); }

void FillRecordRows(FillJob& job, int table, int columns, int count, const AfterRecord& after_record)
{
    DataFile& data = job.Data();
    FieldList& fields = job.Fields();
    LoopProgress records(data, messages::TrContext("loop over the data file", "record"));
    while (!data.IsEndMarker()) {
        records.BeginTurn(table);
        SplitFields(data.Current(), count, fields);
        const int row = LastRowIndex(job, table);
        for (int column = 1; column <= columns; ++column)
            TypeIntoCell(job, table, row, column, fields[column]);
        if (after_record)
            after_record(fields);
        data.ReadCurrent();
        if (!data.IsEndMarker())
            AppendRowBelow(job);
    }
}

namespace {

bool EndsCountedRows(const DataFile& data, char further_end_marker)
{
    return data.IsEndMarker() || (further_end_marker != 0 && data.StartsWith(further_end_marker));
}

} // namespace

int FillCountedRows(FillJob& job, int table, int first_row, int columns, int count, CountedRowsOptions options)
{
    DataFile& data = job.Data();
    FieldList& fields = job.Fields();
    int row = first_row;
    LoopProgress records(data, messages::TrContext("loop over the data file", "record"));
    while (!EndsCountedRows(data, options.further_end_marker)) {
        records.BeginTurn(table);
        SplitFields(data.Current(), count, fields);
        auto type_record = [&] {
            for (int column = 1; column <= columns; ++column)
                TypeIntoCell(job, table, row, column, fields[column]);
        };
        if (options.record_guard)
            job.Guard(messages::TrContext("step of the fill", "record at line {1}", data.LineNumber()), type_record);
        else
            type_record();
        ++row;
        job.Pump();
        data.ReadCurrent(options.end_of_data_check ? EndCheck::Apply : EndCheck::None);
        if (!EndsCountedRows(data, options.further_end_marker))
            AppendRowBelow(job);
        job.Pump();
    }
    return row;
}

void DuplicateTableBlock(FillJob& job, int table, BlockExtent extent)
{
    WordSelection& selection = job.Selection();
    if (extent == BlockExtent::WholeTable) {
        job.Document().TableSelect(table);
    } else {
        job.Document().TableCellSelect(table, 1, 1);
        job.Pump();
        selection.SelectRow();
        job.Pump();
        selection.MoveDown(WdUnit::Line, 1, WdExtend::Extend);
    }
    job.Pump();
    selection.Copy();
    job.Pump();
    selection.EndKey(WdUnit::Story);
    job.Pump();
    selection.TypeParagraph();
    job.Pump();
    selection.Paste();
    job.Pump();
}

void TypeSubscript(FillJob& job, std::string_view text)
{
    WordSelection& selection = job.Selection();
    selection.SetFontSubscript(1);
    selection.TypeText(text);
    selection.SetFontSubscript(0);
}

void TypeSuperscript(FillJob& job, std::string_view text)
{
    WordSelection& selection = job.Selection();
    selection.SetFontSuperscript(1);
    selection.TypeText(text);
    selection.SetFontSuperscript(0);
}

void TypeSymbol(FillJob& job, int code)
{
    job.Selection().InsertSymbol(code - 4096, "Symbol", true);
}

} // namespace fill
