#pragma once
// The value forms Strict documents write where Transitional ones write plain integers: lengths
// with a unit and percentages with a percent sign.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Units a point holds: twentieths (twips), halves, and English metric units.
inline constexpr double kTwipsPerPoint = 20, kHalfPointsPerPoint = 2, kEmuPerPoint = 12700;

// A length with a unit ("12pt", "-1.5in", "2cm", "10mm", "1pc", "1pi") in units of which a
// point holds `units_per_point`, rounded; nullopt for anything else, a plain number included.
std::optional<long long> UniversalMeasure(std::string_view value, double units_per_point);
// The number before a percent sign ("50%", "-12.5%"); nullopt for anything else.
std::optional<double> Percentage(std::string_view value);
// A number rounded to the nearest integer, as Transitional values are written.
std::string Rounded(double value);

} // namespace engine
