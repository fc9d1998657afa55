#pragma once
// An automation object called by member name, as late binding does it.
#include "runtime/com/value.h"

#include <string_view>
#include <vector>

namespace fill::com {

// MethodOrPropertyGet: a member declared either way by Word's versions (Item), which Invoke
// allows to be called as both at once.
enum class InvokeKind { Method, PropertyGet, PropertyPut, MethodOrPropertyGet };

class LateBoundObject {
public:
    virtual ~LateBoundObject() = default;
    // Calls the member: a method with args, a property get with args (usually none), or a
    // property put whose single argument is the new value. Throws AutomationError naming the
    // member, with the server's text, when the call fails.
    virtual Value Invoke(std::string_view name, InvokeKind kind, std::vector<Value> args) = 0;
};

} // namespace fill::com
