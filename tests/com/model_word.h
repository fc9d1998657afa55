#pragma once
// A small model of Word behind the late-bound abstraction, stricter than the recording one.
// Members are Word's, with the invoke kind and the most arguments Word's type library gives
// them: a member Word lacks, a call of the wrong kind or one with too many arguments fails as
// Word's Invoke fails it. Documents have windows, one of them has the focus, and typing goes
// where Word would put it. And it behaves as a user's Word may: a prompt that waits inside Open
// unless alerts are off, a document macro that runs unless macros are off, typing that goes
// before the selection with ReplaceSelection off, a target open already, another document that
// takes the focus in the middle of a fill.
#include "runtime/com/late_bound_object.h"
#include "runtime/errors.h"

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

// How Word's Invoke refuses a call; the Windows fake turns these into its HRESULTs.
enum class Refusal { UnknownName, MemberNotFound, BadParamCount, Exception };

class ModelRefusal : public fill::AutomationError {
public:
    ModelRefusal(Refusal refusal, std::string member, const std::string& text)
        : AutomationError(std::move(member), text), refusal_(refusal) {}
    Refusal Kind() const { return refusal_; }

private:
    Refusal refusal_;
};

enum class ModelClass { Application, Documents, Document, Window, Selection, Font, Bookmarks, Bookmark, Range, Tables, Table, Cell, Rows, Options };

// One document as the model holds it.
struct ModelDocument {
    explicit ModelDocument(std::string name) : full_name(std::move(name)) {}
    std::string full_name;
    bool read_only = false;
    bool has_open_macro = false;  // an AutoOpen macro, which runs at Open unless macros are off
    std::set<std::string> bookmarks;
    int tables = 9;
    int rows = 3;
    std::string text;        // everything typed or inserted, in order
    int macro_runs = 0;
    bool selection_holds = false;  // the selection spans something (typing may replace it)
};

class ModelWord {
public:
    ModelWord();

    // Word's settings, as a Word started afresh has them.
    std::int32_t display_alerts = -1;      // wdAlertsAll
    std::int32_t automation_security = 1;  // msoAutomationSecurityLow: macros run
    bool replace_selection = true;
    bool visible = false;
    // Documents already open, and which one has the focus (-1: none).
    std::vector<ModelDocument> documents;
    int active = -1;

    // Behaviours asked for by a test.
    std::set<std::string> prompting_on_open;  // file names whose Open raises a prompt while alerts are on
    std::set<std::string> with_open_macro;    // file names whose document has an AutoOpen macro
    std::set<std::string> bookmarks_of_opened;  // the bookmarks of every document Open opens
    std::set<std::string> missing_files;        // file names Open cannot find
    std::set<std::string, std::less<>> refused;  // members refused as Word refuses them (ShowMe's "no Help topic")
    std::string prompt_waited;                // the file whose prompt waited in Word, if any
    int steal_focus_after_calls = -1;         // after that many more calls, a new document takes the focus
    std::vector<std::string> calls;           // "Class.Member" of every call Word accepted

    const std::shared_ptr<LateBoundObject> application;

    // The document named, or null.
    ModelDocument* Find(std::string_view full_name);

    Value Invoke(ModelClass type, int document, std::string_view payload, std::string_view name, InvokeKind kind,
                 std::vector<Value>& args);

private:
    ObjectRef Make(ModelClass type, int document, std::string payload = {});
    ModelDocument& Document(int index);
    void OnSelection(ModelDocument& document, std::string_view name, const std::vector<Value>& args);
};

class ModelObject : public LateBoundObject {
public:
    ModelObject(ModelWord& word, ModelClass type, int document, std::string payload)
        : word_(word), type_(type), document_(document), payload_(std::move(payload)) {}
    Value Invoke(std::string_view name, InvokeKind kind, std::vector<Value> args) override
    {
        return word_.Invoke(type_, document_, payload_, name, kind, args);
    }
    ModelClass Type() const { return type_; }

private:
    ModelWord& word_;
    ModelClass type_;
    int document_;  // the document the object belongs to, -1 for Application-wide objects
    std::string payload_;  // a bookmark's name, a table's or cell's numbers
};

// Word's members as its type library declares them: the invoke kind and the most arguments.
enum class Declared { Method, Get, GetPut };
struct ModelMember {
    Declared kind;
    std::size_t max_args;
    // The result is a class pointer (Document), which the Windows fake gives as VT_UNKNOWN.
    bool gives_class = false;
};

