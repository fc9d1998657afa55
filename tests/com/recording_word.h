#pragma once
// A recording stand-in for Word's object model behind the late-bound abstraction. Every
// Invoke is recorded as one line:
//   get  <receiver>.<Name>            property get (arguments in parentheses when there are any)
//   call <receiver>.<Name>(<args>)    method
//   put  <receiver>.<Name> = <value>  property put
//   call|get <receiver>.<Name>(<args>)  method or property get, as Invoke allows (Item)
// where <receiver> is the expression that produced the object ("Application.Options"); the
// document Documents.Open gives is "Document" ("Document.ActiveWindow.Selection.Font").
// Arguments print as: "text", 12, true/false, - (omitted), empty, <object>.
#include "runtime/com/late_bound_object.h"
#include "runtime/errors.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace com_testing {

using fill::com::InvokeKind;
using fill::com::LateBoundObject;
using fill::com::ObjectRef;
using fill::com::Value;

inline std::string Text(const Value& value)
{
    struct Printer {
        std::string operator()(std::monostate) const { return "empty"; }
        std::string operator()(fill::com::Omitted) const { return "-"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const ObjectRef&) const { return "<object>"; }
    };
    return std::visit(Printer{}, value);
}

inline std::string ArgumentList(const std::vector<Value>& args)
{
    std::string text = "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        text += (i ? ", " : "") + Text(args[i]);
    return text + ")";
}

class RecordingWord;

class RecordingObject : public LateBoundObject {
public:
    RecordingObject(RecordingWord& word, std::string expression) : word_(word), expression_(std::move(expression)) {}
    Value Invoke(std::string_view name, InvokeKind kind, std::vector<Value> args) override;

private:
    RecordingWord& word_;
    std::string expression_;
};

// The recorded calls, the answers to give, and every object handed out.
class RecordingWord {
public:
    // Results by member name, in place of the default: a new object for every property get and
    // for the methods that give one (Item, Cell, Open), nothing otherwise.
    // Word's own settings start as a Word started afresh has them: every alert shown
    // (wdAlertsAll), macros enabled (msoAutomationSecurityLow), typing replacing the selection,
    // no document open (Count 0, which Rows.Count also gives unless a test says otherwise).
    std::map<std::string, Value, std::less<>> results{{"DisplayAlerts", std::int32_t{-1}},
                                                      {"AutomationSecurity", std::int32_t{1}},
                                                      {"ReplaceSelection", true},
                                                      {"Count", std::int32_t{0}}};
    // Members whose calls fail with AutomationError(member, "refused by the fake").
    std::set<std::string, std::less<>> failing;
    std::vector<std::string> calls;

    // The Application object; the test keeps it, so it never counts as an intermediate.
    const std::shared_ptr<RecordingObject> application = std::make_shared<RecordingObject>(*this, "Application");

    // How many of the objects handed out by calls are still referenced.
    int LiveIntermediates() const
    {
        return static_cast<int>(std::count_if(handed_out_.begin(), handed_out_.end(),
                                              [](const auto& object) { return !object.expired(); }));
    }

    Value Answer(const std::string& expression, std::string_view name, InvokeKind kind, const std::vector<Value>& args)
    {
        const std::string member = expression + "." + std::string(name);
        switch (kind) {
        case InvokeKind::PropertyGet:
            calls.push_back("get " + member + (args.empty() ? "" : ArgumentList(args)));
            break;
        case InvokeKind::Method:
            calls.push_back("call " + member + ArgumentList(args));
            break;
        case InvokeKind::MethodOrPropertyGet:
            calls.push_back("call|get " + member + ArgumentList(args));
            break;
        case InvokeKind::PropertyPut:
            calls.push_back("put " + member + " = " + (args.size() == 1 ? Text(args[0]) : ArgumentList(args)));
            break;
        }
        if (failing.contains(name))
            throw fill::AutomationError(std::string(name), "refused by the fake");
        if (auto result = results.find(name); result != results.end())
            return result->second;
        const bool gives_object = kind == InvokeKind::PropertyGet || kind == InvokeKind::MethodOrPropertyGet ||
                                  (kind == InvokeKind::Method && (name == "Cell" || name == "Open"));
        if (!gives_object)
            return {};
        auto child = std::make_shared<RecordingObject>(
            *this, name == "Open" ? "Document"
                                  : member + (kind != InvokeKind::PropertyGet || !args.empty() ? ArgumentList(args) : ""));
        handed_out_.push_back(child);
        return ObjectRef(child);
    }

private:
    std::vector<std::weak_ptr<LateBoundObject>> handed_out_;
};

inline Value RecordingObject::Invoke(std::string_view name, InvokeKind kind, std::vector<Value> args)
{
    return word_.Answer(expression_, name, kind, args);
}

// Recorded lines, in order.
using Lines = std::vector<std::string>;

inline const std::string kAD = "Document";
inline const std::string kSel = "Document.ActiveWindow.Selection";

// The line of one call on the document's selection.
inline Lines OnSelection(const std::string& call) { return {"call " + kSel + "." + call}; }

// The parts one after the other.
inline Lines Joined(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace com_testing
