#include "xml/strict_values.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Points per unit of each unit a length may carry.
constexpr std::array<std::pair<std::string_view, double>, 6> kUnits{{
    {"pt", 1.0}, {"in", 72.0}, {"cm", 72.0 / 2.54}, {"mm", 72.0 / 25.4}, {"pc", 12.0}, {"pi", 12.0},
}};

// A decimal number that is the whole of `text`: an optional sign, digits, an optional fraction.
std::optional<double> Number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<long long> UniversalMeasure(std::string_view value, double units_per_point) {
    if (value.size() < 3) return std::nullopt;
    const std::string_view unit = value.substr(value.size() - 2);
    for (const auto& [name, points] : kUnits) {
        if (unit != name) continue;
        const std::optional<double> number = Number(value.substr(0, value.size() - 2));
        // Lengths past the 64-bit range are no lengths any document holds.
        if (!number || std::abs(*number * points * units_per_point) > 9e18) return std::nullopt;
        return std::llround(*number * points * units_per_point);
    }
    return std::nullopt;
}

std::optional<double> Percentage(std::string_view value) {
    if (value.size() < 2 || value.back() != '%') return std::nullopt;
    return Number(value.substr(0, value.size() - 1));
}

std::string Rounded(double value) {
    if (!(std::abs(value) < 9e18)) return value < 0 ? "-9000000000000000000" : "9000000000000000000";
    return std::to_string(std::llround(value));
}

} // namespace engine
