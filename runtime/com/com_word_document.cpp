/*
 * Walks Word's object model from the kept Document to a bookmark, table or cell. Each public
 * method runs its whole chain inside Calling, so a failure at any link is reported under one call
 * name. Bookmarks and tables are looked up afresh on every call, and the Select methods leave
 * their result only in Word's own selection.
 */
#include "runtime/com/com_word_document.h"

#include "runtime/com/com_word_application.h"
#include "runtime/com/late_bound_calls.h"

#include <string>

namespace fill::com {

namespace {

// Document.Bookmarks.Item(name)
ObjectRef Bookmark(ComWordApplication& application, std::string_view name)
{
    // Has no Calling of its own, so it must run inside a caller's, which names a failed lookup.
    ObjectRef bookmarks = PropertyObject(application.Document(), "Bookmarks");
    return ItemObject(*bookmarks, {std::string(name)});
}

// Document.Tables.Item(table)
ObjectRef Table(ComWordApplication& application, int table)
{
    // Word numbers tables from 1 in document order, so a number holds only until tables are added
    // or removed ahead of it: after two are pasted before table 5, that one is table 7.
    ObjectRef tables = PropertyObject(application.Document(), "Tables");
    return ItemObject(*tables, {std::int32_t{table}});
}

} // namespace

void ComWordDocument::Select()
{
    Calling("ActiveDocument.Select", [&] { CallMethod(application_.Document(), "Select"); });
}

bool ComWordDocument::BookmarksExists(std::string_view name)
{
    return Calling(CallName("Bookmarks.Exists", name), [&] {
        ObjectRef bookmarks = PropertyObject(application_.Document(), "Bookmarks");
        // Exists answers false for a missing bookmark, where Item would fail.
        return MethodBool(*bookmarks, "Exists", {std::string(name)});
    });
}

void ComWordDocument::BookmarkRangeInsertAfter(std::string_view name, std::string_view text)
{
    Calling(CallName("Bookmarks.Item", name) + ".Range.InsertAfter", [&] {
        ObjectRef range = PropertyObject(*Bookmark(application_, name), "Range");
        CallMethod(*range, "InsertAfter", {std::string(text)});
    });
}

void ComWordDocument::BookmarkSelect(std::string_view name)
{
    Calling(CallName("Bookmarks.Item", name) + ".Select",
            [&] { CallMethod(*Bookmark(application_, name), "Select"); });
}

void ComWordDocument::TableSelect(int table)
{
    Calling(CallName("Tables.Item", {table}) + ".Select", [&] { CallMethod(*Table(application_, table), "Select"); });
}

void ComWordDocument::TableCellSelect(int table, int row, int column)
{
    Calling(CallName("Tables.Item", {table}) + CallName(".Cell", {row, column}) + ".Select", [&] {
        // A cell the table lacks fails here, before Select moves the selection.
        ObjectRef cell = MethodObject(*Table(application_, table), "Cell", {std::int32_t{row}, std::int32_t{column}});
        CallMethod(*cell, "Select");
    });
}

int ComWordDocument::TableRowsCount(int table)
{
    return Calling(CallName("Tables.Item", {table}) + ".Rows.Count", [&] {
        ObjectRef rows = PropertyObject(*Table(application_, table), "Rows");
        return static_cast<int>(PropertyInt(*rows, "Count"));
    });
}

} // namespace fill::com
