#pragma once
// COM for the program's thread (a single-threaded apartment, as Word automation expects),
// uninitialised when the holder goes.
#include <windows.h>
#include <objbase.h>

namespace fill::windows {

class ComInitialization {
public:
    // Throws AutomationError with the HRESULT's text when COM cannot be initialised.
    ComInitialization();
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    ~ComInitialization() { CoUninitialize(); }
};

} // namespace fill::windows
