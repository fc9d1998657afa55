#include "runtime/windows/word_connector.h"

#include "runtime/errors.h"
#include "runtime/windows/com_ptr.h"
#include "runtime/windows/dispatch_object.h"
#include "runtime/windows/hresult_text.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <memory>
#include <utility>

namespace fill::windows {

namespace {

constexpr const char* kProgId = "Word.Application";

} // namespace

bool WordRegistered()
{
    // The merged classes, and each of the two they merge, as COM under Wine reads them.
    const std::pair<HKEY, const wchar_t*> places[] = {{HKEY_CLASSES_ROOT, L"Word.Application"},
                                                      {HKEY_CURRENT_USER, L"Software\\Classes\\Word.Application"},
                                                      {HKEY_LOCAL_MACHINE, L"Software\\Classes\\Word.Application"}};
    for (const auto& [root, path] : places) {
        HKEY key = nullptr;
        const LSTATUS status = RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE, &key);
        if (status == ERROR_SUCCESS)
            RegCloseKey(key);
        if (status != ERROR_FILE_NOT_FOUND)
            return true;
    }
    return false;
}

com::ObjectRef ConnectToWord(ConnectKind kind)
{
    CLSID clsid{};
    HRESULT result = CLSIDFromProgID(L"Word.Application", &clsid);
    if (FAILED(result))
        throw AutomationError(kProgId, HresultText(result));

    DispatchPtr application;
    if (kind == ConnectKind::RunningOrNew) {
        ComPtr<IUnknown> running;
        if (SUCCEEDED(GetActiveObject(clsid, nullptr, running.Receive())) && running)
            running->QueryInterface(IID_IDispatch, application.ReceiveVoid());
    }
    if (!application) {
        result = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, application.ReceiveVoid());
        if (FAILED(result))
            throw AutomationError(std::string("starting ") + kProgId, HresultText(result));
    }
    return DispatchObject::Wrap(std::move(application), kProgId);
}

std::optional<com::ObjectRef> FindWord()
{
    try {
        return ConnectToWord(ConnectKind::RunningOrNew);
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

com::WordConnector ConnectorStartingWith(com::ObjectRef found)
{
    auto kept = std::make_shared<com::ObjectRef>(std::move(found));
    return [kept](ConnectKind kind) {
        if (kind == ConnectKind::RunningOrNew && *kept)
            return std::exchange(*kept, nullptr);
        return ConnectToWord(kind);
    };
}

} // namespace fill::windows
