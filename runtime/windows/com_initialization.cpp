#include "runtime/windows/com_initialization.h"

#include "runtime/errors.h"
#include "runtime/windows/hresult_text.h"

namespace fill::windows {

ComInitialization::ComInitialization()
{
    // S_FALSE (already initialised on this thread) still needs its CoUninitialize.
    const HRESULT result = CoInitialize(nullptr);
    if (FAILED(result))
        throw AutomationError("CoInitialize", HresultText(result));
    filter_ = std::make_unique<MessageFilterRegistration>();
}

} // namespace fill::windows
