#pragma once
#include "runtime/recipe.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzing {

// What a recipe run is given besides the data: the shipped example template as the target, and
// for a recipe with a second document the example folder holding it.
struct RecipeTarget {
    const fill::Recipe& recipe;
    std::string_view example;  // examples/<example>/<example>.doc
};

// Runs the recipe's fill job in this process on the input as the data file, as the program's
// edge does, then writes the filled copy and loads it again. Errors the job reports (swallowed,
// escaped fill errors, a refused save) are answers; any other exception, or a filled copy the
// engine refuses, is a fault.
void RunRecipe(const RecipeTarget& target, const std::uint8_t* data, std::size_t size);

} // namespace fuzzing
