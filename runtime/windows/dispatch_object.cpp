#include "runtime/windows/dispatch_object.h"

#include "runtime/errors.h"
#include "runtime/windows/exception_info.h"
#include "runtime/windows/hresult_text.h"
#include "runtime/windows/retrying_message_filter.h"
#include "runtime/windows/unique_bstr.h"
#include "runtime/windows/unique_variant.h"
#include "runtime/windows/wide_text.h"

#include <stdexcept>
#include <utility>

namespace fill::windows {

namespace {

[[noreturn]] void Fail(std::string_view name, const std::string& reason)
{
    throw AutomationError(std::string(name), reason);
}

// Writes value into an empty VARIANT; the VARIANT owns whatever it then holds.
void ToVariant(const com::Value& value, VARIANT& variant, std::string_view name, std::size_t position)
{
    if (std::holds_alternative<std::monostate>(value)) {
        V_VT(&variant) = VT_EMPTY;
    } else if (std::holds_alternative<com::Omitted>(value)) {
        V_VT(&variant) = VT_ERROR;
        V_ERROR(&variant) = DISP_E_PARAMNOTFOUND;
    } else if (const bool* flag = std::get_if<bool>(&value)) {
        V_VT(&variant) = VT_BOOL;
        V_BOOL(&variant) = *flag ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
        V_VT(&variant) = VT_I4;
        V_I4(&variant) = *number;
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        V_BSTR(&variant) = UniqueBstr::FromWide(Utf8ToWide(*text)).Release();
        V_VT(&variant) = VT_BSTR;
    } else {
        const auto* object = std::get_if<com::ObjectRef>(&value);
        const auto* dispatch = dynamic_cast<const DispatchObject*>(object->get());
        if (!dispatch)
            Fail(name, "argument " + std::to_string(position) + " is not an automation object");
        dispatch->Dispatch()->AddRef();
        V_VT(&variant) = VT_DISPATCH;
        V_DISPATCH(&variant) = dispatch->Dispatch();
    }
}

// The text of a failed call: a busy Word's refusal, which the message filter has tried again
// for as long as it does, is said as such.
std::string FailureText(HRESULT result)
{
    if (result == RPC_E_CALL_REJECTED || result == RPC_E_SERVERCALL_RETRYLATER)
        // TRANSLATORS: Word refused every call for this many seconds.
        return messages::Tr("Word did not answer for {1} seconds: it may be showing a dialog box", kBusyRetryLimitMs / 1000);
    return HresultText(result);
}

WORD InvokeFlags(com::InvokeKind kind)
{
    switch (kind) {
    case com::InvokeKind::Method:
        return DISPATCH_METHOD;
    case com::InvokeKind::PropertyGet:
        return DISPATCH_PROPERTYGET;
    case com::InvokeKind::PropertyPut:
        return DISPATCH_PROPERTYPUT;
    case com::InvokeKind::MethodOrPropertyGet:
        return DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    }
    return DISPATCH_METHOD;
}

} // namespace

DispatchObject::DispatchObject(DispatchPtr dispatch, std::string interface_name, std::shared_ptr<DispIdCache> cache)
    : dispatch_(std::move(dispatch)), interface_name_(std::move(interface_name)), cache_(std::move(cache)) {}

com::ObjectRef DispatchObject::Wrap(DispatchPtr dispatch, std::string interface_name)
{
    if (!dispatch)
        throw std::invalid_argument("no IDispatch to wrap");
    return std::make_shared<DispatchObject>(std::move(dispatch), std::move(interface_name),
                                            std::make_shared<DispIdCache>());
}

DISPID DispatchObject::IdOf(std::string_view name)
{
    if (const auto cached = cache_->Find(interface_name_, name))
        return *cached;
    std::wstring wide = Utf8ToWide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result))
        Fail(name, FailureText(result));
    cache_->Store(interface_name_, name, id);
    return id;
}

com::Value DispatchObject::Invoke(std::string_view name, com::InvokeKind kind, std::vector<com::Value> args)
{
    const DISPID id = IdOf(name);

    VariantArray variants(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        ToVariant(args[i], variants[args.size() - 1 - i], name, i + 1);

    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = variants.Data();
    params.cArgs = static_cast<UINT>(variants.Size());
    const bool put = kind == com::InvokeKind::PropertyPut;
    if (put) {
        params.rgdispidNamedArgs = &put_id;
        params.cNamedArgs = 1;
    }

    UniqueVariant result;
    ExceptionInfo exception;
    UINT argument_error = 0;
    const HRESULT outcome = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, InvokeFlags(kind), &params,
                                              put ? nullptr : result.Receive(), exception.Receive(), &argument_error);
    if (outcome == DISP_E_EXCEPTION)
        Fail(name, exception.Text());
    if (FAILED(outcome)) {
        std::string reason = FailureText(outcome);
        // The server counts arguments in its reversed order.
        if ((outcome == DISP_E_TYPEMISMATCH || outcome == DISP_E_PARAMNOTFOUND) && argument_error < args.size())
            reason += " at argument " + std::to_string(args.size() - argument_error);
        Fail(name, reason);
    }
    return FromResult(result.Get(), name);
}

com::Value DispatchObject::FromResult(VARIANT& result, std::string_view name)
{
    switch (V_VT(&result)) {
    case VT_BOOL:
        return V_BOOL(&result) != VARIANT_FALSE;
    case VT_I4:
        return std::int32_t{V_I4(&result)};
    case VT_INT:
        return std::int32_t{V_INT(&result)};
    case VT_I2:
        return std::int32_t{V_I2(&result)};
    case VT_UI1:
        return std::int32_t{V_UI1(&result)};
    case VT_BSTR:
        return WideToUtf8({V_BSTR(&result), SysStringLen(V_BSTR(&result))});
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        // The result keeps its own reference until it is cleared; the object takes one more.
        DispatchPtr dispatch;
        if (V_VT(&result) == VT_DISPATCH)
            dispatch = DispatchPtr::Retain(V_DISPATCH(&result));
        else if (V_UNKNOWN(&result))
            V_UNKNOWN(&result)->QueryInterface(IID_IDispatch, dispatch.ReceiveVoid());
        if (!dispatch)
            return {};
        return std::make_shared<DispatchObject>(std::move(dispatch), interface_name_ + "." + std::string(name), cache_);
    }
    default:
        // Nothing the program reads (VT_EMPTY, VT_NULL, numbers it has no use for).
        return {};
    }
}

} // namespace fill::windows
