#pragma once
// The automation interface over late-bound Word: each call becomes the chain of late-bound
// calls Word's object model needs. The document is the one Documents.Open gave, and the
// selection that of its own window (Document.ActiveWindow.Selection), so that a fill stays in
// its document whatever the user clicks meanwhile. Those two and the Application object are
// kept between calls; the intermediate objects of a chain (Documents, Bookmarks, Range,
// Tables, Cell, Rows, Font...) are released when the call returns.
#include "runtime/com/com_word_document.h"
#include "runtime/com/com_word_selection.h"
#include "runtime/com/late_bound_object.h"
#include "runtime/word_automation.h"

#include <functional>

namespace fill::com {

// Gives Word's Application object for the connect kind; throws AutomationError when no Word can be had.
using WordConnector = std::function<ObjectRef(ConnectKind kind)>;

// Every call throws AutomationError naming the Word call, with the failing member's text, as
// word_automation.h describes.
class ComWordApplication : public WordApplication {
public:
    // Unconnected; the connector is first asked on Connect. Never fails.
    ComWordApplication(ConnectKind kind, WordConnector connector);
    // Puts back the user's typing option it changed, as Disconnect does. Never fails.
    ~ComWordApplication() override;
    ComWordApplication(const ComWordApplication&) = delete;
    ComWordApplication& operator=(const ComWordApplication&) = delete;

    void Connect() override;
    void Disconnect() override;
    void DocumentsOpen(const std::filesystem::path& file, OpenForm form) override;
    WordDocument& ActiveDocument() override;
    WordSelection& Selection() override;
    void SetVisible(bool visible) override;
    void ShowMe() override;
    void Activate() override;

    ConnectKind Kind() const { return kind_; }
    // The connected Application object; throws AutomationError when not connected.
    LateBoundObject& Application();
    // The document the last DocumentsOpen gave; throws AutomationError when none is open.
    LateBoundObject& Document();
    // The selection in that document's window; throws AutomationError when none is open.
    LateBoundObject& DocumentSelection();

private:
    // Typing must replace the selection, as the recipes expect: Options.ReplaceSelection, a
    // user setting, is switched on for the run where it is off, and put back at the end.
    void ReplaceSelectionForTheRun();
    void RestoreReplaceSelection() noexcept;

    ConnectKind kind_;
    WordConnector connector_;
    ObjectRef application_;
    ObjectRef document_object_;
    ObjectRef selection_object_;
    bool replace_selection_checked_ = false;
    bool replace_selection_switched_on_ = false;
    ComWordDocument document_;
    ComWordSelection selection_;
};

} // namespace fill::com
