/*
 * Drives the selection in the opened document's window. The methods build a call name and
 * positional arguments, then go through Call, Move or PutFont, which fetch the selection inside
 * Calling, so having no open document fails under the same name as a refused call. The position
 * lives in Word: each call acts where the one before left the selection, so the order of calls
 * matters.
 */
#include "runtime/com/com_word_selection.h"

#include "runtime/com/com_word_application.h"
#include "runtime/com/late_bound_calls.h"

#include <utility>

namespace fill::com {

namespace {

Value Int(int value) { return std::int32_t{value}; }
// The enumerator's number goes to Word as it is, so WdUnit must keep the values of Word's own
// constants.
Value Int(WdUnit unit) { return std::int32_t{static_cast<int>(unit)}; }

// wdExtend, or the argument left out for a plain move.
Value Extend(WdExtend extend)
{
    if (extend == WdExtend::Omitted)
        return Omitted{};
    return std::int32_t{static_cast<int>(extend)};
}

std::string Selection(std::string_view member) { return "Selection." + std::string(member); }

} // namespace

void ComWordSelection::Call(const std::string& call, std::string_view method, std::vector<Value> args)
{
    // The lambda moves args away, so it can run only once per Call.
    Calling(call, [&] {
        CallMethod(application_.DocumentSelection(), method, std::move(args));
    });
}

void ComWordSelection::Move(std::string_view method, WdUnit unit, int count, WdExtend extend)
{
    std::string call = CallName(Selection(method), {static_cast<int>(unit), count});
    // Changes only the name used in errors, putting the third argument before the closing bracket:
    // a name ending in "5, 1)" becomes "5, 1, 1)". Word gets the real argument from Extend below.
    if (extend == WdExtend::Extend)
        call.insert(call.size() - 1, ", 1");
    Call(call, method, {Int(unit), Int(count), Extend(extend)});
}

void ComWordSelection::PutFont(std::string_view property, int value)
{
    Calling("Selection.Font." + std::string(property), [&] {
        // Font is fetched on each call, so the value applies to what is selected now.
        ObjectRef font = PropertyObject(application_.DocumentSelection(), "Font");
        PutProperty(*font, property, Int(value));
    });
}

void ComWordSelection::TypeText(std::string_view text)
{
    // Typing replaces selected text only while Options.ReplaceSelection is on, which DocumentsOpen
    // tries to ensure. The call name leaves out the text being typed.
    Call(Selection("TypeText"), "TypeText", {std::string(text)});
}

void ComWordSelection::TypeParagraph() { Call(Selection("TypeParagraph"), "TypeParagraph", {}); }

void ComWordSelection::InsertRowsBelow(int count)
{
    Call(CallName(Selection("InsertRowsBelow"), {count}), "InsertRowsBelow", {Int(count)});
}

void ComWordSelection::InsertRows(int count)
{
    Call(CallName(Selection("InsertRows"), {count}), "InsertRows", {Int(count)});
}

void ComWordSelection::SelectRow() { Call(Selection("SelectRow"), "SelectRow", {}); }

void ComWordSelection::MoveDown(WdUnit unit, int count, WdExtend extend) { Move("MoveDown", unit, count, extend); }

void ComWordSelection::MoveUp(WdUnit unit, int count, WdExtend extend) { Move("MoveUp", unit, count, extend); }

void ComWordSelection::MoveRight(WdUnit unit, int count, WdExtend extend) { Move("MoveRight", unit, count, extend); }

void ComWordSelection::MoveEnd(WdUnit unit, int count)
{
    // Moves only the end, so a positive count makes the selection grow while its start stays put.
    Call(CallName(Selection("MoveEnd"), {static_cast<int>(unit), count}), "MoveEnd", {Int(unit), Int(count)});
}

void ComWordSelection::EndKey(WdUnit unit)
{
    // With Extend omitted, the selection collapses to the end of the unit instead of stretching to
    // it.
    Call(CallName(Selection("EndKey"), {static_cast<int>(unit)}), "EndKey", {Int(unit), Omitted{}});
}

void ComWordSelection::Collapse(WdCollapse direction)
{
    const int value = static_cast<int>(direction);
    Call(CallName(Selection("Collapse"), {value}), "Collapse", {Int(value)});
}

void ComWordSelection::Delete(WdUnit unit, int count)
{
    Call(CallName(Selection("Delete"), {static_cast<int>(unit), count}), "Delete", {Int(unit), Int(count)});
}

void ComWordSelection::Copy() { Call(Selection("Copy"), "Copy", {}); }

void ComWordSelection::Paste() { Call(Selection("Paste"), "Paste", {}); }

void ComWordSelection::PasteAndFormat(int type)
{
    // Word's reference lists PasteAndFormat as not supported: where Word refuses it, Paste pastes
    // the same clipboard, as DuplicateTableBlock does, instead of losing the paste.
    try {
        Call(CallName(Selection("PasteAndFormat"), {type}), "PasteAndFormat", {Int(type)});
    } catch (const AutomationError&) {
        // Any AutomationError leads here, a missing document included; the type is then dropped,
        // and if Paste fails too, its error is the one the caller sees.
        Paste();
    }
}

void ComWordSelection::WholeStory() { Call(Selection("WholeStory"), "WholeStory", {}); }

void ComWordSelection::SetFontSubscript(int value) { PutFont("Subscript", value); }

void ComWordSelection::SetFontSuperscript(int value) { PutFont("Superscript", value); }

void ComWordSelection::InsertSymbol(int character_number, std::string_view font, bool unicode)
{
    // The omitted last argument is Bias, which Word then defaults.
    Call(CallName(Selection("InsertSymbol"), {character_number}) + " in " + std::string(font), "InsertSymbol",
         {Int(character_number), std::string(font), unicode, Omitted{}});
}

} // namespace fill::com
