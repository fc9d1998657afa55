/*
 * Translates between COM automation calls and the model. GetIDsOfNames turns a member name into an
 * id from one program-wide list; Invoke turns the id back into the name, converts the arguments,
 * calls the model object and converts what it returns. An object in the result is wrapped in a new
 * ModelDispatch over the same counters, so the live count covers every wrapper made from the first
 * one. The counters must outlive all of these wrappers.
 */
#pragma once
// The model of Word (tests/com/model_word.h) behind a real IDispatch, as the fake Word server
// and the in-process tests give it: GetIDsOfNames knows only the object's own members, a
// refused call comes back with the HRESULT Word's Invoke gives (DISP_E_MEMBERNOTFOUND,
// DISP_E_BADPARAMCOUNT, DISP_E_EXCEPTION with its text), and a member declared as giving a
// class (a Document) gives it as VT_UNKNOWN. While `busy_calls` is above zero, each call is
// refused as a busy Word refuses it (RPC_E_CALL_REJECTED) and counts it down.
#include "com/model_word.h"
#include "runtime/windows/wide_text.h"

#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace windows_testing {

// The dispatch ids the fake hands out, one per member name across all classes.
inline std::vector<std::string>& ModelDispIdNames()
{
    // A static in an inline function is one list for the whole program, however many source files
    // include the header. ModelDispId only appends to it, so an id keeps its meaning once given.
    static std::vector<std::string> names;
    return names;
}

inline DISPID ModelDispId(const std::string& name)
{
    auto& names = ModelDispIdNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<DISPID>(i + 1);
    names.push_back(name);
    // The size after push_back is the new name's index plus one: with two names listed, the third
    // gets id 3, and ModelMemberName(3) reads index 2.
    return static_cast<DISPID>(names.size());
}

// The member name of an id ModelDispId gave; empty for any other.
inline std::string ModelMemberName(DISPID id)
{
    const auto& names = ModelDispIdNames();
    // The lower bound turns away 0 (DISPID_VALUE) and the negative ids COM reserves before the
    // cast to an unsigned type.
    if (id < 1 || static_cast<std::size_t>(id) > names.size())
        return {};
    return names[static_cast<std::size_t>(id) - 1];
}

struct ModelDispatchCounters {
    std::atomic<long> live{0};       // ModelDispatch objects not yet released
    std::atomic<int> busy_calls{0};  // calls still to refuse as busy
    std::function<void(const std::string&)> on_call;  // told "Class.Member" of each accepted call
};

