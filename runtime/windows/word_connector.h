#pragma once
// Finding Word's Application object through COM.
#include "runtime/com/late_bound_object.h"
#include "runtime/word_automation.h"

namespace fill::windows {

// RunningOrNew: the running Word (GetActiveObject), else a new one; NewInstance: always a new
// one (CoCreateInstance, local server). Throws AutomationError when Word is not registered or
// cannot be started.
com::ObjectRef ConnectToWord(ConnectKind kind);

} // namespace fill::windows
