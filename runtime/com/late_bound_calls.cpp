#include "runtime/com/late_bound_calls.h"

#include <utility>

namespace fill::com {

namespace {

[[noreturn]] void WrongResult(std::string_view member, const char* expected)
{
    throw AutomationError(std::string(member), std::string("gave no ") + expected);
}

ObjectRef ExpectObject(Value result, std::string_view member)
{
    auto* object = std::get_if<ObjectRef>(&result);
    if (!object || !*object)
        WrongResult(member, "object");
    return std::move(*object);
}

} // namespace

ObjectRef PropertyObject(LateBoundObject& object, std::string_view property)
{
    return ExpectObject(object.Invoke(property, InvokeKind::PropertyGet, {}), property);
}

std::int32_t PropertyInt(LateBoundObject& object, std::string_view property)
{
    const Value result = object.Invoke(property, InvokeKind::PropertyGet, {});
    const auto* value = std::get_if<std::int32_t>(&result);
    if (!value)
        WrongResult(property, "integer");
    return *value;
}

bool PropertyBool(LateBoundObject& object, std::string_view property)
{
    const Value result = object.Invoke(property, InvokeKind::PropertyGet, {});
    const auto* value = std::get_if<bool>(&result);
    if (!value)
        WrongResult(property, "boolean");
    return *value;
}

std::string PropertyText(LateBoundObject& object, std::string_view property)
{
    Value result = object.Invoke(property, InvokeKind::PropertyGet, {});
    auto* value = std::get_if<std::string>(&result);
    if (!value)
        WrongResult(property, "text");
    return std::move(*value);
}

void PutProperty(LateBoundObject& object, std::string_view property, Value value)
{
    std::vector<Value> args;
    args.push_back(std::move(value));
    object.Invoke(property, InvokeKind::PropertyPut, std::move(args));
}

ObjectRef ItemObject(LateBoundObject& collection, std::vector<Value> args)
{
    return ExpectObject(collection.Invoke("Item", InvokeKind::MethodOrPropertyGet, std::move(args)), "Item");
}

ObjectRef MethodObject(LateBoundObject& object, std::string_view method, std::vector<Value> args)
{
    return ExpectObject(object.Invoke(method, InvokeKind::Method, std::move(args)), method);
}

bool MethodBool(LateBoundObject& object, std::string_view method, std::vector<Value> args)
{
    const Value result = object.Invoke(method, InvokeKind::Method, std::move(args));
    const auto* value = std::get_if<bool>(&result);
    if (!value)
        WrongResult(method, "boolean");
    return *value;
}

void CallMethod(LateBoundObject& object, std::string_view method, std::vector<Value> args)
{
    object.Invoke(method, InvokeKind::Method, std::move(args));
}

std::string CallName(std::string_view name, std::initializer_list<int> args)
{
    std::string text(name);
    text += '(';
    bool first = true;
    for (int arg : args) {
        if (!first)
            text += ", ";
        text += std::to_string(arg);
        first = false;
    }
    return text + ')';
}

std::string CallName(std::string_view name, std::string_view text)
{
    return std::string(name) + "(\"" + std::string(text) + "\")";
}

} // namespace fill::com
