#pragma once
// The operations the recipes write with: each a fixed sequence of Word calls on the active
// document and the selection. Word failures throw AutomationError; data errors throw DataError.
#include "runtime/data_file.h"
#include "runtime/fill_job.h"

#include <functional>
#include <initializer_list>
#include <string_view>

namespace fill {

// Reads the next line (no end-of-data check), runs the message pump, and writes the line at each
// bookmark in order with InsertIntoBookmarkName; absent bookmarks are skipped, and an empty list
// drops the line.
void ValueLine(FillJob& job, std::initializer_list<std::string_view> bookmarks);

// The record loops below go round only after a turn has read a new current line (see
// runtime/loop_progress.h); one that would not throws StalledLoop, which ends the recipe.

// Tables.Item(table).Cell(row, column).Select, then Selection.TypeText(text); throws for a missing cell.
void TypeIntoCell(FillJob& job, int table, int row, int column, std::string_view text);
// Tables.Item(table).Rows.Count, the index of the table's last row; throws for a missing table.
int LastRowIndex(FillJob& job, int table);
// Selection.InsertRowsBelow(1): one empty row below the selection's row; throws outside a table.
void AppendRowBelow(FillJob& job);

// Called after a record's fields are typed, before the next line is read.
using AfterRecord = std::function<void(const FieldList& fields)>;

// From the current line up to the next end marker: each record split with `count` and typed
// into columns 1..columns of the table's last row, a row appended before every further record.
// An end marker as the current line writes nothing; an empty line is a DataError.
void FillRecordRows(FillJob& job, int table, int columns, int count, const AfterRecord& after_record = {});

struct CountedRowsOptions {
    bool end_of_data_check = false;  // the read after each record applies the end-of-data check
    bool record_guard = false;       // a failing cell skips only the rest of its record
    char further_end_marker = 0;     // a line starting with this also ends the loop ("$")
};

// As FillRecordRows, but rows are counted from first_row instead of asked for; returns the row
// after the last one written.
int FillCountedRows(FillJob& job, int table, int first_row, int columns, int count,
                    CountedRowsOptions options = {});

// What DuplicateTableBlock copies of its template table.
enum class BlockExtent { WholeTable, FirstTwoRows };

// Appends a copy of the template table (whole, or its first two rows) at the end of the
// document, where it becomes the last table; throws for a missing table.
void DuplicateTableBlock(FillJob& job, int table, BlockExtent extent);

// Types text in subscript, switching subscript off after it.
void TypeSubscript(FillJob& job, std::string_view text);
// Types text in superscript, switching superscript off after it.
void TypeSuperscript(FillJob& job, std::string_view text);
// Inserts a character of the Windows "Symbol" font (code 0 to 255) as a symbol.
void TypeSymbol(FillJob& job, int code);

} // namespace fill
