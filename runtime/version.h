#pragma once
// The version every program reports with --version.
#include <string_view>

namespace fill {

inline constexpr std::string_view kVersion = "1.1";

} // namespace fill