inline const std::map<std::string, ModelMember, std::less<>>& MembersOf(ModelClass type)
{
    using D = Declared;
    static const std::map<ModelClass, std::map<std::string, ModelMember, std::less<>>> members{
        {ModelClass::Application,
         {{"Documents", {D::Get, 0}}, {"ActiveDocument", {D::Get, 0, true}}, {"Selection", {D::Get, 0}},
          {"Options", {D::Get, 0}}, {"Visible", {D::GetPut, 0}}, {"DisplayAlerts", {D::GetPut, 0}},
          {"AutomationSecurity", {D::GetPut, 0}}, {"ShowMe", {D::Method, 0}}, {"Activate", {D::Method, 0}},
          {"Quit", {D::Method, 3}}}},
        {ModelClass::Documents, {{"Count", {D::Get, 0}}, {"Item", {D::Method, 1, true}}, {"Open", {D::Method, 16, true}}}},
        {ModelClass::Document,
         {{"Select", {D::Method, 0}}, {"Activate", {D::Method, 0}}, {"Bookmarks", {D::Get, 0}}, {"Tables", {D::Get, 0}},
          {"ActiveWindow", {D::Get, 0}}, {"FullName", {D::Get, 0}}}},
        {ModelClass::Window, {{"Selection", {D::Get, 0}}, {"Activate", {D::Method, 0}}}},
        {ModelClass::Selection,
         {{"TypeText", {D::Method, 1}}, {"TypeParagraph", {D::Method, 0}}, {"InsertRowsBelow", {D::Method, 1}},
          {"InsertRows", {D::Method, 1}}, {"SelectRow", {D::Method, 0}}, {"MoveDown", {D::Method, 3}},
          {"MoveUp", {D::Method, 3}}, {"MoveRight", {D::Method, 3}}, {"MoveEnd", {D::Method, 2}},
          {"EndKey", {D::Method, 2}}, {"Collapse", {D::Method, 1}}, {"Delete", {D::Method, 2}}, {"Copy", {D::Method, 0}},
          {"Paste", {D::Method, 0}}, {"PasteAndFormat", {D::Method, 1}}, {"WholeStory", {D::Method, 0}},
          {"InsertSymbol", {D::Method, 4}}, {"Font", {D::GetPut, 0}}}},
        {ModelClass::Font, {{"Subscript", {D::GetPut, 0}}, {"Superscript", {D::GetPut, 0}}}},
        {ModelClass::Bookmarks, {{"Exists", {D::Method, 1}}, {"Item", {D::Method, 1}}, {"Count", {D::Get, 0}}}},
        {ModelClass::Bookmark, {{"Range", {D::Get, 0}}, {"Select", {D::Method, 0}}}},
        {ModelClass::Range, {{"InsertAfter", {D::Method, 1}}}},
        {ModelClass::Tables, {{"Item", {D::Method, 1}}, {"Count", {D::Get, 0}}}},
        {ModelClass::Table, {{"Cell", {D::Method, 2}}, {"Rows", {D::Get, 0}}, {"Select", {D::Method, 0}}}},
        {ModelClass::Cell, {{"Select", {D::Method, 0}}}},
        {ModelClass::Rows, {{"Count", {D::Get, 0}}}},
        {ModelClass::Options, {{"ReplaceSelection", {D::GetPut, 0}}}},
    };
    return members.at(type);
}

// Whether Invoke with `kind` reaches a member declared `declared`, as IDispatch::Invoke over a
// type library allows: a method as a method, a property as a get or put, and a call that is
// both method and get reaching either.
inline bool Reaches(InvokeKind kind, Declared declared)
{
    switch (kind) {
    case InvokeKind::Method:
        return declared == Declared::Method;
    case InvokeKind::PropertyGet:
        return declared != Declared::Method;
    case InvokeKind::PropertyPut:
        return declared == Declared::GetPut;
    case InvokeKind::MethodOrPropertyGet:
        return true;
    }
    return false;
}

inline const char* ClassName(ModelClass type)
{
    static const char* const names[] = {"Application", "Documents", "Document", "Window", "Selection", "Font", "Bookmarks",
                                        "Bookmark", "Range", "Tables", "Table", "Cell", "Rows", "Options"};
    return names[static_cast<int>(type)];
}

inline ModelWord::ModelWord() : application(std::make_shared<ModelObject>(*this, ModelClass::Application, -1, "")) {}

inline ObjectRef ModelWord::Make(ModelClass type, int document, std::string payload)
{
    return std::make_shared<ModelObject>(*this, type, document, std::move(payload));
}

