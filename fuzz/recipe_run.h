#pragma once
#include "runtime/recipe.h"

#include <engine/document.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// What a recipe run is given besides the data: its example's templates as slim_templates.py
// makes them, fuzz/templates/<example>/<example>.doc as the target and, for a recipe with a
// second document, that document beside it.
struct RecipeTarget {
    const fill::Recipe& recipe;
    std::string_view example;
};

// A change made to the filled document before it is saved: how the tests plant a fault for the
// checks to find.
using OutputEdit = std::function<void(engine::Document&)>;

// Runs the recipe's fill job in this process on the input as the data file, as the program's
// edge does, over copies of the templates parsed once per process; then saves the filled copy
// into memory and loads it again. Gives the structural findings of the saved copy that the
// templates did not have (none when the target was not opened). Errors the job reports
// (swallowed and escaped fill errors) are answers; any other exception, a filled copy that
// cannot be saved or that the engine refuses, is a fault (the process aborts).
std::vector<std::string> FilledCopyFindings(const RecipeTarget& target, const std::uint8_t* data, std::size_t size,
                                            const OutputEdit& edit = {});

// FilledCopyFindings, where a finding is a fault too.
void RunRecipe(const RecipeTarget& target, const std::uint8_t* data, std::size_t size);

} // namespace fuzzing