class ModelDispatch : public IDispatch {
public:
    // The new object starts with one reference, which belongs to whoever created it and must be
    // released or handed on.
    ModelDispatch(fill::com::ObjectRef object, ModelDispatchCounters& counters)
        : object_(std::move(object)), counters_(counters)
    {
        ++counters_.live;
    }
    virtual ~ModelDispatch() { --counters_.live; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *result = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because no member may be read after `delete this`.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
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
        // Asking for a name uses up a busy refusal just as Invoke does: with busy_calls at 2, two
        // name lookups are refused and the third call gets through.
        if (Busy())
            return RPC_E_CALL_REJECTED;
        const std::string name = fill::windows::WideToUtf8(names[0]);
        // Ids are shared by all classes, so the check that this object's class has the member must
        // be made here, before an id is given.
        const auto& members = com_testing::MembersOf(Model().Type());
        if (members.find(name) == members.end()) {
            ids[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = ModelDispId(name);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override
    {
        if (!IsEqualIID(iid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        if (Busy())
            return RPC_E_CALL_REJECTED;
        // An id first given for another class also yields a name here; whether this object has
        // that member is left to the model's Invoke.
        const std::string name = ModelMemberName(id);
        if (name.empty())
            return DISP_E_MEMBERNOTFOUND;
        const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
        // Automation passes the new value of a property as the one named argument,
        // DISPID_PROPERTYPUT.
        if (put && !(params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
            return DISP_E_PARAMNOTFOUND;
        // Late-bound callers may set both flags when they can't tell a method from a property:
        // flags 3 give MethodOrPropertyGet, 1 gives Method and 2 gives PropertyGet.
        const auto kind = put ? fill::com::InvokeKind::PropertyPut
                          : (flags & DISPATCH_METHOD) && (flags & DISPATCH_PROPERTYGET) ? fill::com::InvokeKind::MethodOrPropertyGet
                          : (flags & DISPATCH_METHOD) ? fill::com::InvokeKind::Method
                                                      : fill::com::InvokeKind::PropertyGet;
        std::vector<fill::com::Value> args;
        // COM stores the last argument first, so three arguments are read at 2, 1, 0 to restore
        // the caller's order. With none, the unsigned index is tested before it wraps and the loop
        // body doesn't run.
        for (UINT i = params->cArgs; i-- > 0;)
            args.push_back(FromVariant(params->rgvarg[i]));
        fill::com::Value value;
        try {
            value = object_->Invoke(name, kind, std::move(args));
        } catch (const com_testing::ModelRefusal& refusal) {
            switch (refusal.Kind()) {
            case com_testing::Refusal::UnknownName:
            case com_testing::Refusal::MemberNotFound:
                return DISP_E_MEMBERNOTFOUND;
            case com_testing::Refusal::BadParamCount:
                return DISP_E_BADPARAMCOUNT;
            case com_testing::Refusal::Exception:
                break;
            }
            // The caller may pass no EXCEPINFO. If it does, the fields not set here are zeroed,
            // and the two strings become the caller's to free.
            if (exception) {
                *exception = {};
                exception->bstrSource = SysAllocString(L"Microsoft Word");
                const std::wstring text = fill::windows::Utf8ToWide(refusal.what());
                exception->bstrDescription = SysAllocString(text.c_str());
            }
            return DISP_E_EXCEPTION;
        }
        // Reached only after the model has accepted the call, so refused calls are not reported.
        if (counters_.on_call)
            counters_.on_call(std::string(com_testing::ClassName(Model().Type())) + "." + name);
        // Without a result pointer the value is dropped here, and no wrapper is made that nobody
        // could release.
        if (result)
            ToVariant(value, name, *result);
        return S_OK;
    }

private:
    // The cast is unchecked: the object given to the constructor must be a ModelObject.
    com_testing::ModelObject& Model() { return static_cast<com_testing::ModelObject&>(*object_); }

    bool Busy()
    {
        int left = counters_.busy_calls.load();
        // A failed exchange reloads `left`, so the test against zero is repeated and concurrent
        // callers can't take the count below zero.
        while (left > 0)
            if (counters_.busy_calls.compare_exchange_weak(left, left - 1))
                return true;
        return false;
    }

    static fill::com::Value FromVariant(const VARIANT& variant)
    {
        switch (V_VT(&variant)) {
        case VT_BSTR:
            // SysStringLen gives 0 for a null BSTR, which automation treats as empty text, and
            // counts past embedded nulls.
            return fill::windows::WideToUtf8({V_BSTR(&variant), SysStringLen(V_BSTR(&variant))});
        case VT_I4:
            return std::int32_t{V_I4(&variant)};
        case VT_I2:
            return std::int32_t{V_I2(&variant)};
        case VT_BOOL:
            return V_BOOL(&variant) != VARIANT_FALSE;
        case VT_ERROR:
            return fill::com::Omitted{};
        default:
            return {};
        }
    }

    void ToVariant(const fill::com::Value& value, const std::string& name, VARIANT& variant)
    {
        // A value of none of the kinds below leaves the result as VT_EMPTY.
        VariantInit(&variant);
        if (const auto* flag = std::get_if<bool>(&value)) {
            V_VT(&variant) = VT_BOOL;
            V_BOOL(&variant) = *flag ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            V_VT(&variant) = VT_I4;
            V_I4(&variant) = *number;
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            V_VT(&variant) = VT_BSTR;
            V_BSTR(&variant) = SysAllocString(fill::windows::Utf8ToWide(*text).c_str());
        } else if (const auto* object = std::get_if<fill::com::ObjectRef>(&value)) {
            // The wrapper's first reference passes to the variant, so there is no AddRef; the
            // caller's VariantClear or Release gives it back.
            auto* dispatch = new ModelDispatch(*object, counters_);
            if (com_testing::MembersOf(Model().Type()).at(name).gives_class) {
                V_VT(&variant) = VT_UNKNOWN;
                V_UNKNOWN(&variant) = static_cast<IUnknown*>(dispatch);
            } else {
                V_VT(&variant) = VT_DISPATCH;
                V_DISPATCH(&variant) = dispatch;
            }
        }
    }

    std::atomic<ULONG> references_{1};
    fill::com::ObjectRef object_;
    ModelDispatchCounters& counters_;
};

} // namespace windows_testing