inline ModelDocument& ModelWord::Document(int index)
{
    if (index < 0 || index >= static_cast<int>(documents.size()))
        throw ModelRefusal(Refusal::Exception, "ActiveDocument", "This command is not available because no document is open.");
    return documents[static_cast<std::size_t>(index)];
}

inline ModelDocument* ModelWord::Find(std::string_view full_name)
{
    for (auto& document : documents)
        if (document.full_name == full_name)
            return &document;
    return nullptr;
}

namespace model_detail {

inline std::int32_t Int(const std::vector<Value>& args, std::size_t index, std::string_view member)
{
    if (index < args.size())
        if (const auto* value = std::get_if<std::int32_t>(&args[index]))
            return *value;
    throw ModelRefusal(Refusal::Exception, std::string(member), "Type mismatch.");
}

inline std::string Text(const std::vector<Value>& args, std::size_t index, std::string_view member)
{
    if (index < args.size())
        if (const auto* value = std::get_if<std::string>(&args[index]))
            return *value;
    throw ModelRefusal(Refusal::Exception, std::string(member), "Type mismatch.");
}

inline bool Given(const std::vector<Value>& args, std::size_t index)
{
    return index < args.size() && !std::holds_alternative<fill::com::Omitted>(args[index]);
}

} // namespace model_detail

inline void ModelWord::OnSelection(ModelDocument& document, std::string_view name, const std::vector<Value>& args)
{
    using namespace model_detail;
    if (name == "TypeText") {
        const std::string text = Text(args, 0, name);
        document.text += document.selection_holds && !replace_selection ? "<" + text + " before the selection>" : text;
        document.selection_holds = false;
    } else if (name == "Paste" || name == "PasteAndFormat") {
        document.text += "[pasted]";
        document.selection_holds = false;
    } else if (name == "TypeParagraph") {
        document.text += "\n";
        document.selection_holds = false;
    } else if (name == "InsertSymbol") {
        document.text += "{" + std::to_string(Int(args, 0, name)) + "}";
        document.selection_holds = false;
    } else if (name == "SelectRow" || name == "WholeStory") {
        document.selection_holds = true;
    } else if (name == "MoveDown" || name == "MoveUp" || name == "MoveRight") {
        document.selection_holds = Given(args, 2) && Int(args, 2, name) == 1;
    } else if (name == "EndKey" || name == "Collapse") {
        document.selection_holds = false;
    }
}

