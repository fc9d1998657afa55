#pragma once
// An in-process IDispatch written by hand, standing in for an automation server. It hands out
// a dispatch id for any name (and counts the questions), records every Invoke with its flags
// and arguments as it received them, and answers from a script. It lives on the test's stack:
// Release never deletes, and References() tells whether every reference taken was given back.
#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace windows_testing {

// One Invoke as the server saw it. Arguments are rendered in the caller's order (COM passes
// them reversed): s:<text>, i:<int>, b:true/false (anything but VARIANT_TRUE/VARIANT_FALSE shows
// as b:bad), omitted, empty, object, or ?vt=<type>.
struct Invocation {
    std::wstring name;
    WORD flags = 0;
    std::vector<std::wstring> args;
    bool put_named = false;  // exactly one named argument, DISPID_PROPERTYPUT
    bool wants_result = false;
};

// What a member does when invoked: fill the result, or fail.
using Answer = std::function<HRESULT(VARIANT* result, EXCEPINFO* exception, UINT* argument_error)>;

class FakeDispatch : public IDispatch {
public:
    std::map<std::wstring, Answer> answers;
    std::vector<std::wstring> names_asked;
    std::vector<Invocation> invocations;
    // Names GetIDsOfNames refuses.
    std::vector<std::wstring> unknown;

    ULONG References() const { return references_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!IsEqualIID(iid, IID_NULL) || count != 1)
            return E_INVALIDARG;
        const std::wstring name = names[0];
        names_asked.push_back(name);
        for (const auto& refused : unknown) {
            if (refused == name) {
                ids[0] = DISPID_UNKNOWN;
                return DISP_E_UNKNOWNNAME;
            }
        }
        auto [entry, added] = ids_.try_emplace(name, static_cast<DISPID>(100 + ids_.size()));
        ids[0] = entry->second;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argument_error) override
    {
        if (!IsEqualIID(iid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        Invocation invocation;
        for (const auto& [name, known] : ids_)
            if (known == id)
                invocation.name = name;
        if (invocation.name.empty())
            return DISP_E_MEMBERNOTFOUND;
        invocation.flags = flags;
        for (UINT i = params->cArgs; i-- > 0;)
            invocation.args.push_back(Render(params->rgvarg[i]));
        invocation.put_named = params->cNamedArgs == 1 && params->rgdispidNamedArgs &&
                               params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        invocation.wants_result = result != nullptr;
        invocations.push_back(invocation);
        const auto answer = answers.find(invocation.name);
        if (answer == answers.end())
            return S_OK;
        return answer->second(result, exception, argument_error);
    }

    // The last invocation in one line: "<flags> Name(arg, arg)".
    std::wstring Last() const
    {
        if (invocations.empty())
            return L"(none)";
        const Invocation& last = invocations.back();
        std::wstring line = std::to_wstring(last.flags) + L" " + last.name + L"(";
        for (std::size_t i = 0; i < last.args.size(); ++i)
            line += (i ? L", " : L"") + last.args[i];
        return line + L")";
    }

private:
    static std::wstring Render(const VARIANT& value)
    {
        switch (V_VT(&value)) {
        case VT_BSTR:
            return L"s:" + std::wstring(V_BSTR(&value), SysStringLen(V_BSTR(&value)));
        case VT_I4:
            return L"i:" + std::to_wstring(V_I4(&value));
        case VT_BOOL:
            return V_BOOL(&value) == VARIANT_TRUE ? L"b:true" : V_BOOL(&value) == VARIANT_FALSE ? L"b:false" : L"b:bad";
        case VT_ERROR:
            return V_ERROR(&value) == DISP_E_PARAMNOTFOUND ? L"omitted" : L"error";
        case VT_EMPTY:
            return L"empty";
        case VT_DISPATCH:
            return L"object";
        default:
            return L"?vt=" + std::to_wstring(V_VT(&value));
        }
    }

    ULONG references_ = 1;
    std::map<std::wstring, DISPID> ids_;
};

// Answers that fill the result: a boolean, an integer, a text, an object.
inline Answer GivesBool(bool value)
{
    return [value](VARIANT* result, EXCEPINFO*, UINT*) {
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    };
}

inline Answer GivesInt(LONG value)
{
    return [value](VARIANT* result, EXCEPINFO*, UINT*) {
        V_VT(result) = VT_I4;
        V_I4(result) = value;
        return S_OK;
    };
}

inline Answer GivesText(std::wstring value)
{
    return [value](VARIANT* result, EXCEPINFO*, UINT*) {
        V_VT(result) = VT_BSTR;
        V_BSTR(result) = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
        return S_OK;
    };
}

inline Answer GivesObject(FakeDispatch& object)
{
    return [&object](VARIANT* result, EXCEPINFO*, UINT*) {
        object.AddRef();
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = &object;
        return S_OK;
    };
}

} // namespace windows_testing
