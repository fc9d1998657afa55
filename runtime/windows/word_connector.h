#pragma once
// Finding Word's Application object through COM.
#include "runtime/com/com_word_application.h"
#include "runtime/com/late_bound_object.h"
#include "runtime/word_automation.h"

#include <optional>

namespace fill::windows {

// Whether Word's ProgID is in the registry's classes (the user's and the machine's), where
// COM looks it up; true as well when the registry does not answer, leaving the answer to COM.
// Asks nothing of COM, which the program without Word never loads.
bool WordRegistered();

// RunningOrNew: the running Word (GetActiveObject), else a new one; NewInstance: always a new
// one (CoCreateInstance, local server). Throws AutomationError when Word is not registered or
// cannot be started.
com::ObjectRef ConnectToWord(ConnectKind kind);

// Word's Application as the job's first RunningOrNew connection would find it, found now to
// choose the backend; nullopt when Word is not registered or cannot be started.
std::optional<com::ObjectRef> FindWord();

// A connector that gives `found` to the first RunningOrNew connection and connects through
// ConnectToWord otherwise.
com::WordConnector ConnectorStartingWith(com::ObjectRef found);

} // namespace fill::windows
