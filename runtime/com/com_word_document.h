#pragma once
// The opened document over late binding: every call starts from the Document that
// Documents.Open gave and throws AutomationError naming the Word call when any member of its
// chain fails.
#include "runtime/word_automation.h"

namespace fill::com {

class ComWordApplication;

class ComWordDocument : public WordDocument {
public:
    explicit ComWordDocument(ComWordApplication& application) : application_(application) {}

    void Select() override;
    bool BookmarksExists(std::string_view name) override;
    void BookmarkRangeInsertAfter(std::string_view name, std::string_view text) override;
    void BookmarkSelect(std::string_view name) override;
    void TableSelect(int table) override;
    void TableCellSelect(int table, int row, int column) override;
    int TableRowsCount(int table) override;

private:
    ComWordApplication& application_;
};

} // namespace fill::com
