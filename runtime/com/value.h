#pragma once
// The values that travel through a late-bound call: arguments and results.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace fill::com {

class LateBoundObject;
using ObjectRef = std::shared_ptr<LateBoundObject>;

// An optional argument left out: the callee uses its default.
struct Omitted {
    bool operator==(const Omitted&) const = default;
};

// Empty (no value, or a result the program does not read), omitted, a boolean, a 32-bit
// integer, UTF-8 text, or an automation object. The program keeps text in UTF-8; the COM
// adapter converts at its edge.
using Value = std::variant<std::monostate, Omitted, bool, std::int32_t, std::string, ObjectRef>;

} // namespace fill::com
