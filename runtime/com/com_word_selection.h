#pragma once
// The selection in the opened document's window over late binding: every call throws
// AutomationError naming the Word call when any member of its chain fails.
#include "runtime/com/late_bound_object.h"
#include "runtime/word_automation.h"

#include <string>
#include <vector>

namespace fill::com {

class ComWordApplication;

class ComWordSelection : public WordSelection {
public:
    explicit ComWordSelection(ComWordApplication& application) : application_(application) {}

    void TypeText(std::string_view text) override;
    void TypeParagraph() override;
    void InsertRowsBelow(int count) override;
    void InsertRows(int count) override;
    void SelectRow() override;
    void MoveDown(WdUnit unit, int count, WdExtend extend) override;
    void MoveUp(WdUnit unit, int count, WdExtend extend) override;
    void MoveRight(WdUnit unit, int count, WdExtend extend) override;
    void MoveEnd(WdUnit unit, int count) override;
    void EndKey(WdUnit unit) override;
    void Collapse(WdCollapse direction) override;
    void Delete(WdUnit unit, int count) override;
    void Copy() override;
    void Paste() override;
    void PasteAndFormat(int type) override;
    void WholeStory() override;
    void SetFontSubscript(int value) override;
    void SetFontSuperscript(int value) override;
    void InsertSymbol(int character_number, std::string_view font, bool unicode) override;

private:
    // Selection.method(args), failures named by call.
    void Call(const std::string& call, std::string_view method, std::vector<Value> args);
    // Selection.MoveDown/MoveUp/MoveRight(Unit, Count, Extend).
    void Move(std::string_view method, WdUnit unit, int count, WdExtend extend);
    // Selection.Font.property := value.
    void PutFont(std::string_view property, int value);

    ComWordApplication& application_;
};

} // namespace fill::com
