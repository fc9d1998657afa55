#include "runtime/com/com_word_application.h"

#include "runtime/com/late_bound_calls.h"
#include "runtime/utf8_path.h"

#include <utility>

namespace fill::com {

namespace {

// Documents.Open's argument count in each form; only FileName is passed.
std::size_t OpenArgumentCount(OpenForm form) { return form == OpenForm::TwelveArguments ? 12 : 15; }

} // namespace

ComWordApplication::ComWordApplication(ConnectKind kind, WordConnector connector)
    : kind_(kind), connector_(std::move(connector)), document_(*this), selection_(*this) {}

LateBoundObject& ComWordApplication::Application()
{
    if (!application_)
        throw AutomationError("Application", "Word is not connected");
    return *application_;
}

void ComWordApplication::Connect()
{
    // As the automation component does: an existing connection is kept.
    if (application_)
        return;
    ObjectRef application = Calling("Connect", [&] { return connector_(kind_); });
    if (!application)
        throw AutomationError("Connect", "no Word application was given");
    application_ = std::move(application);
}

void ComWordApplication::Disconnect()
{
    // Only our reference goes: Word is never told to quit.
    application_.reset();
}

void ComWordApplication::DocumentsOpen(const std::filesystem::path& file, OpenForm form)
{
    const std::string name = PathToUtf8(file);
    Calling(CallName("Documents.Open", name), [&] {
        std::vector<Value> args(OpenArgumentCount(form), Value(Omitted{}));
        args.front() = name;
        ObjectRef documents = PropertyObject(Application(), "Documents");
        CallMethod(*documents, "Open", std::move(args));
    });
}

WordDocument& ComWordApplication::ActiveDocument()
{
    Application();
    return document_;
}

WordSelection& ComWordApplication::Selection()
{
    Application();
    return selection_;
}

void ComWordApplication::SetVisible(bool visible)
{
    Calling("Application.Visible", [&] { PutProperty(Application(), "Visible", visible); });
}

void ComWordApplication::ShowMe()
{
    LateBoundObject& application = Application();
    // Application.ShowMe is deprecated and may fail ("no Help topic"); Visible and Activate show
    // Word all the same, so its failure passes.
    try {
        CallMethod(application, "ShowMe");
    } catch (const AutomationError&) {
    }
}

void ComWordApplication::Activate()
{
    Calling("Application.Activate", [&] { CallMethod(Application(), "Activate"); });
}

} // namespace fill::com
