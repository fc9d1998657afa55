#pragma once
// The late-bound abstraction over a real IDispatch: GetIDsOfNames (cached) and Invoke, with
// our values turned into VARIANTs and back.
//
// Dispatch ids are cached per interface and member. An object's interface is named by the way
// it was reached ("Word.Application", "Word.Application.Selection", "...Selection.Font"):
// each member of Word's object model gives one fixed interface, and asking the object itself
// (GetTypeInfo) would cost the very round trips the cache saves.
#include "runtime/com/late_bound_object.h"
#include "runtime/windows/com_ptr.h"
#include "runtime/windows/dispid_cache.h"

#include <memory>
#include <string>

namespace fill::windows {

class DispatchObject : public com::LateBoundObject {
public:
    DispatchObject(DispatchPtr dispatch, std::string interface_name, std::shared_ptr<DispIdCache> cache);
    // The root of a new object tree (Word's Application) with a cache of its own; throws
    // std::invalid_argument for a null pointer.
    static com::ObjectRef Wrap(DispatchPtr dispatch, std::string interface_name);

    // Arguments are passed in reverse order as COM wants them: Omitted as VT_ERROR
    // DISP_E_PARAMNOTFOUND, text as a UTF-16 BSTR, booleans as VARIANT_BOOL, integers as VT_I4;
    // a property put names its value DISPID_PROPERTYPUT. Throws AutomationError naming the
    // member with the server's exception text, or the text of the failing HRESULT.
    com::Value Invoke(std::string_view name, com::InvokeKind kind, std::vector<com::Value> args) override;

    IDispatch* Dispatch() const { return dispatch_.Get(); }
    const std::string& InterfaceName() const { return interface_name_; }

private:
    DISPID IdOf(std::string_view name);
    com::Value FromResult(VARIANT& result, std::string_view name);

    DispatchPtr dispatch_;
    std::string interface_name_;
    std::shared_ptr<DispIdCache> cache_;
};

} // namespace fill::windows
