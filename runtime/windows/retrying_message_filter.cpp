#include "runtime/windows/retrying_message_filter.h"

namespace fill::windows {

DWORD RetryDelayAfter(DWORD elapsed_ms)
{
    if (elapsed_ms >= kBusyRetryLimitMs)
        return static_cast<DWORD>(-1);
    return kBusyRetryDelayMs;
}

HRESULT STDMETHODCALLTYPE RetryingMessageFilter::QueryInterface(REFIID iid, void** object)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

DWORD STDMETHODCALLTYPE RetryingMessageFilter::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO)
{
    return SERVERCALL_ISHANDLED;
}

DWORD STDMETHODCALLTYPE RetryingMessageFilter::RetryRejectedCall(HTASK, DWORD elapsed_ms, DWORD)
{
    // Word answers "retry later" while busy, and "rejected" while a dialog box of its own is
    // open, which the user may close: both are tried again within the limit.
    return RetryDelayAfter(elapsed_ms);
}

DWORD STDMETHODCALLTYPE RetryingMessageFilter::MessagePending(HTASK, DWORD, DWORD)
{
    return PENDINGMSG_WAITDEFPROCESS;
}

MessageFilterRegistration::MessageFilterRegistration()
{
    registered_ = SUCCEEDED(CoRegisterMessageFilter(&filter_, &previous_));
}

MessageFilterRegistration::~MessageFilterRegistration()
{
    if (!registered_)
        return;
    IMessageFilter* ours = nullptr;
    CoRegisterMessageFilter(previous_, &ours);
    if (previous_)
        previous_->Release();
}

} // namespace fill::windows
