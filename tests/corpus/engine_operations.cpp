#include "corpus/engine_operations.h"

#include <exception>

namespace corpus_testing {

namespace {

using engine::Unit;

// Runs one operation; what it throws becomes a line "<what>: <message>".
template <class Operation>
void Attempt(std::vector<std::string>& failures, const std::string& what, Operation operation)
{
    try {
        operation();
    } catch (const std::exception& error) {
        failures.push_back(what + ": " + error.what());
    }
}

void EditTable(engine::Document& document, int table, std::vector<std::string>& failures)
{
    engine::Selection& selection = document.Selection();
    const std::string name = "table " + std::to_string(table) + ": ";
    Attempt(failures, name + "copy it whole and paste it at the end", [&] {
        document.SelectTable(table);
        selection.Copy();
        selection.EndKey(Unit::Story);
        selection.Paste();
    });
    Attempt(failures, name + "copy its first two rows and paste them below it", [&] {
        document.SelectCell(table, 1, 1);
        selection.SelectRow();
        if (document.TableRowCount(table) > 1)
            selection.MoveDown(Unit::Line, 1, true);
        selection.Copy();
        document.SelectTable(table);
        selection.Collapse(false);
        selection.Paste();
    });
    Attempt(failures, name + "type into every cell of its first row", [&] {
        for (int column = 1; column <= document.CellCount(table, 1); ++column) {
            document.SelectCell(table, 1, column);
            selection.TypeText("Ячейка " + std::to_string(column));
        }
    });
    Attempt(failures, name + "insert a row below its last row", [&] {
        document.SelectCell(table, document.TableRowCount(table), 1);
        selection.InsertRowsBelow(1);
    });
}

void EditBookmark(engine::Document& document, const std::string& bookmark, std::vector<std::string>& failures)
{
    // Text after it first: typing over a bookmark that encloses text removes it, as in Word.
    Attempt(failures, "bookmark " + bookmark + ": insert text after it",
            [&] { document.BookmarkInsertAfter(bookmark, " после закладки"); });
    Attempt(failures, "bookmark " + bookmark + ": type over it", [&] {
        document.SelectBookmark(bookmark);
        document.Selection().TypeText("Закладка");
    });
}

} // namespace

std::vector<std::string> EditEveryTableAndBookmark(engine::Document& document)
{
    std::vector<std::string> failures;
    // Tables pasted at the end come after the original ones, so indexes 1..n stay the originals.
    const int tables = document.TableCount();
    for (int table = 1; table <= tables; ++table)
        EditTable(document, table, failures);
    for (const std::string& bookmark : document.BookmarkNames())
        if (document.BookmarkExists(bookmark))  // typing over another may have removed it
            EditBookmark(document, bookmark, failures);
    return failures;
}

} // namespace corpus_testing
