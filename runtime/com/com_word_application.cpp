#include "runtime/com/com_word_application.h"

#include "runtime/com/document_name.h"
#include "runtime/com/late_bound_calls.h"
#include "runtime/utf8_path.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace fill::com {

namespace {

// Documents.Open's argument count in each form; FileName, ConfirmConversions, ReadOnly and
// AddToRecentFiles are passed, the rest omitted.
std::size_t OpenArgumentCount(OpenForm form) { return form == OpenForm::TwelveArguments ? 12 : 15; }

// WdAlertLevel's wdAlertsNone and MsoAutomationSecurity's msoAutomationSecurityForceDisable.
constexpr std::int32_t kAlertsNone = 0;
constexpr std::int32_t kMacrosForceDisabled = 3;

// An Application property set for the time of one call and put back as it was afterwards,
// also when the call fails. A Word that lacks the property or refuses it goes on as it is.
class TemporarySetting {
public:
    TemporarySetting(LateBoundObject& application, std::string_view property, std::int32_t value)
        : application_(application), property_(property)
    {
        try {
            const std::int32_t was = PropertyInt(application, property);
            PutProperty(application, property, value);
            previous_ = was;
        } catch (const AutomationError&) {
        }
    }
    ~TemporarySetting()
    {
        if (!previous_)
            return;
        try {
            PutProperty(application_, property_, *previous_);
        } catch (const AutomationError&) {
        }
    }
    TemporarySetting(const TemporarySetting&) = delete;
    TemporarySetting& operator=(const TemporarySetting&) = delete;

private:
    LateBoundObject& application_;
    std::string_view property_;
    std::optional<std::int32_t> previous_;
};

// The document of Documents (a collection) whose full name is `name`, or null.
ObjectRef OpenDocumentNamed(LateBoundObject& documents, std::string_view name)
{
    const std::int32_t count = PropertyInt(documents, "Count");
    for (std::int32_t index = 1; index <= count; ++index) {
        ObjectRef document = ItemObject(documents, {index});
        if (SameDocumentName(PropertyText(*document, "FullName"), name))
            return document;
    }
    return nullptr;
}

// Word resolves a relative name against its own folder, not the program's.
std::string AbsoluteName(const std::filesystem::path& file)
{
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(file, failed);
    return PathToUtf8(failed ? file : absolute.lexically_normal());
}

// Shows Word with `document` in front, as far as Word lets it.
void ShowDocument(LateBoundObject& application, LateBoundObject& document) noexcept
{
    try {
        CallMethod(document, "Activate");
        PutProperty(application, "Visible", true);
    } catch (const std::exception&) {
    }
}

} // namespace

ComWordApplication::ComWordApplication(ConnectKind kind, WordConnector connector)
    : kind_(kind), connector_(std::move(connector)), document_(*this), selection_(*this) {}

ComWordApplication::~ComWordApplication() { RestoreReplaceSelection(); }

void ComWordApplication::ReplaceSelectionForTheRun()
{
    if (replace_selection_checked_)
        return;
    replace_selection_checked_ = true;
    try {
        ObjectRef options = PropertyObject(Application(), "Options");
        if (!PropertyBool(*options, "ReplaceSelection")) {
            PutProperty(*options, "ReplaceSelection", true);
            replace_selection_switched_on_ = true;
        }
    } catch (const AutomationError&) {
        // A Word that will not say or change it types as it is set.
    }
}

void ComWordApplication::RestoreReplaceSelection() noexcept
{
    if (!replace_selection_switched_on_ || !application_)
        return;
    replace_selection_switched_on_ = false;
    try {
        ObjectRef options = PropertyObject(*application_, "Options");
        PutProperty(*options, "ReplaceSelection", false);
    } catch (const std::exception&) {
    }
}

LateBoundObject& ComWordApplication::Application()
{
    if (!application_)
        throw AutomationError("Application", "Word is not connected");
    return *application_;
}

LateBoundObject& ComWordApplication::Document()
{
    Application();
    if (!document_object_)
        throw AutomationError("ActiveDocument", "no document is open");
    return *document_object_;
}

LateBoundObject& ComWordApplication::DocumentSelection()
{
    Document();
    return *selection_object_;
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
    RestoreReplaceSelection();
    // Only our references go: Word is never told to quit.
    selection_object_.reset();
    document_object_.reset();
    application_.reset();
}

void ComWordApplication::DocumentsOpen(const std::filesystem::path& file, OpenForm form)
{
    const std::string name = AbsoluteName(file);
    LateBoundObject& application = Application();
    selection_object_.reset();
    document_object_.reset();
    ObjectRef documents = Calling("Documents", [&] { return PropertyObject(application, "Documents"); });
    // Open would hand back a copy that is open already, maybe filled and unsaved by an earlier
    // run: that one is shown instead and the user told.
    if (ObjectRef open = Calling("Documents.Item", [&] { return OpenDocumentNamed(*documents, name); })) {
        ShowDocument(application, *open);
        throw DocumentAlreadyOpen(name);
    }
    // Word is not shown yet: a prompt that Open raised (a conversion to confirm, a file in use,
    // a macro's message box) would wait where nobody sees it. No alerts and no macros while
    // opening, no conversion dialog, nothing added to the recent files; the second Word's
    // document, the lot template, read-only, so that a later run does not find it locked by
    // the Word this one leaves open.
    ObjectRef document;
    {
        TemporarySetting alerts(application, "DisplayAlerts", kAlertsNone);
        TemporarySetting macros(application, "AutomationSecurity", kMacrosForceDisabled);
        document = Calling(CallName("Documents.Open", name), [&] {
            std::vector<Value> args(OpenArgumentCount(form), Value(Omitted{}));
            args[0] = name;
            args[1] = false;  // ConfirmConversions
            if (kind_ == ConnectKind::NewInstance)
                args[2] = true;  // ReadOnly
            args[3] = false;  // AddToRecentFiles
            return MethodObject(*documents, "Open", std::move(args));
        });
    }
    ObjectRef selection = Calling("Document.ActiveWindow.Selection", [&] {
        ObjectRef window = PropertyObject(*document, "ActiveWindow");
        return PropertyObject(*window, "Selection");
    });
    document_object_ = std::move(document);
    selection_object_ = std::move(selection);
    ReplaceSelectionForTheRun();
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