inline Value ModelWord::Invoke(ModelClass type, int document, std::string_view payload, std::string_view name,
                               InvokeKind kind, std::vector<Value>& args)
{
    using namespace model_detail;
    const auto& members = MembersOf(type);
    const auto member = members.find(name);
    if (member == members.end())
        throw ModelRefusal(Refusal::UnknownName, std::string(name), "Unknown name.");
    if (!Reaches(kind, member->second.kind))
        throw ModelRefusal(Refusal::MemberNotFound, std::string(name), "Member not found.");
    const std::size_t most = member->second.max_args + (kind == InvokeKind::PropertyPut ? 1 : 0);
    if (args.size() > most)
        throw ModelRefusal(Refusal::BadParamCount, std::string(name), "Invalid number of parameters.");
    if (refused.contains(name))
        throw ModelRefusal(Refusal::Exception, std::string(name), "The requested member is not available.");
    calls.push_back(std::string(ClassName(type)) + "." + std::string(name));
    if (steal_focus_after_calls >= 0 && steal_focus_after_calls-- == 0) {
        documents.emplace_back("C:\\Другой.docx");
        active = static_cast<int>(documents.size()) - 1;
    }
    const bool put = kind == InvokeKind::PropertyPut;
    const auto setting = [&](auto& field) -> Value {
        using Field = std::decay_t<decltype(field)>;
        if (!put)
            return field;
        const auto* value = std::get_if<Field>(&args[0]);
        if (!value)
            throw ModelRefusal(Refusal::Exception, std::string(name), "Type mismatch.");
        field = *value;
        return {};
    };

    switch (type) {
    case ModelClass::Application:
        if (name == "Documents")
            return Make(ModelClass::Documents, -1);
        if (name == "ActiveDocument")
            return Make(ModelClass::Document, (Document(active), active));
        if (name == "Selection")
            return Make(ModelClass::Selection, (Document(active), active));
        if (name == "Options")
            return Make(ModelClass::Options, -1);
        if (name == "Visible")
            return setting(visible);
        if (name == "DisplayAlerts")
            return setting(display_alerts);
        if (name == "AutomationSecurity")
            return setting(automation_security);
        return {};
    case ModelClass::Options:
        return setting(replace_selection);
    case ModelClass::Documents:
        if (name == "Count")
            return static_cast<std::int32_t>(documents.size());
        if (name == "Item") {
            const std::int32_t index = Int(args, 0, name);
            if (index < 1 || index > static_cast<std::int32_t>(documents.size()))
                throw ModelRefusal(Refusal::Exception, "Item", "The requested member of the collection does not exist.");
            return Make(ModelClass::Document, index - 1);
        }
        {
            // Open: a document open already is activated and given back as it is.
            const std::string file = Text(args, 0, name);
            int index = -1;
            for (std::size_t i = 0; i < documents.size(); ++i)
                if (documents[i].full_name == file)
                    index = static_cast<int>(i);
            if (index < 0) {
                if (missing_files.contains(file))
                    throw ModelRefusal(Refusal::Exception, "Open", "Sorry, we couldn't find your file.");
                if (prompting_on_open.contains(file) && display_alerts != 0) {
                    prompt_waited = file;
                    throw ModelRefusal(Refusal::Exception, "Open", "a prompt waits in Word");
                }
                ModelDocument opened(file);
                opened.has_open_macro = with_open_macro.contains(file);
                opened.bookmarks = bookmarks_of_opened;
                opened.read_only = Given(args, 2) && std::get_if<bool>(&args[2]) && std::get<bool>(args[2]);
                documents.push_back(std::move(opened));
                index = static_cast<int>(documents.size()) - 1;
            }
            if (documents[static_cast<std::size_t>(index)].has_open_macro && automation_security != 3)
                ++documents[static_cast<std::size_t>(index)].macro_runs;
            active = index;
            return Make(ModelClass::Document, index);
        }
    case ModelClass::Document: {
        ModelDocument& doc = Document(document);
        if (name == "Bookmarks")
            return Make(ModelClass::Bookmarks, document);
        if (name == "Tables")
            return Make(ModelClass::Tables, document);
        if (name == "ActiveWindow")
            return Make(ModelClass::Window, document);
        if (name == "FullName")
            return doc.full_name;
        if (name == "Activate")
            active = document;
        if (name == "Select")
            doc.selection_holds = true;
        return {};
    }
    case ModelClass::Window:
        if (name == "Selection")
            return Make(ModelClass::Selection, document);
        active = document;
        return {};
    case ModelClass::Selection:
        if (name == "Font")
            return Make(ModelClass::Font, document);
        OnSelection(Document(document), name, args);
        return {};
    case ModelClass::Font:
        if (!put)
            return std::int32_t{0};
        Document(document).text += "[" + std::string(name) + "=" + std::to_string(Int(args, 0, name)) + "]";
        return {};
    case ModelClass::Bookmarks: {
        ModelDocument& doc = Document(document);
        if (name == "Count")
            return static_cast<std::int32_t>(doc.bookmarks.size());
        const std::string bookmark = Text(args, 0, name);
        if (name == "Exists")
            return doc.bookmarks.contains(bookmark);
        if (!doc.bookmarks.contains(bookmark))
            throw ModelRefusal(Refusal::Exception, "Item", "The requested member of the collection does not exist.");
        return Make(ModelClass::Bookmark, document, bookmark);
    }
    case ModelClass::Bookmark:
        if (name == "Range")
            return Make(ModelClass::Range, document, std::string(payload));
        Document(document).selection_holds = true;
        return {};
    case ModelClass::Range:
        Document(document).text += Text(args, 0, name);
        return {};
    case ModelClass::Tables: {
        ModelDocument& doc = Document(document);
        if (name == "Count")
            return std::int32_t{doc.tables};
        const std::int32_t table = Int(args, 0, name);
        if (table < 1 || table > doc.tables)
            throw ModelRefusal(Refusal::Exception, "Item", "The requested member of the collection does not exist.");
        return Make(ModelClass::Table, document, std::to_string(table));
    }
    case ModelClass::Table:
        if (name == "Rows")
            return Make(ModelClass::Rows, document);
        if (name == "Cell") {
            Int(args, 0, name);
            Int(args, 1, name);
            return Make(ModelClass::Cell, document);
        }
        Document(document).selection_holds = true;
        return {};
    case ModelClass::Cell:
        Document(document).selection_holds = true;
        return {};
    case ModelClass::Rows:
        return std::int32_t{Document(document).rows};
    }
    return {};
}

} // namespace com_testing
