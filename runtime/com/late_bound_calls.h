#pragma once
// Typed late-bound calls, and the wrapper that names a failure after the automation call the
// program made. Every result the program does not keep is released when the call returns.
#include "runtime/com/late_bound_object.h"
#include "runtime/errors.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fill::com {

// object.property, which must be an object; throws AutomationError naming the property otherwise.
ObjectRef PropertyObject(LateBoundObject& object, std::string_view property);
// object.property, which must be an integer; throws AutomationError naming the property otherwise.
std::int32_t PropertyInt(LateBoundObject& object, std::string_view property);
// object.property, which must be a boolean; throws AutomationError naming the property otherwise.
bool PropertyBool(LateBoundObject& object, std::string_view property);
// object.property, which must be a text; throws AutomationError naming the property otherwise.
std::string PropertyText(LateBoundObject& object, std::string_view property);
// object.property := value; throws AutomationError naming the property when it is refused.
void PutProperty(LateBoundObject& object, std::string_view property, Value value);
// collection.Item(args), called as a method or a property get (Word's versions declare it
// either way); throws AutomationError when the call fails or gives no object.
ObjectRef ItemObject(LateBoundObject& collection, std::vector<Value> args);
// object.method(args) giving an object; throws AutomationError naming the method otherwise.
ObjectRef MethodObject(LateBoundObject& object, std::string_view method, std::vector<Value> args);
// object.method(args) giving a boolean; throws AutomationError naming the method otherwise.
bool MethodBool(LateBoundObject& object, std::string_view method, std::vector<Value> args);
// object.method(args), its result dropped; throws AutomationError naming the method when it fails.
void CallMethod(LateBoundObject& object, std::string_view method, std::vector<Value> args = {});

// "name(1, 2)": an automation call's name with its integer arguments, for error texts; never fails.
std::string CallName(std::string_view name, std::initializer_list<int> args);
// "name(\"text\")": an automation call's name with its text argument, for error texts; never fails.
std::string CallName(std::string_view name, std::string_view text);

// Runs the calls of one automation call; an AutomationError inside is thrown again as one
// naming `call`, keeping the failing member's text.
template <class Body>
auto Calling(const std::string& call, Body&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const AutomationError& error) {
        throw AutomationError(call, error.what());
    }
}

} // namespace fill::com
