#pragma once
// The thread's COM message filter. Word refuses calls while it starts, shows a dialog box or is
// being typed into; COM then asks this filter, which has the call tried again every 100 ms for
// up to 30 seconds before it fails (RPC_E_CALL_REJECTED), and lets the program's own window
// messages through meanwhile.
#include <windows.h>
#include <objbase.h>

namespace fill::windows {

// How long a refused call is tried again, and how often.
constexpr DWORD kBusyRetryLimitMs = 30000;
constexpr DWORD kBusyRetryDelayMs = 100;

// What to tell COM for a call refused `elapsed_ms` after it was first made: the delay before
// the next try, or (DWORD)-1 to give up. Never fails.
DWORD RetryDelayAfter(DWORD elapsed_ms);

class RetryingMessageFilter : public IMessageFilter {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // The filter lives as long as its registration: reference counts are not kept.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD elapsed_ms, DWORD reject_type) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override;
};

// The filter registered for the thread while the holder lives, the previous one put back
// after. A thread without COM keeps no filter. Never fails.
class MessageFilterRegistration {
public:
    MessageFilterRegistration();
    ~MessageFilterRegistration();
    MessageFilterRegistration(const MessageFilterRegistration&) = delete;
    MessageFilterRegistration& operator=(const MessageFilterRegistration&) = delete;

private:
    RetryingMessageFilter filter_;
    IMessageFilter* previous_ = nullptr;
    bool registered_ = false;
};

} // namespace fill::windows
