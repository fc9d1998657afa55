#pragma once
// COM for the program's thread (a single-threaded apartment, as Word automation expects) with
// the message filter that tries again the calls a busy Word refuses; uninitialised when the
// holder goes.
#include "runtime/windows/retrying_message_filter.h"

#include <windows.h>
#include <objbase.h>

#include <memory>

namespace fill::windows {

class ComInitialization {
public:
    // Throws AutomationError with the HRESULT's text when COM cannot be initialised.
    ComInitialization();
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    ~ComInitialization()
    {
        filter_.reset();
        CoUninitialize();
    }

private:
    std::unique_ptr<MessageFilterRegistration> filter_;
};

} // namespace fill::windows
